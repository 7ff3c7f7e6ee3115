#pragma once

#include <QWidget>

// The window's own frame: title bar with icon, caption and close button over a light grey
// client area.
class TsuiForm : public QWidget {
    Q_OBJECT

public:
    explicit TsuiForm(QWidget* parent = nullptr);

    QString caption() const { return m_caption; }
    void setCaption(const QString& caption);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_caption;
};

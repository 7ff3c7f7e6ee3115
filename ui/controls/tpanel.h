#pragma once

#include <QString>
#include <QWidget>

// A numbered tile: navy with a raised edge and its number centred in large white digits.
class TPanel : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText)
    Q_PROPERTY(int Tag READ Tag WRITE setTag)

public:
    explicit TPanel(QWidget* parent = nullptr);

    QString text() const { return FCaption; }
    void setText(const QString& text);
    // The tile's number.
    int Tag() const { return FTag; }
    void setTag(int tag) { FTag = tag; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString FCaption;
    int FTag = 0;
};

#pragma once

#include <QAbstractButton>
#include <QPixmap>

#include <array>

// A button of the skinned title bar, drawn from its normal, hover and pressed pictures.
// With an icon set it shows the icon at 16 x 16 instead.
class TsuiTitleBarButton : public QAbstractButton {
    Q_OBJECT

public:
    static constexpr int Size = 19;

    // The pictures are :/pictures/<kind>-normal.png, -hover.png and -pressed.png, each read
    // the first time it is drawn.
    TsuiTitleBarButton(const QString& kind, QWidget* parent);

    QSize sizeHint() const override { return {Size, Size}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void SetHovered(bool hovered);
    // The picture of the button's state, "normal", "hover" or "pressed" by index.
    const QPixmap& Picture(std::size_t state);

    QString FKind;
    std::array<QPixmap, 3> FPictures;
    bool FHovered = false;
};

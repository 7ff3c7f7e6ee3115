#pragma once

#include <QPixmap>
#include <QPoint>
#include <QWidget>
#include <optional>

class QMenu;
class QPainter;
class TInputFocus;
class TsuiTitleBarButton;

// The window's own frame in place of the system's: a title bar with the window's icon, the
// caption and a close button over a light grey client area, all inside a black line.
// It fills its window and hosts the window's controls.
class TsuiForm : public QWidget {
    Q_OBJECT

public:
    static constexpr int TitleBarHeight = 29;
    // The caption's colour while the window is not the active one.
    static constexpr QRgb InactiveCaptionColor = 0xFFBFCDDB;

    explicit TsuiForm(QWidget* parent = nullptr);

    QString Caption() const { return FCaption; }
    void setCaption(const QString& caption);

    // Whether the window has the keys, as the caption shows it: not merely asked for.
    bool Active() const;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void FocusChanged();
    void PlaceButtons();
    void DrawFrame();
    void DrawCaption(QPainter& painter, const QRect& box) const;
    // Both do nothing while a modal window stands over the window.
    void CloseWindow();
    void OpenWindowMenu();
    // Presses on the icon, counted for its double-click; true when the press closed the
    // window.
    bool IconPressed(const QMouseEvent* event);

    QString FCaption;
    QPixmap FLeftSection;
    QPixmap FMiddleSection;
    QPixmap FRightSection;
    TsuiTitleBarButton* FControlBox = nullptr;
    TsuiTitleBarButton* FCloseButton = nullptr;
    QMenu* FWindowMenu = nullptr;
    TInputFocus* FFocus = nullptr;
    // The black line, kept on a see-through child above all others.
    QWidget* FFrame = nullptr;
    // Where the pointer held the window while we move it ourselves.
    std::optional<QPoint> FDragOffset;
    std::optional<quint64> FIconPressTime;
};

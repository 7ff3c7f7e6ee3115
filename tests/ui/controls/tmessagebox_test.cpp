// The message box over a window that has been dragged away from the middle of the screen.
#include "ui/controls/tmessagebox.h"
#include "ui/controls/typeface.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QProxyStyle>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <memory>

namespace {

// The style of desktops that put icons on the buttons of dialogs.
class ButtonIconStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
        QStyleHintReturn* returnData) const override
    {
        // Only this hint is changed and the rest go to the base style. Without it, a desktop style
        // that shows no button icons would let the icon check pass whatever the box does.
        if (hint == SH_DialogButtonBox_ButtonsHaveIcons)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// How the box is dismissed: by a key sent to it, or by closing its window as the frame's button
// does.
enum class Closing { Key, CloseButton };

} // namespace

Q_DECLARE_METATYPE(Closing)

class TMessageBoxTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void plainCentredAndClosed_data();
    void plainCentredAndClosed();

private:
    std::unique_ptr<QWidget> FWindow;
};

void TMessageBoxTest::initTestCase()
{
    // The box is never given a title by the test, yet its title is expected to be this name.
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Quindle"));
}

void TMessageBoxTest::init()
{
    FWindow = std::make_unique<QWidget>();
    FWindow->setFont(WindowFont());
    // Puts the window's centre near (159, 271), so that a box centred over its parent, as Qt does
    // by default, can be told from one centred on the screen.
    FWindow->setGeometry(QRect(QPoint(5, 5), QSize(309, 534)));
    FWindow->show();
    QVERIFY(QTest::qWaitForWindowExposed(FWindow.get()));
}

void TMessageBoxTest::cleanup()
{
    FWindow.reset();
}

void TMessageBoxTest::plainCentredAndClosed_data()
{
    QTest::addColumn<Closing>("closing");
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");

    QTest::newRow("Enter") << Closing::Key << int(Qt::Key_Return) << Qt::KeyboardModifiers();
    QTest::newRow("keypad Enter") << Closing::Key << int(Qt::Key_Enter)
                                  << Qt::KeyboardModifiers(Qt::KeypadModifier);
    QTest::newRow("Esc") << Closing::Key << int(Qt::Key_Escape) << Qt::KeyboardModifiers();
    // The key and modifiers only fill their columns here, as this way of closing does not read
    // them.
    QTest::newRow("close button") << Closing::CloseButton << 0 << Qt::KeyboardModifiers();
}

void TMessageBoxTest::plainCentredAndClosed()
{
    QFETCH(Closing, closing);
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);

    // The name is kept and not the pointer, because QApplication deletes the old style when a new
    // one is set.
    const QString style = QApplication::style()->name();
    // Must come before the box is made, since its button is set up under the style in force at
    // that time.
    QApplication::setStyle(new ButtonIconStyle);
    TMessageBox box(QStringLiteral("You Won!\nTime: 1.000 Seconds"), FWindow.get());
    QStringList buttons;
    // Starts as true so that the check fails if no button is ever looked at.
    bool buttonIcons = true;
    QList<QFont> fonts;
    QPointF centre;
    bool wasModal = false;
    // exec() blocks until the box closes, so what can only be seen while it is open is gathered
    // from a timer set beforehand, which fires inside exec()'s own event loop. Closing the box has
    // to stay the last step here.
    QTimer::singleShot(0, &box, [&] {
        wasModal = QApplication::activeModalWidget() == &box;
        for (QAbstractButton* button : box.buttons()) {
            buttons.append(button->text());
            buttonIcons = !button->icon().isNull();
            fonts.append(button->font());
        }
        for (const QLabel* label : box.findChildren<QLabel*>()) {
            // A message box may hold other labels, so the one with the message is found by its
            // text.
            if (label->text() == box.text())
                fonts.append(label->font());
        }
        // QRectF keeps the half pixel that QRect::center() would drop: a box 201 wide at x 100 has
        // its centre at 200.5, not 200.
        centre = QRectF(box.geometry()).center();
        if (closing == Closing::Key)
            QTest::keyClick(&box, Qt::Key(key), modifiers);
        else
            box.windowHandle()->close();
    });
    box.exec();
    // Put back before the first check, because a failed check returns from the function at once
    // and would leave the style to the rows that follow.
    QApplication::setStyle(style);

    QVERIFY(wasModal);
    QVERIFY(!box.isVisible());
    QCOMPARE(box.windowTitle(), QStringLiteral("Quindle"));
    QCOMPARE(box.text(), QStringLiteral("You Won!\nTime: 1.000 Seconds"));
    QCOMPARE(box.icon(), QMessageBox::NoIcon);
    QCOMPARE(buttons, QStringList{QStringLiteral("OK")});
    QVERIFY(!buttonIcons);
    // The button's caption and the text, in the face of the window the box belongs to.
    QCOMPARE(fonts.size(), 2);
    for (const QFont& font : fonts) {
        // QFontInfo tells which face was really found, where QFont::family() would only repeat the
        // one asked for.
        QCOMPARE(QFontInfo(font).family(), QStringLiteral("Tahoma"));
        QCOMPARE(font.pixelSize(), 11);
    }
    // The frame offers to close the box, not to make it smaller or larger.
    const Qt::WindowFlags flags = box.windowFlags();
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    // Equal limits mean the size is fixed.
    QCOMPARE(box.minimumSize(), box.maximumSize());
    // In the middle of the screen, not over the window; whole pixels put the box up to half a
    // pixel off the middle each way.
    const QPointF screenCentre = QRectF(box.screen()->geometry()).center();
    // For example, on a screen 800 wide the middle is 400, and a box 201 wide can only have its
    // centre at 399.5 or 400.5. Both pass.
    QVERIFY2(qAbs(centre.x() - screenCentre.x()) <= 0.5 && qAbs(centre.y() - screenCentre.y()) <= 0.5,
        qPrintable(QStringLiteral("%1,%2 for %3,%4")
                       .arg(centre.x())
                       .arg(centre.y())
                       .arg(screenCentre.x())
                       .arg(screenCentre.y())));
}

QTEST_MAIN(TMessageBoxTest)
#include "tmessagebox_test.moc"

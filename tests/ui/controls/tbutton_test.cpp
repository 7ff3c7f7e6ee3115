// Keys on a focused button, sent through its window as the window system would send them.
#include "ui/controls/tbutton.h"

#include <QSignalSpy>
#include <QTest>
#include <QWindow>

#include <memory>

class TButtonTest : public QObject {
    Q_OBJECT

private slots:
    void keys_data();
    void keys();
};

void TButtonTest::keys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<int>("clicks");

    // The window in keys() is no dialog, so no default button of a dialog can answer Enter: the
    // click has to come from the focused button itself.
    QTest::newRow("Enter") << int(Qt::Key_Return) << Qt::KeyboardModifiers() << 1;
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier) << 1;
    QTest::newRow("Space") << int(Qt::Key_Space) << Qt::KeyboardModifiers() << 1;
    QTest::newRow("a digit") << int(Qt::Key_5) << Qt::KeyboardModifiers() << 0;
    QTest::newRow("an arrow") << int(Qt::Key_Left) << Qt::KeyboardModifiers() << 0;
    QTest::newRow("Esc") << int(Qt::Key_Escape) << Qt::KeyboardModifiers() << 0;
}

void TButtonTest::keys()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(int, clicks);

    QWidget window;
    auto* button = new TButton(&window);
    button->setGeometry(8, 8, 130, 25);
    button->setText(QStringLiteral("Start"));
    window.show();
    // Keys sent to the window handle go on to the focus widget, so the window must be active and
    // the button focused before the key is sent.
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    button->setFocus();
    QSignalSpy clicked(button, &QPushButton::clicked);
    // Sends both the press and the release, so a button that acted on each of them would count 2
    // and fail.
    QTest::keyClick(window.windowHandle(), Qt::Key(key), modifiers);
    QCOMPARE(clicked.count(), clicks);
}

QTEST_MAIN(TButtonTest)
#include "tbutton_test.moc"

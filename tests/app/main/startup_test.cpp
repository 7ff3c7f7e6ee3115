// Start-up as the program runs it: the window it shows has the window's icon from its first
// frame, though the icon is read only once the check for a running copy has let the window
// be shown.
#include "app/main/startup.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QIcon>
#include <QImage>
#include <QTimer>
#include <QWidget>

#include <cstdlib>
#include <filesystem>

namespace {

// What the window's first frame is drawn with, read as the first of its controls is painted.
struct TFirstFrame {
    bool Painted = false;
    QList<QSize> IconSizes;
};

TFirstFrame First;

class TFirstPaint : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const auto* widget = qobject_cast<QWidget*>(watched);
        if (First.Painted || event->type() != QEvent::Paint || widget == nullptr)
            return false;
        First.Painted = true;
        First.IconSizes = widget->window()->windowIcon().availableSizes();
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        return false;
    }
};

// Watches the application start-up makes from the moment it exists.
void WatchFirstPaint()
{
    qApp->installEventFilter(new TFirstPaint(qApp));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(WatchFirstPaint)

TEST(StartUp, FirstFrameHasTheWindowIcon)
{
    std::string dir = (std::filesystem::temp_directory_path() / "quindle-startup-XXXXXX").string();
    ASSERT_NE(mkdtemp(dir.data()), nullptr);
    // A runtime directory of its own: no running copy to hand over to.
    setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
    std::string name = "quindle";
    char* argv[] = {name.data(), nullptr};

    EXPECT_EQ(RunApplication(1, argv, QStringLiteral("Quindle Start-up Test")), 0);
    std::filesystem::remove_all(dir);

    ASSERT_TRUE(First.Painted);
    EXPECT_EQ(First.IconSizes, QList<QSize>{QImage(QStringLiteral(":/pictures/quindle.png")).size()});
}

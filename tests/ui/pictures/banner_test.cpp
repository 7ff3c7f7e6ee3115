// The banner shown in a label: the picture for the display's scale, and a damaged one.
#include "ui/pictures/banner.h"
#include "ui/pictures/pngpicture.h"

#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QRegularExpression>
#include <QTest>

namespace {

QByteArray Read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class BannerTest : public QObject {
    Q_OBJECT

private slots:
    void shownAtTheDisplaysScale();
    void badBannerLeavesItEmpty();
};

void BannerTest::shownAtTheDisplaysScale()
{
    // As the window reads it: the picture drawn for scale 2 above scale 1.
    int ratio = 0;
    const QString file = PictureFile(QStringLiteral(":/pictures/banner.jpg"), &ratio);
    QCOMPARE(ratio, qGuiApp->devicePixelRatio() > 1 ? 2 : 1);
    QLabel image;
    ShowBanner(&image, Read(file), ratio);
    // Full size, resampled once to the display's own pixels.
    const QPixmap shown = image.pixmap();
    QCOMPARE(shown.deviceIndependentSize().toSize(), QSize(313, 132));
    QCOMPARE(shown.devicePixelRatio(), qGuiApp->devicePixelRatio());
    QCOMPARE(shown.size(), (QSizeF(313, 132) * qGuiApp->devicePixelRatio()).toSize());
}

void BannerTest::badBannerLeavesItEmpty()
{
    const QByteArray banner = Read(QStringLiteral(":/pictures/banner.jpg"));
    QLabel image;
    ShowBanner(&image, banner);
    QCOMPARE(image.pixmap().deviceIndependentSize().toSize(), QSize(313, 132));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("banner")));
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
    ShowBanner(&image, banner.left(banner.size() / 2));
    QVERIFY(image.pixmap().isNull());
}

QTEST_MAIN(BannerTest)
#include "banner_test.moc"

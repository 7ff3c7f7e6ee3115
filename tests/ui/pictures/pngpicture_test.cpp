// Which of its pictures the program reads for the display's scale.
#include "ui/pictures/pngpicture.h"

#include <QGuiApplication>
#include <QTest>

class PngPictureTest : public QObject {
    Q_OBJECT

private slots:
    void pictureForTheScale_data();
    void pictureForTheScale();
};

void PngPictureTest::pictureForTheScale_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("size");

    QTest::newRow("close button") << ":/pictures/close-normal.png" << QSize(19, 19);
    QTest::newRow("title bar's left section") << ":/pictures/titlebar-left.png" << QSize(97, 32);
}

void PngPictureTest::pictureForTheScale()
{
    QFETCH(QString, path);
    QFETCH(QSize, size);

    // Above scale 1 the picture drawn for scale 2 is finer than any display's pixels that 1x
    // art would be enlarged to, between whole scales too.
    const int ratio = qGuiApp->devicePixelRatio() > 1 ? 2 : 1;
    int fileRatio = 0;
    const QString file = PictureFile(path, &fileRatio);
    QCOMPARE(fileRatio, ratio);
    QCOMPARE(file.endsWith(QStringLiteral("@2x.png")), ratio == 2);

    const QPixmap picture = PngPicture(path);
    QCOMPARE(picture.devicePixelRatio(), ratio);
    QCOMPARE(picture.size(), size * ratio);
    QCOMPARE(picture.deviceIndependentSize().toSize(), size);
}

QTEST_MAIN(PngPictureTest)
#include "pngpicture_test.moc"

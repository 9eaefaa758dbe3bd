// Pictures: reading them (camera photos at full size, an Italian reason when a file cannot be read),
// drawing a large photo in its box, and the product logo printed on the cards.

#include "report/layouts/pictures.h"
#include "ui/common/picturebox.h"
#include "ui/common/pictureloader.h"
#include "uisupport/fakes.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QPainter>

using namespace ombrisa;
using ombrisa::test::UiTest;

TEST(PictureLoader, TheProgramsReadersTakeCameraPhotos) {
    // Set by the application's set-up, which the test programs share with the program.
    EXPECT_EQ(QImageReader::allocationLimit(), kPictureAllocationLimitMb);
    EXPECT_GE(qint64(kPictureAllocationLimitMb) * 1024 * 1024, qint64(8000) * 6000 * 4 * 2);
}

class PictureLoaderTest : public UiTest {};

TEST_F(PictureLoaderTest, APictureThatCannotBeReadSaysWhyInItalian) {
    write(QStringLiteral("testo.jpg"), QByteArray("not a picture"));
    write(QStringLiteral("tagliata.jpg"), QByteArray("\xFF\xD8\xFF\xE0 cut off"));
    QImage good(40, 30, QImage::Format_RGB32);
    good.fill(Qt::darkCyan);
    ASSERT_TRUE(good.save(path(QStringLiteral("buona.jpg")), "JPG"));
    QFile::copy(path(QStringLiteral("buona.jpg")), path(QStringLiteral("buona.bmp"))); // wrong extension
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("cartella.jpg")));

    const QList<std::pair<QString, QString>> failures{
        {QStringLiteral("manca.jpg"),
         QStringLiteral("Impossibile leggere l'immagine \"manca.jpg\": il file non esiste.")},
        {QStringLiteral("cartella.jpg"),
         QStringLiteral("Impossibile leggere l'immagine \"cartella.jpg\": il file non esiste.")},
        {QStringLiteral("testo.jpg"), QStringLiteral("Impossibile leggere l'immagine \"testo.jpg\": il file non "
                                                     "contiene un'immagine in un formato riconosciuto.")},
        {QStringLiteral("tagliata.jpg"),
         QStringLiteral("Impossibile leggere l'immagine \"tagliata.jpg\": il file è danneggiato o incompleto.")},
    };
    for (const auto& [name, message] : failures) {
        const PictureLoad load = loadPicture(path(name));
        EXPECT_FALSE(load.ok()) << name.toStdString();
        EXPECT_TRUE(load.image.isNull());
        EXPECT_EQ(load.error, message);
    }
    // Decoded by content, whatever the extension says.
    const PictureLoad load = loadPicture(path(QStringLiteral("buona.bmp")));
    ASSERT_TRUE(load.ok()) << load.error.toStdString();
    EXPECT_EQ(load.image.size(), QSize(40, 30));
    EXPECT_TRUE(load.error.isEmpty());
}

// The logo on printed cards is the screens' own drawing, square and centred in the report's box. The
// drawing is 96 units square: its blue rounded square spans units 2 to 94, the white bubble holds three
// dots of radius 5 at (34, 47), (48, 47) and (62, 47), blue, orange, blue.
TEST(ProductLogo, ReportsPrintTheScreensLogoSquareAndCentred) {
    QFile screens(QStringLiteral(":/app/art/logo.svg"));
    QFile printed(QStringLiteral(":/report/logo.svg"));
    ASSERT_TRUE(screens.open(QIODevice::ReadOnly));
    ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
    EXPECT_EQ(printed.readAll(), screens.readAll());

    const QImage logo = report::productLogo();
    ASSERT_EQ(logo.size(), QSize(256, 196));
    // 196 pixels for the 96 units, from x = 30: a unit is 196 / 96 pixels.
    const auto at = [](double x, double y) { return QPoint(int(30 + x * 196 / 96), int(y * 196 / 96)); };
    // Nothing beside the square (30 pixels each side and the units outside 2..94) nor above or below it.
    for (int y = 0; y < logo.height(); ++y)
        for (int x : {0, 15, 29, 33, 222, 240, 255})
            ASSERT_EQ(logo.pixelColor(x, y).alpha(), 0) << x << ", " << y;
    for (int x = 0; x < logo.width(); ++x)
        for (int y : {0, 3, 193, 195})
            ASSERT_EQ(logo.pixelColor(x, y).alpha(), 0) << x << ", " << y;
    // The square's rounded corners are left out; just inside its edges it is opaque.
    EXPECT_EQ(logo.pixelColor(at(3, 3)).alpha(), 0);
    EXPECT_EQ(logo.pixelColor(at(93, 93)).alpha(), 0);
    for (const QPoint p : {at(4, 48), at(92, 48), at(48, 4), at(48, 92)})
        EXPECT_EQ(logo.pixelColor(p).alpha(), 255) << p.x() << ", " << p.y();
    // Blue, lighter at the top than at the foot; white in the bubble.
    const QColor top = logo.pixelColor(at(48, 8));
    const QColor foot = logo.pixelColor(at(48, 88));
    EXPECT_GT(top.blue(), top.red());
    EXPECT_GT(foot.blue(), foot.red());
    EXPECT_GT(top.lightness(), foot.lightness());
    EXPECT_EQ(logo.pixelColor(at(48, 28)), QColor(Qt::white));
    EXPECT_EQ(logo.pixelColor(at(41, 47)), QColor(Qt::white));
    // The three dots in their colours.
    EXPECT_EQ(logo.pixelColor(at(34, 47)), QColor(0x40, 0x8A, 0xB3));
    EXPECT_EQ(logo.pixelColor(at(48, 47)), QColor(0xF2, 0x9A, 0x2E));
    EXPECT_EQ(logo.pixelColor(at(62, 47)), QColor(0x40, 0x8A, 0xB3));
}

// A photo far larger than its box is drawn from a copy scaled to the box: the same picture.
TEST(PictureBoxLargePhoto, DrawsTheWholePhotoFittedInTheBox) {
    QImage photo(3000, 2000, QImage::Format_RGB32);
    photo.fill(QColor(200, 30, 30));
    {
        QPainter p(&photo);
        p.fillRect(1500, 0, 1500, 2000, QColor(30, 30, 200));
    }
    PictureBox box;
    box.resize(300, 300);
    box.setPixmap(QPixmap::fromImage(photo));
    for (int round = 0; round < 2; ++round) { // the second time from the scaled copy
        const QImage shown = box.grab().toImage();
        EXPECT_EQ(shown.pixelColor(40, 150), QColor(200, 30, 30));
        EXPECT_EQ(shown.pixelColor(260, 150), QColor(30, 30, 200));
        // Fitted keeping its proportions (300 × 200, from y = 50): nothing of it above.
        EXPECT_NE(shown.pixelColor(40, 20), QColor(200, 30, 30));
        EXPECT_EQ(shown.pixelColor(40, 60), QColor(200, 30, 30));
    }
    EXPECT_EQ(box.pixmap().size(), QSize(3000, 2000)); // the box keeps the full photo
}

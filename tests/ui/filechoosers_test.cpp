// The file choosers: the load chooser's default extension, and Italian dates and sizes in the chooser.

#include "ui/common/filedialogs.h"
#include "uisupport/fakes.h"

#include <QAbstractProxyModel>
#include <QDateTime>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLocale>
#include <QTest>
#include <tuple>

using namespace ombrisa;
using ombrisa::test::UiTest;

class FileChoosersTest : public UiTest {};

TEST_F(FileChoosersTest, ALoadChooserTakesABareNameWithTheDefaultExtension) {
    write(QStringLiteral("p.jpg"), QByteArray("x"));
    write(QStringLiteral("q"), QByteArray("x")); // a file that really has no extension
    const QString d = dir.path() + QLatin1Char('/');
    const QList<std::tuple<QString, QString, QString>> cases{
        // typed, default extension, file taken
        {d + "p", "jpg", d + "p.jpg"},
        {d + "nuova", "jpg", d + "nuova.jpg"}, // missing either way: the dialog says so for p.jpg's name
        {d + "q", "jpg", d + "q"},             // exists as typed
        {d + "p.bmp", "jpg", d + "p.bmp"},     // has an extension
        {d + "p", "", d + "p"},                // no default extension
        {"", "jpg", ""},                       // cancelled
        {d, "jpg", d},                         // a folder
    };
    for (const auto& [typed, suffix, expected] : cases)
        EXPECT_EQ(withDefaultSuffixToOpen(typed, suffix), expected) << typed.toStdString();

    // The test chooser answers the same way, so the screens are tested with what the user gets.
    files.expectOpen(d + "p");
    EXPECT_EQ(fileChooser().openFile(nullptr, QStringLiteral("Apri"), QString(), QString(), QStringLiteral("jpg")),
              d + "p.jpg");
}

TEST_F(FileChoosersTest, DatesAndSizesInTheChooserAreItalian) {
    write(QStringLiteral("foto.jpg"), QByteArray(2500, 'x'));
    const QString file = path(QStringLiteral("foto.jpg"));
    {
        QFile handle(file);
        ASSERT_TRUE(handle.open(QIODevice::ReadWrite));
        ASSERT_TRUE(handle.setFileTime(QDateTime(QDate(2026, 12, 10), QTime(9, 5)), QFileDevice::FileModificationTime));
    }

    QFileDialog dialog(nullptr, QStringLiteral("Apri"), dir.path());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    italianiseFileDialog(dialog);
    ASSERT_NE(dialog.proxyModel(), nullptr);
    auto* model = qobject_cast<QFileSystemModel*>(dialog.proxyModel()->sourceModel());
    ASSERT_NE(model, nullptr);
    QModelIndex row;
    const QString expectedDate = QLocale(QLocale::Italian, QLocale::Italy)
                                     .toString(QDateTime(QDate(2026, 12, 10), QTime(9, 5)), QLocale::ShortFormat);
    // The model reads the folder in the background.
    for (int i = 0; i < 200; ++i) {
        row = dialog.proxyModel()->mapFromSource(model->index(file));
        if (row.isValid() && row.sibling(row.row(), 3).data().toString() == expectedDate)
            break;
        QTest::qWait(10);
    }
    ASSERT_TRUE(row.isValid());
    EXPECT_EQ(row.sibling(row.row(), 3).data().toString(), expectedDate); // "10/12/26, 09:05", not "10 Dec"
    EXPECT_EQ(row.sibling(row.row(), 1).data().toString(),
              QLocale(QLocale::Italian, QLocale::Italy).formattedDataSize(2500));
}

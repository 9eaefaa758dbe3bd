// The look of dialogs: the check dialogs and the message boxes wear the shell's look.

#include "ui/common/shelllook.h"
#include "ui/common/dialoglook.h"
#include "ui/validators/codfiscdialog.h"

#include <QMessageBox>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace ombrisa;

// The check dialogs and the message boxes wear the look of the program's other dialogs.
TEST(DialogLook, CheckDialogsAndMessageBoxesLookLikeTheOtherDialogs) {
    QWidget shellWindow;
    applyShellLook(&shellWindow);

    TfrmCodFisc check;
    EXPECT_EQ(check.palette().color(QPalette::Window), shellWindow.palette().color(QPalette::Window));
    EXPECT_EQ(check.styleSheet(), shellWindow.styleSheet());
    EXPECT_TRUE(check.btnControlla->property("primary").toBool());
    EXPECT_FALSE(check.btnChiudi->property("primary").toBool());

    QMessageBox box(QMessageBox::Question, QStringLiteral("Conferma"), QStringLiteral("Continuare?"),
                    QMessageBox::Yes | QMessageBox::No);
    applyMessageBoxLook(box);
    EXPECT_EQ(box.styleSheet(), shellWindow.styleSheet());
    EXPECT_TRUE(box.button(QMessageBox::Yes)->property("primary").toBool());
    EXPECT_FALSE(box.button(QMessageBox::No)->property("primary").toBool());
    EXPECT_EQ(box.defaultButton(), box.button(QMessageBox::Yes)); // as the box would choose it itself
    EXPECT_TRUE(box.button(QMessageBox::Yes)->icon().isNull());
    // Drawn blue, as the shell's main buttons (the style sheet saw the property).
    box.ensurePolished();
    const QColor yes = box.button(QMessageBox::Yes)->grab().toImage().pixelColor(6, 12);
    const QColor no = box.button(QMessageBox::No)->grab().toImage().pixelColor(6, 12);
    EXPECT_GT(yes.blue() - yes.red(), 60) << yes.name().toStdString();
    EXPECT_LT(no.blue() - no.red(), 40) << no.name().toStdString();
}

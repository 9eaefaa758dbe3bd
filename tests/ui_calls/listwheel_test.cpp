// The call card's lists and the mouse wheel: a passing mouse leaves a stored call's date, time and type
// as they are; a list with the focus takes the wheel.

#include "ui/calls/Chiamate.h"
#include "uisupport/screentest.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QWheelEvent>

using namespace ombrisa;
using ombrisa::test::ScreenTest;

namespace {

class CallListWheel : public ScreenTest<TfrmChiamate> {
protected:
    static void turnWheel(QWidget* widget, int notches) {
        const QPointF at(widget->width() / 2.0, widget->height() / 2.0);
        QWheelEvent event(at, widget->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(widget, &event);
    }
};

} // namespace

// A stored call's date and time must not change under a mouse on its way elsewhere.
TEST_F(CallListWheel, TheListsTakeTheWheelOnlyWithTheFocus) {
    for (QComboBox* list :
         {screen->txtGiornoRit, screen->txtMeseRit, screen->txtOreRit, screen->txtMinutiRit, screen->txtTipo}) {
        SCOPED_TRACE(list->objectName().toStdString());
        list->setCurrentIndex(3);
        const QString before = list->currentText();
        screen->txtOggetto->setFocus(Qt::OtherFocusReason);
        ASSERT_FALSE(list->hasFocus());
        turnWheel(list, -2);
        turnWheel(list->lineEdit(), 1);
        EXPECT_EQ(list->currentText(), before);

        list->setFocus(Qt::OtherFocusReason);
        turnWheel(list, -1);
        EXPECT_NE(list->currentText(), before);
    }
}

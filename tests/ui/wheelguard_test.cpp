// List and number boxes and the mouse wheel: on every screen, a box takes wheel turns only while it
// holds the focus, so that a passing mouse changes nothing.

#include "ui/common/wheelguard.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>
#include <QWheelEvent>
#include <functional>
#include <gtest/gtest.h>

using namespace ombrisa;

namespace {

// One notch of the wheel over the middle of `widget`, delivered as the window system delivers it
// (through the application, so that application-wide filters see it).
void turnWheel(QWidget* widget, int notches) {
    const QPointF at(widget->width() / 2.0, widget->height() / 2.0);
    QWheelEvent event(at, widget->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
}

struct WheelCase {
    const char* name;
    std::function<QWidget*(QWidget*)> make; // the box, in the window, with a value in the middle
    std::function<QString(QWidget*)> value;
};

QComboBox* comboWithDays(QWidget* parent, bool editable) {
    auto* combo = new QComboBox(parent);
    combo->setEditable(editable);
    for (int day = 1; day <= 31; ++day)
        combo->addItem(QString::number(day));
    combo->setCurrentIndex(14);
    return combo;
}

} // namespace

TEST(WheelGuard, UnfocusedListAndNumberBoxesIgnoreTheWheelFocusedOnesTakeIt) {
    const QList<WheelCase> cases{
        {"list", [](QWidget* w) { return comboWithDays(w, false); },
         [](QWidget* b) { return static_cast<QComboBox*>(b)->currentText(); }},
        {"list with an edit box", [](QWidget* w) { return comboWithDays(w, true); },
         [](QWidget* b) { return static_cast<QComboBox*>(b)->currentText(); }},
        {"number",
         [](QWidget* w) {
             auto* spin = new QSpinBox(w);
             spin->setRange(0, 100);
             spin->setValue(50);
             return spin;
         },
         [](QWidget* b) { return static_cast<QSpinBox*>(b)->text(); }},
        {"date",
         [](QWidget* w) {
             auto* date = new QDateEdit(QDate(2024, 3, 5), w);
             return date;
         },
         [](QWidget* b) { return static_cast<QDateEdit*>(b)->text(); }},
    };
    for (const WheelCase& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        window.resize(300, 120);
        auto* other = new QLineEdit(&window);
        other->setGeometry(10, 10, 200, 26);
        QWidget* box = c.make(&window);
        box->setGeometry(10, 60, 200, 26);
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        other->setFocus(Qt::OtherFocusReason);
        ASSERT_FALSE(box->hasFocus());

        const QString before = c.value(box);
        turnWheel(box, 1);
        turnWheel(box, -3);
        // An editable list's inner edit box passes the wheel to the list: judged the same way.
        if (auto* combo = qobject_cast<QComboBox*>(box); combo && combo->lineEdit())
            turnWheel(combo->lineEdit(), 2);
        EXPECT_EQ(c.value(box), before) << "a passing mouse changed the box";
        EXPECT_FALSE(wheelMayChange(box));

        box->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(box->hasFocus());
        EXPECT_TRUE(wheelMayChange(box));
        turnWheel(box, -1);
        EXPECT_NE(c.value(box), before) << "the box with the focus takes the wheel";
    }
}

TEST(WheelGuard, OtherWidgetsAreLeftAlone) {
    QLineEdit edit;
    EXPECT_TRUE(wheelMayChange(&edit));
    QWidget plain;
    EXPECT_TRUE(wheelMayChange(&plain));
}

#pragma once

#include "uisupport/fakes.h"

#include <QApplication>
#include <QSize>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>
#include <type_traits>

namespace ombrisa::test {

// A screen as its tests see it: out of any maximised state, 1366 × 700, shown and the active window.
// False when it did not become active.
[[nodiscard]] inline bool showActive(QWidget& screen) {
    screen.setWindowState(Qt::WindowNoState);
    screen.resize(1366, 700);
    screen.show();
    QApplication::setActiveWindow(&screen);
    return QTest::qWaitForWindowActive(&screen);
}

// The fixture of a screen's tests: the test services (UiTest), then the screen made by makeScreen() and
// shown active (showActive); it is destroyed before the services go.
template <typename Screen> class ScreenTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        if (HasFatalFailure())
            return;
        screen = makeScreen();
        ASSERT_NE(screen.get(), nullptr);
        ASSERT_TRUE(showActive(*screen));
    }
    void TearDown() override {
        screen.reset();
        UiTest::TearDown();
    }
    // A fixture whose screen is made otherwise (a test parameter's, one of several kinds) says so here.
    virtual std::unique_ptr<Screen> makeScreen() {
        if constexpr (std::is_abstract_v<Screen>)
            return nullptr; // the fixture makes its own
        else
            return std::make_unique<Screen>();
    }

    std::unique_ptr<Screen> screen;
};

} // namespace ombrisa::test

#pragma once
// The controls' host with the recording stand-in for the visual-styles library installed, so that
// themed looks can be read as the elements drawn.
#include "tests/rz/base/RzThemeStandIn.h"
#include "tests/rz/controls/RzControlsFixture.h"

#include <memory>

class RzThemedControlsTest : public RzControlsTest {
protected:
    void SetUp() override {
        RzControlsTest::SetUp();
        FreeThemeServices();
        FStandIn = std::make_unique<rz_test::ThemeStandIn>();
        ASSERT_TRUE(ThemeServices()->ThemesEnabled());
    }
    void TearDown() override {
        FreeThemeServices();
        FStandIn.reset();
        RzControlsTest::TearDown();
    }
    std::unique_ptr<rz_test::ThemeStandIn> FStandIn;
};

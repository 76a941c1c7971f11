#pragma once
// The demo forms on the headless display, with the screen saved into build/pngs to look at.

#include "tests/platform/gui/AppTest.h"
#include "tests/support/TestPaths.h"

#include "platform/gdi/Surface.h"
#include "platform/win/Windows.h"

#include <filesystem>
#include <string>

class RzDemoTest : public AppTest {
protected:
    void SavePng(const std::string& Name) {
        Pump();
        win::FlushDisplay();
        const std::string Folder = testing_support::BinaryDir() + "/pngs";
        std::filesystem::create_directories(Folder);
        EXPECT_TRUE(Display().SaveScreenPng(Folder + "/" + Name));
    }
    // The screen pixel as a colour (0x00BBGGRR).
    TColor At(int X, int Y) { return static_cast<TColor>(gdi::ColorRefFromPixel(Display().PixelAt(X, Y))); }
};

#pragma once
// A form on the headless display for the library's edits and combo boxes, with screen pixels as
// colours and the screen saved into build/pngs to look at.

#include "tests/support/EditTestSupport.h"
#include "tests/support/TestPaths.h"

#include "platform/gdi/Surface.h"

#include <filesystem>
#include <string>

class RzEditFormTest : public EditFormTest {
protected:
    TColor Pixel(int X, int Y) {
        return static_cast<TColor>(gdi::ColorRefFromPixel(FSession->Display().PixelAt(X, Y)));
    }
    void SavePng(const std::string& Name) {
        Pump();
        const std::string Folder = testing_support::BinaryDir() + "/pngs";
        std::filesystem::create_directories(Folder);
        EXPECT_TRUE(FSession->Display().SaveScreenPng(Folder + "/" + Name));
    }
    void Wait(unsigned Ms) {
        FSession->Clock().Advance(Ms);
        Pump();
    }
};

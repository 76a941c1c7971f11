#pragma once
// A host panel on the headless display for the component library's controls, with helpers that read
// screen pixels as colours or as rows of letters.

#include "platform/gdi/Surface.h"
#include "platform/gui/ExtCtrls.h"
#include "platform/win/Windows.h"
#include "platform/win/backends/headless/HeadlessSession.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

class RzControlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        FSession = std::make_unique<win::backend::HeadlessSession>();
        FOwner = std::make_unique<TComponent>(nullptr);
        FHost = new TPanel(FOwner.get());
        FHost->SetBevelOuter(bvNone);
        FHost->SetColor(clBlue);
        FHost->SetBounds(0, 0, 300, 200);
        FHost->HandleNeeded();
    }
    void TearDown() override {
        FOwner.reset();
        FSession.reset();
    }
    template <class T> T* Make(TWinControl* Parent, TRect R, TAlign A = alNone) {
        auto* C = new T(FOwner.get());
        C->SetBoundsRect(R);
        C->SetAlign(A);
        C->SetParent(Parent);
        return C;
    }
    void Pump() { win::ProcessPendingMessages(); }
    win::backend::HeadlessBackend& Display() { return FSession->Display(); }
    // The screen pixel as a colour (0x00BBGGRR).
    TColor At(int X, int Y) {
        return static_cast<TColor>(gdi::ColorRefFromPixel(FSession->Display().PixelAt(X, Y)));
    }
    // Screen rows of R as letters of the legend; '?' for other colours.
    std::vector<std::string> Rows(const TRect& R, const std::map<TColor, char>& Legend) {
        std::vector<std::string> Out;
        for (int Y = R.Top; Y < R.Bottom; ++Y) {
            std::string Row;
            for (int X = R.Left; X < R.Right; ++X) {
                const auto It = Legend.find(At(X, Y));
                Row += It == Legend.end() ? '?' : It->second;
            }
            Out.push_back(Row);
        }
        return Out;
    }
    // The screen into build/pngs, to look at.
    void SavePng(const std::string& Name) {
        Pump();
        const std::string Folder = testing_support::BinaryDir() + "/pngs";
        std::filesystem::create_directories(Folder);
        EXPECT_TRUE(FSession->Display().SaveScreenPng(Folder + "/" + Name));
    }

    std::unique_ptr<win::backend::HeadlessSession> FSession;
    std::unique_ptr<TComponent> FOwner;
    TPanel* FHost = nullptr;
};

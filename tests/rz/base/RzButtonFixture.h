/*
 * Gives each test its own display session, application and visible form, on which the test creates
 * controls and then drives them. An input helper passes its event to the display and pumps the
 * message queue, so the effects are in place when it returns. Down and Up act where the pointer
 * already is, so MoveTo has to come first.
 */
#pragma once
// A shown form on the headless display for the drawn buttons: synthetic mouse input in a control's
// own coordinates, key presses, and screen pixels.

#include "platform/gdi/Surface.h"
#include "platform/gui/Forms.h"
#include "platform/win/Keys.h"
#include "platform/win/Windows.h"
#include "platform/win/backends/headless/HeadlessSession.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

class RzButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        FSession = std::make_unique<win::backend::HeadlessSession>();
        FApp = std::make_unique<TApplication>(nullptr);
        FApp->Initialize();
        FForm = new TForm(FApp.get());
        FForm->SetBounds(0, 0, 320, 240);
        FForm->Show();
        Pump();
    }
    // The application goes first, while its session still exists; it owns the form, so FForm is
    // not deleted here.
    void TearDown() override {
        FApp.reset();
        FSession.reset();
    }
    void Pump() { FApp->ProcessMessages(); }
    win::backend::HeadlessBackend& Display() { return FSession->Display(); }

    // The form owns the control even when another parent is given, so a test needs to delete it
    // only to be rid of it early.
    template <class T> T* Make(TRect R, TWinControl* Parent = nullptr) {
        auto* C = new T(FForm);
        C->SetBoundsRect(R);
        C->SetParent(Parent ? Parent : FForm);
        Pump();
        return C;
    }
    // The pointer to (X, Y) of Control's client area.
    void MoveTo(TControl* Control, int X, int Y) {
        const TPoint P = Control->ClientToScreen(TPoint(X, Y));
        Display().MouseMove(P.X, P.Y);
        Pump();
    }
    void Down(win::backend::MouseButton B = win::backend::MouseButton::Left) {
        Display().MouseDown(B);
        Pump();
    }
    void Up(win::backend::MouseButton B = win::backend::MouseButton::Left) {
        Display().MouseUp(B);
        Pump();
    }
    void Key(unsigned VK, const std::string& Text = "") {
        Display().KeyPress(VK, Text);
        Pump();
    }
    // The screen pixel at (X, Y) of Control's client area, as 0x00BBGGRR.
    TColor At(TControl* Control, int X, int Y) {
        Pump();
        // Drawing may still be queued after the pump; without the flush the pixel could be an old
        // one.
        win::FlushDisplay();
        const TPoint P = Control->ClientToScreen(TPoint(X, Y));
        return static_cast<TColor>(gdi::ColorRefFromPixel(Display().PixelAt(P.X, P.Y)));
    }
    void SavePng(const std::string& Name) {
        Pump();
        const std::string Folder = testing_support::BinaryDir() + "/pngs";
        std::filesystem::create_directories(Folder);
        EXPECT_TRUE(Display().SaveScreenPng(Folder + "/" + Name));
    }

    std::unique_ptr<win::backend::HeadlessSession> FSession;
    std::unique_ptr<TApplication> FApp;
    TForm* FForm = nullptr;
};

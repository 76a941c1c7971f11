// A fixture for the class library's controls on the headless display: a window-system session, an
// owner that frees every control a test makes, and a helper that places a named control in a parent.
#pragma once

#include "platform/gdi/Surface.h"
#include "platform/gui/Controls.h"
#include "platform/win/Windows.h"
#include "platform/win/backends/headless/HeadlessSession.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace testing_support {

// The cursor the display shows once the pointer has moved to a screen point (the window system has
// taken the move): the standard shape's number (IDC_...), 0 for a picture, -1 where no window of
// ours is.
inline int CursorAt(win::backend::HeadlessBackend& Display, int X, int Y) {
    Display.MouseMove(X, Y);
    win::ProcessPendingMessages();
    for (win::backend::NativeId Id : Display.Stacking()) { // top first
        const auto* Info = Display.Info(Id);
        const win::RECT& R = Info->Desc.Rect;
        if (Info->Shown && X >= R.left && X < R.right && Y >= R.top && Y < R.bottom)
            return Info->Cursor.Standard;
    }
    return -1;
}

// A left click at a screen point with the keys given (VK_CONTROL, VK_SHIFT...) held through it.
inline void ClickHolding(win::backend::HeadlessBackend& Display, int X, int Y,
                         const std::vector<unsigned>& Keys) {
    for (unsigned Key : Keys)
        Display.KeyDown(Key);
    Display.Click(X, Y);
    for (unsigned Key : Keys)
        Display.KeyUp(Key);
    win::ProcessPendingMessages();
}

} // namespace testing_support

class HeadlessGuiTest : public ::testing::Test {
protected:
    void SetUp() override {
        FSession = std::make_unique<win::backend::HeadlessSession>();
        FOwner = std::make_unique<TComponent>(nullptr);
    }
    void TearDown() override {
        FOwner.reset();
        FSession.reset();
    }
    win::backend::HeadlessBackend& Display() { return FSession->Display(); }
    void Pump() { win::ProcessPendingMessages(); }
    // The colour the screen shows at a point.
    TColor ScreenAt(int X, int Y) {
        return static_cast<TColor>(gdi::ColorRefFromPixel(Display().PixelAt(X, Y)));
    }
    // Named screen points and the colours a picture must show there.
    struct ScreenSpot {
        const char* What;
        int X, Y;
        TColor Want;
    };
    void ExpectScreen(const std::vector<ScreenSpot>& Spots) {
        for (const ScreenSpot& S : Spots)
            EXPECT_EQ(ScreenAt(S.X, S.Y), S.Want) << S.What;
    }

    int CursorAt(int X, int Y) { return testing_support::CursorAt(Display(), X, Y); }
    void ClickHolding(int X, int Y, const std::vector<unsigned>& Keys) {
        testing_support::ClickHolding(Display(), X, Y, Keys);
    }

    template <class T> T* Child(TWinControl* Parent, const char* Name, TRect R, TAlign A = alNone) {
        auto* C = new T(FOwner.get());
        C->SetName(Name);
        C->SetBoundsRect(R);
        C->SetAlign(A);
        C->SetParent(Parent);
        return C;
    }

    std::unique_ptr<win::backend::HeadlessSession> FSession;
    std::unique_ptr<TComponent> FOwner;
};

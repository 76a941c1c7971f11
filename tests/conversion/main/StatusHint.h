// The hint a title row shows once the pointer rests on its status cell, and the hint at any point.
#pragma once

#include "conversion/main/MainFrm.h"
#include "platform/gui/Forms.h"
#include "platform/gui/Hints.h"
#include "platform/gui/ListViews.h"
#include "tests/support/app/AppHarness.h"

#include <gtest/gtest.h>

#include <string>

namespace testing_support {

// The hint that shows once the pointer rests at a screen point ("" when none shows); the screen with
// it goes into the picture at that path, when one is given. The pointer then leaves, and the hint goes.
inline std::string HintAt(AppHarness& H, TPoint P, const std::string& Picture = "") {
    H.Display().MouseMove(P.X, P.Y);
    H.Pump();
    H.Advance(Application->HintPause + 10);
    H.Pump();
    std::string Shown;
    for (int I = 0; I < Application->ComponentCount(); ++I)
        if (auto* Hint = dynamic_cast<THintWindow*>(Application->Components(I));
            Hint && Hint->HandleAllocated() && win::IsWindowVisible(Hint->Handle()))
            Shown = Hint->Caption();
    if (!Picture.empty()) EXPECT_TRUE(H.Display().SaveScreenPng(Picture));
    H.Display().MouseMove(0, 0);
    H.Pump();
    return Shown;
}

// The hint that shows once the pointer rests a little inside the status cell of Row ("" when none
// shows), as HintAt.
inline std::string HintOnStatus(AppHarness& H, TMainForm* F, TListItem* Row,
                                const std::string& Picture = "") {
    constexpr int Inset = 10;
    if (!Row) return "<no row>";
    int X = 0;
    for (int I = 0; I < TMainForm::TitleListStatusColumn; ++I)
        X += F->lvTitles->Columns()->Items(I)->Width();
    const TRect R = Row->DisplayRect(drBounds);
    return HintAt(H, F->lvTitles->ClientToScreen(TPoint{X + Inset, (R.Top + R.Bottom) / 2}), Picture);
}

} // namespace testing_support

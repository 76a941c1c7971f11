// Real clicks on the rows of the main window's title list.
#pragma once

#include "conversion/main/MainFrm.h"
#include "platform/gui/ListViews.h"
#include "tests/support/HeadlessGuiTest.h"
#include "tests/support/app/AppHarness.h"

#include <vector>

namespace testing_support {

// A left click on the row of that index, on its text clear of the boxes and pictures, with the keys
// given (win::VK_CONTROL, win::VK_SHIFT) held.
inline void ClickTitleRow(AppHarness& H, TMainForm* F, int Index, const std::vector<unsigned>& Keys = {}) {
    constexpr int kIntoText = 120;
    const TRect R = F->lvTitles->Items()->Item(Index)->DisplayRect(drBounds);
    const TPoint P = F->lvTitles->ClientToScreen(TPoint{R.Left + kIntoText, (R.Top + R.Bottom) / 2});
    ClickHolding(H.Display(), P.X, P.Y, Keys);
    H.Pump();
}

} // namespace testing_support

#pragma once
// Helpers the skinned controls' tests share: an event recorder, time on the virtual clock with the
// timers served, and a pixel probe for the flat default looks (a one-pixel frame around a fill).

#include "platform/gdi/Graphics.h"
#include "platform/win/Windows.h"
#include "platform/win/backends/headless/HeadlessSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace control_test {

// Records event names in the order they fire.
struct TEventLog {
    std::vector<std::string> Events;

    TNotifyEvent Notify(std::string Name) {
        return [this, Name](TObject*) { Events.push_back(Name); };
    }
    void Add(std::string Name) { Events.push_back(std::move(Name)); }
    int Count(const std::string& Name) const {
        return static_cast<int>(std::count(Events.begin(), Events.end(), Name));
    }
    void Clear() { Events.clear(); }
};

// Lets Ms of virtual time pass in steps of StepMs, serving due timers and posted messages after each
// step. A window timer fires once however late it is, so steps longer than a timer's interval would
// swallow ticks. Tests that check times to the millisecond set the clock's read step to 0 first
// (Clock().SetReadStep(0)): by default every read of the clock moves it on.
inline void RunClock(win::backend::HeadlessSession& Session, unsigned Ms, unsigned StepMs = 10) {
    win::ProcessPendingMessages();
    for (unsigned Done = 0; Done < Ms;) {
        const unsigned Step = std::min(StepMs, Ms - Done);
        Session.Clock().Advance(Step);
        Done += Step;
        win::ProcessPendingMessages();
    }
}

constexpr TColor kMixed = 0xFFFFFFFF; // the probed pixels are not all of one colour

// The colour of the one-pixel frame on the edge of R, and of everything inside it (kMixed when the
// pixels differ). R is half-open, as rects are.
struct TFramedLook {
    TColor Frame = kMixed;
    TColor Fill = kMixed;
};

inline TFramedLook ProbeFrame(TBitmap& B, TRect R) {
    TFramedLook Look;
    auto Merge = [](TColor& Into, TColor C, bool& First) {
        if (First)
            Into = C;
        else if (Into != C)
            Into = kMixed;
        First = false;
    };
    bool FirstFrame = true, FirstFill = true;
    for (int Y = R.Top; Y < R.Bottom; ++Y)
        for (int X = R.Left; X < R.Right; ++X) {
            const bool Edge = X == R.Left || X == R.Right - 1 || Y == R.Top || Y == R.Bottom - 1;
            if (Edge)
                Merge(Look.Frame, B.Canvas()->Pixels(X, Y), FirstFrame);
            else
                Merge(Look.Fill, B.Canvas()->Pixels(X, Y), FirstFill);
        }
    return Look;
}

// The rect of the pixels of colour C in B (empty when none): where a drawn mark landed.
inline TRect BoundsOf(TBitmap& B, TColor C) {
    TRect R{B.Width(), B.Height(), 0, 0};
    for (int Y = 0; Y < B.Height(); ++Y)
        for (int X = 0; X < B.Width(); ++X)
            if (B.Canvas()->Pixels(X, Y) == C) {
                R.Left = std::min(R.Left, X);
                R.Top = std::min(R.Top, Y);
                R.Right = std::max(R.Right, X + 1);
                R.Bottom = std::max(R.Bottom, Y + 1);
            }
    return R.Left < R.Right ? R : TRect{};
}

} // namespace control_test

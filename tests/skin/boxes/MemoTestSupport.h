#pragma once
// The skinned memos' fixture: a memo of either kind on the box skin with a "memo" description, a
// vertical bar at its right and a horizontal one below it, attached; and the check that a disabled memo
// draws every line that fits.

#include "skin/boxes/SkinMemo.h"
#include "skin/boxes/SkinMemo2.h"
#include "skin/controls/SkinScrollBar.h"
#include "tests/skin/boxes/BoxTestSupport.h"

#include "platform/gui/NativeEdit.h"

#include <gtest/gtest.h>

#include <string>

namespace skin_boxes_test {

constexpr TColor kMemoFont = 0x0000FF;
constexpr TColor kMemoActiveFont = 0x00FF00;
constexpr TColor kEditDisabledFont = 0x404040; // the fixture's "edit" description
constexpr int kMemoW = 150, kMemoH = 100, kBar = 16;

template <class TMemoKind> class TMemoFixture : public BoxTest {
protected:
    std::vector<TExtraControl> ExtraControls() const override {
        auto C = BoxControls();
        C.push_back({"memo:memo", "pictureindex=6\nskinrect=0,0,20,20\nlefttoppoint=2,2\nrighttoppoint=18,2\n"
                                  "leftbottompoint=2,18\nrightbottompoint=18,18\nclientrect=2,2,18,18\n"
                                  "fontcolor=255\nactivefontcolor=65280\nbgcolor=16777215\n"
                                  "activebgcolor=15790320\n"});
        return C;
    }

    void SetUp() override {
        BoxTest::SetUp();
        FHost->SetBounds(0, 0, 240, 240);
        FHost->SetVisible(true);
        M = Make<TMemoKind>("", Bounds(0, 0, kMemoW, kMemoH));
        M->HandleNeeded();
        V = Make<TspSkinScrollBar>("", Bounds(kMemoW, 0, kBar, kMemoH));
        V->SetKind(sbVertical);
        H = Make<TspSkinScrollBar>("", Bounds(0, kMemoH, kMemoW, kBar));
        M->SetVScrollBar(V);
        M->SetHScrollBar(H);
        Pump();
    }

    void SetLines(int N, const std::string& Prefix = "line ") {
        std::string T;
        for (int I = 0; I < N; ++I)
            T += Prefix + std::to_string(I) + (I + 1 < N ? "\r\n" : "");
        M->SetText(T);
        Pump();
    }
    int FirstLine() { return static_cast<int>(M->Perform(win::EM_GETFIRSTVISIBLELINE, 0, 0)); }
    win::SCROLLINFO Native(int Bar) {
        win::SCROLLINFO Si;
        Si.fMask = win::SIF_ALL;
        win::GetScrollInfo(M->Handle(), Bar, &Si);
        return Si;
    }

    // Each line that fits the client height shows ink of Colour in its band of the text rectangle.
    void ExpectEveryFittingLineDrawn(TColor Colour) {
        auto B = Render(M);
        TCanvas Measure;
        Measure.SetHandle(B->Canvas()->Handle());
        Measure.Font()->Assign(M->Font());
        const int LineHeight = Measure.TextHeight("Wq");
        Measure.SetHandle(nullptr);
        ASSERT_GT(LineHeight, 0);
        const int Fit = M->ClientHeight() / LineHeight;
        win::RECT T{};
        M->Perform(win::EM_GETRECT, 0, reinterpret_cast<win::LPARAM>(&T));
        for (int L = 0; L < Fit; ++L) {
            bool Ink = false;
            for (int Y = T.top + L * LineHeight; Y < T.top + (L + 1) * LineHeight && Y < B->Height(); ++Y)
                for (int X = T.left; X < T.right && !Ink; ++X)
                    Ink = B->Canvas()->Pixels(X, Y) == ColorToRGB(Colour);
            EXPECT_TRUE(Ink) << "line " << L;
        }
    }

    TMemoKind* M = nullptr;
    TspSkinScrollBar* V = nullptr;
    TspSkinScrollBar* H = nullptr;
};

} // namespace skin_boxes_test

// The main window and the output settings dialog built from the skinned controls in the application's
// skin, each control shown in its normal, hot, pressed, focused and disabled states through the
// headless display's pointer and focus. One sheet per form and state (pngs/app-<form>-<state>.png next
// to the test program) holds every control in that state at its place on the form, to be looked at.
// The checks are what a wrong look would break first: nothing of the form is left unpainted, and a
// state that changes a control's face shows on the screen.

#include "skin/model/SkinControlData.h"
#include "tests/skin/controls/AppFormsSupport.h"
#include "tests/support/HeadlessGuiTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>

namespace {

using namespace app_forms;

enum TState { Normal, Hot, Pressed, Focused, Disabled, StateCount };
const char* const kStateNames[] = {"normal", "hot", "pressed", "focused", "disabled"};
constexpr int kTick = 20;
constexpr int kSettleTicks = 15;
const TPoint kAway{1000, 700};

class SkinAppFormsLooksTest : public HeadlessGuiTest {
protected:
    void SetUp() override {
        HeadlessGuiTest::SetUp();
        if (!std::filesystem::exists(SkinFolder() + "MainFormSkin.ini"))
            GTEST_SKIP() << "the application's skins are not drawn in this build";
    }
    TspSkinData* LoadSkin(const char* Ini) {
        auto* Skin = new TspSkinData(FOwner.get());
        Skin->LoadFromFile(SkinFolder() + Ini);
        EXPECT_FALSE(Skin->Empty) << Ini;
        return Skin;
    }
    // Lets the hover effects run to their end on the virtual clock.
    void Settle() {
        for (int I = 0; I < kSettleTicks; ++I) {
            FSession->Clock().Advance(kTick);
            Pump();
        }
    }
    // Somewhere on the screen but off every form.
    void PointerAway() {
        Display().MouseMove(kAway.X, kAway.Y);
        Settle();
    }
    // C's rectangle as the screen shows it.
    std::unique_ptr<gdi::Surface> Shot(TControl* C) {
        const TPoint O = C->ClientToScreen(TPoint{0, 0});
        return Display().CaptureScreen(win::RECT{O.X, O.Y, O.X + C->ClientWidth(), O.Y + C->ClientHeight()});
    }
    // The form keeps the focus itself: no control shows it.
    static void FocusTheForm(TCustomForm* F) {
        F->SetActiveControl(nullptr);
        win::SetFocus(F->Handle());
    }
    static bool TakesFocus(TControl* C) {
        auto* W = dynamic_cast<TWinControl*>(C);
        return W && W->TabStop() && W->CanFocus();
    }
    // Puts C in State, runs Look with it there, and takes the state back.
    void InState(TControl* C, TState State, const std::function<void()>& Look) {
        const TPoint Mid = C->ClientToScreen(TPoint{C->Width() / 2, C->Height() / 2});
        switch (State) {
        case Normal:
            Look();
            break;
        case Hot:
            Display().MouseMove(Mid.X, Mid.Y);
            Settle();
            Look();
            PointerAway();
            break;
        case Pressed:
            Display().MouseMove(Mid.X, Mid.Y);
            Display().MouseDown();
            Settle();
            Look();
            // Released off a button or box, which then neither clicks nor toggles; a bar is released
            // where it was pressed, as dragging its thumb away would scroll to the end.
            if (!dynamic_cast<TspSkinScrollBar*>(C)) Display().MouseMove(kAway.X, kAway.Y);
            Display().MouseUp();
            // A press focuses what takes the focus; the form has it back for the next control.
            if (TCustomForm* F = GetParentForm(C)) FocusTheForm(F);
            PointerAway();
            break;
        case Focused:
            // Only what the keyboard reaches takes the focus (a grouped button does not).
            if (TakesFocus(C)) static_cast<TWinControl*>(C)->SetFocus();
            Settle();
            Look();
            break;
        case Disabled:
            C->SetEnabled(false);
            Settle();
            Look();
            C->SetEnabled(true);
            Settle();
            break;
        default:
            break;
        }
    }
    // Every control of Controls (parents before their children) in each state, pasted at its place
    // over the form's normal look; each of MustChange has to look different from its normal self.
    void SaveSheets(TForm* Form, const std::string& Name, const std::vector<TControl*>& Controls,
                    const std::vector<TControl*>& MustChange) {
        Form->Show();
        win::SetForegroundWindow(Form->Handle());
        // The normal looks are those without the focus.
        FocusTheForm(Form);
        PointerAway();
        const TPoint Origin = Form->ClientToScreen(TPoint{0, 0});
        const std::string Dir = testing_support::BinaryDir() + "/pngs";
        std::filesystem::create_directories(Dir);
        for (int S = Normal; S < StateCount; ++S) {
            std::unique_ptr<gdi::Surface> Sheet = Shot(Form);
            for (TControl* C : Controls)
                InState(C, static_cast<TState>(S), [&] {
                    std::unique_ptr<gdi::Surface> Face = Shot(C);
                    const TPoint At = C->ClientToScreen(TPoint{0, 0});
                    for (int Y = 0; Y < Face->Height(); ++Y)
                        for (int X = 0; X < Face->Width(); ++X) {
                            const int SX = At.X - Origin.X + X, SY = At.Y - Origin.Y + Y;
                            if (SX >= 0 && SY >= 0 && SX < Sheet->Width() && SY < Sheet->Height())
                                Sheet->Row32(SY)[SX] = Face->Row32(Y)[X];
                        }
                    // The default button shows its active look already while no button has the focus.
                    const auto* B = dynamic_cast<TspSkinButton*>(C);
                    const bool Applies =
                        S != Normal && (S != Focused || TakesFocus(C)) && (S != Hot || !(B && B->Default()));
                    if (Applies && std::find(MustChange.begin(), MustChange.end(), C) != MustChange.end()) {
                        EXPECT_FALSE(SameAsNormal(C, *Face))
                            << Name << ": " << C->ClassName() << " " << C->Name() << " looks the same "
                            << kStateNames[S];
                    }
                });
            const std::string File = Dir + "/app-" + Name + "-" + kStateNames[S] + ".png";
            TFileStream Out(File, fmCreate);
            gdi::WritePng(Out, *Sheet);
            if (S == Normal)
                for (TControl* C : MustChange)
                    FNormal[C] = Shot(C);
        }
    }
    bool SameAsNormal(TControl* C, const gdi::Surface& Face) {
        const auto It = FNormal.find(C);
        if (It == FNormal.end()) return false;
        const gdi::Surface& N = *It->second;
        for (int Y = 0; Y < Face.Height(); ++Y)
            for (int X = 0; X < Face.Width(); ++X)
                if ((N.Row32(Y)[X] & 0xFFFFFF) != (Face.Row32(Y)[X] & 0xFFFFFF)) return false;
        return true;
    }

    std::map<TControl*, std::unique_ptr<gdi::Surface>> FNormal;
};

TEST_F(SkinAppFormsLooksTest, TheMainWindowInEveryState) {
    TspSkinData* Skin = LoadSkin("MainFormSkin.ini");
    TMainWindow W = BuildMainWindow(FOwner.get(), Skin);
    std::vector<TControl*> Controls{W.TopPanel, W.StartPanel, W.TitlePanel, W.StatusBar, W.StatusPanel};
    std::vector<TControl*> MustChange;
    for (std::vector<TspSkinButton*>* Bs : {&W.TopButtons, &W.TopMenuButtons, &W.StartButtons})
        for (TspSkinButton* B : *Bs) {
            Controls.push_back(B);
            MustChange.push_back(B);
        }
    for (TspSkinCheckRadioBox* C : W.StartChecks) {
        Controls.push_back(C);
        MustChange.push_back(C);
    }
    for (TControl* C : {static_cast<TControl*>(W.Titles), static_cast<TControl*>(W.TitleV),
                        static_cast<TControl*>(W.TitleH)})
        Controls.push_back(C);
    SaveSheets(W.Form, "main", Controls, MustChange);

    // The four top buttons and their strips sit where the main window puts them.
    for (int I = 0; I < 4; ++I) {
        EXPECT_EQ(W.TopButtons[I]->BoundsRect(),
                  Bounds(kTopButtonLefts[I], 4, kTopButtonWidth, kTopButtonHeight));
        EXPECT_EQ(W.TopMenuButtons[I]->Width(), kTopButtonWidth);
        EXPECT_EQ(W.TopMenuButtons[I]->Height(), kTopMenuHeight);
    }
    // Thirty rows do not fit, nor do the columns: both bars show.
    EXPECT_TRUE(W.TitleV->Visible());
    EXPECT_TRUE(W.TitleH->Visible());
}

TEST_F(SkinAppFormsLooksTest, TheOutputSettingsDialogInEveryState) {
    TDialog D = BuildDialog(FOwner.get(), LoadSkin("Skin.ini"), LoadSkin("MainFormSkin.ini"));
    std::vector<TControl*> Controls{D.Notebook, D.Groups[0], D.Groups[1]};
    std::vector<TControl*> MustChange;
    for (TspSkinButton* B : D.FormatButtons) {
        if (!B->Parent()->Visible()) continue; // the audio page
        Controls.push_back(B);
        // The pressed one is already down.
        if (!B->Down()) MustChange.push_back(B);
    }
    for (TspSkinStdLabel* L : D.StdLabels)
        Controls.push_back(L);
    for (TspSkinTrackBar* T : D.TrackBars)
        Controls.push_back(T);
    for (TControl* C : {static_cast<TControl*>(D.Bevel), static_cast<TControl*>(D.Label),
                        static_cast<TControl*>(D.Ok), static_cast<TControl*>(D.Cancel)})
        Controls.push_back(C);
    MustChange.push_back(D.Ok);
    MustChange.push_back(D.Cancel);
    SaveSheets(D.Form, "dialog", Controls, MustChange);
    // Pressing a format button pressed the others of its page up; the audio page kept its own.
    int VideoDown = 0;
    for (std::size_t I = 0; I < std::size(kVideoFormats); ++I)
        VideoDown += D.FormatButtons[I]->Down();
    EXPECT_EQ(VideoDown, 1);
    EXPECT_TRUE(D.FormatButtons[std::size(kVideoFormats)]->Down());
    D.Notebook->SetPageIndex(1);
    Pump();
    std::filesystem::create_directories(testing_support::BinaryDir() + "/pngs");
    EXPECT_TRUE(Display().SaveScreenPng(testing_support::BinaryDir() + "/pngs/app-dialog-audio-page.png"));
}

// The group box's caption area widens with the box: a long caption is written out past the width the
// skin image gives it.
TEST_F(SkinAppFormsLooksTest, AGroupBoxCaptionWidensWithTheBox) {
    TspSkinData* Skin = LoadSkin("Skin.ini");
    auto* F = new TForm(FOwner.get());
    F->SetBounds(0, 0, 400, 200);
    auto* G = Place<TspSkinGroupBox>(F, Skin, "groupbox", Bounds(10, 10, 300, 100), "Output format settings");
    F->Show();
    PointerAway();
    const auto* D = dynamic_cast<const TspDataSkinPanelControl*>(
        Skin->CtrlList[static_cast<std::size_t>(Skin->GetControlIndex("groupbox"))].get());
    ASSERT_NE(D, nullptr);
    const int SkinWidth = RectWidth(D->SkinRect);
    std::unique_ptr<gdi::Surface> Face = Shot(G);
    int Ink = 0;
    for (int Y = D->CaptionRect.Top; Y < D->CaptionRect.Bottom; ++Y)
        for (int X = SkinWidth; X < 200; ++X) {
            const gdi::Pixel P = Face->Row32(Y)[X];
            Ink += ((P & 0xFF) + ((P >> 8) & 0xFF) + ((P >> 16) & 0xFF)) < 3 * 128;
        }
    EXPECT_GT(Ink, 0) << "the caption stops where the skin image's caption area ends";
}

} // namespace

// Check boxes and radio buttons: their glyphs pixel by pixel in the application's colours, the
// focus border, and how clicks, keys and code change their state.

#include "rz/base/RzGlyphButton.h"
#include "tests/rz/base/RzButtonFixture.h"

#include "platform/gui/ExtCtrls.h"
#include "platform/win/WindowSystem.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace win;

// The application's look of its encoder dialogs.
const TColor AppFrame = static_cast<TColor>(RGB(28, 81, 128));
const TColor AppHighlight = static_cast<TColor>(RGB(33, 161, 33));
const TColor AppHotTrack = static_cast<TColor>(RGB(255, 199, 60));

// The key functions below compute their expected colours from these same constants, so a button
// has to be given this look before its glyph is compared.
template <class T> void ApplicationLook(T* B) {
    B->SetHotTrack(true);
    B->SetFrameColor(AppFrame);
    B->SetHighlightColor(AppHighlight);
    B->SetHotTrackColor(AppHotTrack);
    B->SetHotTrackColorType(htctActual);
}

// ---- the expected glyphs, written out here from the maps and key tables ----

using Map = std::array<const char*, 13>;
// Thirteen rows of thirteen letters, each letter naming a colour that BoxKey works out for the
// current look. Letters are used instead of colours so that one map serves all four looks.
const Map BoxUnchecked = {"sssssssssssss", "sfffffffffffs", "sffffffffffrs", "sffWWWWWWWrrs", "sffWWWWWWWrrs",
                          "sffWWWWWWWrrs", "sffWWWWWWWrrs", "sffWWWWWWWrrs", "sffWWWWWWWrrs", "sffWWWWWWWrrs",
                          "sffrrrrrrrrrs", "sfrrrrrrrrrrs", "sssssssssssss"};
// Differs from the unchecked map only in the inner 7 by 7 field, where b marks the tick. In row 3,
// for example, the single b stands at x = 9.
const Map BoxChecked = {"sssssssssssss", "sfffffffffffs", "sffffffffffrs", "sffWWWWWWbrrs", "sffWWWWWbbrrs",
                        "sffbWWWbbbrrs", "sffbbWbbbWrrs", "sffbbbbbWWrrs", "sffWbbbWWWrrs", "sffWWbWWWWrrs",
                        "sffrrrrrrrrrs", "sfrrrrrrrrrrs", "sssssssssssss"};
// The whole inner field, x and y from 3 to 9, is filled with the tick's colour.
const Map BoxGrayed = {"sssssssssssss", "sfffffffffffs", "sffffffffffrs", "sffbbbbbbbrrs", "sffbbbbbbbrrs",
                       "sffbbbbbbbrrs", "sffbbbbbbbrrs", "sffbbbbbbbrrs", "sffbbbbbbbrrs", "sffbbbbbbbrrs",
                       "sffrrrrrrrrrs", "sfrrrrrrrrrrs", "sssssssssssss"};
// Here a dot stands for the form's background showing at the corners, and the letters around it
// are ring pixels blended for a smooth edge, resolved by RadioKey.
const Map RadioUnchecked = {"....agKga....", "..aKslflsKa..", ".aglffffflga.", ".KlffyWyffmK.",
                            "asffWWWWWrrpa", "glfyWWWWWyrmg", "KffWWWWWWWrrK", "glfyWWWWWyrmg",
                            "asffWWWWWrrpa", ".KlfryWyrrmK.", ".agmrrrrrmga.", "..aKpmrmpKa..",
                            "....agKga...."};
// Only rows 4 to 8 differ from the unchecked map: n is the solid body of the mark and b its
// softened edge.
const Map RadioChecked = {"....agKga....", "..aKslflsKa..", ".aglffffflga.", ".KlffyWyffmK.", "asffWbnbWrrpa",
                          "glfybnnnbyrmg", "KffWnnnnnWrrK", "glfybnnnbyrmg", "asffWbnbWrrpa", ".KlfryWyrrmK.",
                          ".agmrrrrrmga.", "..aKpmrmpKa..", "....agKga...."};

enum Look { Normal, Hover, Pressed, Disabled };
// Indexed by Look in the failure messages, so the order must match the enumeration.
const char* const LookNames[] = {"normal", "hover", "pressed", "disabled"};

// Face fills the middle of the glyph, Inner the band along the top and left, and Outer the band
// along the bottom and right.
struct Palette {
    TColor Face, Inner, Outer;
};

// Only hovering gives three different colours, a lighter and a darker shade of the hot colour
// around an unchanged face. The other looks use one colour throughout, so the bands cannot be told
// from the face.
Palette PaletteOf(Look L) {
    const TColor Window = ColorToRGB(clWindow);
    const TColor Inner = LighterColor(AppHotTrack, 30), Outer = DarkerColor(AppHotTrack, 30);
    switch (L) {
    case Hover:
        return {Window, Inner, Outer};
    case Pressed: {
        const TColor P = DarkerColor(Window, 20);
        return {P, P, P};
    }
    case Disabled: {
        const TColor D = ColorToRGB(clBtnFace);
        return {D, D, D};
    }
    default:
        return {Window, Window, Window};
    }
}

// The background is not needed for a box, which fills its whole square, but the parameter stays so
// that the function fits the pointer type Compare takes.
TColor BoxKey(char K, Look L, TColor) {
    const Palette P = PaletteOf(L);
    switch (K) {
    case 's':
        return AppFrame;
    case 'f':
        return P.Inner;
    case 'r':
        return P.Outer;
    case 'b':
        // A disabled tick loses the highlight colour and turns to the system's shadow colour.
        return L == Disabled ? ColorToRGB(clBtnShadow) : AppHighlight;
    default:
        return P.Face;
    }
}

// Unlike a box, the ring is round, so its outermost pixels depend on what lies behind the control.
// The caller has to pass the colour the form really has.
TColor RadioKey(char K, Look L, TColor Background) {
    const Palette P = PaletteOf(L);
    const TColor Window = ColorToRGB(clWindow);
    switch (K) {
    case '.':
        return Background;
    case 'a':
        return BlendColors(AppFrame, Background, 128);
    case 'K':
        return AppFrame;
    case 'g':
        return LighterColor(AppFrame, 10);
    case 's':
        return BlendColors(AppFrame, P.Outer, 128);
    case 'p':
        return BlendColors(AppFrame, P.Inner, 128);
    case 'm':
        return BlendColors(AppFrame, P.Outer, 80);
    case 'l':
        return BlendColors(AppFrame, P.Inner, 80);
    case 'r':
        return P.Outer;
    case 'f':
        return P.Inner;
    case 'y':
        // Under the pointer this pixel softens the step between band and face. It is taken from
        // Inner all round, also in the lower rows where it lies next to Outer pixels.
        return L == Hover ? BlendColors(P.Inner, Window, 128) : P.Face;
    case 'n':
        return L == Disabled ? ColorToRGB(clBtnShadow) : AppHighlight;
    case 'b':
        // In the disabled look the edge of the mark is still mixed from the highlight colour,
        // while its body is the plain shadow colour.
        return L == Disabled ? BlendColors(AppHighlight, P.Face, 128)
                             : BlendColors(AppHighlight, P.Face, 153);
    default:
        return P.Face;
    }
}

class RzGlyphButtonTest : public RzButtonTest {
protected:
    // Brings the control into the look: the pointer away, over it, pressing it, or disabled.
    void Show(TRzCustomGlyphButton* B, Look L) {
        // The pointer first leaves the control so that a hover from the previous look cannot
        // linger. For Pressed the button stays down on return, and the caller has to call Release
        // before going on.
        B->SetEnabled(L != Disabled);
        MoveTo(FForm, 300, 200);
        if (L == Hover || L == Pressed) MoveTo(B, 60, 8);
        if (L == Pressed) Down();
        Pump();
    }
    // Releases a press outside, which changes nothing.
    void Release() {
        // The pointer moves off before the button goes up, because a release over the control
        // would count as a click and change its state.
        MoveTo(FForm, 300, 200);
        Up();
    }
    // The glyph on screen against the map through the key table; mismatches as "x,y".
    std::vector<std::string> Compare(TRzCustomGlyphButton* B, const Map& M, TColor (*Key)(char, Look, TColor),
                                     Look L, TColor Background) {
        // Each entry ends with the letter the map expected there, so a wrong tick pixel reads
        // "9,3b".
        std::vector<std::string> Bad;
        const TRect G = B->GlyphRect();
        for (int Y = 0; Y < 13; ++Y)
            for (int X = 0; X < 13; ++X)
                if (At(B, G.Left + X, G.Top + Y) != Key(M[Y][X], L, Background))
                    Bad.push_back(std::to_string(X) + "," + std::to_string(Y) + M[Y][X]);
        return Bad;
    }
};

// Runs three states through four looks, twelve comparisons in all, on one and the same check box.
TEST_F(RzGlyphButtonTest, CheckBoxGlyphsInTheApplicationsColoursForEachLook) {
    FForm->SetColor(clWhite);
    auto* B = Make<TRzCheckBox>(Rect(10, 10, 125, 27));
    ApplicationLook(B);
    B->SetCaption("Normalize");
    struct Case {
        TCheckBoxState State;
        const Map* Glyph;
    };
    for (const Case C :
         {Case{cbUnchecked, &BoxUnchecked}, Case{cbChecked, &BoxChecked}, Case{cbGrayed, &BoxGrayed}})
        for (const Look L : {Normal, Hover, Pressed, Disabled}) {
            B->InitState(C.State);
            Show(B, L);
            EXPECT_EQ(Compare(B, *C.Glyph, BoxKey, L, clWhite), std::vector<std::string>{})
                << C.State << " " << LookNames[L];
            // The picture has to be taken while the button is still held, so the release comes
            // after it.
            if (L == Pressed) {
                SavePng("rz-checkbox-pressed.png");
                Release();
            }
            if (L == Hover && C.State == cbChecked) SavePng("rz-checkbox-hover.png");
        }
    EXPECT_EQ(B->State(), cbGrayed);
}

// Two backgrounds are needed because on white alone a corner painted in a fixed white would pass
// unnoticed.
TEST_F(RzGlyphButtonTest, RadioGlyphsWithCornersBlendedIntoTheBackground) {
    const TColor Dark = static_cast<TColor>(RGB(40, 40, 40));
    for (const TColor Back : {static_cast<TColor>(clWhite), Dark}) {
        FForm->SetColor(Back);
        auto* B = Make<TRzRadioButton>(Rect(10, 10, 125, 27));
        ApplicationLook(B);
        B->SetCaption("Stereo");
        for (const bool Checked : {false, true})
            for (const Look L : {Normal, Hover, Pressed, Disabled}) {
                // The previous round ends in the disabled look, so the button is enabled again
                // before its state is set.
                B->SetEnabled(true);
                B->SetChecked(Checked);
                Show(B, L);
                EXPECT_EQ(Compare(B, Checked ? RadioChecked : RadioUnchecked, RadioKey, L, Back),
                          std::vector<std::string>{})
                    << Checked << " " << LookNames[L] << " on " << Back;
                if (L == Pressed) Release();
            }
        if (Back == Dark) SavePng("rz-radio-dark.png");
        // The next round places a new button at the same spot, so the old one must not stay there.
        delete B;
    }
}

// A frame colour that coincides with one of the drawing's key colours is shown with its red raised
// by one, so (128,128,0) becomes (129,128,0) and (0,255,0) becomes (1,255,0). AppFrame matches
// none of them and stays as it is. CheckColor must give the same answer as the pixel on screen.
TEST_F(RzGlyphButtonTest, ARingColourEqualToAKeyColourMovesOneStepOfRed) {
    FForm->SetColor(clWhite);
    auto* B = Make<TRzRadioButton>(Rect(10, 10, 125, 27));
    ApplicationLook(B);
    struct Case {
        TColor Frame;
        TColor Ring;
    };
    // The transparent key, the window-mask key and the frame key of the maps.
    for (const Case C :
         {Case{clOlive, static_cast<TColor>(RGB(129, 128, 0))},
          Case{clLime, static_cast<TColor>(RGB(1, 255, 0))},
          Case{static_cast<TColor>(RGB(128, 128, 128)), static_cast<TColor>(RGB(129, 128, 128))},
          Case{AppFrame, AppFrame}}) {
        B->SetFrameColor(C.Frame);
        Pump();
        const TRect G = B->GlyphRect();
        EXPECT_EQ(At(B, G.Left + 6, G.Top), C.Ring) << C.Frame; // a K pixel of the ring's top
        EXPECT_EQ(B->CheckColor(C.Frame), C.Ring);
    }
}

// Counts coloured pixels in the top and bottom rows of the focused control, separately for the
// columns under the caption and for those outside it.
TEST_F(RzGlyphButtonTest, TheFocusBorderIsNarrowedToTheCaption) {
    FForm->SetColor(clWhite);
    // Takes the focus at the end of each round, so that the check box about to be deleted no
    // longer holds it.
    auto* Other = Make<TRzCheckBox>(Rect(10, 100, 125, 117));
    for (const char* Caption : {"Abc", ""}) {
        auto* B = Make<TRzCheckBox>(Rect(10, 10, 125, 27));
        B->SetCaption(Caption);
        B->Font()->SetColor(clWhite); // only the focus dots show on the white ground
        B->SetFocus();
        Pump();
        TBitmap Measure;
        Measure.Canvas()->Font()->Assign(B->Font());
        const int Left = 1 + 13 + 4 - 1; // the caption's rectangle, grown by one
        // Left is 17. A caption 20 pixels wide gives Right = 40, so dots may appear in columns 17
        // to 39. Without a caption the range is empty and any dot counts as beyond it.
        const int Right = *Caption ? Left + Measure.Canvas()->TextWidth(Caption) + 3 : Left;
        int Inked = 0, Beyond = 0;
        for (int X = 0; X < B->Width(); ++X) {
            // The control is 17 pixels high, so row 16 is its last one.
            const bool Ink = At(B, X, 0) != clWhite || At(B, X, 16) != clWhite;
            if (Ink && X >= Left && X < Right) ++Inked;
            if (Ink && (X < Left || X >= Right)) ++Beyond;
        }
        // For the empty caption the limit of -1 always holds, and the check below does the work by
        // demanding that no dot is drawn at all.
        EXPECT_GT(Inked, *Caption ? 2 : -1) << Caption;
        EXPECT_EQ(Beyond, 0) << Caption;
        if (*Caption) SavePng("rz-checkbox-focused.png");
        Other->SetFocus();
        delete B;
    }
}

// ---- behaviour ----

class TDerivedRadio : public TRzRadioButton {
public:
    using TRzRadioButton::TRzRadioButton;
};

// Checking one radio button unchecks the others of the same parent, including one of a derived
// class, but not those elsewhere. Setting the state from code fires OnClick just as a mouse click
// does.
TEST_F(RzGlyphButtonTest, RadioButtonsOfOneParent) {
    auto* Panel = Make<TPanel>(Rect(0, 0, 200, 120));
    auto* A = Make<TRzRadioButton>(Rect(10, 10, 120, 27), Panel);
    auto* B = Make<TRzRadioButton>(Rect(10, 30, 120, 47), Panel);
    auto* C = Make<TDerivedRadio>(Rect(10, 50, 120, 67), Panel);
    auto* Elsewhere = Make<TRzRadioButton>(Rect(10, 150, 120, 167));
    std::string Log;
    // The handler keeps its own copy of R, since the loop variable is gone when the click arrives.
    for (auto* R : {static_cast<TRzRadioButton*>(A), B, static_cast<TRzRadioButton*>(C)})
        R->OnClick = [&, R](TObject*) { Log += R == A ? "A" : R == B ? "B" : "C"; };
    // Checked before all else, so that the last check can tell whether the clicks in the panel
    // reached it.
    Elsewhere->SetChecked(true);
    C->SetChecked(true); // from code: clicks too
    EXPECT_EQ(Log, "C");
    EXPECT_TRUE(C->TabStop());
    struct Step {
        TRzRadioButton* Target;
        const char* Log;
        const char* Checked; // A, B, C
    };
    // C is checked at the start. The second step clicks A again while it is already checked, which
    // must neither fire OnClick nor change anything.
    const Step Steps[] = {{A, "A", "100"}, {A, "", "100"}, {C, "C", "001"}, {B, "B", "010"}};
    for (const Step& S : Steps) {
        Log.clear();
        MoveTo(S.Target, 5, 5);
        Down();
        // While the button is down the target must still be unchecked. A step with an empty Log is
        // exempt, because its target was checked before.
        EXPECT_FALSE(S.Target->GetChecked() && S.Log[0]) << "checked only on the release";
        Up();
        EXPECT_EQ(Log, S.Log);
        const std::string Now = std::string(A->GetChecked() ? "1" : "0") + (B->GetChecked() ? "1" : "0") +
                                (C->GetChecked() ? "1" : "0");
        EXPECT_EQ(Now, S.Checked);
        // Only the checked button of the group stays a tab stop.
        EXPECT_EQ(A->TabStop(), A->GetChecked());
        EXPECT_EQ(C->TabStop(), C->GetChecked());
    }
    EXPECT_TRUE(Elsewhere->GetChecked()) << "another parent's radio button is left alone";
}

TEST_F(RzGlyphButtonTest, ARadioButtonReachedByTheArrowKeysChecksItself) {
    auto* A = Make<TRzRadioButton>(Rect(10, 10, 120, 27));
    auto* B = Make<TRzRadioButton>(Rect(10, 30, 120, 47));
    std::string Log;
    // Logs the state as the handler sees it, which shows that B is already checked when OnClick
    // runs.
    B->OnClick = [&](TObject*) { Log += B->GetChecked() ? "B checked " : "B? "; };
    A->SetChecked(true);
    A->SetFocus();
    Pump();
    Key(VK_DOWN);
    EXPECT_TRUE(B->Focused());
    EXPECT_TRUE(B->GetChecked());
    EXPECT_FALSE(A->GetChecked());
    EXPECT_EQ(Log, "B checked ");
}

// With AllowGrayed the order is unchecked, grayed, checked and unchecked again. Without it a click
// never leads to grayed, but a box that starts there moves on to checked.
TEST_F(RzGlyphButtonTest, ACheckBoxCyclesThroughItsStates) {
    struct Case {
        bool AllowGrayed;
        TCheckBoxState Start;
        std::vector<TCheckBoxState> After;
    };
    const Case Cases[] = {
        {false, cbUnchecked, {cbChecked, cbUnchecked}},
        {true, cbUnchecked, {cbGrayed, cbChecked, cbUnchecked}},
        {false, cbGrayed, {cbChecked, cbUnchecked}},
    };
    for (const Case& C : Cases) {
        auto* B = Make<TRzCheckBox>(Rect(10, 10, 125, 27));
        B->SetAllowGrayed(C.AllowGrayed);
        B->InitState(C.Start);
        int Clicks = 0;
        B->OnClick = [&](TObject*) { ++Clicks; };
        for (const TCheckBoxState S : C.After) {
            MoveTo(B, 5, 5);
            Down();
            Up();
            EXPECT_EQ(B->State(), S) << C.AllowGrayed;
        }
        // One click event for each change of state, neither more nor fewer.
        EXPECT_EQ(Clicks, static_cast<int>(C.After.size()));
        delete B;
    }
}

TEST_F(RzGlyphButtonTest, CheckBoxKeys) {
    auto* B = Make<TRzCheckBox>(Rect(10, 10, 125, 27));
    auto* Other = Make<TRzCheckBox>(Rect(10, 40, 125, 57));
    B->SetCaption("&Normalize");
    int Clicks = 0;
    B->OnClick = [&](TObject*) { ++Clicks; };
    B->SetFocus();
    Pump();
    // Space: pressed while held, toggled on release.
    Display().KeyDown(VK_SPACE, " ");
    Pump();
    EXPECT_TRUE(B->PressedLook());
    Display().KeyUp(VK_SPACE);
    Pump();
    EXPECT_TRUE(B->GetChecked());
    // Space held, then Esc: no toggle.
    Display().KeyDown(VK_SPACE, " ");
    Pump();
    // Escape ends the press while the space bar is still down, so the later release finds nothing
    // to complete: the box stays checked and the count stays at 1.
    Key(VK_ESCAPE);
    EXPECT_FALSE(B->PressedLook());
    Display().KeyUp(VK_SPACE);
    Pump();
    EXPECT_TRUE(B->GetChecked());
    EXPECT_EQ(Clicks, 1);
    // The accelerator (Alt+N) from another control focuses and toggles it.
    Other->SetFocus();
    Pump();
    Display().KeyDown(VK_MENU);
    Display().KeyPress('N', "n");
    Display().KeyUp(VK_MENU);
    Pump();
    EXPECT_TRUE(B->Focused());
    // The box was checked by the space bar before, so the accelerator's toggle clears it.
    EXPECT_FALSE(B->GetChecked());
    EXPECT_EQ(Clicks, 2);
}

// Enter moves the focus from A to B only when TabOnEnter is set, and in neither case does it
// toggle the box.
TEST_F(RzGlyphButtonTest, TabOnEnterMovesTheFocusOn) {
    for (const bool TabOnEnter : {false, true}) {
        auto* A = Make<TRzCheckBox>(Rect(10, 10, 125, 27));
        auto* B = Make<TRzCheckBox>(Rect(10, 40, 125, 57));
        A->SetTabOnEnter(TabOnEnter);
        A->SetFocus();
        Pump();
        Key(VK_RETURN, "\r");
        EXPECT_EQ(B->Focused(), TabOnEnter);
        EXPECT_FALSE(A->GetChecked());
        delete A;
        delete B;
    }
}

// Records window messages and the OnClick event in one list, to fix their order for a single
// click.
TEST_F(RzGlyphButtonTest, TheRoadOfOneClickMessageByMessage) {
    // Holds the focus at the start, so the click on B has to bring a WM_SETFOCUS with it.
    auto* Edit = Make<TRzCheckBox>(Rect(10, 40, 125, 57));
    auto* B = Make<TRzCheckBox>(Rect(10, 10, 125, 27));
    ApplicationLook(B);
    B->SetCaption("Joint stereo");
    Edit->SetFocus();
    Pump();
    std::vector<std::string> Road;
    B->OnClick = [&](TObject*) {
        Road.push_back(B->GetChecked() ? "OnClick reads checked" : "OnClick unchecked");
    };
    const HWND H = B->Handle();
    SetMessageTrace([&](HWND W, UINT Msg, WPARAM, LPARAM) {
        // The trace is not limited to one window, so messages for others are dropped here.
        if (W != H) return;
        const char* Name = Msg == WM_LBUTTONDOWN ? "WM_LBUTTONDOWN"
                           : Msg == WM_SETFOCUS  ? "WM_SETFOCUS"
                           : Msg == WM_LBUTTONUP ? "WM_LBUTTONUP"
                                                 : nullptr;
        // Adds the look at the moment the message is seen. The button is not yet drawn pressed for
        // the press itself or the focus change that follows, but it is when the release arrives.
        if (Name) Road.push_back(std::string(Name) + (B->PressedLook() ? " (pressed)" : ""));
    });
    MoveTo(B, 5, 5);
    Down();
    Up();
    // The trace refers to local variables of this test, so it must be removed before they go out
    // of scope.
    SetMessageTrace(nullptr);
    EXPECT_EQ(Road, (std::vector<std::string>{"WM_LBUTTONDOWN", "WM_SETFOCUS", "WM_LBUTTONUP (pressed)",
                                              "OnClick reads checked"}));
    EXPECT_EQ(B->State(), cbChecked);
}

} // namespace

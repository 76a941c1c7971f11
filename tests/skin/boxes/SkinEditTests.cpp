// The skinned edit: its height rules, the non-client frame around the text, the button part and its
// click, OnChange, the font colours by state with and without a skin, a skin swap, the skin walk by
// class, and the pixels of the built-in look.

#include "skin/boxes/InstallSkinBoxes.h"
#include "skin/boxes/SkinEdit.h"
#include "skin/boxes/SkinMemo.h"
#include "skin/boxes/SkinSpinEdit.h"
#include "skin/controls/InstallSkinControls.h"
#include "skin/controls/SkinToolBar.h"
#include "tests/skin/bases/SkinControlFixture.h"
#include "tests/skin/boxes/BoxTestSupport.h"
#include "tests/skin/controls/ControlTestSupport.h"

#include "platform/gdi/Surface.h"
#include "platform/gui/Forms.h"
#include "platform/win/Keys.h"
#include "skin/form/SkinForm.h"
#include "skin/menus/SkinFormMenus.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace skin_boxes_test {
namespace {

using namespace skin_controls_test;
using control_test::ProbeFrame;

constexpr TColor kFontColour = 0x0000FF;
constexpr TColor kActiveColour = 0x00FF00;
constexpr TColor kDisabledColour = 0x00FFFF;
constexpr TColor kDefaultFontColour = 0x123456;

// edits.bmp is coded like parts.bmp. "ed" (40 x 16): a left end of 4, a right end of 12 that holds
// the button, the text area (3,3)-(30,13), the
// button (30,2)-(38,14); its hot picture 16 lower. "edtall" is 24 high with another font. "edwrong"
// is a panel description under an edit's name.
class EditTest : public SkinControlTest {
protected:
    std::vector<TExtraPicture> ExtraPictures() const override { return {{"edits.bmp", 60, 60, Coded}}; }
    std::vector<TExtraControl> ExtraControls() const override {
        const std::string Colours = "fontcolor=255\nactivefontcolor=65280\ndisabledfontcolor=65535\n";
        return {
            {"ed:edit", "pictureindex=6\nskinrect=0,0,40,16\nactiveskinrect=0,16,40,32\nlefttoppoint=4,0\n"
                        "righttoppoint=28,0\nclientrect=3,3,30,13\nbuttonrect=30,2,38,14\n"
                        "activebuttonrect=40,2,48,14\ndownbuttonrect=48,2,56,14\nfontname=Courier\n"
                        "fontheight=10\n" +
                            Colours},
            {"edtall:edit", "pictureindex=6\nskinrect=0,32,40,56\nlefttoppoint=4,0\nrighttoppoint=36,0\n"
                            "clientrect=3,3,36,21\nfontname=Helvetica\nfontheight=16\n" +
                                Colours},
            {"edwrong:panel", "pictureindex=6\nskinrect=0,0,40,16\n"},
        };
    }
    void SetUp() override {
        SkinControlTest::SetUp();
        InstallSkinBoxes();
        FApp = std::make_unique<TApplication>(nullptr);
        Form = new TForm(FOwner.get());
        Form->SetBorderStyle(bsNone);
        Form->SetBounds(0, 0, 320, 240);
        Form->Show();
        Pump();
    }
    void TearDown() override {
        FOwner.reset();
        FApp.reset();
        SkinControlTest::TearDown();
    }
    TspSkinEdit* MakeEdit(const std::string& Skin, TRect R, bool ButtonMode = false) {
        auto* E = new TspSkinEdit(FOwner.get());
        E->SetButtonMode(ButtonMode);
        E->DefaultFont()->SetColor(kDefaultFontColour);
        E->SetParent(Form);
        E->SetBoundsRect(R);
        if (!Skin.empty()) {
            E->SkinDataName = Skin;
            E->SetSkinData(FSkin);
        }
        Pump();
        return E;
    }
    // The frame as the edit paints it, in a bitmap of its size.
    static std::unique_ptr<TBitmap> Frame(TspSkinCustomEdit* E) {
        auto B = std::make_unique<TBitmap>();
        B->SetPixelFormat(pf32bit);
        B->SetSize(E->Width(), E->Height());
        E->DrawSkinEdit(B->Canvas());
        return B;
    }
    TPoint Screen(TControl* C, int WindowX, int WindowY) {
        // Window coordinates: the client area starts inside the frame.
        const TPoint Origin = C->ClientToScreen(TPoint(0, 0));
        const TRect Text = static_cast<TspSkinCustomEdit*>(C)->TextRect();
        return TPoint(Origin.X - Text.Left + WindowX, Origin.Y - Text.Top + WindowY);
    }

    std::unique_ptr<TApplication> FApp;
    TForm* Form = nullptr;
};

// The pointer over the text of every kind of skinned field, skinned or built-in, is the text cursor;
// over an edit's button the arrow.
TEST_F(EditTest, ThePointerOverTheTextOfEverySkinnedFieldIsTheTextCursor) {
    auto* Skinned = MakeEdit("ed", Bounds(10, 10, 120, 16), true);
    auto* Plain = MakeEdit("", Bounds(10, 40, 120, 20));
    auto* Spin = new TspSkinSpinEdit(FOwner.get());
    Spin->SetParent(Form);
    Spin->SetBounds(10, 70, 120, 20);
    auto* Memo = new TspSkinMemo(FOwner.get());
    Memo->SetParent(Form);
    Memo->SetBounds(10, 100, 120, 60);
    auto* Combo = new TspSkinComboBox(FOwner.get());
    Combo->SetParent(Form);
    Combo->SetBounds(10, 170, 120, 20);
    Combo->SetStyle(spcbEditStyle);
    Pump();
    ASSERT_NE(Combo->Edit(), nullptr);
    const TRect Button = Skinned->ButtonRect();
    struct Case {
        const char* Where;
        TPoint At; // screen
        int Shape;
    } const Cases[] = {
        {"skinned edit", Skinned->ClientToScreen(TPoint(5, 5)), win::IDC_IBEAM},
        {"skinned edit's button", Screen(Skinned, Button.Left + 2, Button.Top + 2), win::IDC_ARROW},
        {"built-in edit", Plain->ClientToScreen(TPoint(5, 5)), win::IDC_IBEAM},
        {"spin edit's field", Spin->Edit()->ClientToScreen(TPoint(5, 5)), win::IDC_IBEAM},
        {"memo", Memo->ClientToScreen(TPoint(10, 10)), win::IDC_IBEAM},
        {"combo box's edit part", Combo->Edit()->ClientToScreen(TPoint(5, 5)), win::IDC_IBEAM},
    };
    for (const Case& C : Cases)
        EXPECT_EQ(CursorAt(C.At.X, C.At.Y), C.Shape) << C.Where;
}

TEST_F(EditTest, HeightRules) {
    struct TCase {
        const char* Name;
        std::string Skin;
        bool UseSkinFont;
        int Asked;
        std::function<int(TspSkinEdit*)> Expected;
    };
    const std::vector<TCase> Cases{
        {"skinned with the skin's font: the picture's height", "ed", true, 40,
         [](TspSkinEdit*) { return 16; }},
        {"unskinned: as asked", "", true, 37, [](TspSkinEdit*) { return 37; }},
        {"wrong kind: as asked", "edwrong", true, 37, [](TspSkinEdit*) { return 37; }},
        // The text height plus the frame's margins: 16 - 10 with the skin, 4 without.
        {"skinned, own font", "ed", false, 40, [](TspSkinEdit* E) { return E->CalcEditHeight(); }},
        {"unskinned, own font", "", false, 40, [](TspSkinEdit* E) { return E->CalcEditHeight(); }},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        auto* E = new TspSkinEdit(FOwner.get());
        E->UseSkinFont = C.UseSkinFont;
        E->SetParent(Form);
        if (!C.Skin.empty()) {
            E->SkinDataName = C.Skin;
            E->SetSkinData(FSkin);
        }
        E->SetBounds(5, 5, 100, C.Asked);
        EXPECT_EQ(E->Height(), C.Expected(E));
        delete E;
    }
    // The margins themselves, against the font's text height.
    auto* Plain = MakeEdit("", Bounds(0, 0, 100, 30));
    auto* Skinned = MakeEdit("ed", Bounds(0, 40, 100, 30));
    Plain->UseSkinFont = Skinned->UseSkinFont = false;
    Skinned->Font()->Assign(Plain->Font());
    EXPECT_EQ(Skinned->CalcEditHeight() - Plain->CalcEditHeight(), (16 - 10) - 4);
}

// On a skinned tool bar that adjusts its controls, an aligned edit stands centred in the bar (25
// pixels high without a description); on a bar that does not adjust it keeps the top its alignment
// gives.
TEST_F(EditTest, AnAlignedEditIsCentredInAnAdjustingToolBar) {
    InstallSkinControls();
    for (const bool Adjust : {true, false}) {
        SCOPED_TRACE(Adjust);
        auto* Bar = new TspSkinToolBar(FOwner.get());
        Bar->AdjustControls = Adjust;
        Bar->SetParent(Form);
        Bar->SetBounds(0, 0, 200, kspToolBarHeight);
        auto* E = new TspSkinEdit(FOwner.get());
        E->SkinDataName = "ed";
        E->SetSkinData(FSkin);
        E->SetParent(Bar);
        E->SetBounds(10, 3, 60, 16);
        E->SetAlign(alLeft);
        Bar->SetHeight(kspToolBarHeight + 1);
        Bar->SetHeight(kspToolBarHeight);
        EXPECT_EQ(E->Height(), 16);
        EXPECT_EQ(E->Top(), Adjust ? 12 - 8 : 0);
        Bar->SetVisible(false);
    }
}

TEST_F(EditTest, TheFrameTakesTheNonClientInsets) {
    struct TCase {
        const char* Name;
        std::string Skin;
        bool ButtonMode;
        TRect Bounds;
        TRect Text; // the client area, in window coordinates
    };
    const std::vector<TCase> Cases{
        {"built-in", "", false, Bounds(0, 0, 100, 24), {2, 2, 98, 22}},
        {"built-in with a button", "", true, Bounds(0, 0, 100, 24), {2, 2, 74, 22}},
        {"skinned", "ed", false, Bounds(0, 0, 100, 16), {3, 3, 90, 13}},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        auto* E = MakeEdit(C.Skin, C.Bounds, C.ButtonMode);
        EXPECT_EQ(E->ClientWidth(), C.Text.Width());
        EXPECT_EQ(E->ClientHeight(), C.Text.Height());
        E->CalcRects();
        EXPECT_EQ(E->TextRect(), C.Text);
        const TPoint Client = E->ClientToScreen(TPoint(0, 0));
        EXPECT_EQ(Client.X - E->Left() - Form->ClientToScreen(TPoint(0, 0)).X, C.Text.Left);
        delete E;
    }
}

TEST_F(EditTest, TheButtonClicksOnlyAfterAPressOnIt) {
    for (const char* Skin : {"", "ed"}) {
        SCOPED_TRACE(Skin);
        auto* E = MakeEdit(Skin, Bounds(20, 20, 100, 16), true);
        auto* Other = MakeEdit("", Bounds(20, 60, 100, 20));
        Other->SetFocus();
        Pump();
        int Clicks = 0;
        E->OnButtonClick = [&](TObject*) { ++Clicks; };
        E->CalcRects();
        const TRect B = E->ButtonRect();
        const TPoint On = Screen(E, B.Left + 2, B.Top + 2);
        EXPECT_EQ(E->Perform(win::WM_NCHITTEST, 0, win::MAKELPARAM(On.X, On.Y)), kEditHitButton);
        const TPoint Frame = Screen(E, 0, 0);
        EXPECT_EQ(E->Perform(win::WM_NCHITTEST, 0, win::MAKELPARAM(Frame.X, Frame.Y)), kEditHitFrame);
        // A release on the button without a press on it: nothing.
        Display().MouseMove(On.X, On.Y + 200);
        Display().MouseDown();
        Display().MouseMove(On.X, On.Y);
        Display().MouseUp();
        Pump();
        E->Perform(win::WM_NCLBUTTONUP, kEditHitButton, win::MAKELPARAM(On.X, On.Y));
        EXPECT_EQ(Clicks, 0);
        EXPECT_FALSE(E->Focused());
        // A press and release on it: one click, and the focus.
        Display().Click(On.X, On.Y);
        Pump();
        EXPECT_EQ(Clicks, 1);
        EXPECT_TRUE(E->Focused());
        delete E;
        delete Other;
    }
}

TEST_F(EditTest, OnChangeRunsOnEveryChangeOfTheText) {
    auto* E = MakeEdit("ed", Bounds(0, 0, 100, 16));
    E->SetFocus();
    std::vector<std::string> Log;
    E->OnChange = [&](TObject*) { Log.push_back(E->Text()); };
    E->SetText("ab");
    E->SetSelStart(2);
    Display().KeyPress('C', "c");
    Pump();
    E->SetText("");
    EXPECT_EQ(Log, (std::vector<std::string>{"ab", "abc", ""}));
}

TEST_F(EditTest, FontColoursByState) {
    struct TCase {
        const char* Name;
        bool Skinned, Enabled, Hot, Focused;
        TColor Colour;
    };
    const std::vector<TCase> Cases{
        {"skinned, resting", true, true, false, false, kFontColour},
        {"skinned, hot", true, true, true, false, kActiveColour},
        {"skinned, focused", true, true, false, true, kActiveColour},
        {"skinned, focused and left", true, true, true, true, kActiveColour},
        {"skinned, disabled", true, false, false, false, kDisabledColour},
        {"built-in, resting", false, true, false, false, kDefaultFontColour},
        {"built-in, hot", false, true, true, false, kDefaultFontColour},
        {"built-in, focused", false, true, false, true, kDefaultFontColour},
        {"built-in, disabled", false, false, false, false, clGrayText},
    };
    auto* Other = MakeEdit("", Bounds(0, 100, 100, 20));
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        auto* E = MakeEdit(C.Skinned ? "ed" : "", Bounds(150, 0, 100, 16));
        E->ChangeSkinData();
        (C.Focused ? static_cast<TWinControl*>(E) : Other)->SetFocus();
        Pump();
        if (C.Hot) {
            const TPoint P = E->ClientToScreen(TPoint(5, 5));
            Display().MouseMove(P.X, P.Y);
            Pump();
        }
        if (C.Hot && C.Focused) {
            // The focused edit keeps its look when the pointer leaves.
            Display().MouseMove(300, 200);
            Pump();
        }
        E->SetEnabled(C.Enabled);
        Pump();
        EXPECT_EQ(E->Font()->Color(), C.Colour);
        Display().MouseMove(300, 200);
        Pump();
        delete E;
    }
}

TEST_F(EditTest, ASkinSwapRereadsTheFontAndTheHeight) {
    auto* E = MakeEdit("ed", Bounds(0, 0, 100, 30));
    EXPECT_EQ(E->Height(), 16);
    EXPECT_EQ(E->Font()->Name(), "Courier");
    EXPECT_EQ(E->Font()->Height(), 10);
    // The form's skin walk reaches the edit by its class.
    auto* SkinForm = new TspSkinForm(Form);
    SkinForm->SetSkinData(FSkin);
    E->SkinDataName = "edtall";
    SkinForm->UpDateSkinControls(FSkin, Form);
    EXPECT_EQ(E->Height(), 24);
    EXPECT_EQ(E->Font()->Name(), "Helvetica");
    EXPECT_EQ(E->Font()->Height(), 16);
    // Without a description: the default font, the height stays.
    E->SkinDataName = "nothing";
    E->ChangeSkinData();
    EXPECT_EQ(E->Font()->Name(), "Arial");
    EXPECT_EQ(E->Height(), 24);
    // The form's menus cancel the edits' modes.
    EXPECT_TRUE(TspSkinFormMenus::CancelModeTarget()(E));
    EXPECT_FALSE(TspSkinFormMenus::CancelModeTarget()(Form));
}

TEST_F(EditTest, BuiltInLookPixels) {
    auto* E = MakeEdit("", Bounds(0, 0, 100, 24), true);
    E->SetDefaultColor(0xFFFFFF);
    const TRect Button{76, 0, 100, 24};
    auto Normal = Frame(E);
    EXPECT_EQ(At(*Normal, 0, 10), ColorToRGB(clBtnShadow));
    EXPECT_EQ(At(*Normal, 1, 10), ButtonFace());
    EXPECT_EQ(At(*Normal, 75, 10), ColorToRGB(clBtnShadow)); // the text box ends before the button
    EXPECT_EQ(ProbeFrame(*Normal, Button).Frame, ColorToRGB(clBtnShadow));
    EXPECT_EQ(ProbeFrame(*Normal, Button).Fill, ButtonFace());
    const TPoint On = Screen(E, 88, 12);
    Display().MouseMove(On.X, On.Y);
    Pump();
    auto Hot = Frame(E);
    EXPECT_EQ(ProbeFrame(*Hot, Button).Frame, TColor{0x800000});
    EXPECT_EQ(ProbeFrame(*Hot, Button).Fill, TColor{0xD2BDB6});
    Display().MouseDown();
    Pump();
    auto Pressed = Frame(E);
    EXPECT_EQ(ProbeFrame(*Pressed, Button).Frame, TColor{0x800000});
    EXPECT_EQ(ProbeFrame(*Pressed, Button).Fill, TColor{0xB59385});
    boxes_test::SavePng(*Hot, "edit_default_button_hot");
    Display().MouseUp();
    Pump();
}

TEST_F(EditTest, TheSkinningCoresFrameRequestsAreAnswered) {
    auto* E = MakeEdit("", Bounds(0, 0, 100, 24));
    struct TCase {
        const char* Name;
        unsigned Msg;
        win::LPARAM Param;
        win::LRESULT Answer;
        bool Painted;
    };
    const std::vector<TCase> Cases{
        {"whole frame", 45513, 0, 12851, true},
        {"frame around the text", 48203, 16802, 16802, true},
        {"another parameter", 48203, 1, 0, false},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        TBitmap B;
        B.SetPixelFormat(pf32bit);
        B.SetSize(100, 24);
        B.Canvas()->Brush()->SetColor(kMarker);
        B.Canvas()->FillRect(TRect{0, 0, 100, 24});
        EXPECT_EQ(E->Perform(C.Msg, reinterpret_cast<win::WPARAM>(B.Canvas()->Handle()), C.Param), C.Answer);
        EXPECT_EQ(At(B, 0, 10), C.Painted ? ColorToRGB(clBtnShadow) : kMarker);
    }
}

TEST_F(EditTest, AlphaBlendMixesTheFrameAndFieldWithWhatLiesUnder) {
    Form->SetColor(0x0000FF);
    auto* E = MakeEdit("", Bounds(10, 10, 100, 24));
    E->SetDefaultColor(0xFFFFFF);
    struct TCase {
        bool Blend;
        std::uint8_t Value;
        TColor Field; // the field's colour over the red form
    };
    for (const TCase& C : {TCase{false, 0, 0xFFFFFF}, TCase{true, 255, 0xFFFFFF}, TCase{true, 0, 0x0000FF}}) {
        SCOPED_TRACE(int(C.Value));
        E->SetAlphaBlend(C.Blend);
        E->SetAlphaBlendValue(C.Value);
        auto B = Frame(E);
        EXPECT_EQ(At(*B, 50, 12), C.Field);
        TBitmap Field;
        Field.SetPixelFormat(pf32bit);
        Field.SetSize(E->TextRect().Width(), E->TextRect().Height());
        E->DrawEditBackGround(Field.Canvas());
        EXPECT_EQ(At(Field, 10, 5), C.Field);
    }
    // Half way: every channel between the two.
    E->SetAlphaBlend(true);
    E->SetAlphaBlendValue(128);
    const TColor Half = At(*Frame(E), 50, 12);
    EXPECT_EQ(Half & 0xFF, 0xFFu);
    EXPECT_GT((Half >> 8) & 0xFF, 0x60u);
    EXPECT_LT((Half >> 8) & 0xFF, 0xA0u);
}

TEST_F(EditTest, SkinnedFramePixels) {
    auto* E = MakeEdit("ed", Bounds(0, 0, 60, 16), true);
    auto Normal = Frame(E);
    // Ends of 4 kept, the middle tiled; the button moves with the right end.
    EXPECT_EQ(At(*Normal, 2, 1), Coded(2, 1));
    EXPECT_EQ(At(*Normal, 58, 1), Coded(38, 1));
    EXPECT_EQ(E->ButtonRect(), TRect(50, 2, 58, 14));
    const TPoint On = Screen(E, 52, 5);
    Display().MouseMove(On.X, On.Y);
    Pump();
    auto Hot = Frame(E);
    // The active picture, and the hot button over it.
    EXPECT_EQ(At(*Hot, 2, 1), Coded(2, 17));
    EXPECT_EQ(At(*Hot, 52, 5), Coded(42, 5));
    Display().MouseMove(300, 200);
    Pump();
}

} // namespace
} // namespace skin_boxes_test

namespace skin_boxes_test {
namespace {

// The edits on a shown form, painted by the window system: the text over the skinned background.
TEST_F(EditTest, AFormOfEditsAsTheScreenShowsIt) {
    Form->SetColor(0xC0C0C0);
    auto* Plain = MakeEdit("", Bounds(10, 10, 140, 22));
    Plain->SetText("C:\\Output");
    auto* Browse = MakeEdit("", Bounds(10, 40, 140, 22), true);
    Browse->SetText("folder");
    auto* Skinned = MakeEdit("ed", Bounds(10, 70, 140, 16), true);
    Skinned->SetText("skinned");
    auto* Off = MakeEdit("ed", Bounds(10, 95, 140, 16));
    Off->SetText("disabled");
    Off->SetEnabled(false);
    Pump();
    boxes_test::SaveScreenPng(Display(), TRect{0, 0, 170, 120}, "edits_form");
    const std::unique_ptr<gdi::Surface> Screen = Display().CaptureScreen(win::RECT{0, 0, 170, 120});
    auto Pixel = [&](int X, int Y) { return TColor(gdi::ColorRefFromPixel(Screen->GetPixel(X, Y))); };
    // The built-in frame around the field.
    EXPECT_EQ(Pixel(10, 20), ColorToRGB(clBtnShadow));
    EXPECT_EQ(Pixel(149, 20), ColorToRGB(clBtnShadow));
    EXPECT_EQ(Pixel(11, 20), ButtonFace());
    // Pixels of the text area near a colour (the text is smoothed at its edges).
    auto Count = [&](TControl* C, TColor Colour) {
        const TPoint O = C->ClientToScreen(TPoint(0, 0));
        int N = 0;
        for (int Y = O.Y; Y < O.Y + C->ClientHeight(); ++Y)
            for (int X = O.X; X < O.X + C->ClientWidth(); ++X) {
                const TColor P = Pixel(X, Y);
                bool Near = true;
                for (int Shift : {0, 8, 16})
                    Near = Near && std::abs(int((P >> Shift) & 0xFF) - int((Colour >> Shift) & 0xFF)) < 0x30;
                N += Near;
            }
        return N;
    };
    EXPECT_GT(Count(Skinned, kFontColour), 0);
    EXPECT_GT(Count(Off, kDisabledColour), 0);
    EXPECT_GT(Count(Plain, kDefaultFontColour), 0);
    // Under the text lies the skin's client piece, not a fill.
    const TPoint O = Skinned->ClientToScreen(TPoint(0, 0));
    const int Bottom = Skinned->ClientHeight() - 1;
    EXPECT_EQ(Pixel(O.X, O.Y + Bottom), Coded(3, 3 + Bottom));
}

} // namespace
} // namespace skin_boxes_test

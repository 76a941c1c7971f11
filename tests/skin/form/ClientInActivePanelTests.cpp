// The panel over an inactive form's client: a picture of the client dimmed towards the form's background
// or blurred, shown while the form is inactive and gone when it is active again.
#include "SkinFormFixture.h"

#include "platform/gdi/DC.h"
#include "platform/gdi/Draw.h"
#include "platform/win/Input.h"
#include "platform/win/Paint.h"
#include "platform/win/WindowApi.h"
#include "skin/model/SpBitmap.h"

using namespace skin_form_test;

namespace {

int Red(TColor C) {
    return C & 0xFF;
}
int Green(TColor C) {
    return (C >> 8) & 0xFF;
}
int Blue(TColor C) {
    return (C >> 16) & 0xFF;
}

class ClientInActivePanelTest : public SkinFormTest {
protected:
    // A shown skinned form whose client carries a black square at (20, 20, 40, 40) over the tiled
    // background (client pixel (x, y) of the background is picture pixel (5 + x % 90, 22 + y % 33)).
    TspSkinForm* ShowForm(TspClientInActiveEffect Effect) {
        FSkin = Skin();
        TspSkinForm* SF = MakeSkinForm(300, 200);
        SF->SetSkinData(FSkin.get());
        SF->ClientInActiveEffect = true;
        SF->ClientInActiveEffectType = Effect;
        FForm->Show();
        win::SetForegroundWindow(FForm->Handle());
        Pump();
        win::HDC DC = win::GetDC(FForm->Handle());
        win::RECT R{20, 20, 40, 40};
        win::HBRUSH B = win::CreateSolidBrush(0);
        win::FillRect(DC, &R, B);
        win::DeleteObject(win::ToObject(B));
        win::ReleaseDC(FForm->Handle(), DC);
        win::FlushDisplay();
        return SF;
    }
    TColor ClientPixel(int X, int Y) {
        win::POINT P{X, Y};
        win::ClientToScreen(FForm->Handle(), &P);
        return AsColor(Display().PixelAt(P.x, P.y));
    }
    // The skin goes before the application that owns it.
    void TearDown() override {
        FSkin.reset();
        SkinFormTest::TearDown();
    }
    std::unique_ptr<TspSkinData> FSkin;
};

} // namespace

TEST_F(ClientInActivePanelTest, InactiveFormShowsTheEffectAndActiveFormItsOwnClient) {
    struct Case {
        const char* What;
        TspClientInActiveEffect Effect;
        // Inside the square, just outside it, and far from it, as the inactive form shows them.
        std::function<bool(TColor)> Inside, Beside;
    } Cases[] = {
        {"semi-transparent", spieSemiTransparent,
         // Two thirds of the background over black: 170/255 of the background's channels.
         [](TColor C) {
             return Red(C) == 35 * 170 / 255 && Green(C) == 52 * 170 / 255 && Blue(C) == 0x40 * 170 / 255;
         },
         [](TColor C) { return C == Coded(46, 52); }},
        {"blur", spieBlur, [](TColor C) { return C == TColor(0); },
         // The square's black spreads over the border.
         [](TColor C) { return Red(C) < 46 && Green(C) < 52 && Blue(C) < 0x40; }},
    };
    for (const Case& C : Cases) {
        TspSkinForm* SF = ShowForm(C.Effect);
        ASSERT_EQ(ClientPixel(30, 30), TColor(0)) << C.What;
        ASSERT_EQ(ClientPixel(40, 30), Coded(45, 52)) << C.What;
        EXPECT_EQ(SF->ClientInActivePanel(), nullptr) << C.What;

        Display().FocusAway();
        Pump();
        ASSERT_FALSE(SF->GetFormActive()) << C.What;
        ASSERT_NE(SF->ClientInActivePanel(), nullptr) << C.What;
        EXPECT_TRUE(SF->ClientInActivePanel()->Visible()) << C.What;
        EXPECT_TRUE(C.Inside(ClientPixel(30, 30))) << C.What << std::hex << " inside " << ClientPixel(30, 30);
        EXPECT_TRUE(C.Beside(ClientPixel(41, 30))) << C.What << std::hex << " beside " << ClientPixel(41, 30);
        EXPECT_EQ(ClientPixel(150, 115), Coded(5 + 150 % 90, 22 + 115 % 33)) << C.What << " far away";

        win::SetForegroundWindow(FForm->Handle());
        Pump();
        ASSERT_TRUE(SF->GetFormActive()) << C.What;
        EXPECT_EQ(SF->ClientInActivePanel(), nullptr) << C.What;
        EXPECT_EQ(ClientPixel(41, 30), Coded(46, 52)) << C.What << " the client is uncovered";
        delete FForm;
    }
}

TEST_F(ClientInActivePanelTest, PanelIsLeftAloneForAHiddenOrEmptyForm) {
    FSkin = Skin();
    TspSkinForm* SF = MakeSkinForm(300, 200);
    SF->SetSkinData(FSkin.get());
    TspClientInActivePanel Panel(nullptr);
    Panel.ShowPanel(nullptr, spieBlur);
    Panel.ShowPanel(FForm, spieBlur);
    EXPECT_EQ(Panel.Snapshot(), nullptr) << "hidden form";
    EXPECT_EQ(Panel.Parent(), nullptr);
    FForm->Show();
    Pump();
    FForm->SetClientHeight(0);
    Panel.ShowPanel(FForm, spieSemiTransparent);
    EXPECT_EQ(Panel.Snapshot(), nullptr) << "empty client";
    EXPECT_FALSE(Panel.Visible());
    EXPECT_EQ(Panel.Parent(), nullptr);
    (void)SF;
    delete FForm;
}

TEST_F(ClientInActivePanelTest, AnMDIParentPaintsItsBackgroundIntoTheDimmingLayer) {
    FSkin = Skin();
    auto* Parent = FApp->CreateForm<TForm>();
    Parent->SetFormStyle(fsMDIForm);
    Parent->SetBounds(100, 100, 300, 200);
    auto* SF = new TspSkinForm(Parent);
    SF->SetSkinData(FSkin.get());
    SF->ClientInActiveEffect = true;
    Parent->Show();
    win::SetForegroundWindow(Parent->Handle());
    Pump();
    win::POINT P{150, 115};
    win::ClientToScreen(Parent->Handle(), &P);
    const TColor Shown = AsColor(Display().PixelAt(P.x, P.y));
    Display().FocusAway();
    Pump();
    ASSERT_NE(SF->ClientInActivePanel(), nullptr);
    TspBitmap* Snap = SF->ClientInActivePanel()->Snapshot();
    ASSERT_NE(Snap, nullptr);
    // Two thirds of the skin's background over one third of what the parent showed; without the
    // background the layer would be black.
    const std::uint32_t Got = Snap->GetPixel(150, 115);
    const int Want = (65 * 170 + Red(Shown) * 85) / 255;
    EXPECT_NEAR(static_cast<int>((Got >> 16) & 0xFF), Want, 2) << std::hex << Got << " over " << Shown;
    delete Parent;
}

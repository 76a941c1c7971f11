// The application's main window skin on the X11 backend: the undecorated window moves by its skinned
// caption and sizes by its skinned borders through the window system's own loop, never below the
// main window's 800 x 580. The screen around it is saved as skin-form-x11.png in the test folder.
#include "platform/core/Stream.h"
#include "platform/gdi/Codec.h"
#include "platform/gdi/Surface.h"
#include "platform/gui/Edits.h"
#include "platform/gui/Forms.h"
#include "platform/win/Messages.h"
#include "skin/form/SkinForm.h"
#include "skin/model/SkinDataComponent.h"
#include "tests/platform/win/x11/XProbe.h"
#include "tests/skin/form/x11/SkinX11Test.h"
#include "tests/skin/form/x11/XScreenImage.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

using namespace win;
using x11test::Probe;

namespace {

constexpr int kMainMinWidth = 800;
constexpr int kMainMinHeight = 580;

// The screen's pixels in R, read from the server as another program sees them, as a PNG file.
bool SaveScreenPng(const std::string& Display, RECT R, const std::string& Path) {
    const int W = R.right - R.left, H = R.bottom - R.top;
    std::vector<std::uint32_t> Pixels = x11test::ReadScreen(Display, R.left, R.top, W, H);
    if (Pixels.empty()) return false;
    gdi::Surface S(W, H, 32);
    for (int Y = 0; Y < H; ++Y) {
        auto* Row = reinterpret_cast<std::uint32_t*>(S.Row(Y));
        for (int X = 0; X < W; ++X)
            Row[X] = 0xFF000000u | Pixels[static_cast<std::size_t>(Y * W + X)];
    }
    TFileStream Out(Path, fmCreate);
    gdi::WritePng(Out, S);
    return true;
}

using SkinFormX11Test = SkinX11Test;

TEST_F(SkinFormX11Test, MainWindowMovesAndSizesThroughItsSkinnedFrame) {
    const std::unique_ptr<TspSkinData> MainSkinData = MainSkin();
    ASSERT_TRUE(MainSkinData);
    TspSkinData& Skin = *MainSkinData;

    auto* Form = new TForm(FApp.get());
    Form->SetCaption("Vantlor");
    Form->SetBounds(20, 20, kMainMinWidth, kMainMinHeight);
    auto* SF = new TspSkinForm(Form);
    SF->MinWidth = kMainMinWidth;
    SF->MinHeight = kMainMinHeight;
    SF->SetSkinData(&Skin);
    Form->Show();
    ASSERT_TRUE(HoldsFocus(Form));
    const unsigned long Native = FProbe->WindowAt(Form->Left() + 100, Form->Top() + 100);
    ASSERT_NE(FX11->Find(Native), nullptr);
    ASSERT_EQ(FProbe->Geometry(Native), (RECT{20, 20, 20 + kMainMinWidth, 20 + kMainMinHeight}));

    // A caption point: the first one along the top band that answers as caption.
    auto Hit = [&](int X, int Y) {
        return SendMessage(Form->Handle(), WM_NCHITTEST, 0, MAKELPARAM(Form->Left() + X, Form->Top() + Y));
    };
    POINT Caption{-1, -1};
    for (int X = 0; X < Form->Width() && Caption.x < 0; X += 4)
        for (int Y = 4; Y < SF->NewClRect.Top && Caption.x < 0; ++Y)
            if (Hit(X, Y) == HTCAPTION) Caption = POINT{X, Y};
    ASSERT_GE(Caption.x, 0) << "no caption on the main window's frame";

    // Each drag: press at a frame point (window coordinates), move by (DX, DY), release.
    auto Drag = [&](POINT At, int DX, int DY) {
        const int X = Form->Left() + At.x, Y = Form->Top() + At.y;
        FProbe->SendButton(Native, 1, true, X, Y, 0);
        FProbe->SendMotion(Native, X + DX, Y + DY, Probe::Button1State());
        FProbe->SendButton(Native, 1, false, X + DX, Y + DY, Probe::Button1State());
    };
    struct Step {
        const char* What;
        LRESULT Code;
        int DX, DY;
        RECT Want;
    };
    const Step Steps[] = {
        {"move by the caption", HTCAPTION, 40, 30, {60, 50, 860, 630}},
        {"grow by the bottom-right corner", HTBOTTOMRIGHT, 60, 40, {60, 50, 920, 670}},
        {"grow by the left edge", HTLEFT, -30, 0, {30, 50, 920, 670}},
        {"grow by the top edge", HTTOP, 0, -20, {30, 30, 920, 670}},
        {"shrink by the right edge below the minimum", HTRIGHT, -300, 0, {30, 30, 830, 670}},
        {"shrink by the bottom edge below the minimum", HTBOTTOM, 0, -300, {30, 30, 830, 610}},
        {"shrink by the top-left corner", HTTOPLEFT, 200, 200, {30, 30, 830, 610}},
    };
    for (const Step& S : Steps) {
        const int W = Form->Width(), H = Form->Height();
        POINT At = Caption;
        switch (S.Code) {
        case HTBOTTOMRIGHT:
            At = POINT{W - 2, H - 2};
            break;
        case HTLEFT:
            At = POINT{1, H / 2};
            break;
        case HTTOP:
            At = POINT{W / 2, 1};
            break;
        case HTRIGHT:
            At = POINT{W - 2, H / 2};
            break;
        case HTBOTTOM:
            At = POINT{W / 2, H - 2};
            break;
        case HTTOPLEFT:
            At = POINT{2, 2};
            break;
        default:
            break;
        }
        ASSERT_EQ(Hit(At.x, At.y), S.Code) << S.What;
        Drag(At, S.DX, S.DY);
        // The loop ends with the release; the server then holds the window where the loop put it.
        PumpUntil([&] { return FProbe->CanGrabPointer() && FProbe->Geometry(Native) == S.Want; });
        EXPECT_EQ(FProbe->Geometry(Native), S.Want) << S.What;
        EXPECT_EQ(Form->BoundsRect(), (TRect{S.Want.left, S.Want.top, S.Want.right, S.Want.bottom}))
            << S.What;
        // The frame followed: the client keeps the skin's insets at the new size.
        EXPECT_EQ(SF->NewClRect.Right, Form->Width() - (Skin.Picture->Width() - Skin.ClientRect.Right))
            << S.What;
        EXPECT_EQ(SF->NewClRect.Bottom, Form->Height() - (Skin.Picture->Height() - Skin.ClientRect.Bottom))
            << S.What;
        EXPECT_TRUE(FProbe->CanGrabPointer()) << S.What << ": the loop let the pointer go";
    }
    EXPECT_TRUE(SaveScreenPng(FDisplayName, RECT{0, 0, 900, 700},
                              testing_support::BinaryDir() + "/tests/skin-form-x11.png"));
    delete Form;
    Pump();
}

// Alt+F4 closes a skinned form of either application skin on X11 with no window manager, also with
// the focus on a control inside it.
TEST_F(SkinFormX11Test, AltF4ClosesASkinnedFormOfEitherSkin) {
    for (const char* File : {"Skin.ini", "MainFormSkin.ini"}) {
        SCOPED_TRACE(File);
        TspSkinData Skin(nullptr);
        Skin.LoadFromFile(testing_support::BinDir() + "/Skins/Vantlor/" + File);
        ASSERT_FALSE(Skin.Empty);
        auto* Form = new TForm(FApp.get());
        Form->SetBounds(40, 40, 400, 300);
        auto* SF = new TspSkinForm(Form);
        SF->SetSkinData(&Skin);
        auto* Edit = new TEdit(Form);
        Edit->SetParent(Form);
        Form->Show();
        ASSERT_TRUE(HoldsFocus(Form));
        Edit->SetFocus();
        const unsigned long Native = FProbe->WindowAt(Form->Left() + 100, Form->Top() + 100);
        ASSERT_NE(FX11->Find(Native), nullptr);
        FProbe->SendKey(Native, Probe::Keysym("Alt_L"), true, 0);
        FProbe->SendKey(Native, Probe::Keysym("F4"), true, Probe::AltState());
        FProbe->SendKey(Native, Probe::Keysym("F4"), false, Probe::AltState());
        FProbe->SendKey(Native, Probe::Keysym("Alt_L"), false, Probe::AltState());
        EXPECT_TRUE(PumpUntil([&] { return !Form->Visible(); }));
        delete Form;
        Pump();
    }
}

} // namespace

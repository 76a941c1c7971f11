// The painted frame and client background: the skin's bands at the form's size, the inactive looks,
// the background's stretch and tile kinds with the logo, and the default frame without a skin, all by
// exact pixels of small surfaces.
#include "SkinFormFixture.h"

#include "platform/gdi/Color.h"
#include "platform/gdi/Surface.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/Paint.h"
#include "platform/win/System.h"
#include "platform/win/WindowApi.h"

using namespace skin_form_test;

namespace {

// A surface of the form's whole size or of its client, first filled with a colour no painter uses.
constexpr TColor kUnpainted = 0x00123456;

// Each call returns a fresh bitmap, so a pixel that still reads kUnpainted after a paint call
// proves that the painter did not touch it. The tests use this both to show that an area was left
// alone and to show that one was covered.
std::unique_ptr<TBitmap> Surface(int W, int H) {
    return MakeBitmap(W, H, [](int, int) { return kUnpainted; });
}

// A TColor keeps red in its lowest byte and green in the next one, so 0x00123456 gives Red 0x56
// and Green 0x34. With pictures made by Coded, red reads back as the picture column and green as
// the picture row that a pixel came from.
int Red(TColor C) {
    return C & 0xFF;
}
int Green(TColor C) {
    return (C >> 8) & 0xFF;
}

} // namespace

// Paints the skinned frame into a memory surface and traces each probed pixel back to the skin
// pixel it came from. Corners are copied unscaled and measured from their nearest edges: window
// column 297 is 300 - 3 and maps to skin column 97, window row 197 is 200 - 3 and maps to skin row
// 57.
TEST_F(SkinFormTest, SkinnedFrameIsTheSkinPictureCutAtTheFormSize) {
    auto S = Skin();
    TspSkinForm* SF = MakeSkinForm(300, 200);
    SF->SetSkinData(S.get());
    FForm->Show();
    Pump();
    auto B = Surface(300, 200);
    SF->PaintNCSkin(B->Canvas()->Handle(), true);
    TBitmap& F = *B;
    auto At = [&](int X, int Y) { return F.Canvas()->Pixels(X, Y); };
    EXPECT_EQ(At(2, 2), Coded(2, 2)) << "left-top corner";
    EXPECT_EQ(At(297, 2), Coded(97, 2)) << "right-top corner";
    EXPECT_EQ(At(2, 197), Coded(2, 57)) << "left-bottom corner";
    EXPECT_EQ(At(297, 197), Coded(97, 57)) << "right-bottom corner";
    // Along a band only the coordinate across it is fixed, so the side bands are checked by red
    // (the column) and the bottom band by green (the row).
    EXPECT_EQ(Red(At(2, 120)), 2) << "left band";
    EXPECT_EQ(Red(At(297, 120)), 97) << "right band";
    EXPECT_EQ(Green(At(150, 197)), 57) << "bottom band";
    // The buttons' colours are not Coded values of the frame picture, so these two probes show
    // that the objects are drawn over the bands.
    EXPECT_EQ(At(285, 10), TColor(0x10)) << "close button from its own picture";
    EXPECT_EQ(At(265, 10), TColor(0x20)) << "maximize button";
    EXPECT_EQ(At(100, 100), kUnpainted) << "the client is left alone";
    // The form reads the skin data through the bare pointer it was given, so it is deleted here,
    // while S is still alive.
    delete FForm;
}

// Paints the same form once active and once inactive for each kind of inactive look, and compares
// the two results with a predicate, since the darkness effect has no single expected colour.
TEST_F(SkinFormTest, InactiveFrameUsesTheInactivePictureOrTheSkinEffect) {
    struct Case {
        const char* What;
        bool InActivePicture, AutoRender;
        // Receives the active and the inactive colour of the same pixel and tells whether the pair
        // fits the case.
        std::function<bool(TColor Active, TColor Inactive)> Holds;
    } Cases[] = {
        {"no inactive look: as active", false, false, [](TColor A, TColor I) { return A == I; }},
        {"inactive picture", true, false, [](TColor, TColor I) { return I == 0x00FF0000; }},
        {"darkness effect", false, true,
         [](TColor A, TColor I) { return Red(I) < Red(A) && Green(I) < Green(A) && Green(A) > 0; }},
    };
    for (const Case& C : Cases) {
        auto S = Skin();
        if (C.InActivePicture) S->InActivePicture = MakeBitmap(kW0, kH0, [](int, int) { return 0x00FF0000; });
        S->AutoRenderingInActiveImage = C.AutoRender;
        // The effect is set in all three cases but may show only where AutoRenderingInActiveImage
        // is on; the first case, which expects equal colours, would fail if the effect were
        // applied without that switch.
        S->InActiveEffect = ieDarkness;
        TspSkinForm* SF = MakeSkinForm(300, 200);
        SF->SetSkinData(S.get());
        FForm->Show();
        Pump();
        auto Active = Surface(300, 200);
        SF->PaintNCSkin(Active->Canvas()->Handle(), true);
        // The focus change reaches the form as messages, so Pump must run before the form counts
        // as inactive; the assertion below stops the test if it does not.
        Display().FocusAway();
        Pump();
        ASSERT_FALSE(SF->GetFormActive()) << C.What;
        auto Inactive = Surface(300, 200);
        // The arguments are the same as in the active paint, so the difference in look comes from
        // the form's own active state and not from the call.
        SF->PaintNCSkin(Inactive->Canvas()->Handle(), true);
        // One point in the caption, one in the left band and one in the bottom band, so that the
        // look is checked for more than one piece of the frame.
        for (auto [X, Y] : {std::pair{40, 12}, std::pair{2, 120}, std::pair{150, 197}}) {
            EXPECT_TRUE(C.Holds(Active->Canvas()->Pixels(X, Y), Inactive->Canvas()->Pixels(X, Y)))
                << C.What << " at " << X << "," << Y;
            // The test paints only into surfaces, so a match on the screen shows that losing the
            // focus made the window repaint its own frame.
            EXPECT_EQ(WindowPixel(X, Y), Inactive->Canvas()->Pixels(X, Y)) << C.What << " on the screen";
        }
        delete FForm;
    }
}

// Checks which picture pixel lands on a client pixel for each way of filling. Tiling wraps and
// adds the origin: x 100 gives 100 % 90 + 5 = 15, y 40 gives 40 % 33 + 22 = 29. Stretching scales
// by the window's size, not the client's: x 100 gives 100 * 90 / 300 + 5 = 35, where the client
// width of 290 would give 36.
TEST_F(SkinFormTest, ClientBackgroundStretchesOrTilesTheClientPart) {
    // The client part is 90 x 33 from (5, 22); the form is 300 x 200, its client 290 x 173.
    struct Case {
        const char* What;
        bool Stretch;
        // Matters only where Stretch is true. By the expected values spstHorz tiles across (x 100
        // gives column 15) and spstVert stretches across and tiles down (x 100 gives column 35, y
        // 40 gives row 29).
        TspStretchType Type;
        int X, Y;         // client pixel probed
        int WantX, WantY; // picture pixel expected (-1: not checked)
    } Cases[] = {
        {"tiled", false, spstFull, 100, 40, 15, 29},
        {"tiled origin", false, spstFull, 0, 0, 5, 22},
        {"stretched to the window", true, spstFull, 100, 0, 35, 22},
        {"horizontal strips", true, spstHorz, 100, 0, 15, 22},
        {"vertical strips", true, spstVert, 100, 40, 35, 29},
    };
    for (const Case& C : Cases) {
        auto S = Skin();
        S->StretchEffect = C.Stretch;
        S->StretchType = C.Type;
        TspSkinForm* SF = MakeSkinForm(300, 200);
        SF->SetSkinData(S.get());
        auto B = Surface(FForm->ClientWidth(), FForm->ClientHeight());
        SF->PaintBG(B->Canvas()->Handle());
        TColor P = B->Canvas()->Pixels(C.X, C.Y);
        EXPECT_EQ(Red(P), C.WantX) << C.What;
        EXPECT_EQ(Green(P), C.WantY) << C.What;
        // The last client pixel is the one a fill that stops short would miss, so it shows that
        // the background reaches the far corner.
        EXPECT_NE(B->Canvas()->Pixels(FForm->ClientWidth() - 1, FForm->ClientHeight() - 1), kUnpainted)
            << C.What;
        delete FForm;
    }
}

// Follows the background painters through their choices in turn: a logo over the background, a
// picture index out of range, a valid index, and an index whose picture is empty. The same form
// and skin serve throughout, so each step depends on the settings left by the one before.
TEST_F(SkinFormTest, LogoIsCentredAndABackgroundIndexOutsideThePicturesFallsBack) {
    auto S = Skin();
    TspSkinForm* SF = MakeSkinForm(300, 200);
    SF->SetSkinData(S.get());
    auto Logo = MakeBitmap(10, 6, [](int, int) { return clLime; });
    SF->SetLogoBitMap(Logo.get());
    const int CW = FForm->ClientWidth(), CH = FForm->ClientHeight();
    auto B = Surface(CW, CH);
    SF->PaintBG(B->Canvas()->Handle());
    // The 10 x 6 logo starts at half the client less half its own size, so this is its left-top
    // pixel; the next line checks that the column just left of it is still background.
    EXPECT_EQ(B->Canvas()->Pixels(CW / 2 - 5, CH / 2 - 3), clLime);
    EXPECT_NE(B->Canvas()->Pixels(CW / 2 - 6, CH / 2 - 3), clLime);

    // A logo larger than the client starts at the client's corner.
    auto Big = MakeBitmap(400, 300, [](int X, int Y) { return Coded(X % 200, Y % 200); });
    // Plain centring would start this logo at 290 / 2 - 200 = -55 and show its column 55 at the
    // client's left edge. The start is held at 0 instead, so the client shows the logo's own
    // corner.
    SF->SetLogoBitMap(Big.get());
    SF->PaintBG(B->Canvas()->Handle());
    EXPECT_EQ(B->Canvas()->Pixels(0, 0), Coded(0, 0));
    EXPECT_EQ(B->Canvas()->Pixels(7, 3), Coded(7, 3));

    // The background picture index points past the skin's pictures: the client part is drawn instead,
    // through the form's own erase as well.
    SF->SetLogoBitMap(nullptr);
    // The form looks at the skin data again on each paint, so a field changed after SetSkinData
    // takes effect without setting the skin anew.
    S->BGPictureIndex = 7;
    auto C = Surface(CW, CH);
    EXPECT_NO_THROW(SF->PaintBG2(C->Canvas()->Handle()));
    EXPECT_EQ(C->Canvas()->Pixels(0, 0), Coded(5, 22));
    // WM_ERASEBKGND carries the device context in wParam. A result of 1 tells the system that the
    // background is done, so it does not erase with the class brush.
    TMessage M{win::WM_ERASEBKGND, reinterpret_cast<win::WPARAM>(C->Canvas()->Handle()), 0, 0};
    EXPECT_NO_THROW(FForm->WindowProc(M));
    EXPECT_EQ(M.Result, 1);

    // A background picture of the skin's list, tiled from the client's corner (80 x 16 here).
    S->BGPictureIndex = 0;
    SF->PaintBG2(C->Canvas()->Handle());
    // The picture is a row of cells 16 pixels wide, each with its own colour. Column 17 falls into
    // the second cell; column 81 wraps to 81 % 80 = 1 and row 17 to 17 % 16 = 1, back in the first
    // cell.
    EXPECT_EQ(C->Canvas()->Pixels(17, 0), TColor(0x20));
    EXPECT_EQ(C->Canvas()->Pixels(81, 17), TColor(0x10));
    // PaintBG3 takes its picture from MDIBGPictureIndex, and a negative index falls back to the
    // client part just as one past the end does.
    S->MDIBGPictureIndex = -5;
    auto D = Surface(CW, CH);
    SF->PaintBG3(D->Canvas()->Handle());
    EXPECT_EQ(D->Canvas()->Pixels(0, 0), Coded(5, 22));

    // A picture of the list that failed to load (no pixels) cannot cover the client either: the erase
    // reports the client done, so the client part of the frame picture is drawn instead.
    S->ActivePictures.push_back(std::make_unique<TBitmap>());
    // This index is within the list, so a range check alone lets it through; the painters must
    // also notice that the picture has no pixels.
    S->BGPictureIndex = S->MDIBGPictureIndex = static_cast<int>(S->ActivePictures.size()) - 1;
    // Both painters have the same signature, so one loop runs them through member pointers, each
    // on its own unpainted surface.
    for (auto Paint : {&TspSkinForm::PaintBG2, &TspSkinForm::PaintBG3}) {
        auto E = Surface(CW, CH);
        (SF->*Paint)(E->Canvas()->Handle());
        EXPECT_EQ(E->Canvas()->Pixels(0, 0), Coded(5, 22));
        // The far corner proves that the fallback is tiled over the whole client: column 289 gives
        // 289 % 90 + 5 = 24 and row 172 gives 172 % 33 + 22 = 29.
        EXPECT_EQ(E->Canvas()->Pixels(CW - 1, CH - 1), Coded(5 + (CW - 1) % 90, 22 + (CH - 1) % 33));
    }
    auto E = Surface(CW, CH);
    // The surface is new, so the client pixel checked below can only come from the erase message.
    TMessage Erase{win::WM_ERASEBKGND, reinterpret_cast<win::WPARAM>(E->Canvas()->Handle()), 0, 0};
    FForm->WindowProc(Erase);
    EXPECT_EQ(Erase.Result, 1);
    EXPECT_EQ(E->Canvas()->Pixels(0, 0), Coded(5, 22));
    delete FForm;
}

// With stretching on, a client of zero height is the edge case for the scaling. The background
// must then draw nothing, while the logo, which does not depend on the client's height for its
// size, still appears.
TEST_F(SkinFormTest, BackgroundOfAnEmptyClientDrawsOnlyTheLogo) {
    auto S = Skin();
    S->StretchEffect = true;
    TspSkinForm* SF = MakeSkinForm(300, 200);
    SF->SetSkinData(S.get());
    FForm->SetBounds(100, 100, 300, 27); // the minimum height: no client left
    ASSERT_EQ(FForm->ClientHeight(), 0);
    // The surface has rows although the client has none, so that a painter drawing outside the
    // empty client would leave a mark.
    auto B = Surface(300, 10);
    SF->PaintBG(B->Canvas()->Handle());
    EXPECT_EQ(B->Canvas()->Pixels(0, 0), kUnpainted);
    auto Logo = MakeBitmap(4, 4, [](int, int) { return clLime; });
    SF->SetLogoBitMap(Logo.get());
    SF->PaintBG(B->Canvas()->Handle());
    // Half of a zero height less half the logo would start it at row -2; either way row 0 belongs
    // to the logo. The column is the logo's leftmost one.
    EXPECT_EQ(B->Canvas()->Pixels(FForm->ClientWidth() / 2 - 2, 0), clLime);
    delete FForm;
}

// Probes the frame drawn without any skin data, from the outer edge inwards. The border is 3
// pixels wide: light or dark shadow outside, then highlight or shadow, then the face colour.
TEST_F(SkinFormTest, DefaultFrameDrawsBorderCaptionLinesAndButtons) {
    TspSkinForm* SF = MakeSkinForm(200, 100);
    // Without text the caption lines run unbroken, so column 60 can be probed for them.
    FForm->SetCaption("");
    FForm->Show();
    Pump();
    auto B = Surface(200, 100);
    SF->PaintNCDefault(B->Canvas()->Handle(), true);
    auto At = [&](int X, int Y) { return B->Canvas()->Pixels(X, Y); };
    EXPECT_EQ(At(0, 50), ColorToRGB(cl3DLight));
    EXPECT_EQ(At(50, 0), ColorToRGB(cl3DLight));
    EXPECT_EQ(At(199, 50), ColorToRGB(cl3DDkShadow));
    EXPECT_EQ(At(50, 99), ColorToRGB(cl3DDkShadow));
    EXPECT_EQ(At(1, 50), ColorToRGB(clBtnHighlight));
    EXPECT_EQ(At(198, 50), ColorToRGB(clBtnShadow));
    EXPECT_EQ(At(2, 50), ColorToRGB(clBtnFace));
    EXPECT_EQ(At(50, 97), ColorToRGB(clBtnFace));
    EXPECT_EQ(At(50, 60), kUnpainted) << "the client is left alone";
    // Lines from caption row 2 to caption height - 4, highlight first; the system-menu button (17
    // pixels) takes the caption's left end.
    EXPECT_EQ(At(60, 5), ColorToRGB(clBtnHighlight));
    EXPECT_EQ(At(60, 6), ColorToRGB(clBtnShadow));
    // The caption strip starts at window row 3, so its row 14 is window row 17. The last highlight
    // and shadow pair sits on strip rows 14 and 15, and row 16 is plain face colour again.
    EXPECT_EQ(At(60, 3 + 14), ColorToRGB(clBtnHighlight));
    EXPECT_EQ(At(60, 3 + 15), ColorToRGB(clBtnShadow));
    EXPECT_EQ(At(60, 3 + 16), ColorToRGB(clBtnFace));
    EXPECT_EQ(At(60, 4), ColorToRGB(clBtnFace));
    // Buttons of 17 pixels from the right edge less 3: close, maximize, minimize, roll-up; the tray
    // button is not among the default border icons.
    auto Rect = [&](const char* N) {
        // A hidden object gives an empty rectangle here, so whatever rectangle it may still hold
        // does not enter the comparison.
        const auto& O = *SF->ObjectList[static_cast<size_t>(SF->GetIndex(N))];
        return O.Visible ? O.ObjectRect : TRect{};
    };
    EXPECT_EQ(Rect("closebutton"), (TRect{180, 4, 197, 21}));
    EXPECT_EQ(Rect("maxbutton"), (TRect{163, 4, 180, 21}));
    EXPECT_EQ(Rect("minbutton"), (TRect{146, 4, 163, 21}));
    EXPECT_EQ(Rect("rollupbutton"), (TRect{129, 4, 146, 21}));
    EXPECT_EQ(Rect("sysmenubutton"), (TRect{3, 4, 20, 21}));
    EXPECT_EQ(Rect("traybutton"), (TRect{}));
    // The free caption runs from the system-menu button's right edge, 20, to the left edge of the
    // leftmost button on the right, 129.
    EXPECT_EQ(SF->GetDefCaptionRect(), (TRect{20, 3, 129, 19}));
    // The glyph's exact shape is not fixed by the test; one pixel of the text colour inside the
    // close button is enough.
    bool GlyphInClose = false;
    for (int Y = 4; Y < 21; ++Y)
        for (int X = 180; X < 197; ++X)
            GlyphInClose |= At(X, Y) == ColorToRGB(clBtnText);
    EXPECT_TRUE(GlyphInClose);
    delete FForm;
}

// Runs the default layout for several styles and icon sets. Buttons end at 197 and are 17 pixels
// wide, or 13 in a tool window, giving left edges of 180 and 184. With the icon shown, the
// system-menu object takes the small icon's size from the system, and the caption starts after it.
// The close button stays even when no border icon is set.
TEST_F(SkinFormTest, DefaultFrameLayoutFollowsBorderIconsAndToolWindows) {
    const int SmallIcon = win::GetSystemMetrics(win::SM_CXSMICON);
    struct Case {
        TFormBorderStyle Style;
        TspBorderIcons Icons;
        bool ShowIcon;
        std::vector<const char*> Shown;
        TRect Close, SysMenu, Caption;
    } Cases[] = {
        {bsDialog,
         TspBorderIcons{TspBorderIcon::biSystemMenu},
         false,
         {"closebutton", "sysmenubutton"},
         {180, 4, 197, 21},
         {3, 4, 20, 21},
         {20, 3, 180, 19}},
        {bsDialog,
         TspBorderIcons{TspBorderIcon::biSystemMenu},
         true,
         {"closebutton", "sysmenubutton"},
         {180, 4, 197, 21},
         {3, 4, 3 + SmallIcon, 4 + win::GetSystemMetrics(win::SM_CYSMICON)},
         {3 + SmallIcon, 3, 180, 19}},
        {bsToolWindow,
         TspBorderIcons{TspBorderIcon::biSystemMenu},
         false,
         {"closebutton", "sysmenubutton"},
         {184, 4, 197, 17},
         {3, 4, 16, 17},
         {16, 3, 184, 15}},
        {bsSizeable, TspBorderIcons{}, false, {"closebutton"}, {180, 4, 197, 21}, {}, {3, 3, 180, 19}},
    };
    for (const Case& C : Cases) {
        TspSkinForm* SF = MakeSkinForm(200, 100, C.Style);
        SF->SetBorderIcons(C.Icons);
        SF->SetShowIcon(C.ShowIcon);
        auto B = Surface(200, 100);
        // The paint call comes before the checks because the objects' visibility and rectangles
        // are read after the layout it works on.
        SF->PaintNCDefault(B->Canvas()->Handle(), true);
        std::vector<const char*> Shown;
        // Objects are gathered in list order, so the expected names must be in that order too. The
        // pointers borrow the objects' own strings and hold only while those objects live.
        for (const auto& O : SF->ObjectList)
            if (O->Visible) Shown.push_back(O->IDName.c_str());
        // This has to stop the test on a mismatch, since the loop below indexes both lists by the
        // same count.
        ASSERT_EQ(Shown.size(), C.Shown.size());
        for (size_t I = 0; I < Shown.size(); ++I)
            EXPECT_STREQ(Shown[I], C.Shown[I]);
        EXPECT_EQ(SF->ObjectList[0]->ObjectRect, C.Close);
        const auto& Sys = *SF->ObjectList[static_cast<size_t>(SF->GetIndex("sysmenubutton"))];
        EXPECT_EQ(Sys.Visible ? Sys.ObjectRect : TRect{}, C.SysMenu);
        EXPECT_EQ(SF->GetDefCaptionRect(), C.Caption);
        delete FForm;
    }
}

// Paints the caption three ways: with the built-in text, with a handler that takes over the text,
// and with a text far too long for the space.
TEST_F(SkinFormTest, DefaultCaptionTextIsCentredOrLeftToTheCaptionPainter) {
    TspSkinForm* SF = MakeSkinForm(200, 100, bsDialog);
    SF->SetBorderIcons(TspBorderIcons{TspBorderIcon::biSystemMenu});
    FForm->SetCaption("Hello");
    auto B = Surface(200, 100);
    SF->PaintNCDefault(B->Canvas()->Handle(), true);
    // Text pixels in the caption's middle, none near its ends (where the lines run).
    auto TextIn = [&](TBitmap& Bmp, int L, int R) {
        int N = 0;
        for (int Y = 4; Y < 21; ++Y)
            for (int X = L; X < R; ++X) {
                TColor P = Bmp.Canvas()->Pixels(X, Y);
                N += P != ColorToRGB(clBtnFace) && P != ColorToRGB(clBtnHighlight) &&
                     P != ColorToRGB(clBtnShadow);
            }
        return N;
    };
    EXPECT_GT(TextIn(*B, 80, 120), 0);
    EXPECT_EQ(TextIn(*B, 25, 50), 0);

    TRect Given{};
    // Starts as true so that the false checked below must have been written by the handler; the
    // form is never shown here and so is not active.
    bool GivenActive = true;
    SF->OnCaptionPaint = [&](TCanvas*, TRect R, bool A) {
        Given = R;
        GivenActive = A;
    };
    auto C = Surface(200, 100);
    SF->PaintNCDefault(C->Canvas()->Handle(), true);
    // The handler draws nothing, so no text pixel at all means that the built-in text gives way to
    // it.
    EXPECT_EQ(TextIn(*C, 25, 175), 0);
    // The caption strip starts at x 3: L = 17, G = 194 - 180.
    EXPECT_EQ(Given, (TRect{17, 0, 194 - 14 - 3, 19}));
    EXPECT_FALSE(GivenActive);

    // A text wider than the caption is shortened before it is drawn: the buttons at both ends look as
    // they do under no text at all.
    SF->OnCaptionPaint = nullptr;
    FForm->SetCaption("");
    // The frame with an empty caption serves as the reference for the button areas compared below;
    // both ends of each button are probed, where overlong text would spill first.
    auto E = Surface(200, 100);
    SF->PaintNCDefault(E->Canvas()->Handle(), true);
    FForm->SetCaption(std::string(200, 'W'));
    auto D = Surface(200, 100);
    SF->PaintNCDefault(D->Canvas()->Handle(), true);
    EXPECT_GT(TextIn(*D, 25, 175), 0);
    for (int Y = 4; Y < 21; ++Y)
        for (int X : {3, 10, 19, 180, 190, 196})
            EXPECT_EQ(D->Canvas()->Pixels(X, Y), E->Canvas()->Pixels(X, Y)) << X << "," << Y;
    delete FForm;
}

// While ChangeSkinDataProcess is set, the default painter leaves the surface alone. Once it is
// cleared the same call draws the default frame, since this skin data was never filled.
TEST_F(SkinFormTest, DefaultFrameIsNotPaintedWhileTheSkinLoads) {
    TspSkinData Loading(FApp.get());
    TspSkinForm* SF = MakeSkinForm(200, 100);
    SF->SetSkinData(&Loading);
    Loading.ChangeSkinDataProcess = true;
    auto B = Surface(200, 100);
    SF->PaintNCDefault(B->Canvas()->Handle(), true);
    EXPECT_EQ(B->Canvas()->Pixels(0, 0), kUnpainted);
    Loading.ChangeSkinDataProcess = false;
    SF->PaintNCDefault(B->Canvas()->Handle(), true);
    EXPECT_EQ(B->Canvas()->Pixels(0, 0), ColorToRGB(cl3DLight));
    delete FForm;
}

// Here the test calls no painter itself: showing the window must bring both frame and client to
// the screen through its own messages.
TEST_F(SkinFormTest, DefaultFrameReachesTheScreenThroughTheWindow) {
    MakeSkinForm(200, 100);
    FForm->SetCaption("");
    ShowForm();
    EXPECT_EQ(WindowPixel(0, 50), ColorToRGB(cl3DLight));
    EXPECT_EQ(WindowPixel(199, 50), ColorToRGB(cl3DDkShadow));
    EXPECT_EQ(WindowPixel(60, 5), ColorToRGB(clBtnHighlight));
    EXPECT_EQ(WindowPixel(60, 60), ColorToRGB(clBtnFace)) << "client background";
    delete FForm;
}

// With the non-client area given up, the insets are zero and the whole window is client, so Paint
// draws everything: a black outline around a face-coloured box without a skin, the composed skin
// picture with one.
TEST_F(SkinFormTest, ShapedFormIsTheWholeSkinPictureOrAPlainBox) {
    TspSkinForm* SF = MakeSkinForm(300, 200, bsNone);
    SF->SetSupportNCArea(false);
    EXPECT_EQ(Insets(), (TRect{0, 0, 0, 0}));
    const int CW = FForm->ClientWidth(), CH = FForm->ClientHeight();
    auto Plain = Surface(CW, CH);
    SF->Paint(Plain->Canvas()->Handle());
    EXPECT_EQ(Plain->Canvas()->Pixels(0, 0), clBlack);
    EXPECT_EQ(Plain->Canvas()->Pixels(CW - 1, CH / 2), clBlack);
    EXPECT_EQ(Plain->Canvas()->Pixels(5, 5), ColorToRGB(clBtnFace));

    // The skin scales: the form keeps its size and the picture is composed to it.
    auto S = Skin();
    SF->SetSkinData(S.get());
    EXPECT_EQ(FForm->ClientWidth(), 300);
    auto B = Surface(300, 200);
    SF->Paint(B->Canvas()->Handle());
    EXPECT_EQ(B->Canvas()->Pixels(297, 2), Coded(97, 2));
    EXPECT_EQ(B->Canvas()->Pixels(297, 197), Coded(97, 57));
    // The left band repeats skin rows 22 to 49: row 100 is 78 below the band's start, and 78 % 28
    // = 22, so it shows skin row 22 + 22 = 44.
    EXPECT_EQ(B->Canvas()->Pixels(2, 100), Coded(2, 22 + (100 - 22) % 28));
    // No button row in this mode: objects stay where their skin rectangles map.
    EXPECT_EQ(B->Canvas()->Pixels(2, 2), TColor(0x10)) << "close button";
    delete FForm;
}

TEST_F(SkinFormTest, ARolledUpFrameDrawsAndHitTestsTheSameObjects) {
    // Frame mode draws and tests the frame's objects whatever the roll-up state; an object made for
    // the rolled-up shaped form ("rolled", 0x50) never takes part.
    auto S = Skin();
    // The last argument picks the fifth 16-pixel cell of the button picture, columns 64 to 79,
    // whose colour 0x50 no other probe here expects.
    AddButton(*S, "rolled", cmDefault, 4);
    S->ObjectList.back()->RollUp = true;
    S->ObjectList.back()->SkinRect = TRect{64, 0, 80, 16};
    TspSkinForm* SF = MakeSkinForm(300, 200);
    SF->OnActivateCustomObject = [](const std::string&, bool& Active) { Active = true; };
    SF->SetSkinData(S.get());
    ShowForm();
    auto& Close = *SF->ObjectList[static_cast<size_t>(SF->GetIndex("closebutton"))];
    auto& Rolled = *SF->ObjectList[static_cast<size_t>(SF->GetIndex("rolled"))];
    // The object must count as visible, or its absence below would prove nothing about its RollUp
    // mark.
    ASSERT_TRUE(Rolled.Visible);
    for (bool RolledUp : {false, true}) {
        SF->SetRollUpState(RolledUp);
        ASSERT_EQ(SF->RollUpState, RolledUp);
        // Read after the state change, because rolling up alters the height and the surface must
        // match it.
        const int H = FForm->Height();
        auto B = Surface(300, H);
        SF->PaintNCSkin(B->Canvas()->Handle(), true);
        const TPoint C{(Close.ObjectRect.Left + Close.ObjectRect.Right) / 2, 10};
        EXPECT_EQ(B->Canvas()->Pixels(C.X, C.Y), TColor(0x10)) << RolledUp;
        EXPECT_NE(B->Canvas()->Pixels(Rolled.ObjectRect.Left + 2, 10), TColor(0x50)) << RolledUp;
        SF->TestActive(C.X, C.Y, true);
        EXPECT_EQ(SF->ActiveObject(), SF->GetIndex("closebutton")) << RolledUp;
        SF->TestActive(Rolled.ObjectRect.Left + 2, 10, true);
        EXPECT_NE(SF->ActiveObject(), SF->GetIndex("rolled")) << RolledUp;
        SF->TestActive(-1, -1, false);
        // One object redrawn alone on the window follows the same rule.
        win::HDC DC = win::GetWindowDC(FForm->Handle());
        TCanvas WC;
        WC.SetHandle(DC);
        WC.Brush()->SetColor(clBlack);
        WC.FillRect(TRect{0, 0, 300, 20});
        // The canvas lets go of the handle before it is released, so it cannot use a dead DC when
        // it is destroyed.
        WC.SetHandle(nullptr);
        win::ReleaseDC(FForm->Handle(), DC);
        SF->DrawSkinObject(&Close);
        SF->DrawSkinObject(&Rolled);
        // Makes the drawing arrive on the display before its pixels are read back.
        win::FlushDisplay();
        EXPECT_EQ(WindowPixel(C.X, C.Y), TColor(0x10)) << RolledUp;
        EXPECT_EQ(WindowPixel(Rolled.ObjectRect.Left + 2, 10), clBlack) << RolledUp;
    }
    delete FForm;
}

// The sizes are chosen below what the frame needs: borders of 3 on both sides take 6 pixels, more
// than a width of 4, and none of the heights holds border and caption. Painting must not throw,
// and the insets together may not exceed the width.
TEST_F(SkinFormTest, AFormSmallerThanItsFrameStillPaints) {
    for (auto [W, H] : {std::pair{4, 4}, std::pair{6, 10}, std::pair{40, 8}}) {
        TspSkinForm* SF = MakeSkinForm(W, H, bsDialog); // not sizeable: no minimum tracking size
        FForm->SetBounds(100, 100, W, H);
        ASSERT_EQ(FForm->Width(), W);
        auto B = Surface(W, H);
        EXPECT_NO_THROW(SF->PaintNCDefault(B->Canvas()->Handle(), true)) << W << "x" << H;
        EXPECT_EQ(B->Canvas()->Pixels(0, 0), ColorToRGB(cl3DLight)) << W << "x" << H;
        EXPECT_EQ(Insets().Left + Insets().Right <= W, true);
        delete FForm;
    }
}

// Compares two separate results column by column: the picture as Paint stretches it and the window
// region made from the mask. They agree only if both are stretched by the same rule, so a change
// to one needs the same change to the other.
TEST_F(SkinFormTest, RolledUpShapedFormIsItsRollUpPictureStretchedLikeItsRegion) {
    auto S = Skin();
    // 40 x 10 with a middle (x 10 to 30) whose columns all differ; the mask leaves column 15 out.
    S->RollUpPicture = MakeBitmap(40, 10, Coded);
    // White in the mask lies outside the region and black inside.
    S->RollUpMaskPicture = MakeBitmap(40, 10, [](int X, int) { return X == 15 ? clWhite : clBlack; });
    S->RollUpLeftPoint = TPoint{10, 0};
    S->RollUpRightPoint = TPoint{30, 0};
    TspSkinForm* SF = MakeSkinForm(300, 200, bsNone);
    SF->SetSupportNCArea(false);
    SF->SetSkinData(S.get());
    SF->SetRollUpState(true);
    ASSERT_TRUE(SF->RollUpState);
    const int W = FForm->Width();
    // At the picture's own width of 40 nothing would be stretched. At a width of 300, say, the 20
    // middle columns would share 280 pixels, 14 each.
    ASSERT_GT(W, 40);
    auto B = Surface(W, 10);
    SF->Paint(B->Canvas()->Handle());
    // The column the region leaves out is where the picture's column 15 was drawn, and only there.
    int Out = 0;
    for (int X = 0; X < W; ++X) {
        const bool Column15 = B->Canvas()->Pixels(X, 5) == Coded(15, 5);
        EXPECT_EQ(Column15, !InWindowRegion(X, 5)) << "x " << X;
        Out += Column15;
    }
    EXPECT_GT(Out, 1) << "stretched wider than one pixel";
    // The part right of the right point keeps its size, so the last window column shows the
    // picture's last column, 39.
    EXPECT_EQ(B->Canvas()->Pixels(W - 1, 5), Coded(39, 5));
    delete FForm;
}

// Checks the order in which an icon is looked for (form, application, system) and that the form
// component draws a copy of its own, taken once, which later changes of the form's icon do not
// affect.
TEST_F(SkinFormTest, FormIconIsCopiedOnceFromTheFormOrTheSystem) {
    int IW = 0, IH = 0;
    gdi::Surface RedPicture(32, 32, 32);
    // Surface pixels hold alpha in the top byte, then red, green and blue, the reverse of TColor's
    // colour order; this is opaque red and reads back as clRed.
    RedPicture.Fill(0xFFFF0000u);
    win::HICON Red = win::CreateIconFromSurface(RedPicture, false, win::POINT{0, 0});
    gdi::Surface BluePicture(32, 32, 32);
    BluePicture.Fill(0xFF0000FFu);
    win::HICON Blue = win::CreateIconFromSurface(BluePicture, false, win::POINT{0, 0});
    struct Case {
        const char* What;
        win::HICON FormIcon;
        win::HICON AppIcon;
    } Cases[] = {{"the form's icon", Red, Blue},
                 {"no form icon: the application's", nullptr, Blue},
                 {"no icon anywhere: the system's application icon", nullptr, nullptr}};
    for (const Case& C : Cases) {
        FApp->SetIcon(C.AppIcon);
        TspSkinForm* SF = MakeSkinForm(200, 100);
        SF->GetIconSize(IW, IH);
        ASSERT_GT(IW, 0);
        // The icon is set after the size was asked for and before the first drawing, since the
        // drawing is what needs the copy.
        FForm->SetIcon(C.FormIcon);
        auto Drawn = Surface(IW, IH);
        SF->DrawFormIcon(Drawn->Canvas(), 0, 0);
        auto Want = Surface(IW, IH);
        win::HICON Source = C.FormIcon ? C.FormIcon : C.AppIcon;
        // Builds the expected icon by the same scaled copy. The copy is the test's own and is
        // destroyed after use, while the icon from LoadIcon is shared and must not be.
        auto* Expected =
            static_cast<win::HICON>(win::CopyImage(Source ? Source : win::LoadIcon(0, win::IDI_APPLICATION),
                                                   win::IMAGE_ICON, IW, IH, win::LR_COPYFROMRESOURCE));
        win::DrawIconEx(Want->Canvas()->Handle(), 0, 0, Expected, IW, IH, 0, nullptr, win::DI_NORMAL);
        win::DestroyIcon(Expected);
        for (int Y = 0; Y < IH; ++Y)
            for (int X = 0; X < IW; ++X)
                ASSERT_EQ(Drawn->Canvas()->Pixels(X, Y), Want->Canvas()->Pixels(X, Y)) << C.What;
        EXPECT_NE(Drawn->Canvas()->Pixels(IW / 2, IH / 2), kUnpainted) << C.What;
        if (C.FormIcon) EXPECT_EQ(Drawn->Canvas()->Pixels(IW / 2, IH / 2), clRed);
        if (!C.FormIcon && C.AppIcon) EXPECT_EQ(Drawn->Canvas()->Pixels(IW / 2, IH / 2), clBlue);
        win::HICON Copy = SF->GetIcon();
        // Where the form has no icon this compares with null, so it also shows that a copy exists.
        EXPECT_NE(Copy, C.FormIcon);
        // A later change of the form's icon does not reach the copy.
        FForm->SetIcon(C.FormIcon ? nullptr : Red);
        EXPECT_EQ(SF->GetIcon(), Copy) << C.What;
        delete FForm;
    }
    // The application gives up the icon before the handles are destroyed, so it is not left
    // holding a dead one.
    FApp->SetIcon(nullptr);
    win::DestroyIcon(Red);
    win::DestroyIcon(Blue);
}

// The skin counts as in use, yet its empty client rectangle leaves no frame to cut from it. The
// insets are then those of the default frame, 3 pixels of border and 3 + 19 = 22 at the top, and
// the window paints the default border.
TEST_F(SkinFormTest, ASkinThatCannotCarryTheFrameLeavesTheDefaultFrame) {
    auto S = Skin(false);
    S->ClientRect = TRect{};
    TspSkinForm* SF = MakeSkinForm(200, 100);
    SF->SetSkinData(S.get());
    ASSERT_TRUE(SF->SkinInUse());
    EXPECT_EQ(Insets(), (TRect{3, 22, 3, 3}));
    ShowForm();
    EXPECT_EQ(WindowPixel(0, 50), ColorToRGB(cl3DLight));
    EXPECT_EQ(WindowPixel(199, 50), ColorToRGB(cl3DDkShadow));
    EXPECT_EQ(WindowPixel(1, 50), ColorToRGB(clBtnHighlight));
    delete FForm;
}

// The preview's render in the main window: the engine's picture copied, scaled, converted and drawn
// with its status line; the filters kept between frames; the failures of the converter; the busy
// flag; the letterbox of a fixed preview mode; the position bar; the automatic crop.
#include "app/EnvLoader.h"
#include "app/base/BusyFlag.h"
#include "engine/codec/CodecLibrary.h"
#include "platform/gdi/Bitmap32.h"
#include "platform/gui/Image32.h"
#include "skin/boxes/SkinComboBox.h"
#include "skin/boxes/SkinSpinEdit.h"
#include "skin/controls/SkinCheckRadioBox.h"
#include "skin/controls/SkinStatusBar.h"
#include "skin/controls/SkinTrackBar.h"
#include "skin/menus/SkinPopupMenu.h"
#include "tests/conversion/main/PreviewFixture.h"

#include <algorithm>

using namespace testing_support;

namespace {

constexpr std::uint32_t White = 0xFFFFFF, Black = 0x000000, Grey = 0x808080;

// A picture of W x H: white inside a black frame Border pixels wide (0: all white).
std::vector<std::uint8_t> Framed(int W, int H, int BorderX, int BorderY) {
    return PaintYUV420(W, H, [=](int X, int Y) {
        return X < BorderX || X >= W - BorderX || Y < BorderY || Y >= H - BorderY ? Black : White;
    });
}

std::string Status(TMainForm* F) {
    return F->StatusPanel->Caption();
}

using PreviewRenderTest = PreviewWindowTest;

TEST_F(PreviewRenderTest, TheFrameIsDrawnTopRowFirstWithItsStatusLine) {
    // Two rows: the engine's first row white, its second black. The converted rows run bottom-up.
    Engine.Picture = {16, 2, 8.0, 5, PaintYUV420(16, 2, [](int, int Y) { return Y == 0 ? White : Black; })};
    RunMain([&](TMainForm* F) {
        DVDConvertTask T;
        ShowTask(F, T);
        Render(F);
        TBitmap32* B = F->PreviewImage->Bitmap();
        ASSERT_EQ(B->Width(), 16);
        ASSERT_EQ(B->Height(), 2);
        EXPECT_GT(Red(B->Pixel(5, 0)), 230);
        EXPECT_LT(Red(B->Pixel(5, 1)), 25);
        EXPECT_EQ(F->PreviewImage->ScaleMode(), smNormal);
        EXPECT_EQ(F->PreviewImage->PopupMenu, static_cast<TPopupMenu*>(F->PreviewPopupMenu));
        EXPECT_EQ(Status(F), "Source Size: 16x2 ,Target Format: MP3 - Standard Quality");
    });
}

TEST_F(PreviewRenderTest, FiltersAreBuiltAgainOnlyForANewSizeOrAspectOrAfterARefresh) {
    Engine.Picture = {176, 144, 4.0 / 3.0, 5, {}};
    RunMain([&](TMainForm* F) {
        DVDConvertTask T;
        ShowTask(F, T);
        Render(F);
        EXPECT_EQ(Codec().ScalersMade, 1);
        EXPECT_EQ(Codec().Configured.back(), (PreviewScalerSetup{true, 176, 144, 176, 144, 5}));
        Deliver();
        Deliver();
        EXPECT_EQ(Codec().ScalersMade, 1);
        EXPECT_EQ(Codec().Converted, 3);
        Engine.Picture.Aspect = 16.0 / 9.0;
        Deliver();
        EXPECT_EQ(Codec().ScalersMade, 2);
        // A frame of another size gets a buffer of its own.
        Engine.Picture = {352, 288, 16.0 / 9.0, 5, {}};
        Deliver();
        EXPECT_EQ(Codec().ScalersMade, 3);
        ASSERT_NE(F->PreviewFrameBuffer, nullptr);
        EXPECT_EQ(F->PreviewFrameBuffer->Width, 352);
        EXPECT_EQ(F->PreviewFrameBuffer->Height, 288);
        Render(F);
        EXPECT_EQ(Codec().ScalersMade, 4);
        // Frames that come faster than the render timer make one render.
        Engine.DeliverPicture();
        Engine.DeliverPicture();
        H.Advance(20);
        EXPECT_EQ(Codec().Converted, 7);
        // So does a frame of the same size in another pixel format, with filters made for it.
        Engine.Picture = {352, 288, 16.0 / 9.0, kPixelFormatBGRX,
                          std::vector<std::uint8_t>(352 * 288 * 4, 0x80)};
        Deliver();
        ASSERT_NE(F->PreviewFrameBuffer, nullptr);
        EXPECT_EQ(F->PreviewFrameBuffer->PixelFormat, kPixelFormatBGRX);
        EXPECT_EQ(F->PreviewFrameBuffer->Width, 352);
        EXPECT_EQ(Codec().ScalersMade, 5);
    });
}

TEST_F(PreviewRenderTest, AConverterThatFailsLeavesThePictureAndIsMadeAgainNextTime) {
    Engine.Picture = {176, 144, 4.0 / 3.0, 5, Framed(176, 144, 0, 0)};
    RunMain([&](TMainForm* F) {
        DVDConvertTask T;
        ShowTask(F, T);
        Render(F);
        ASSERT_EQ(F->PreviewImage->Bitmap()->Width(), 176);
        const std::string Shown = Status(F);
        for (bool InInit : {true, false}) {
            SCOPED_TRACE(InInit ? "init" : "convert");
            Engine.Picture.Data = Framed(176, 144, 0, 0); // white
            Render(F);
            ASSERT_GT(Red(F->PreviewImage->Bitmap()->Pixel(88, 72)), 230);
            Codec().FailInit = InInit;
            Codec().FailConvert = !InInit;
            const int Made = Codec().ScalersMade;
            F->SetStatusText("kept");
            Engine.Picture.Data = PaintYUV420(176, 144, [](int, int) { return Black; });
            Render(F);
            EXPECT_EQ(F->Converter, nullptr);
            if (!InInit) EXPECT_EQ(F->PreviewScaler, nullptr); // a failed conversion frees every filter
            EXPECT_GT(Red(F->PreviewImage->Bitmap()->Pixel(88, 72)), 230);
            EXPECT_EQ(Status(F), "kept");
            EXPECT_FALSE(F->Busy);
            // Working again, the next frame builds everything anew and draws.
            Codec().FailInit = Codec().FailConvert = false;
            Deliver();
            EXPECT_EQ(Codec().ScalersMade, Made + 2);
            EXPECT_LT(Red(F->PreviewImage->Bitmap()->Pixel(88, 72)), 25);
            EXPECT_EQ(Status(F), Shown);
        }
    });
}

TEST_F(PreviewRenderTest, ABusyWindowOrNoCurrentTaskDrawsNoFrame) {
    Engine.Picture = {176, 144, 4.0 / 3.0, 5, {}};
    RunMain([&](TMainForm* F) {
        DVDConvertTask T;
        ShowTask(F, T);
        {
            TBusyFlagGuard Busy(F->Busy);
            F->SetStatusText("busy");
            Render(F);
            EXPECT_EQ(Codec().Converted, 0);
            EXPECT_EQ(Status(F), "busy");
        }
        Render(F);
        EXPECT_EQ(Codec().Converted, 1);

        F->CurrentTask = nullptr;
        Deliver();
        EXPECT_EQ(Status(F), "");
        EXPECT_EQ(F->PreviewImage->PopupMenu, nullptr);
        EXPECT_EQ(F->PreviewImage->ScaleMode(), smStretch);
        EXPECT_NE(F->PreviewImage->Bitmap()->Width(), 176); // the no-preview picture
        EXPECT_EQ(Codec().Converted, 1);
        H.SavePng(F, "preview-no-task.png");
    });
}

TEST_F(PreviewRenderTest, AFixedPreviewModeLetterboxesTheOutputMovie) {
    struct Case {
        const char* Name;
        int W, H;
        int MW, MH;                   // the mode's size
        int Left, Right, Top, Bottom; // the bars
    };
    const Case Cases[] = {
        {"mode wider than the picture", 176, 144, 480, 272, 72, 75, 0, 0},
        {"mode taller than the picture", 352, 144, 480, 320, 0, 0, 60, 63},
    };
    PreviewModeInfo& Mode = EnvLoader().AddtionalPreviewMode[1];
    const PreviewModeInfo Saved = Mode;
    RunMain([&](TMainForm* F) {
        DVDConvertTask T;
        ShowTask(F, T);
        // The window never fills the device list; a test does. Item 2 stands for the second mode.
        for (const char* Item : {"None", "First", "Second"})
            F->cbDevice->Items()->Add(Item);
        for (const Case& C : Cases) {
            SCOPED_TRACE(C.Name);
            Mode = {"Second", true, C.MW, C.MH};
            Engine.Picture = {C.W, C.H, double(C.W) / C.H, 5, Framed(C.W, C.H, 0, 0)};
            F->cbDevice->SetItemIndex(0);
            F->rbSourceMovie->SetChecked(true);
            F->cbDevice->SetItemIndex(2);
            EXPECT_TRUE(F->rbOutputMovie->Checked());
            EXPECT_EQ(F->rbOutputMovie->Caption(), "Second");
            Render(F);
            TBitmap32* B = F->PreviewImage->Bitmap();
            ASSERT_EQ(B->Width(), C.MW);
            ASSERT_EQ(B->Height(), C.MH);
            auto IsBlack = [&](int X, int Y) { return B->Pixel(X, Y) == 0xFF000000; };
            if (C.Left > 0) {
                EXPECT_TRUE(IsBlack(C.Left - 1, C.MH / 2));
                EXPECT_FALSE(IsBlack(C.Left + 1, C.MH / 2));
                EXPECT_TRUE(IsBlack(C.MW - C.Right, C.MH / 2));
                EXPECT_FALSE(IsBlack(C.MW - C.Right - 2, C.MH / 2));
            } else {
                EXPECT_TRUE(IsBlack(C.MW / 2, C.Top - 1));
                EXPECT_FALSE(IsBlack(C.MW / 2, C.Top + 1));
                EXPECT_TRUE(IsBlack(C.MW / 2, C.MH - C.Bottom));
                EXPECT_FALSE(IsBlack(C.MW / 2, C.MH - C.Bottom - 2));
            }
            EXPECT_EQ(Status(F), "Output Size: " + std::to_string(C.MW) + "x" + std::to_string(C.MH) +
                                     " ,Target Format: MP3 - Standard Quality");
        }
    });
    Mode = Saved;
}

TEST_F(PreviewRenderTest, ThePositionBarFollowsTheEngineUnlessHeld) {
    Engine.Picture = {176, 144, 4.0 / 3.0, 5, {}};
    RunMain([&](TMainForm* F) {
        DVDConvertTask T;
        T.TitleInfo.Duration = 60.0;
        ShowTask(F, T);
        F->tbPreview->SetMaxValue(60000);
        Engine.Position = 12.5;
        Engine.Trace.clear();
        Deliver();
        EXPECT_EQ(F->tbPreview->Value(), 12500);
        // Moving the bar is no seek.
        EXPECT_TRUE(std::none_of(Engine.Trace.begin(), Engine.Trace.end(),
                                 [](const std::string& S) { return S.rfind("Seek", 0) == 0; }));
        F->tbPreviewMouseDown(F->tbPreview, mbLeft, {}, 0, 0);
        Engine.Position = 30.0;
        Deliver();
        EXPECT_EQ(F->tbPreview->Value(), 12500);
        // Let go (of the other button: a left click on the bar would move the preview there).
        F->tbPreviewMouseUp(F->tbPreview, mbRight, {}, 0, 0);
        Deliver();
        EXPECT_EQ(F->tbPreview->Value(), 30000);
    });
}

TEST_F(PreviewRenderTest, AutoCropSetsTheCropInSourcePixels) {
    // 176 x 144 fits the image unscaled: white inside a black frame 16 wide and 8 high.
    Engine.Picture = {176, 144, 4.0 / 3.0, 5, Framed(176, 144, 16, 8)};
    struct Case {
        const char* Name;
        bool Output;
        double ScaleX, ScaleY; // as an earlier render of the source movie left them
        int Left, Right, Top, Bottom;
    };
    const Case Cases[] = {
        {"source movie", false, 0.5, 0.5, 16, 16, 8, 8},
        {"output movie after a scaled source", true, 0.5, 0.25, 32, 32, 32, 32},
        {"output movie with no scale", true, 0.0, 0.0, 16, 16, 8, 8},
    };
    RunMain([&](TMainForm* F) {
        DVDConvertTask T;
        ShowTask(F, T);
        for (const Case& C : Cases) {
            SCOPED_TRACE(C.Name);
            F->actRestCropExecute(nullptr);
            (C.Output ? F->rbOutputMovie : F->rbSourceMovie)->SetChecked(true);
            Render(F);
            F->ScaleFactorX = C.ScaleX;
            F->ScaleFactorY = C.ScaleY;
            F->SetStatusText("before");
            F->actAutoCropExecute(nullptr);
            H.Advance(20);
            EXPECT_FALSE(F->AutoCropRequested);
            EXPECT_EQ(F->edtCropLeft->Value(), C.Left);
            EXPECT_EQ(F->edtCropRight->Value(), C.Right);
            EXPECT_EQ(F->edtCropTop->Value(), C.Top);
            EXPECT_EQ(F->edtCropBottom->Value(), C.Bottom);
            // The render that measured drew nothing.
            EXPECT_EQ(Status(F), "before");
        }
        // A picture of one colour asks for no crop.
        F->actRestCropExecute(nullptr);
        F->rbSourceMovie->SetChecked(true);
        Engine.Picture.Data = Framed(176, 144, 0, 0);
        F->actAutoCropExecute(nullptr);
        H.Advance(20);
        for (TspSkinSpinEdit* E : {F->edtCropLeft, F->edtCropRight, F->edtCropTop, F->edtCropBottom})
            EXPECT_EQ(E->Value(), 0);
    });
}

} // namespace

namespace {

TEST_F(PreviewRenderTest, ResizingThePictureAsksForTheFrameAgain) {
    Engine.Picture = {176, 144, 4.0 / 3.0, 5, {}};
    RunMain([&](TMainForm* F) {
        DVDConvertTask T;
        ShowTask(F, T);
        Render(F);
        Engine.Trace.clear();
        F->SetWidth(F->Width() + 40);
        H.Pump();
        EXPECT_EQ(Engine.Trace, std::vector<std::string>{"RefreshFrame"});
        EXPECT_EQ(F->PreviewImage->ScaleMode(), smNormal);
        // Without a task the no-preview picture is stretched over the image.
        F->CurrentTask = nullptr;
        Engine.Trace.clear();
        F->SetWidth(F->Width() - 40);
        H.Pump();
        EXPECT_TRUE(Engine.Trace.empty());
        EXPECT_EQ(F->PreviewImage->ScaleMode(), smStretch);
    });
}

} // namespace

// The preview's window tests: the real main window on the headless display with the scripted engine,
// whose preview hands out a synthetic picture, and a task made current and opened for preview.
#pragma once

#include "conversion/Dvdconverttask.h"
#include "conversion/main/MainFrm.h"
#include "output/AudioEncoderScheme.h"
#include "tests/conversion/main/PreviewCodecCounting.h"
#include "tests/support/app/AppHarness.h"
#include "tests/support/app/FakeDVDEngine.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace testing_support {

class PreviewWindowTest : public ::testing::Test {
protected:
    void SetUp() override { ResetCodecCalls(); }

    void RunMain(const std::function<void(TMainForm*)>& Script) {
        H.Run([&] {
            auto* F = dynamic_cast<TMainForm*>(H.FindForm("MainForm"));
            ASSERT_NE(F, nullptr);
            Script(F);
            F->CurrentTask = nullptr;
            F->PreviewTask = nullptr;
        });
    }

    // An MP3 task of the first title of the disc in D:, current and opened for preview.
    void ShowTask(TMainForm* F, DVDConvertTask& T) {
        T.OutputFormatName = "mp3";
        T.OutputFileExt = "mp3";
        T.AudioScheme = std::make_unique<TAudioEncoderScheme>();
        T.AudioScheme->PresetName = "Standard Quality";
        T.SourcePath = "D:\\";
        F->CurrentTask = &T;
        F->OpenTaskForPreview(&T, false);
    }

    // Asks for the current picture and lets the render timer run.
    void Render(TMainForm* F) {
        F->RefreshPreviewFrame();
        H.Advance(20);
    }

    // Hands out the picture again (as a playing engine does) and lets the render timer run.
    void Deliver() {
        Engine.DeliverPicture();
        H.Advance(20);
    }

    AppHarness H;
    FakeDVDEngine Engine;
};

// 0xRRGGBB of a bitmap pixel.
inline std::uint32_t Rgb(std::uint32_t Pixel) {
    return Pixel & 0xFFFFFF;
}
inline int Red(std::uint32_t Pixel) {
    return (Pixel >> 16) & 0xFF;
}

} // namespace testing_support

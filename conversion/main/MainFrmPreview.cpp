// The main window: the preview picture. The engine hands each frame to CopyPreviewFrame, which keeps
// a copy and arms the one-shot render timer; the render scales and crops the copy, converts it to
// 32-bit RGB, draws it into the preview image and writes the status line.
//
// Frames and renders never overlap: the engine delivers preview frames only on the UI thread (from
// its own calls, and from PumpDVDEnginePreview, which the player's pump timer calls while a preview
// plays or has a picture still to come), and the render runs from a timer on that same thread. So a
// render never reads a frame that is being copied. The recursive mutex still guards the render against
// the unsqueeze change, which refreshes from inside it, and the busy flag keeps a render out while the
// converting preview draws.
#include "conversion/main/MainFrm.h"

#include "app/EnvLoader.h"
#include "app/Myshelllib.h"
#include "app/base/BusyFlag.h"
#include "conversion/Dvdconverttask.h"
#include "conversion/main/PreviewGeometry.h"
#include "engine/codec/CodecLibrary.h"
#include "output/AudioEncoderScheme.h"
#include "platform/core/Mutex.h"
#include "platform/gdi/Bitmap32.h"
#include "skin/boxes/SkinComboBox.h"
#include "skin/boxes/SkinSpinEdit.h"
#include "skin/controls/SkinButton.h"
#include "skin/controls/SkinCheckRadioBox.h"
#include "skin/controls/SkinTrackBar.h"
#include "skin/menus/SkinPopupMenu.h"

#include <cstring>

namespace {

constexpr int RGB32PixelFormat = kPixelFormatBGRX;
constexpr int ScaledPixelFormat = kPixelFormatYUV420;
constexpr int BytesPerPixel = 4;
constexpr double MillisecondsPerSecond = 1000.0;

// The preview mode the hidden device list chose: item i (from 1) is mode i; item 0 is none.
const PreviewModeInfo* ChosenPreviewMode(TspSkinComboBox* Devices) {
    const int Index = Devices ? Devices->ItemIndex() : -1;
    if (Index < 1 || Index > kPreviewModeSlotCount) return nullptr;
    return &EnvLoader().AddtionalPreviewMode[Index - 1];
}

} // namespace

bool TMainForm::CopyPreviewFrame(const std::uint8_t* Data, const VideoFrameDesc* Frame) {
    // A picture of the preview that comes while a batch runs is one from before it: the batch shows its
    // own (the converting preview).
    if (!PreviewEnabled || !Data || !Frame || IsConverting()) return true;
    // A frame of another size or format than the buffer's gets a buffer of its own: copying it into
    // the old one would read or write past one of them. The filters, set up for the old frame's
    // format, are made anew by the next render.
    if (PreviewFrameBuffer &&
        (PreviewFrameBuffer->Width != Frame->Width || PreviewFrameBuffer->Height != Frame->Height ||
         PreviewFrameBuffer->PixelFormat != Frame->PixelFormat)) {
        FreeFrameBuffer(PreviewFrameBuffer);
        PreviewFrameBuffer = nullptr;
        PreviewSourceWidth = PreviewSourceHeight = 0;
    }
    if (!PreviewFrameBuffer)
        PreviewFrameBuffer = CreateFrameBuffer(Frame->Width, Frame->Height, Frame->PixelFormat);
    if (!PreviewFrameBuffer) return true; // a format or size the library cannot hold
    CodecFrame Described{};
    DescribeFrame(&Described, Data, Frame->PixelFormat, Frame->Width, Frame->Height);
    CopyFrame(&Described, PreviewFrameBuffer, Frame->PixelFormat, Frame->Width, Frame->Height);
    PreviewFrameDesc = *Frame;
    PreviewTimer->SetEnabled(true);
    return true;
}

void TMainForm::RefreshPreviewFrame() {
    MyCursor Hourglass(crHourGlass);
    DVDEngine* Engine = TheDVDEngine();
    if (!Engine || !PreviewEnabled || IsConverting()) return;
    const bool WasEnabled = btnStartConvert->Enabled();
    btnStartConvert->SetEnabled(false);
    PreviewSourceWidth = PreviewSourceHeight = 0;
    // A playing preview brings its next picture anyway.
    if (!Engine->IsPlaying()) Engine->RefreshFrame();
    // The picture of a step that waits for the disc comes through the pump.
    PumpPreviewWhileNeeded();
    btnStartConvert->SetEnabled(WasEnabled);
}

void TMainForm::SetPreviewUnsqueeze(bool Unsqueeze) {
    win::MutexGuard Lock(PreviewMutex);
    RefreshPreviewFrame();
    PreviewUnsqueeze = Unsqueeze;
    RefreshPreviewFrame();
}

CodecFrame* TMainForm::ApplyPreviewFilters(int& Width, int& Height) {
    FrameScaler* Last = nullptr;
    if (PreviewUnsqueeze && Scaler) {
        Scaler->Process(PreviewFrameBuffer);
        Last = Scaler;
        if (PreviewScaler) {
            PreviewScaler->Process(Scaler->GetOutput());
            Last = PreviewScaler;
        }
    } else if (PreviewScaler) {
        PreviewScaler->Process(PreviewFrameBuffer);
        Last = PreviewScaler;
    }
    if (!Last) return nullptr;
    Width = Last->GetOutputWidth();
    Height = Last->GetOutputHeight();
    return Last->GetOutput();
}

void TMainForm::PreviewTimerTimer(TObject*) {
    PreviewTimer->SetEnabled(false);
    if (!PreviewFrameBuffer) return;
    win::MutexGuard Lock(PreviewMutex);
    if (Busy) return;
    if (!CurrentTask) {
        ShowNoPreviewPicture();
        PreviewImage->SetScaleMode(smStretch);
        SetStatusText("");
        PreviewImage->PopupMenu = nullptr;
        return;
    }
    TBusyFlagGuard Guard(Busy);
    PreviewImage->PopupMenu = PreviewPopupMenu;

    const VideoFrameDesc& D = PreviewFrameDesc;
    TVideoProfile* Profile = CurrentTask->VideoProfile.get();
    const PreviewModeInfo* Mode = ChosenPreviewMode(cbDevice);
    PreviewRenderInput In;
    In.Width = D.Width;
    In.Height = D.Height;
    In.Aspect = D.AspectRatio;
    In.PixelFormat = D.PixelFormat;
    In.Unsqueeze = PreviewUnsqueeze;
    In.OutputMode = rbOutputMovie->Checked();
    In.KeepAspect = chkFixAspectRatio->Checked();
    In.CropLeft = static_cast<int>(edtCropLeft->Value());
    In.CropRight = static_cast<int>(edtCropRight->Value());
    In.CropTop = static_cast<int>(edtCropTop->Value());
    In.CropBottom = static_cast<int>(edtCropBottom->Value());
    In.HasProfile = Profile != nullptr;
    In.ProfileWidth = Profile ? Profile->Width : 0;
    In.ProfileHeight = Profile ? Profile->Height : 0;
    In.ModeChosen = Mode != nullptr;
    In.ModeFixAspect = Mode && Mode->FixAspectRatio;
    In.ModeWidth = Mode ? Mode->Width : 0;
    In.ModeHeight = Mode ? Mode->Height : 0;
    In.ImageWidth = PreviewImage->ClientWidth();
    In.ImageHeight = PreviewImage->ClientHeight();
    const PreviewGeometry G = ComputePreviewGeometry(In);

    // The filters: kept while the frame's size and aspect stay and no refresh asked for new ones.
    if (!Converter || D.AspectRatio != PreviewSourceAspect || D.Width != PreviewSourceWidth ||
        D.Height != PreviewSourceHeight) {
        FreePreviewFilters();
        PreviewSourceAspect = D.AspectRatio;
        PreviewSourceWidth = D.Width;
        PreviewSourceHeight = D.Height;
        // Nothing to draw into: no scaler is asked for a picture of no size.
        if (G.Empty) return;
        if (G.SetsScales) {
            ScaleFactorX = G.ScaleX;
            ScaleFactorY = G.ScaleY;
        }
        const auto Configure = [](FrameScaler* S, const PreviewScalerSetup& C) {
            S->Configure(C.OutputWidth, C.OutputHeight, C.InputWidth, C.InputHeight, C.InputFormat,
                         C.KeepAspect ? 1 : 0, C.CropLeft, C.CropRight, C.CropTop, C.CropBottom, 0, 0, 0, 0);
        };
        if (G.First.Used) Configure(Scaler = CreateFrameScaler(), G.First);
        if (G.Second.Used) Configure(PreviewScaler = CreateFrameScaler(), G.Second);
        Converter = CreateColorConverter();
        if (!Converter->Init(G.TargetWidth, G.TargetHeight, ScaledPixelFormat, RGB32PixelFormat)) {
            ReleaseColorConverter(Converter);
            Converter = nullptr;
            return;
        }
        RGB32Frame = CreateFrameBuffer(G.TargetWidth, G.TargetHeight, RGB32PixelFormat);
    }

    int FW = 0, FH = 0;
    CodecFrame* Filtered = ApplyPreviewFilters(FW, FH);
    if (!Filtered || !RGB32Frame || !Converter->Convert(Filtered, RGB32Frame)) {
        FreePreviewFilters();
        return;
    }

    // The converted rows run bottom-up; the bitmap's top-down.
    if (ConvertingBitmap && (ConvertingBitmap->Width() != FW || ConvertingBitmap->Height() != FH)) {
        delete ConvertingBitmap;
        ConvertingBitmap = nullptr;
    }
    if (!ConvertingBitmap) ConvertingBitmap = new TBitmap32(FW, FH);
    const std::size_t RowBytes = static_cast<std::size_t>(FW) * BytesPerPixel;
    for (int Row = 0; Row < FH; ++Row)
        std::memcpy(ConvertingBitmap->ScanLine(Row), RGB32Frame->Data + (FH - 1 - Row) * RowBytes, RowBytes);

    if (AutoCropRequested) {
        AutoCrop();
        return;
    }

    if (PreviewImage->ScaleMode() != smNormal) PreviewImage->SetScaleMode(smNormal);
    int ShownW = FW, ShownH = FH;
    if (In.OutputMode && Mode && Mode->FixAspectRatio && Mode->Width > 0 && Mode->Height > 0) {
        const int MW = Mode->Width, MH = Mode->Height;
        const PreviewLetterbox L = ComputeLetterbox(MW, MH, FW, FH);
        TBitmap32 Boxed(MW, MH);
        Boxed.Draw(win::RECT{L.Left, L.Top, MW - L.Right, MH - L.Bottom}, win::RECT{0, 0, FW, FH},
                   *ConvertingBitmap);
        Boxed.FillRect(0, 0, L.Left, MH, clBlack32);
        Boxed.FillRect(0, 0, MW, L.Top, clBlack32);
        Boxed.FillRect(MW - L.Right, 0, MW, MH, clBlack32);
        Boxed.FillRect(0, MH - L.Bottom, MW, MH, clBlack32);
        PreviewImage->SetBitmap(&Boxed);
        ShownW = MW;
        ShownH = MH;
    } else {
        PreviewImage->SetBitmap(ConvertingBitmap);
    }

    std::string Name;
    if (Profile)
        Name = Profile->ProfileName;
    else if (CurrentTask->AudioScheme)
        Name = CurrentTask->AudioScheme->PresetName;
    SetStatusText(
        PreviewStatusText(PreviewSizeText(In.OutputMode, D.Width, D.Height, PreviewUnsqueeze, G.DisplayWidth,
                                          G.DisplayHeight, D.AspectRatio, ShownW, ShownH),
                          CurrentTask->OutputFormatName, Name));

    if (!PreviewBarHeld) {
        if (DVDEngine* Engine = TheDVDEngine()) {
            TNotifyEvent Saved = tbPreview->OnLastChange;
            tbPreview->OnLastChange = nullptr;
            tbPreview->SetValue(static_cast<int>(Engine->GetPosition() * MillisecondsPerSecond));
            tbPreview->OnLastChange = Saved;
        }
    }
}

void TMainForm::AutoCrop() {
    MyCursor Hourglass(crHourGlass);
    AutoCropRequested = false;
    if (!ConvertingBitmap) return;
    const PreviewCrop C = FindCropBorder(*ConvertingBitmap);
    // The crop is in source pixels: the picture was scaled by the factors.
    const double SX = ScaleFactorX > 0.0 ? ScaleFactorX : 1.0;
    const double SY = ScaleFactorY > 0.0 ? ScaleFactorY : 1.0;
    const std::pair<TspSkinSpinEdit*, double> Edits[] = {{edtCropLeft, C.Left / SX},
                                                         {edtCropRight, C.Right / SX},
                                                         {edtCropTop, C.Top / SY},
                                                         {edtCropBottom, C.Bottom / SY}};
    for (auto [Edit, Value] : Edits) {
        TNotifyEvent Saved = Edit->OnChange;
        Edit->OnChange = nullptr;
        Edit->SetValue(static_cast<int>(Value));
        Edit->OnChange = Saved;
    }
}

void TMainForm::PreviewImageResize(TObject*) {
    if (IsConverting()) return;
    if (CurrentTask) {
        PreviewImage->SetScaleMode(smNormal);
        RefreshPreviewFrame();
    } else {
        ShowNoPreviewPicture();
        PreviewImage->SetScaleMode(smStretch);
    }
}

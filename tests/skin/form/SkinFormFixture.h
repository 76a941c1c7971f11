// Forms with a skin-form component on the headless display, and a small skin made in memory: a 100 x 60
// frame picture whose pixels carry their own coordinates (so a frame pixel tells where it came from),
// cut at (10, 22) and (90, 50), with a client part of (5, 22, 95, 55), a caption along the top and
// caption buttons drawn from a picture of their own.
#pragma once

#include "platform/gdi/Region.h"
#include "platform/gui/Forms.h"
#include "platform/win/Geometry.h"
#include "platform/win/WindowSystem.h"
#include "platform/win/backends/headless/HeadlessSession.h"
#include "skin/form/SkinForm.h"
#include "skin/model/SkinDataComponent.h"
#include "skin/model/SkinObjectData.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace skin_form_test {

constexpr int kW0 = 100;
constexpr int kH0 = 60;
const TRect kClient{5, 22, 95, 55};
const TRect kCaption{5, 3, 95, 20};
constexpr int kButton = 16;
constexpr int kButtonsOffset = 2;

// The colour of frame picture pixel (x, y): x in red, y in green, a fixed blue (never black).
inline TColor Coded(int X, int Y) {
    return static_cast<TColor>(X | (Y << 8) | (0x40 << 16));
}

// Puts a test's own handler in one of the component's seams (which lead to its menus) for the life of
// the object, and the one it found back afterwards.
template <class Seam> class ScopedSeam {
public:
    ScopedSeam(Seam& Slot, Seam Handler) : FSlot(Slot), FSaved(std::move(Slot)) {
        FSlot = std::move(Handler);
    }
    ~ScopedSeam() { FSlot = std::move(FSaved); }
    ScopedSeam(const ScopedSeam&) = delete;
    ScopedSeam& operator=(const ScopedSeam&) = delete;

private:
    Seam& FSlot;
    Seam FSaved;
};

inline std::unique_ptr<TBitmap> MakeBitmap(int W, int H, const std::function<TColor(int, int)>& Colour) {
    auto B = std::make_unique<TBitmap>();
    B->SetPixelFormat(pf24bit);
    B->SetSize(W, H);
    for (int Y = 0; Y < H; ++Y)
        for (int X = 0; X < W; ++X)
            B->Canvas()->SetPixels(X, Y, Colour(X, Y));
    return B;
}

// A screen pixel (0xAARRGGBB) as the colour a canvas gives (0x00BBGGRR).
inline TColor AsColor(std::uint32_t P) {
    return static_cast<TColor>(((P >> 16) & 0xFF) | (P & 0xFF00) | ((P & 0xFF) << 16));
}

inline void AddButton(TspSkinData& S, const char* Name, TStdCommand Command, int Slot) {
    auto B = std::make_unique<TspDataSkinStdButton>(Name);
    B->Command = Command;
    B->SkinRectInAPicture = true;
    B->ActivePictureIndex = 0;
    B->SkinRect = TRect{Slot * kButton, 0, (Slot + 1) * kButton, kButton};
    S.ObjectList.push_back(std::move(B));
}

// Mask: every pixel black but the four corner pixels, so the window loses its corners.
inline std::unique_ptr<TspSkinData> MakeFixtureSkin(TComponent* Owner, bool WithMask = true) {
    auto S = std::make_unique<TspSkinData>(Owner);
    S->Picture = MakeBitmap(kW0, kH0, Coded);
    if (WithMask)
        S->MaskPicture = MakeBitmap(kW0, kH0, [](int X, int Y) {
            bool Corner = (X == 0 || X == kW0 - 1) && (Y == 0 || Y == kH0 - 1);
            return Corner ? clWhite : clBlack;
        });
    S->LTPoint = TPoint{10, 22};
    S->RTPoint = TPoint{90, 22};
    S->LBPoint = TPoint{10, 50};
    S->RBPoint = TPoint{90, 50};
    S->ClientRect = kClient;
    S->MaskRectArea = kClient;
    S->CaptionRect = kCaption;
    S->ButtonsOffset = kButtonsOffset;
    S->ActivePictures.push_back(
        MakeBitmap(5 * kButton, kButton, [](int X, int) { return 0x10 * (X / kButton + 1); }));
    AddButton(*S, "closebutton", cmClose, 0);
    AddButton(*S, "maxbutton", cmMaximize, 1);
    AddButton(*S, "minbutton", cmMinimize, 2);
    AddButton(*S, "sysmenubutton", cmSysMenu, 3);
    AddButton(*S, "rollupbutton", cmRollUp, 4);
    auto C = std::make_unique<TspDataSkinCaption>("caption");
    C->SkinRect = kCaption;
    C->DefaultCaption = true;
    S->ObjectList.push_back(std::move(C));
    S->Empty = false;
    return S;
}

class SkinFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        FSession = std::make_unique<win::backend::HeadlessSession>();
        FApp = std::make_unique<TApplication>(nullptr);
        FApp->Initialize();
    }
    void TearDown() override {
        FApp.reset();
        FSession.reset();
    }
    win::backend::HeadlessBackend& Display() { return FSession->Display(); }
    void Pump() {
        FApp->ProcessMessages();
        win::FlushDisplay();
    }

    // A form at (100, 100) with its component (owned by the form).
    TspSkinForm* MakeSkinForm(int W, int H, TFormBorderStyle Style = bsSizeable) {
        FForm = new TForm(FApp.get());
        FForm->SetBorderStyle(Style);
        FForm->SetCaption("");
        FForm->SetBounds(100, 100, W, H);
        FForm->HandleNeeded();
        return new TspSkinForm(FForm);
    }
    std::unique_ptr<TspSkinData> Skin(bool WithMask = true) { return MakeFixtureSkin(FApp.get(), WithMask); }

    // The client area's place in the window: left, top, right and bottom frame widths.
    TRect Insets() {
        win::RECT W, C;
        win::GetWindowRect(FForm->Handle(), &W);
        win::GetClientRect(FForm->Handle(), &C);
        win::POINT O{0, 0};
        win::ClientToScreen(FForm->Handle(), &O);
        int L = O.x - W.left;
        int T = O.y - W.top;
        return TRect{L, T, (W.right - W.left) - L - C.right, (W.bottom - W.top) - T - C.bottom};
    }
    bool InWindowRegion(int X, int Y) {
        win::HRGN R = win::CreateRectRgn(0, 0, 0, 0);
        int Kind = win::GetWindowRgn(FForm->Handle(), R);
        bool In = Kind == win::ERROR ? true : win::PtInRegion(R, X, Y) != 0;
        win::DeleteObject(win::ToObject(R));
        return In;
    }
    // A pixel of the shown form, in window coordinates.
    TColor WindowPixel(int X, int Y) {
        return AsColor(Display().PixelAt(FForm->Left() + X, FForm->Top() + Y));
    }
    void ShowForm() {
        FForm->Show();
        Pump();
    }

    std::unique_ptr<win::backend::HeadlessSession> FSession;
    std::unique_ptr<TApplication> FApp;
    TForm* FForm = nullptr;
};

} // namespace skin_form_test

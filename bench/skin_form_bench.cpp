// The skinned frame of a full-HD main window: the frame cut into its four bands with its objects drawn
// on them (a paint of the non-client area), and the frame geometry with the window region rebuilt from
// a mask (what every size step of a live resize costs).
#include "platform/gui/Forms.h"
#include "platform/win/WindowSystem.h"
#include "platform/win/backends/headless/HeadlessSession.h"
#include "skin/form/SkinForm.h"
#include "skin/model/SkinDataComponent.h"
#include "skin/model/SkinObjectData.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>

namespace {

constexpr int kWidth = 1920, kHeight = 1080;
constexpr int kW0 = 200, kH0 = 120;

std::unique_ptr<TBitmap> Picture(int W, int H, bool Mask) {
    auto B = std::make_unique<TBitmap>();
    B->SetPixelFormat(pf24bit);
    B->SetSize(W, H);
    for (int Y = 0; Y < H; ++Y)
        for (int X = 0; X < W; ++X) {
            bool Corner = (X < 3 || X >= W - 3) && (Y < 3 || Y >= H - 3) && X + Y % 3 != 0;
            B->Canvas()->SetPixels(X, Y,
                                   Mask ? (Corner ? clWhite : clBlack) : TColor(X | (Y << 8) | 0x400000));
        }
    return B;
}

// A 200 x 120 frame picture with a rounded mask, cut at (24, 32) and (176, 100), with five caption
// buttons and a caption: the shape of the application's main-window skin.
std::unique_ptr<TspSkinData> FrameSkin(TComponent* Owner) {
    auto S = std::make_unique<TspSkinData>(Owner);
    S->Picture = Picture(kW0, kH0, false);
    S->MaskPicture = Picture(kW0, kH0, true);
    S->LTPoint = TPoint{24, 32};
    S->RTPoint = TPoint{176, 32};
    S->LBPoint = TPoint{24, 100};
    S->RBPoint = TPoint{176, 100};
    S->ClientRect = TRect{4, 32, 196, 116};
    S->MaskRectArea = S->ClientRect;
    S->CaptionRect = TRect{4, 2, 196, 30};
    S->ButtonsOffset = 2;
    S->ActivePictures.push_back(Picture(100, 20, false));
    const TStdCommand Commands[] = {cmClose, cmMaximize, cmMinimize, cmSysMenu, cmRollUp};
    for (int I = 0; I < 5; ++I) {
        auto B = std::make_unique<TspDataSkinStdButton>("button" + std::to_string(I));
        B->Command = Commands[I];
        B->SkinRectInAPicture = true;
        B->ActivePictureIndex = 0;
        B->SkinRect = TRect{I * 20, 0, I * 20 + 20, 20};
        S->ObjectList.push_back(std::move(B));
    }
    auto C = std::make_unique<TspDataSkinCaption>("caption");
    C->SkinRect = S->CaptionRect;
    C->TextRect = TRect{20, 0, 180, 28};
    C->DefaultCaption = true;
    S->ObjectList.push_back(std::move(C));
    S->Empty = false;
    return S;
}

struct Fixture {
    Fixture() : Session(), App(nullptr) {
        win::backend::MonitorDesc M;
        M.Monitor = win::RECT{0, 0, kWidth, kHeight};
        M.Work = M.Monitor;
        M.Primary = true;
        Session.Display().SetMonitors({M});
        win::ProcessPendingMessages();
        App.Initialize();
        Skin = FrameSkin(&App);
        Form = new TForm(&App);
        Form->SetCaption("Vantlor");
        Form->SetBounds(0, 0, kWidth, kHeight);
        Form->HandleNeeded();
        SkinForm = new TspSkinForm(Form);
        SkinForm->SetSkinData(Skin.get());
        Target.SetPixelFormat(pf24bit);
        Target.SetSize(kWidth, kHeight);
        if (Form->Width() != kWidth || Form->Height() != kHeight) throw std::runtime_error("not full HD");
    }
    win::backend::HeadlessSession Session;
    TApplication App;
    std::unique_ptr<TspSkinData> Skin;
    TForm* Form = nullptr;
    TspSkinForm* SkinForm = nullptr;
    TBitmap Target;
};

void BM_PaintSkinnedFrameFullHD(benchmark::State& state) {
    Fixture F;
    for (auto _ : state)
        F.SkinForm->PaintNCSkin(F.Target.Canvas()->Handle(), true);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PaintSkinnedFrameFullHD)->Unit(benchmark::kMillisecond);

void BM_FrameGeometryAndMaskRegionFullHD(benchmark::State& state) {
    Fixture F;
    for (auto _ : state)
        F.SkinForm->CreateNewForm(true);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FrameGeometryAndMaskRegionFullHD)->Unit(benchmark::kMillisecond);

} // namespace

// The hit test every pointer move over the frame costs: points along the masked border and the caption.
void BM_FrameHitTestFullHD(benchmark::State& state) {
    Fixture F;
    F.Skin->BorderWidth = 4;
    const TPoint Points[] = {{1, 540}, {960, 1}, {1918, 1078}, {960, 15}, {1900, 15}, {960, 540}};
    for (auto _ : state)
        for (TPoint P : Points)
            benchmark::DoNotOptimize(F.SkinForm->NewNCHitTest(P));
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(std::size(Points)));
}
BENCHMARK(BM_FrameHitTestFullHD)->Unit(benchmark::kMicrosecond);

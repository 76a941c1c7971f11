// The generated skin as the controls will show it: every control look and the frame, composed from
// their records by the composition routines at their own size and at a larger one, checked where
// pixels can tell a fault (a resized look must keep its fixed pieces, a look at its own size must be
// its picture, and no key colour may show), and saved as sheets under build/tests/skin-renders for
// people to look at.

#include "tools/skinlint/SkinLint.h"

#include "platform/core/IniFiles.h"
#include "platform/core/Stream.h"
#include "platform/gdi/Codec.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/Graphics.h"
#include "platform/gdi/Surface.h"
#include "skin/model/SPUtils.h"
#include "skin/model/SkinControlData.h"
#include "skin/model/SkinDataComponent.h"
#include "skin/model/SkinTypeWords.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>

namespace {

namespace fs = std::filesystem;
using testing_support::BinaryDir;
using testing_support::BinDir;

// The transparency key colour of skin pictures: nothing our looks show may keep it.
constexpr TColor kKeyColour = 0xFF00FF;
// How much larger than its own size a resizable look is composed.
constexpr int kGrowX = 90, kGrowY = 34;
constexpr int kGap = 8, kLabelWidth = 150, kSheetBackground = 0x8A8A8A;

// How a record's look resizes, told by which of its four points it sets.
enum class TResize { NineSlice, Across, Down, Fixed };

// Rect keys that place areas inside a look rather than cut pieces from the picture.
const std::set<std::string> kAreaKeys{"clientrect",   "textarea",       "trackarea",   "captionrect",
                                      "itemtextrect", "checkimagearea", "textrect",    "imagerect",
                                      "progressarea", "frametextrect",  "framerect",   "markframerect",
                                      "maskrectarea", "skintextrect",   "buttonsrect", "sizegriparea"};
// The looks of a record's states, the same size as its normal look.
const std::vector<std::string> kStateKeys{"activeskinrect", "downskinrect", "focusedskinrect",
                                          "disabledskinrect"};

bool IsNull(const TRect& R) {
    return R.Left == 0 && R.Top == 0 && R.Right == 0 && R.Bottom == 0;
}
bool IsZero(TPoint P) {
    return P.X == 0 && P.Y == 0;
}

// The geometry of a look: its points and client in the look's own coordinates.
struct TLook {
    TPoint LT, RT, LB, RB;
    TRect Client;
    bool LeftStretch = false, TopStretch = false, RightStretch = false, BottomStretch = false;
    bool StretchEffect = false;
    TspStretchType StretchType = spstFull;

    TResize Kind() const {
        if (!IsZero(LT) && !IsZero(RT) && !IsZero(LB) && !IsZero(RB) && RB.X != LT.X && RB.Y != LT.Y)
            return TResize::NineSlice;
        if (IsZero(LB) && IsZero(RB) && LT.Y == 0 && RT.Y == 0 && (LT.X > 0 || RT.X > 0))
            return TResize::Across;
        if (IsZero(RT) && IsZero(RB) && LT.X == 0 && LB.X == 0 && (LT.Y > 0 || LB.Y > 0))
            return TResize::Down;
        return TResize::Fixed;
    }
};

TLook LookOf(const TspDataSkinCustomControl& C) {
    return {C.LTPoint,    C.RTPoint,      C.LBPoint,       C.RBPoint,       C.ClientRect, C.LeftStretch,
            C.TopStretch, C.RightStretch, C.BottomStretch, C.StretchEffect, C.StretchType};
}

// The larger size a look of kind K is composed at.
TPoint LargerSize(TResize K, int W, int H) {
    switch (K) {
    case TResize::NineSlice:
        return {W + kGrowX, H + kGrowY};
    case TResize::Across:
        return {W + kGrowX, H};
    case TResize::Down:
        return {W, H + kGrowY};
    case TResize::Fixed:
        break;
    }
    return {W, H};
}

// The pieces of a look that never resize, in the look's coordinates.
std::vector<TRect> FixedPieces(const TLook& L, int RW, int RH) {
    switch (L.Kind()) {
    case TResize::NineSlice:
        return {TRect(0, 0, L.LT.X, L.Client.Top), TRect(L.RT.X, 0, RW, L.Client.Top),
                TRect(0, L.Client.Bottom, L.LB.X, RH), TRect(L.RB.X, L.Client.Bottom, RW, RH)};
    case TResize::Across:
        return {TRect(0, 0, L.LT.X, RH), TRect(L.RT.X, 0, RW, RH)};
    case TResize::Down:
        return {TRect(0, 0, RW, L.LT.Y), TRect(0, L.LB.Y, RW, RH)};
    case TResize::Fixed:
        break;
    }
    return {TRect(0, 0, RW, RH)};
}

std::unique_ptr<TBitmap> Compose(const TLook& L, TBitmap* Picture, const TRect& R, int W, int H) {
    auto B = std::make_unique<TBitmap>();
    B->SetPixelFormat(pf24bit);
    const int RW = RectWidth(R), RH = RectHeight(R), DX = W - RW, DY = H - RH;
    switch (L.Kind()) {
    case TResize::NineSlice:
        CreateSkinImage(L.LT, L.RT, L.LB, L.RB, L.Client, L.LT, TPoint(L.RT.X + DX, L.RT.Y),
                        TPoint(L.LB.X, L.LB.Y + DY), TPoint(L.RB.X + DX, L.RB.Y + DY),
                        TRect(L.Client.Left, L.Client.Top, L.Client.Right + DX, L.Client.Bottom + DY),
                        B.get(), Picture, R, W, H, true, L.LeftStretch, L.TopStretch, L.RightStretch,
                        L.BottomStretch, L.StretchEffect, L.StretchType);
        break;
    case TResize::Across:
        CreateHSkinImage(L.LT.X, RW - L.RT.X, B.get(), Picture, R, W, H, L.TopStretch);
        break;
    case TResize::Down:
        CreateVSkinImage(L.LT.Y, RH - L.LB.Y, B.get(), Picture, R, W, H, L.LeftStretch);
        break;
    case TResize::Fixed:
        B->SetSize(RW, RH);
        B->Canvas()->CopyRect(TRect(0, 0, RW, RH), Picture->Canvas(), R);
        break;
    }
    return B;
}

// ---- pixel checks ---------------------------------------------------------------------------------

// Where Target's piece Dst differs from Src of Picture, "x,y"; empty when they agree.
std::string FirstDifference(TBitmap& Target, const TRect& Dst, TBitmap& Picture, const TRect& Src) {
    for (int Y = 0; Y < Dst.Height(); ++Y)
        for (int X = 0; X < Dst.Width(); ++X)
            if (Target.Canvas()->Pixels(Dst.Left + X, Dst.Top + Y) !=
                Picture.Canvas()->Pixels(Src.Left + X, Src.Top + Y))
                return std::to_string(Dst.Left + X) + "," + std::to_string(Dst.Top + Y);
    return {};
}

bool HasKeyColour(TBitmap& B) {
    for (int Y = 0; Y < B.Height(); ++Y)
        for (int X = 0; X < B.Width(); ++X)
            if (B.Canvas()->Pixels(X, Y) == kKeyColour) return true;
    return false;
}

// Whether every pixel of the piece Src of Picture has one colour.
bool IsFlat(TBitmap& Picture, const TRect& Src) {
    for (int Y = Src.Top; Y < Src.Bottom; ++Y)
        for (int X = Src.Left; X < Src.Right; ++X)
            if (Picture.Canvas()->Pixels(X, Y) != Picture.Canvas()->Pixels(Src.Left, Src.Top)) return false;
    return true;
}

// A composed look: of the size asked, its picture at its own size, its fixed pieces kept when larger.
void CheckComposed(const std::string& What, const TLook& L, TBitmap& Picture, const TRect& R, TBitmap& Target,
                   int W, int H) {
    SCOPED_TRACE(What + " at " + std::to_string(W) + "x" + std::to_string(H));
    ASSERT_EQ(Target.Width(), W);
    ASSERT_EQ(Target.Height(), H);
    const int RW = RectWidth(R), RH = RectHeight(R), DX = W - RW, DY = H - RH;
    if (DX == 0 && DY == 0)
        EXPECT_EQ(FirstDifference(Target, TRect(0, 0, W, H), Picture, R), "") << "differs from its picture";
    for (const TRect& P : FixedPieces(L, RW, RH)) {
        if (P.Width() <= 0 || P.Height() <= 0) continue;
        // Pieces right of the middle move with the width, pieces below it with the height.
        const int MX = P.Left > 0 && P.Right == RW ? DX : 0, MY = P.Top > 0 && P.Bottom == RH ? DY : 0;
        EXPECT_EQ(FirstDifference(Target, TRect(P.Left + MX, P.Top + MY, P.Right + MX, P.Bottom + MY),
                                  Picture,
                                  TRect(R.Left + P.Left, R.Top + P.Top, R.Left + P.Right, R.Top + P.Bottom)),
                  "")
            << "fixed piece " << P.Left << "," << P.Top << "," << P.Right << "," << P.Bottom << " changed";
    }
    EXPECT_FALSE(HasKeyColour(Target)) << "the key colour shows";
    // Our looks are flat inside: a tiled client with shading in it shows a grid of seams when larger.
    if (L.Kind() == TResize::NineSlice && !L.StretchEffect)
        EXPECT_TRUE(IsFlat(Picture, TRect(R.Left + L.Client.Left, R.Top + L.Client.Top,
                                          R.Left + L.Client.Right, R.Top + L.Client.Bottom)))
            << "the tiled client is not one colour";
}

// ---- sheets ---------------------------------------------------------------------------------------

struct TCell {
    std::unique_ptr<TBitmap> Image;
};
struct TRow {
    std::string Label;
    std::vector<TCell> Cells;
};

// Rows of images, each row headed by its label, on a grey that shows where a look ends.
void SaveSheet(const std::vector<TRow>& Rows, const std::string& FileName) {
    int W = 0, H = kGap;
    for (const auto& Row : Rows) {
        int RowW = kLabelWidth, RowH = 14;
        for (const auto& C : Row.Cells) {
            RowW += C.Image->Width() + kGap;
            RowH = std::max(RowH, C.Image->Height());
        }
        W = std::max(W, RowW);
        H += RowH + kGap;
    }
    TBitmap Sheet;
    Sheet.SetPixelFormat(pf24bit);
    Sheet.SetSize(W, H);
    TCanvas* Cv = Sheet.Canvas();
    Cv->Brush()->SetColor(kSheetBackground);
    Cv->FillRect(TRect(0, 0, W, H));
    Cv->Brush()->SetStyle(bsClear);
    Cv->Font()->SetName("DejaVu Sans");
    Cv->Font()->SetHeight(12);
    Cv->Font()->SetColor(0xFFFFFF);
    int Y = kGap;
    for (const auto& Row : Rows) {
        Cv->TextOut(kGap, Y, Row.Label);
        int X = kLabelWidth, RowH = 14;
        for (const auto& C : Row.Cells) {
            Cv->Draw(X, Y, C.Image.get());
            X += C.Image->Width() + kGap;
            RowH = std::max(RowH, C.Image->Height());
        }
        Y += RowH + kGap;
    }
    TFileStream S(FileName, fmCreate);
    gdi::WritePng(S, *Sheet.Surface());
}

std::string OutputFolder() {
    const std::string F = BinaryDir() + "/tests/skin-renders/";
    fs::create_directories(F);
    return F;
}

// The keyed rects a record or object writes, read back from its own section.
struct TWrittenRects {
    TMemIniFile Ini{""};
    std::string Section;
    TRect Rect(const std::string& Key) { return ReadRect(&Ini, Section, Key); }
    std::vector<std::string> PieceKeys() {
        TStringList Keys;
        Ini.ReadSection(Section, &Keys);
        std::vector<std::string> R;
        for (int I = 0; I < Keys.Count(); ++I) {
            const std::string K = Keys.Get(I);
            if (K.size() > 4 && K.compare(K.size() - 4, 4, "rect") == 0 && !kAreaKeys.count(K) &&
                !IsNull(Rect(K)))
                R.push_back(K);
        }
        return R;
    }
};

// One row per look of a record: its normal look and its states at its own size, then the same at the
// larger size; one more row for its other pieces (glyphs, thumbs, tabs, items) as they are.
void RenderRecord(const std::string& Name, const TLook& L, TBitmap& Picture, TWrittenRects& Written,
                  std::vector<TRow>& Rows, const std::vector<const char*>& Places = {}) {
    const TRect Normal = Written.Rect("skinrect");
    const int RW = RectWidth(Normal), RH = RectHeight(Normal);
    std::vector<std::string> Looks{"skinrect"};
    for (const auto& K : kStateKeys) {
        const TRect S = Written.Rect(K);
        if (!IsNull(S) && RectWidth(S) == RW && RectHeight(S) == RH) Looks.push_back(K);
    }
    const TPoint Large = LargerSize(L.Kind(), RW, RH);
    std::vector<TPoint> Sizes{TPoint(RW, RH)};
    if (Large.X != RW || Large.Y != RH) Sizes.push_back(Large); // a fixed look has one size only
    for (const TPoint Size : Sizes) {
        TRow Row{Name + " " + std::to_string(Size.X) + "x" + std::to_string(Size.Y), {}};
        for (const auto& K : Looks) {
            const TRect R = Written.Rect(K);
            auto B = Compose(L, &Picture, R, Size.X, Size.Y);
            CheckComposed(Name + " " + K, L, Picture, R, *B, Size.X, Size.Y);
            Row.Cells.push_back({std::move(B)});
        }
        Rows.push_back(std::move(Row));
    }
    TRow Pieces{Name + " pieces", {}};
    for (const auto& K : Written.PieceKeys()) {
        if (K == "skinrect" || std::find(Looks.begin(), Looks.end(), K) != Looks.end()) continue;
        TRect R = Written.Rect(K);
        // A button's place shows the resting button where the control's look carries it.
        if (std::find_if(Places.begin(), Places.end(), [&](const char* P) { return K == P; }) != Places.end())
            R = TRect{R.Left + Normal.Left, R.Top + Normal.Top, R.Right + Normal.Left, R.Bottom + Normal.Top};
        auto B = Compose(TLook{}, &Picture, R, RectWidth(R), RectHeight(R));
        EXPECT_FALSE(HasKeyColour(*B)) << Name << " " << K;
        Pieces.Cells.push_back({std::move(B)});
    }
    if (!Pieces.Cells.empty()) Rows.push_back(std::move(Pieces));
}

class SkinRender : public testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        Skin.LoadFromFile(BinDir() + "/" + kSkinFolder + GetParam());
        ASSERT_FALSE(Skin.Empty) << GetParam();
        Stem = fs::path(GetParam()).stem().string();
    }
    TspSkinData Skin{nullptr};
    std::string Stem;
};

TEST_P(SkinRender, EveryControlLookComposesAtItsOwnSizeAndLarger) {
    std::vector<TRow> Rows;
    int Rendered = 0;
    for (const auto& C : Skin.CtrlList) {
        SCOPED_TRACE(C->IDName);
        // Records without a picture are drawn from fonts and colours.
        if (C->PictureIndex < 0 || IsNull(C->SkinRect)) continue;
        ASSERT_LT(C->PictureIndex, static_cast<int>(Skin.ActivePictures.size()));
        TWrittenRects W;
        W.Section = C->IDName;
        C->SaveToFile(&W.Ini);
        const auto* Custom = dynamic_cast<const TspDataSkinCustomControl*>(C.get());
        TLook L = Custom ? LookOf(*Custom) : TLook{};
        if (!Custom) {
            // Tab sheets and the like give their frame points in their own section only.
            L.LT = ReadPoint(&W.Ini, W.Section, "lefttoppoint");
            L.RT = ReadPoint(&W.Ini, W.Section, "righttoppoint");
            L.LB = ReadPoint(&W.Ini, W.Section, "leftbottompoint");
            L.RB = ReadPoint(&W.Ini, W.Section, "rightbottompoint");
            L.Client = W.Rect("clientrect");
        }
        RenderRecord(C->IDName, L, *Skin.ActivePictures[C->PictureIndex], W, Rows,
                     ButtonPlaceKeys(ControlTypeWord(*C)));
        ++Rendered;
    }
    EXPECT_GT(Rendered, 0);
    SaveSheet(Rows, OutputFolder() + Stem + "-controls.png");
}

TEST_P(SkinRender, FrameBandsAndButtonsComposeAtItsOwnSizeAndLarger) {
    TBitmap& Picture = *Skin.Picture;
    const TRect R(0, 0, Picture.Width(), Picture.Height());
    const TLook L{Skin.LTPoint,       Skin.RTPoint,       Skin.LBPoint,    Skin.RBPoint,
                  Skin.ClientRect,    Skin.LeftStretch,   Skin.TopStretch, Skin.RightStretch,
                  Skin.BottomStretch, Skin.StretchEffect, Skin.StretchType};
    ASSERT_EQ(L.Kind(), TResize::NineSlice);
    std::vector<TRow> Rows;
    for (const TPoint Size : {TPoint(R.Right, R.Bottom), TPoint(R.Right * 2 + 80, R.Bottom * 2 + 60)}) {
        const std::string At = std::to_string(Size.X) + "x" + std::to_string(Size.Y);
        auto Whole = Compose(L, &Picture, R, Size.X, Size.Y);
        CheckComposed("frame", L, Picture, R, *Whole, Size.X, Size.Y);
        Rows.push_back({"frame " + At, {}});
        Rows.back().Cells.push_back({std::move(Whole)});

        // The four bands the form paints around its client, and the caption cut from the top band.
        const int DX = Size.X - R.Right, DY = Size.Y - R.Bottom;
        const TRect NewClient(L.Client.Left, L.Client.Top, L.Client.Right + DX, L.Client.Bottom + DY);
        auto Left = std::make_unique<TBitmap>(), Top = std::make_unique<TBitmap>(),
             Right = std::make_unique<TBitmap>(), Bottom = std::make_unique<TBitmap>();
        for (TBitmap* B : {Left.get(), Top.get(), Right.get(), Bottom.get()})
            B->SetPixelFormat(pf24bit);
        CreateSkinBorderImages(L.LT, L.RT, L.LB, L.RB, L.Client, L.LT, TPoint(L.RT.X + DX, L.RT.Y),
                               TPoint(L.LB.X, L.LB.Y + DY), TPoint(L.RB.X + DX, L.RB.Y + DY), NewClient,
                               Left.get(), Top.get(), Right.get(), Bottom.get(), &Picture, R, Size.X, Size.Y,
                               L.LeftStretch, L.TopStretch, L.RightStretch, L.BottomStretch);
        SCOPED_TRACE("bands at " + At);
        ASSERT_EQ(Top->Width(), Size.X);
        EXPECT_EQ(Top->Height(), L.Client.Top);
        EXPECT_EQ(Bottom->Width(), Size.X);
        EXPECT_EQ(Bottom->Height(), R.Bottom - L.Client.Bottom);
        EXPECT_EQ(Left->Width(), L.Client.Left);
        EXPECT_EQ(Right->Width(), R.Right - L.Client.Right);
        EXPECT_EQ(Left->Height() + Top->Height() + Bottom->Height(), Size.Y);
        // The top band keeps both its corners.
        EXPECT_EQ(FirstDifference(*Top, TRect(0, 0, L.LT.X, L.Client.Top), Picture,
                                  TRect(0, 0, L.LT.X, L.Client.Top)),
                  "");
        EXPECT_EQ(FirstDifference(*Top, TRect(L.RT.X + DX, 0, Size.X, L.Client.Top), Picture,
                                  TRect(L.RT.X, 0, R.Right, L.Client.Top)),
                  "");
        for (TBitmap* B : {Left.get(), Top.get(), Right.get(), Bottom.get()})
            EXPECT_FALSE(HasKeyColour(*B));
        const TRect Caption(Skin.CaptionRect.Left, Skin.CaptionRect.Top, Skin.CaptionRect.Right + DX,
                            Skin.CaptionRect.Bottom);
        auto CaptionB = std::make_unique<TBitmap>();
        CaptionB->SetPixelFormat(pf24bit);
        CaptionB->SetSize(Caption.Width(), Caption.Height());
        CaptionB->Canvas()->CopyRect(TRect(0, 0, Caption.Width(), Caption.Height()), Top->Canvas(), Caption);
        Rows.push_back({"top band " + At, {}});
        Rows.back().Cells.push_back({std::move(Top)});
        Rows.push_back({"caption " + At, {}});
        Rows.back().Cells.push_back({std::move(CaptionB)});
        Rows.push_back({"bottom band " + At, {}});
        Rows.back().Cells.push_back({std::move(Bottom)});
        Rows.push_back({"left, right " + At, {}});
        Rows.back().Cells.push_back({std::move(Left)});
        Rows.back().Cells.push_back({std::move(Right)});
    }
    // The frame buttons and the menu item look, each state as it is cut.
    for (const auto& O : Skin.ObjectList) {
        TWrittenRects W;
        W.Section = O->IDName;
        O->SaveToFile(&W.Ini);
        const int Index = O->SkinRectInAPicture || O->ActivePictureIndex >= 0 ? O->ActivePictureIndex : -1;
        ASSERT_LT(Index, static_cast<int>(Skin.ActivePictures.size()));
        TBitmap& From = Index < 0 ? Picture : *Skin.ActivePictures[Index];
        TRow Row{O->IDName, {}};
        for (const auto& K : W.PieceKeys()) {
            const TRect P = W.Rect(K);
            auto B = Compose(TLook{}, &From, P, P.Width(), P.Height());
            EXPECT_FALSE(HasKeyColour(*B)) << O->IDName << " " << K;
            Row.Cells.push_back({std::move(B)});
        }
        if (!Row.Cells.empty()) Rows.push_back(std::move(Row));
    }
    SaveSheet(Rows, OutputFolder() + Stem + "-frame.png");
}

INSTANTIATE_TEST_SUITE_P(OurSkin, SkinRender, testing::Values(kFormSkinFile, kMainFormSkinFile),
                         [](const auto& Info) { return fs::path(Info.param).stem().string(); });

} // namespace

/*
 * Builds a label's text from cells of the skin's picture. GetSkinData copies the cell size, the
 * symbol rows and the place of the cells from the description; CalcSize and AdjustBounds derive
 * the width from these and the caption, and CreateControlSkinImage looks up each character and
 * copies its cell. A changed caption arrives through Dispatch, which measures and repaints.
 */
#include "skin/extra/SkinBitLabel.h"

#include "platform/core/Strings.h"
#include "platform/gdi/Graphics.h"
#include "platform/gui/Messages.h"
#include "skin/model/ResourceStrData.h"
#include "skin/model/SkinControlData.h"
#include "skin/model/SkinDataComponent.h"

namespace {

constexpr int kBitLabelWidth = 100;
constexpr int kBitLabelHeight = 20;
constexpr int kDefaultTextLeft = 2;

} // namespace

TspSkinBitLabel::TspSkinBitLabel(TComponent* AOwner) : TspSkinCustomControl(AOwner) {
    SetBounds(Left(), Top(), kBitLabelWidth, kBitLabelHeight);
    SkinDataName = "bitlabel";
}

void TspSkinBitLabel::GetSkinData() {
    TspSkinCustomControl::GetSkinData();
    if (ControlIndex == -1) return;
    const auto* D = dynamic_cast<const TspDataSkinBitLabelControl*>(
        SkinData()->CtrlList[static_cast<size_t>(ControlIndex)].get());
    if (!D) return;
    FSkinTextRect = D->SkinTextRect;
    FSymbolWidth = D->SymbolWidth;
    FSymbolHeight = D->SymbolHeight;
    // Emptied first, so rows of an earlier skin are not searched.
    FSymbols.clear();
    if (D->Symbols)
        for (int I = 0; I < D->Symbols->Count(); ++I)
            FSymbols.push_back(D->Symbols->Strings(I));
}

int TspSkinBitLabel::GetFixWidth() const {
    // Frame margins plus cells: a skin 60 wide with a client part of 50, cells of 8 and a length
    // of 10 gives 60 - 50 + 80 = 90.
    return SkinRect.Width() - ClRect.Width() + FSymbolWidth * FFixLength;
}

void TspSkinBitLabel::SetFixLength(int Value) {
    FFixLength = Value;
    if (Value <= 0) return;
    // The field is set directly, since SetAutoSizeX would also fit the width to the caption.
    FAutoSize = false;
    if (ControlIndex != -1) SetWidth(GetFixWidth());
}

void TspSkinBitLabel::SetAutoSizeX(bool Value) {
    FAutoSize = Value;
    AdjustBounds();
    Repaint();
}

int TspSkinBitLabel::WidthChange() {
    if (ControlIndex == -1) return 0;
    // Negative when the caption needs less room: 5 characters of 8 pixels in a client width of 50
    // give -10.
    return static_cast<int>(Caption().size()) * FSymbolWidth - GetRealClientWidth();
}

void TspSkinBitLabel::AdjustBounds() {
    if (Align() != alNone) return;
    if (const int Change = WidthChange(); Change != 0) SetWidth(Width() + Change);
}

void TspSkinBitLabel::CalcSize(int& AWidth, int& AHeight) {
    TspSkinCustomControl::CalcSize(AWidth, AHeight);
    if (FFixLength < 1) {
        const int Change = WidthChange();
        // A caption that is too long widens the label even without automatic sizing, but only
        // automatic sizing lets it shrink.
        if (Change > 0 || FAutoSize) AWidth += Change;
    } else if (ControlIndex != -1)
        AWidth = GetFixWidth();
}

void TspSkinBitLabel::Dispatch(TMessage& Message) {
    // The base class handles the message first; the measuring here then follows.
    TspSkinCustomControl::Dispatch(Message);
    if (Message.Msg != win::CM_TEXTCHANGED) return;
    if (FAutoSize) AdjustBounds();
    Repaint();
}

void TspSkinBitLabel::PaintLabel(TBitmap* B) {
    CreateSkinControlImage(B, Picture, SkinRect);
}

void TspSkinBitLabel::CreateControlSkinImage(TBitmap* B) {
    TspSkinCustomControl::CreateControlSkinImage(B);
    if (!Picture || FSymbolWidth <= 0 || FSymbolHeight <= 0) return;
    const int L = ClRect.Left, R = SkinRect.Width() - ClRect.Right;
    const int W = FSymbolWidth, H = FSymbolHeight, T = GetRealClientTop();
    const int TextWidth = B->Width() - L - R;
    const std::string Text = Caption();
    for (int I = 0; I < static_cast<int>(Text.size()); ++I) {
        int Row = -1;
        std::size_t Column = std::string::npos;
        // The search ends at the first row holding the character, so a symbol listed twice uses
        // its earlier cell.
        for (std::size_t J = 0; J < FSymbols.size() && Column == std::string::npos; ++J)
            if ((Column = FSymbols[J].find(Text[static_cast<std::size_t>(I)])) != std::string::npos)
                Row = static_cast<int>(J);
        // A character without a cell leaves its place empty.
        if (Row < 0) continue;
        const int K = static_cast<int>(Column);
        // The part of this cell beyond the text's room. With cells of 8 and room for 20, the third
        // needs 24, so 4 pixels are cut from both source and target and the loop ends.
        const int Cut = std::max(0, (I + 1) * W - TextWidth);
        if (Cut >= W) break; // no room left at all
        const TRect Source{FSkinTextRect.Left + W * K, FSkinTextRect.Top + H * Row,
                           FSkinTextRect.Left + W * (K + 1) - Cut, FSkinTextRect.Top + H * (Row + 1)};
        B->Canvas()->CopyRect(TRect{L + W * I, T, L + W * (I + 1) - Cut, T + H}, Picture->Canvas(), Source);
        if (Cut > 0) break;
    }
}

void TspSkinBitLabel::CreateControlDefaultImage(TBitmap* B) {
    TspSkinCustomControl::CreateControlDefaultImage(B);
    TCanvas* C = B->Canvas();
    C->Font()->Assign(DefaultFont());
    const TspSkinData* Skin = SkinData();
    C->Font()->SetCharSet(Skin && Skin->ResourceStrData() ? Skin->ResourceStrData()->CharSet
                                                          : DefaultFont()->CharSet());
    C->Brush()->SetStyle(bsClear);
    const std::string Text = Caption();
    // The rectangle clips a long caption one pixel inside the edge.
    C->TextRect(TRect{1, 1, Width() - 1, Height() - 1}, kDefaultTextLeft,
                Height() / 2 - C->TextHeight(Text) / 2, Text);
}

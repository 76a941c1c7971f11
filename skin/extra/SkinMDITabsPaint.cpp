// The MDI tab bar's painting: its background and strip, each tab in its look, the close buttons and
// the mark that shows where a dragged tab will land.
#include "skin/extra/SkinMDITabsBar.h"

#include "platform/gui/Forms.h"
#include "skin/controls/SkinMenuSpeedButton.h"
#include "skin/model/ResourceStrData.h"
#include "skin/model/SPUtilsControls.h"
#include "skin/model/SkinDataComponent.h"
#include "skin/model/SkinGlyphs.h"
#include "skin/model/SkinImage.h"
#include "skin/model/SkinText.h"

#include <algorithm>

using namespace win;

namespace {
// The drop mark's arrowheads: their tip's distance from the line and their half height.
constexpr int kDropArrowGap = 2;
// Serves twice: as the arrow's length along X and as half its back edge, so each head is 3 long
// and 6 high.
constexpr int kDropArrowLength = 3;
// The skin control that dresses tabs in the button look. ButtonDraw looks it up by this name at
// each drawing and paints nothing when the skin has no such control.
constexpr const char* kTabButtonSkin = "resizebutton";

// A side that was computed below zero becomes 0, so callers may pass the result of a subtraction
// unchecked.
std::unique_ptr<TBitmap> SizedBitmap(int W, int H) {
    auto B = std::make_unique<TBitmap>();
    B->SetPixelFormat(pf24bit);
    B->SetSize(std::max(W, 0), std::max(H, 0));
    return B;
}

// Caption comes by value because it is shortened in place to R's width. The measuring uses C's
// current font, so the font has to be set before the call.
void DrawCentredCaption(TCanvas* C, std::string Caption, TRect R, bool RightToLeft) {
    CorrectTextbyWidthW(C, Caption, R.Width());
    C->Brush()->SetStyle(bsClear);
    UINT Flags = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
    if (RightToLeft) Flags |= DT_RTLREADING;
    SPDrawSkinText(C, Caption, R, Flags);
}

// A caption's font: the tab description's with UseSkinFont in a skinned look, else the bar's; in the
// character set of the skin's texts when it has them, else in the bar font's.
void SetCaptionFont(TFont* Font, TspSkinMDITabsBar* Bar) {
    // The whole bar font goes in first; the skin then replaces only name, style and height. The
    // colour stays the bar font's until a caller sets another.
    Font->Assign(Bar->DefaultFont());
    if (Bar->UseSkinFont && Bar->Look.Skinned()) {
        Font->SetName(Bar->Look.Data->FontName);
        Font->SetStyle(Bar->Look.Data->FontStyle);
        Font->SetHeight(Bar->Look.Data->FontHeight);
    }
    TspSkinData* Skin = Bar->SkinData();
    if (Skin && Skin->ResourceStrData()) Font->SetCharSet(Skin->ResourceStrData()->CharSet);
}

// The plain close button at R's left, centred across R: a glyph, white while the mouse is on it.
TRect DrawPlainClose(TCanvas* C, const TRect& R, bool Hot) {
    // In a tab 21 high Y is 10 and the box runs from 3 to 17. R's right edge plays no part: the
    // box is 14 wide whatever room the caller leaves.
    const int Y = R.Top + R.Height() / 2;
    const TRect Box{R.Left, Y - kMDITabCloseSize / 2, R.Left + kMDITabCloseSize, Y + kMDITabCloseSize / 2};
    DrawCloseImage(C, Box.Left + 2, Box.Top + 2, Hot ? clWhite : clBlack);
    return Box;
}
} // namespace

// ---- tabs -----------------------------------------------------------------------------------------------

void TspMDITab::Draw(TCanvas* Cnvs) {
    // A tab left out here keeps the Close.Rect of its last drawing.
    if (ObjectRect.Width() <= 0 || ObjectRect.Height() <= 0) return;
    if (!TabsBar->Look.Skinned()) {
        PlainDraw(Cnvs);
    } else if (TabsBar->TabKind() == sptkButton) {
        ButtonDraw(Cnvs);
    } else {
        SkinDraw(Cnvs);
    }
}

// Draws into a bitmap of the tab's own size and copies that to ObjectRect, so all coordinates
// here, Close.Rect included, count from the tab's top left corner.
void TspMDITab::PlainDraw(TCanvas* Cnvs) {
    const int W = ObjectRect.Width(), H = ObjectRect.Height();
    auto B = SizedBitmap(W, H);
    TCanvas* C = B->Canvas();
    C->Brush()->SetColor(Active ? kMDITabActiveColor : MouseIn ? kMDITabHotColor : clBtnFace);
    C->FillRect(TRect{0, 0, W, H});
    SetCaptionFont(C->Font(), TabsBar);
    const int CloseSize = TabsBar->GetCloseSize();
    TRect Text{kMDITabCaptionInset, 0, W - kMDITabCaptionInset, H};
    if (TabsBar->ShowCloseButtons) {
        // With a tab 100 wide and a close size of 14 the caption ends at 81, where the close box
        // begins; the box then ends at 95, 5 before the tab's end.
        Text.Right = W - CloseSize - kMDITabCloseGap;
        Close.Rect = DrawPlainClose(C, TRect{Text.Right, 0, W, H}, Close.MouseIn);
    }
    // The handler runs after the background and font are set and before the caption is cut and
    // drawn, so a font it changes is also the one the caption is measured in.
    if (TabsBar->OnTabGetDrawParamsEvent) TabsBar->OnTabGetDrawParamsEvent(this, C);
    DrawCentredCaption(C, Child->Caption(), Text, TabsBar->UseRightToLeftReading());
    Cnvs->Draw(ObjectRect.Left, ObjectRect.Top, B.get());
}

// Only collects the tab's state, font and caption in a TspTabFace; DrawTabFace does the painting.
void TspMDITab::SkinDraw(TCanvas* Cnvs) {
    const TspTabLook& Look = TabsBar->Look;
    const TspDataSkinTabControl& D = *Look.Data;
    TspTabFace F;
    F.Rect = ObjectRect;
    F.Active = Active;
    F.MouseIn = MouseIn;
    // A free-size tab is stretched to the bar's tab height; a standard one keeps its picture's.
    F.FixedHeight = TabsBar->UseSkinSize ? 0 : ObjectRect.Height();
    F.Close = TabsBar->ShowCloseButtons ? &Close : nullptr;
    // The caption's font and the state's colour, then whatever the application makes of them; the
    // caption is cut to the room it has in that font.
    auto M = SizedBitmap(1, 1);
    // The one-pixel bitmap exists for its canvas, which lends a font and something to measure text
    // on. F.Font points into it, so M has to live until DrawTabFace has returned.
    TFont* Font = M->Canvas()->Font();
    SetCaptionFont(Font, TabsBar);
    Font->SetColor(Active ? D.FocusFontColor : MouseIn ? D.MouseInFontColor : D.FontColor);
    // In this look the handler gets the helper canvas: its font changes reach the tab, but
    // whatever it draws there is never copied to the bar.
    if (TabsBar->OnTabGetDrawParamsEvent) TabsBar->OnTabGetDrawParamsEvent(this, M->Canvas());
    F.Font = Font;
    // The font already holds the skin's values and the handler's changes, so it is passed on as
    // finished.
    F.UseSkinFont = false;
    F.FontAsGiven = true;
    F.Caption = Child->Caption();
    const int Room =
        ObjectRect.Width() - (F.Close ? TabsBar->GetCloseSize() + kTabCloseGap + kTabSkinTextGap : 0);
    CorrectTextbyWidthW(M->Canvas(), F.Caption, Room);
    DrawTabFace(Cnvs, Look, F);
}

void TspMDITab::ButtonDraw(TCanvas* Cnvs) {
    TspSkinData* Skin = TabsBar->SkinData();
    const int I = Skin ? Skin->GetControlIndex(kTabButtonSkin) : -1;
    const auto* D =
        I < 0 ? nullptr
              : dynamic_cast<const TspDataSkinButtonControl*>(Skin->CtrlList[static_cast<size_t>(I)].get());
    // Each failed lookup falls through to the next: no skin or no control gives a null D, that
    // gives -1 here and then a null Pic. D may therefore be read freely once Pic is known to be
    // set.
    const int P = D ? D->PictureIndex : -1;
    TBitmap* Pic = P >= 0 && P < static_cast<int>(Skin->ActivePictures.size())
                       ? Skin->ActivePictures[static_cast<size_t>(P)].get()
                       : nullptr;
    if (!Pic || IsNullRect(D->SkinRect)) return;
    const int W = ObjectRect.Width(), H = ObjectRect.Height();
    // Missing state pictures fall back step by step, pressed to hot and hot to normal. A skin with
    // SkinRect alone shows one picture in all three states, and only the font colour tells them
    // apart.
    const TRect Hot = IsNullRect(D->ActiveSkinRect) ? D->SkinRect : D->ActiveSkinRect;
    const TRect Pressed = IsNullRect(D->DownSkinRect) ? Hot : D->DownSkinRect;
    const TRect Src = Active ? Pressed : MouseIn ? Hot : D->SkinRect;
    const TColor Color = Active ? D->DownFontColor : MouseIn ? D->ActiveFontColor : D->FontColor;
    // The growth over the skin's picture: a 100 wide tab from a 60 wide picture gives 40, by which
    // the right corner points and the client's right edge move while the left ones stay.
    const int DW = W - D->SkinRect.Width(), DH = H - D->SkinRect.Height();
    TRect Client = D->ClientRect;
    Client.Right += DW;
    Client.Bottom += DH;
    auto B = SizedBitmap(W, H);
    CreateSkinImage(D->LTPoint, D->RTPoint, D->LBPoint, D->RBPoint, D->ClientRect, D->LTPoint,
                    TPoint{D->RTPoint.X + DW, D->RTPoint.Y}, TPoint{D->LBPoint.X, D->LBPoint.Y + DH},
                    TPoint{D->RBPoint.X + DW, D->RBPoint.Y + DH}, Client, B.get(), Pic, Src, W, H, true,
                    D->LeftStretch, D->TopStretch, D->RightStretch, D->BottomStretch, D->StretchEffect,
                    D->StretchType);
    TCanvas* C = B->Canvas();
    SetCaptionFont(C->Font(), TabsBar);
    C->Font()->SetColor(Color);
    TRect Text = Client;
    if (TabsBar->ShowCloseButtons) {
        const int Size = TabsBar->GetCloseSize();
        // With the client ending at 94 and a close size of 14, the caption stops at 77 and the box
        // covers 77 to 91. The box is centred on the whole tab's height, not on the client's.
        Text.Right = Client.Right - Size - 3;
        Close.Rect = DrawPlainClose(C, TRect{Text.Right, 0, Text.Right + Size + 3, H}, Close.MouseIn);
    }
    const int TextHeight = C->TextHeight("Wq");
    // A client area lower than a text line is grown and centred on the tab: 10 high with a 16 high
    // line in a tab of 21 becomes 2 to 18.
    if (Text.Height() < TextHeight) {
        Text.Bottom += TextHeight - Text.Height();
        const int Top = H / 2 - Text.Height() / 2;
        Text = TRect{Text.Left, Top, Text.Right, Top + Text.Height()};
    }
    if (TabsBar->OnTabGetDrawParamsEvent) TabsBar->OnTabGetDrawParamsEvent(this, C);
    DrawCentredCaption(C, Child->Caption(), Text, TabsBar->UseRightToLeftReading());
    Cnvs->Draw(ObjectRect.Left, ObjectRect.Top, B.get());
}

// ---- the bar --------------------------------------------------------------------------------------------

void TspSkinMDITabsBar::DrawTabs(TCanvas* C) {
    if (FTabs.empty()) return;
    // The layout is worked out anew at each painting, before any tab is drawn at its ObjectRect.
    CalcObjectRects();
    // The dragged tab is left out of the loop and drawn after the others, so that it lies over
    // them, with the drop mark on top.
    for (size_t I = 0; I < FTabs.size(); ++I)
        if (FTabs[I]->Visible && !(FDown && static_cast<int>(I) == FMoveIndex)) FTabs[I]->Draw(C);
    if (FMoving && FMoveIndex >= 0 && FMoveIndex < static_cast<int>(FTabs.size())) {
        FTabs[static_cast<size_t>(FMoveIndex)]->Draw(C);
        DrawDropIndicator(C);
    }
}

void TspSkinMDITabsBar::DrawDropIndicator(TCanvas* C) {
    const int Target = GetMoveIndex();
    if (Target == -1) return;
    const TRect& R = FTabs[static_cast<size_t>(Target)]->ObjectRect;
    // A tab dragged to the left lands before the target, so the mark stands at the target's left
    // edge; dragged to the right, at its right edge.
    const int X = FMoveOffset <= 0 ? R.Left : R.Right;
    const int H = Height(), M = H / 2;
    // The inverting pen shows on any background. It has to be set back to pmCopy at the end, or
    // later lines on this canvas would be inverted too.
    C->Pen()->SetMode(pmNot);
    C->Brush()->SetStyle(bsClear);
    for (int Dx = -1; Dx <= 1; ++Dx) {
        C->MoveTo(X + Dx, 0);
        C->LineTo(X + Dx, H);
    }
    // One arrowhead on each side, both pointing at the line: with X at 100 the right tip is at 102
    // and its back at 105, the left ones at 98 and 95.
    for (int Side : {1, -1}) {
        const int Tip = X + Side * kDropArrowGap, Back = X + Side * (kDropArrowGap + kDropArrowLength);
        C->Polyline({{Tip, M}, {Back, M - kDropArrowLength}, {Back, M + kDropArrowLength}, {Tip, M}});
    }
    C->Pen()->SetMode(pmCopy);
}

void TspSkinMDITabsBar::CreateControlDefaultImage(TBitmap* B) {
    B->Canvas()->Brush()->SetColor(clBtnFace);
    B->Canvas()->FillRect(TRect{0, 0, B->Width(), B->Height()});
    DrawTabs(B->Canvas());
}

// Relies on Look.Data and SkinData() being set. The layers go from back to front: parent image or
// tiles, strip, tabs.
void TspSkinMDITabsBar::CreateControlSkinImage(TBitmap* B) {
    const TspDataSkinTabControl& D = *Look.Data;
    TCanvas* C = B->Canvas();
    const int TabsH = TabsHeight();
    if (SkinData()->MDITabsTransparent) {
        GetParentImage(this, C);
    } else {
        // A tile of the background piece stretched to the tabs' height; a skin without one paints none.
        const int TileW = D.TabsBGRect.Width();
        const int Count = MDITabsBackgroundTileCount(B->Width(), TileW);
        if (Count > 0 && Look.Picture) {
            // The piece is stretched once and the result repeated: a tile 50 wide lands at 0, 50,
            // 100 and so on.
            auto Tile = SizedBitmap(TileW, TabsH);
            Tile->Canvas()->StretchDraw(TRect{0, 0, TileW, TabsH},
                                        CopyPiece(Look.Picture, D.TabsBGRect).get());
            for (int I = 0; I < Count; ++I)
                C->Draw(I * TileW, 0, Tile.get());
        }
    }
    const int Strip = StripHeight();
    if (FTabKind == sptkTab && !IsNullRect(D.SkinRect) && Strip > 0 && Look.Picture) {
        // The strip is cut from the top rows of the tab control's picture. Its ends keep their
        // widths: with a picture 80 wide and RTPoint.X at 70, the right end is 10 wide.
        auto S = SizedBitmap(B->Width(), Strip);
        CreateHSkinImage(D.LTPoint.X, D.SkinRect.Width() - D.RTPoint.X, S.get(), Look.Picture,
                         TRect{D.SkinRect.Left, D.SkinRect.Top, D.SkinRect.Right, D.SkinRect.Top + Strip},
                         B->Width(), Strip, false);
        C->Draw(0, B->Height() - Strip, S.get());
    }
    DrawTabs(C);
}

void TspSkinMDITabsBar::Paint() {
    // The base painting comes first, so that the button below follows the hidden count as it
    // stands after the tabs were laid out.
    TspSkinControl::Paint();
    if (FHiddenCount > 0 && !FHiddenButton) {
        FHiddenButton = MakeButton(alRight, kMDITabsHiddenArrow, FHiddenMenu);
    } else if (FHiddenCount == 0 && FHiddenButton) {
        // The member is cleared before the delete, so that nothing run by the deletion finds a
        // button that is going away.
        TspSkinMenuSpeedButton* B = FHiddenButton;
        FHiddenButton = nullptr;
        delete B;
    }
}

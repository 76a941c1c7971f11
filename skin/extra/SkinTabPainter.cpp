/*
 * Draws a tab, with its caption, image and close button, from a skin description or in a built-in
 * style, and offers the background and bitmap helpers that go with it. BindTabLook comes first: it
 * copies the description and fills in missing state rects, which the drawing code then relies on.
 * DrawTabFace composes a tab in an off-screen bitmap, always lying flat at first, turns it for
 * tabs at the left or right, and copies it to the target canvas. While drawing it also records
 * where the close button landed, so hit testing depends on the last paint.
 */
#include "skin/extra/SkinTabPainter.h"

#include "skin/model/ResourceStrData.h"
#include "skin/model/SkinDataComponent.h"
#include "skin/model/SkinGlyphs.h"
#include "skin/model/SkinImage.h"
#include "skin/model/SkinText.h"

#include "platform/gdi/Text.h"
#include "platform/gui/ImgList.h"

#include <algorithm>
#include <cstdint>

using namespace win;

namespace {

// The picture stays owned by the skin. An index outside the list gives null, which callers take as
// having no picture.
TBitmap* PictureAt(TspSkinData* Skin, int Index) {
    if (Index < 0 || Index >= static_cast<int>(Skin->ActivePictures.size())) return nullptr;
    return Skin->ActivePictures[static_cast<size_t>(Index)].get();
}

// Negative sizes are raised to 0. The 32-bit format gives each pixel one 32-bit word, which the
// flip and turn code relies on.
std::unique_ptr<TBitmap> NewBitmap(int W, int H) {
    auto B = std::make_unique<TBitmap>();
    B->SetPixelFormat(pf32bit);
    B->SetSize(std::max(0, W), std::max(0, H));
    return B;
}

// Source and target have the same size, so nothing is scaled.
void Blit(TCanvas* Dest, int X, int Y, TBitmap* Src) {
    Dest->CopyRect(TRect{X, Y, X + Src->Width(), Y + Src->Height()}, Src->Canvas(),
                   TRect{0, 0, Src->Width(), Src->Height()});
}

// The skin's character set when it carries resource strings, else the font's own.
void ApplyCharSet(TFont* F, TspSkinData* Skin) {
    if (Skin && Skin->ResourceStrData()) F->SetCharSet(Skin->ResourceStrData()->CharSet);
}

// A missing hot rect is replaced here because BindTabLook does not fill that one in; the active
// and focused rects are already complete by then.
TRect StateRect(const TspDataSkinTabControl& D, TspTabState S) {
    switch (S) {
    case TspTabState::Hot:
        return IsNullRect(D.MouseInTabRect) ? D.TabRect : D.MouseInTabRect;
    case TspTabState::FocusedActive:
        return D.FocusTabRect;
    case TspTabState::Normal:
        return D.TabRect;
    case TspTabState::Active:
        return D.ActiveTabRect;
    }
    return D.TabRect;
}

TColor StateFontColor(const TspDataSkinTabControl& D, TspTabState S) {
    switch (S) {
    case TspTabState::Hot:
        return D.MouseInFontColor;
    case TspTabState::FocusedActive:
        return D.FocusFontColor;
    case TspTabState::Normal:
        return D.FontColor;
    case TspTabState::Active:
        return D.ActiveFontColor;
    }
    return D.FontColor;
}

// The built-in tab: a plain face, framed in navy when active. Answers the text rect.
TRect PaintDefaultFace(TBitmap* B, TspTabState S) {
    TCanvas* C = B->Canvas();
    const TRect All{0, 0, B->Width(), B->Height()};
    TColor Fill = clBtnFace;
    bool Framed = false;
    switch (S) {
    case TspTabState::Hot:
        Fill = kTabHotFill;
        break;
    case TspTabState::FocusedActive:
        Fill = kTabFocusedFill;
        Framed = true;
        break;
    case TspTabState::Normal:
        break;
    case TspTabState::Active:
        Fill = kTabHotFill;
        Framed = true;
        break;
    }
    C->Brush()->SetStyle(bsSolid);
    C->Brush()->SetColor(Fill);
    C->FillRect(All);
    if (!Framed) return All;
    C->Brush()->SetColor(clNavy);
    C->FrameRect(All);
    // The text area leaves out the one-pixel frame.
    return TRect{1, 1, All.Right - 1, All.Bottom - 1};
}

// A close button of the "resizetoolbutton" description, at Size x Size; null when the skin has none.
std::unique_ptr<TBitmap> ComposeToolButton(TspSkinData* Skin, int Size, const TspTabCloseState& St,
                                           TColor& GlyphColor) {
    // Each step down to a usable picture can fail: no skin, no such control, a control of another
    // kind or a bad picture index. All of them lead to null, with GlyphColor left untouched.
    const int I = Skin ? Skin->GetControlIndex(kTabCloseButtonSkin) : -1;
    auto* D = I < 0 ? nullptr
                    : dynamic_cast<TspDataSkinButtonControl*>(Skin->CtrlList[static_cast<size_t>(I)].get());
    TBitmap* Pic = D ? PictureAt(Skin, D->PictureIndex) : nullptr;
    if (!Pic || IsNullRect(D->SkinRect)) return nullptr;
    const TRect Active = IsNullRect(D->ActiveSkinRect) ? D->SkinRect : D->ActiveSkinRect;
    // Active is settled first, so a skin with neither extra rect shows its normal face in all
    // states.
    const TRect Down = IsNullRect(D->DownSkinRect) ? Active : D->DownSkinRect;
    // The pressed look needs the mouse to be over the button as well; dragging off it while
    // pressed shows the normal face again.
    const TRect R = St.Pressed && St.MouseIn ? Down : St.MouseIn ? Active : D->SkinRect;
    GlyphColor = St.Pressed && St.MouseIn ? D->DownFontColor : St.MouseIn ? D->ActiveFontColor : D->FontColor;
    // The difference in size moves the right and bottom corner points, while the left top one
    // stays. A 20-pixel button drawn at 16 gives DW = -4, so its right corners move 4 pixels to
    // the left.
    const int DW = Size - D->SkinRect.Width(), DH = Size - D->SkinRect.Height();
    TRect NewClient = D->ClientRect;
    NewClient.Right += DW;
    NewClient.Bottom += DH;
    auto B = NewBitmap(Size, Size);
    CreateSkinImage(D->LTPoint, D->RTPoint, D->LBPoint, D->RBPoint, D->ClientRect, D->LTPoint,
                    TPoint{D->RTPoint.X + DW, D->RTPoint.Y}, TPoint{D->LBPoint.X, D->LBPoint.Y + DH},
                    TPoint{D->RBPoint.X + DW, D->RBPoint.Y + DH}, NewClient, B.get(), Pic, R, Size, Size,
                    true, D->LeftStretch, D->TopStretch, D->RightStretch, D->BottomStretch, D->StretchEffect,
                    D->StretchType);
    return B;
}

// Draws the close button at R's left, centred across R, and answers where it went (null: nothing).
TRect DrawCloseButton(TCanvas* C, const TspTabLook& Look, const TRect& R, const TspTabCloseState& St) {
    const int MidY = R.Top + R.Height() / 2;
    if (!Look.Skinned()) {
        const TRect Box{R.Left, MidY - kTabCloseSize / 2, R.Left + kTabCloseSize, MidY + kTabCloseSize / 2};
        DrawCloseImage(C, Box.Left + 2, Box.Top + 2, St.MouseIn ? clWhite : clBlack);
        return Box;
    }
    const TspDataSkinTabControl& D = *Look.Data;
    const int Size = Look.CloseSize();
    // Without a close button in the tab's own description, the skin's general tool button is used
    // with a drawn glyph.
    if (IsNullRect(D.CloseButtonRect)) {
        TColor Glyph = clBlack;
        auto B = ComposeToolButton(Look.Skin, Size, St, Glyph);
        if (!B) return TRect{};
        DrawCloseImage(B->Canvas(), Size / 2 - kTabCloseGlyph, Size / 2 - kTabCloseGlyph, Glyph);
        const int Y = MidY - Size / 2;
        Blit(C, R.Left, Y, B.get());
        return TRect{R.Left, Y, R.Left + Size, Y + Size};
    }
    const TRect S = St.Pressed && St.MouseIn ? D.CloseButtonDownRect
                    : St.MouseIn             ? D.CloseButtonActiveRect
                                             : D.CloseButtonRect;
    auto B = CopyPiece(Look.Picture, S);
    // The bottom is counted from the top rather than from the middle, so odd heights survive: with
    // MidY 20 and height 15, the button spans 13 to 28.
    const TRect Dest{R.Left, MidY - S.Height() / 2, R.Left + S.Width(), MidY - S.Height() / 2 + S.Height()};
    // Draw honours the bitmap's transparent colour, which a plain copy would paint as part of the
    // button.
    if (D.ButtonTransparent) {
        B->SetTransparentMode(tmFixed);
        B->SetTransparentColor(D.ButtonTransparentColor);
        B->SetTransparent(true);
        C->Draw(Dest.Left, Dest.Top, B.get());
    } else {
        Blit(C, Dest.Left, Dest.Top, B.get());
    }
    return Dest;
}

void DrawCaption(TCanvas* C, const std::string& Caption, TRect R, UINT Flags) {
    RECT Rc = R;
    DrawText(CanvasTextDC(C), Caption.c_str(), -1, &Rc, Flags);
}

} // namespace

// ---- the look ---------------------------------------------------------------------------------------

TRect TspTabLook::ClientPiece() const {
    if (!Data) return TRect{};
    TRect R = Data->ClientRect;
    MoveRect(R, Data->SkinRect.Left, Data->SkinRect.Top);
    return R;
}

// Square size used when reserving room. It takes the width of the skin's own button, or the
// built-in size when the description is absent or has no button rect.
int TspTabLook::CloseSize() const {
    if (!Data || IsNullRect(Data->CloseButtonRect)) return kTabCloseSize;
    return Data->CloseButtonRect.Width();
}

// Answers whether a usable skin description was found. Look keeps its own copy of the description,
// but the pictures are borrowed from Skin, so it has to be bound again when the skin's pictures
// are replaced.
bool BindTabLook(TspSkinData* Skin, const std::string& Name, TspTabLook& Look) {
    // Cleared before any test, so a failed binding cannot leave parts of the previous skin behind.
    Look.Data.reset();
    Look.Picture = Look.BGPicture = nullptr;
    Look.Skin = Skin;
    if (!Skin || Skin->Empty) return false;
    const int I = Skin->GetControlIndex(Name);
    auto* D =
        I < 0 ? nullptr : dynamic_cast<TspDataSkinTabControl*>(Skin->CtrlList[static_cast<size_t>(I)].get());
    // A description of another kind, or one that names no picture, gives the built-in look rather
    // than drawing from fields that mean nothing here.
    TBitmap* Pic = D ? PictureAt(Skin, D->PictureIndex) : nullptr;
    if (!Pic) return false;
    Look.Data = std::make_unique<TspDataSkinTabControl>(D->IDName);
    Look.Data->Assign(*D);
    TspDataSkinTabControl& C = *Look.Data;
    // The order of these fallbacks matters, since a later one may copy a rect that an earlier one
    // has just filled: a skin with only TabRect ends up using it for the focused state too.
    if (IsNullRect(C.ActiveTabRect)) C.ActiveTabRect = C.TabRect;
    if (IsNullRect(C.FocusTabRect)) C.FocusTabRect = C.ActiveTabRect;
    if (IsNullRect(C.CloseButtonActiveRect)) C.CloseButtonActiveRect = C.CloseButtonRect;
    if (IsNullRect(C.CloseButtonDownRect)) C.CloseButtonDownRect = C.CloseButtonActiveRect;
    if (IsNullRect(C.TabsBGRect)) C.TabsBGRect = Look.ClientPiece();
    Look.Picture = Pic;
    Look.BGPicture = PictureAt(Skin, C.BGPictureIndex);
    return true;
}

TspTabState TabStateOf(bool Active, bool MouseIn, bool Focused) {
    // An active tab ignores the mouse, so hot applies to inactive tabs alone. Focus likewise
    // counts only together with active.
    if (MouseIn && !Active) return TspTabState::Hot;
    if (Active && Focused) return TspTabState::FocusedActive;
    if (!Active) return TspTabState::Normal;
    return TspTabState::Active;
}

// Maps a rect of the flat face, W by H, to where TurnBitmap puts it. With W 90 and H 24, the rect
// (70, 4, 86, 20) becomes (4, 4, 20, 20) at the left and (4, 70, 20, 86) at the right. The sizes
// must be those from before the turn.
TRect TurnCloseRect(const TRect& R, TTabPosition Position, bool TextInHorizontal, int W, int H) {
    if (TextInHorizontal || IsNullRect(R)) return R;
    if (Position == tpLeft) return TRect{R.Top, W - R.Right, R.Bottom, W - R.Left};
    if (Position == tpRight) return TRect{H - R.Bottom, R.Left, H - R.Top, R.Right};
    return R;
}

// ---- one tab ----------------------------------------------------------------------------------------

void DrawTabFace(TCanvas* Canvas, const TspTabLook& Look, const TspTabFace& F) {
    const bool Side = F.Position == tpLeft || F.Position == tpRight;
    // Length runs along the caption and Thickness across it. A side tab 24 wide and 90 high is
    // composed as 90 by 24 and turned at the end.
    const int Length = Side ? F.Rect.Height() : F.Rect.Width();
    const int Thickness = Side ? F.Rect.Width() : F.Rect.Height();
    if (Length <= 0 || Thickness <= 0) return;
    const TspTabState State = TabStateOf(F.Active, F.MouseIn, F.Focused);

    std::unique_ptr<TBitmap> B;
    TRect TextR;
    if (!Look.Skinned()) {
        B = NewBitmap(Length, Thickness);
        TextR = PaintDefaultFace(B.get(), State);
        B->Canvas()->Font()->Assign(F.Font);
    } else {
        const TspDataSkinTabControl& D = *Look.Data;
        const TRect S = StateRect(D, State);
        // Without a fixed height the face takes the height of the state's skin rect and is fitted
        // in length only.
        if (F.FixedHeight <= 0) {
            B = NewBitmap(Length, S.Height());
            CreateHSkinImage(D.TabLeftOffset, D.TabRightOffset, B.get(), Look.Picture, S, Length, S.Height(),
                             D.TabStretchEffect);
        } else {
            // The active tab may stand out from the row. If there is no general growth, a focused
            // tab still grows by the difference in skin heights: 24 against 20 adds 4.
            int T = Thickness;
            if (F.Active && Look.ActiveGrowth() > 0)
                T += Look.ActiveGrowth();
            else if (F.Active && F.Focused && D.FocusTabRect.Height() > D.TabRect.Height())
                T += D.FocusTabRect.Height() - D.TabRect.Height();
            B = NewBitmap(Length, T);
            // The inner rect leaves out the side offsets and a quarter of the normal tab height at
            // top and bottom. With a height of 20, Q is 5, so a 24-high piece has its inner part
            // from row 5 to 19.
            const int Q = D.TabRect.Height() / 4;
            CreateStretchImage(B.get(), Look.Picture, S,
                               TRect{D.TabLeftOffset, Q, S.Width() - D.TabRightOffset, S.Height() - Q}, true);
        }
        // Flipped before any text is drawn, so the caption stays upright.
        if (F.Position == tpBottom) FlipBitmapVert(B.get());
        TFont* Fn = B->Canvas()->Font();
        Fn->Assign(F.Font);
        if (F.UseSkinFont) {
            Fn->SetName(D.FontName);
            Fn->SetStyle(D.FontStyle);
            Fn->SetHeight(D.FontHeight);
        }
        if (!F.FontAsGiven) Fn->SetColor(StateFontColor(D, State));
        TextR = TRect{0, 0, B->Width(), B->Height()};
    }
    if (!F.FontAsGiven) ApplyCharSet(B->Canvas()->Font(), Look.Skin);
    B->Canvas()->Brush()->SetStyle(bsClear);

    // For upright text on a side tab the empty face is turned now, and the caption is drawn
    // afterwards.
    if (Side && F.TextInHorizontal) {
        B = TurnBitmap(B.get(), F.Position == tpRight);
        // The turned bitmap is a new one with a canvas of its own, so font, colour, character set
        // and brush have to be set again.
        B->Canvas()->Font()->Assign(F.Font);
        if (Look.Skinned()) {
            if (F.UseSkinFont) {
                B->Canvas()->Font()->SetName(Look.Data->FontName);
                B->Canvas()->Font()->SetStyle(Look.Data->FontStyle);
                B->Canvas()->Font()->SetHeight(Look.Data->FontHeight);
            }
            if (!F.FontAsGiven) B->Canvas()->Font()->SetColor(StateFontColor(*Look.Data, State));
        }
        if (!F.FontAsGiven) ApplyCharSet(B->Canvas()->Font(), Look.Skin);
        B->Canvas()->Brush()->SetStyle(bsClear);
        TextR = TRect{0, 0, B->Width(), B->Height()};
    }
    TCanvas* C = B->Canvas();
    // Read after the possible early turn, so they describe the bitmap that the caption and button
    // are drawn on.
    const int W = B->Width(), H = B->Height();

    if (Look.Skinned() && Look.Data->ShowFocus && F.Focused && F.Active) {
        TRect FR = TextR;
        GrowRect(FR, -Look.Data->FocusOffsetX, -Look.Data->FocusOffsetY);
        DrawSkinFocusRect(C, FR);
    }
    // An index outside the image list counts as having no image, and the caption is then drawn
    // alone.
    const bool HasImage = F.Images && F.ImageIndex >= 0 && F.ImageIndex < F.Images->Count();
    int ImageOffset = 0;
    if (Look.Skinned() && !F.Active && Look.ActiveGrowth() != 0) {
        const bool Down = F.Position == tpTop || F.Position == tpLeft;
        TextR.Top += Down ? F.InactiveTextShift : -F.InactiveTextShift;
        if (HasImage) ImageOffset = Down ? kTabTextShift : -kTabTextShift;
    }
    const int CloseSpace = F.Close ? Look.CloseSize() + kTabCloseGap : 0;
    // The skinned look keeps an extra gap between text and button. CloseSpace, without that gap,
    // is what centres the image and text block.
    const int CloseCut = CloseSpace ? CloseSpace + (Look.Skinned() ? kTabSkinTextGap : 0) : 0;

    if (F.Custom) {
        F.Custom(C, TRect{0, 0, W, H});
    } else if (HasImage || F.ExtendedDraw) {
        if (F.ExtendedDraw) {
            TRect R = TextR;
            R.Right -= CloseSpace;
            DrawImageAndText(C, R, F.Margin, F.Spacing, F.Layout, F.Caption, HasImage ? F.ImageIndex : -1,
                             F.Images, false, F.Enabled, false, clBlack);
        } else {
            // This call only measures; nothing is drawn with DT_CALCRECT.
            RECT Calc{0, 0, 0, 0};
            DrawText(CanvasTextDC(C), F.Caption.c_str(), -1, &Calc, DT_CALCRECT | DT_SINGLELINE);
            const int TW = F.Caption.empty() ? 0 : Calc.right - Calc.left + 2;
            const int TH = Calc.bottom - Calc.top;
            // F.Images cannot be null here: this branch is reached without ExtendedDraw, so
            // HasImage must be true.
            const int IW = F.Images->Width(), IH = F.Images->Height();
            // Image, gap and text are centred as one block. If the gap were 4, a text width of 42
            // and an image of 16 would make 62; in a face 120 wide without a button, the image
            // starts at 60 - 31 = 29 and the text at 49.
            const int Block = TW + IW + kTabImageGap;
            const int X = (W - CloseSpace) / 2 - Block / 2;
            const int Y = H / 2 + ImageOffset - IH / 2;
            const int TT = H / 2 + ImageOffset - TH / 2;
            DrawCaption(C, F.Caption, TRect{X + IW + kTabImageGap, TT, X + IW + kTabImageGap + TW, TT + TH},
                        DT_CENTER | DT_SINGLELINE);
            F.Images->Draw(C, X, Y, F.ImageIndex, F.Enabled);
        }
        TextR.Right -= CloseCut;
    } else {
        TextR.Right -= CloseCut;
        DrawCaption(C, F.Caption, TextR, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
    }

    if (F.Close) {
        // A button cannot stay highlighted once the mouse has left its tab.
        if (!F.MouseIn) F.Close->MouseIn = false;
        const TRect Drawn =
            DrawCloseButton(C, Look, TRect{TextR.Right, TextR.Top + ImageOffset, W, TextR.Bottom}, *F.Close);
        // Where nothing was drawn there is nothing to hit either.
        F.Close->Rect = Side && !F.TextInHorizontal ? TurnCloseRect(Drawn, F.Position, false, W, H) : Drawn;
    }

    // Turned last, so the caption, image and button rotate with the face.
    if (Side && !F.TextInHorizontal) B = TurnBitmap(B.get(), F.Position == tpRight);
    Blit(Canvas, F.Rect.Left, F.Rect.Top, B.get());
}

// ---- backgrounds --------------------------------------------------------------------------------

std::unique_ptr<TBitmap> CopyPiece(TBitmap* Picture, const TRect& R) {
    auto B = NewBitmap(R.Width(), R.Height());
    if (Picture && !IsNullRect(R))
        B->Canvas()->CopyRect(TRect{0, 0, R.Width(), R.Height()}, Picture->Canvas(), R);
    return B;
}

void TilePiece(TCanvas* Canvas, TBitmap* Piece, const TRect& Area) {
    const int PW = Piece->Width(), PH = Piece->Height();
    // Also protects the divisions below from an empty piece.
    if (PW <= 0 || PH <= 0) return;
    // The inclusive limit covers the remainder: an area 100 wide with a piece of 40 gets copies at
    // 0, 40 and 80, the last of which runs past the edge.
    for (int Y = 0; Y <= Area.Height() / PH; ++Y)
        for (int X = 0; X <= Area.Width() / PW; ++X)
            Blit(Canvas, Area.Left + X * PW, Area.Top + Y * PH, Piece);
}

// Full stretching scales one copy over the area. The horizontal kind repeats the piece from left
// to right, each copy stretched to the full height; the vertical kind repeats it downwards at full
// width. Without stretching the piece is tiled at its own size.
void PaintBackgroundRule(TCanvas* Canvas, TBitmap* Piece, int X, int Y, int W, int H, bool StretchEffect,
                         TspStretchType StretchType) {
    const int PW = Piece->Width(), PH = Piece->Height();
    if (PW <= 0 || PH <= 0) return;
    const TRect Src{0, 0, PW, PH};
    if (StretchEffect && W > 0 && H > 0) {
        switch (StretchType) {
        case spstFull:
            Canvas->CopyRect(TRect{X, Y, X + W, Y + H}, Piece->Canvas(), Src);
            return;
        case spstHorz:
            for (int I = 0; I <= W / PW; ++I)
                Canvas->CopyRect(TRect{X + I * PW, Y, X + (I + 1) * PW, Y + H}, Piece->Canvas(), Src);
            return;
        case spstVert:
            for (int I = 0; I <= H / PH; ++I)
                Canvas->CopyRect(TRect{X, Y + I * PH, X + W, Y + (I + 1) * PH}, Piece->Canvas(), Src);
            return;
        }
    }
    TilePiece(Canvas, Piece, TRect{X, Y, X + W, Y + H});
}

// ---- bitmap turns -----------------------------------------------------------------------------------

void FlipBitmapVert(TBitmap* B) {
    B->SetPixelFormat(pf32bit);
    const int W = B->Width(), H = B->Height();
    // Swaps rows from the outside in. Stopping at half the height keeps rows from being swapped
    // back, and the middle row of an odd height stays in place.
    for (int Y = 0; Y < H / 2; ++Y) {
        auto* A = static_cast<std::uint32_t*>(B->ScanLine(Y));
        auto* Z = static_cast<std::uint32_t*>(B->ScanLine(H - 1 - Y));
        std::swap_ranges(A, A + W, Z);
    }
}

// Returns a new bitmap with width and height exchanged; the source keeps its pixels but is set to
// 32-bit format. In a 3 by 2 bitmap, the pixel at (0, 0) goes to (0, 2) counter-clockwise and to
// (1, 0) clockwise.
std::unique_ptr<TBitmap> TurnBitmap(TBitmap* B, bool Clockwise) {
    B->SetPixelFormat(pf32bit);
    const int W = B->Width(), H = B->Height();
    auto D = NewBitmap(H, W);
    for (int Y = 0; Y < H; ++Y) {
        const auto* Src = static_cast<const std::uint32_t*>(B->ScanLine(Y));
        for (int X = 0; X < W; ++X) {
            // Counter-clockwise: (x, y) goes to (y, W - 1 - x); clockwise: to (H - 1 - y, x).
            const int DX = Clockwise ? H - 1 - Y : Y;
            const int DY = Clockwise ? X : W - 1 - X;
            static_cast<std::uint32_t*>(D->ScanLine(DY))[DX] = Src[X];
        }
    }
    return D;
}

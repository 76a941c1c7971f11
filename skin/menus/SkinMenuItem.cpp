// One item of a menu level: its skinned and default looks, its glyphs, and its hover morph and frame
// animation.
#include "skin/menus/SkinMenu.h"

#include "platform/gui/ImgList.h"
#include "skin/model/ResourceStrData.h"
#include "skin/model/SPUtils.h"
#include "skin/model/SkinControlData.h"
#include "skin/model/SkinDataComponent.h"
#include "skin/model/SkinGlyphs.h"
#include "skin/model/SkinImage.h"
#include "skin/model/SkinMenuData.h"
#include "skin/model/SkinText.h"
#include "skin/model/SpEffectBmp.h"

using namespace win;

namespace {
// Used after passing through the owner form's bidi adjustment, when there is a form. Caption and
// shortcut are drawn into rectangles already measured to their text and placed by hand, so
// centring hardly moves them; a header's text is centred across its whole band.
constexpr UINT kItemTextFlags = DT_CENTER | DT_VCENTER;
// The space kept at the right of the text for the submenu arrow.
constexpr int kArrowSpace = 16;

// The default submenu arrow: a right-pointing triangle 7 pixels high.
void DrawDefaultArrow(TCanvas* C, int X, int Y, TColor Color) {
    C->Pen()->SetColor(Color);
    // LineTo leaves out its end point, so the four columns are 7, 5, 3 and 1 pixels high: for I =
    // 3 the stroke covers only Y + 3.
    for (int I = 0; I <= 3; ++I) {
        C->MoveTo(X + I, Y + I);
        C->LineTo(X + I, Y + 7 - I);
    }
}

// The check mark: three strokes, each from (x, y + 5 - i) through (x + 2, y + 7 - i) to (x + 7, y + 2 - i).
void DrawDefaultCheck(TCanvas* C, int X, int Y, TColor Color) {
    C->Pen()->SetColor(Color);
    // Each pass lies one pixel above the last, which makes the mark three pixels thick.
    for (int I = 0; I <= 2; ++I) {
        C->MoveTo(X, Y + 5 - I);
        C->LineTo(X + 2, Y + 7 - I);
        C->LineTo(X + 7, Y + 2 - I);
    }
}

// Leaves the pen and a solid brush set on the canvas. Nothing is restored, so it has to come after
// the text, which needs a clear brush.
void DrawDefaultDot(TCanvas* C, int X, int Y, TColor Color) {
    C->Pen()->SetColor(Color);
    C->Brush()->SetStyle(bsSolid);
    C->Brush()->SetColor(Color);
    C->Ellipse(X, Y, X + 6, Y + 6);
}

// The command pictures of the system and tray menus' items, by item name; false for other names.
bool DrawCommandPicture(TCanvas* C, const std::string& Name, int X, int Y, TColor Color) {
    // Names are compared exactly, case included. The result matters to DrawGlyphs: after true it
    // stops, so a command picture takes the place of a check or radio mark.
    if (Name == "DSF_CLOSE" || Name == "TRAY_DSF_CLOSE")
        DrawCloseImage(C, X, Y, Color);
    else if (Name == "DSF_MINITEM")
        DrawMinimizeImage(C, X, Y, Color);
    else if (Name == "DSF_MAXITEM")
        DrawMaximizeImage(C, X, Y, Color);
    else if (Name == "DSF_RESTORE" || Name == "TRAY_DSF_RESTORE")
        DrawRestoreImage(C, X, Y, Color);
    else if (Name == "DSF_ROLLUP")
        DrawRollUpImage(C, X, Y, Color);
    else if (Name == "DSF_MINTOTRAY")
        DrawMTImage(C, X, Y, Color);
    else
        return false;
    return true;
}

// "-Tools-" is a header, a lone "-" is not. The length test comes first: it keeps front() and
// back() off an empty string and guarantees that DrawHeader can cut one character from each end;
// "--" gives an empty header text.
bool IsHeaderCaption(const std::string& S) {
    return S.size() >= 2 && S.front() == '-' && S.back() == '-';
}
} // namespace

// The menu item, the description and the picture are borrowed, not owned, so they must outlive
// this object. A null AData selects the default look, and the skin fields then stay empty.
TspSkinMenuItem::TspSkinMenuItem(TspSkinPopupWindow* AParent, TMenuItem* AMenuItem,
                                 TspDataSkinMenuItem* AData)
    : OwnerWindow(AParent), SourceItem(AMenuItem), ItemData(AData) {
    if (!ItemData) return;
    // The level's own skin comes first; the menu's skin is the fallback while the level has none.
    TspSkinData* S = OwnerWindow->SkinData ? OwnerWindow->SkinData : OwnerWindow->SkinMenu->SkinData;
    const int P = ItemData->ActivePictureIndex;
    if (S && P >= 0 && P < static_cast<int>(S->ActivePictures.size())) {
        ItemPicture = S->ActivePictures[P].get();
        FSkinRect = ItemData->SkinRect;
        FActiveSkinRect = ItemData->ActiveSkinRect;
    }
    // Without a picture the item keeps empty rectangles of its own (no height), and the skin's shared
    // description stays as it was read.
}

// A level closed inside a handler can be freed after its menu. OwnerAlive must therefore be asked
// before SkinMenu is followed. Clearing PendingItem keeps the menu from holding a pointer to a
// freed item.
TspSkinMenuItem::~TspSkinMenuItem() {
    if (OwnerWindow && OwnerWindow->BusyState->OwnerAlive() && OwnerWindow->SkinMenu->PendingItem == this)
        OwnerWindow->SkinMenu->PendingItem = nullptr;
}

// ---- hover effects ----------------------------------------------------------------------------------

bool TspSkinMenuItem::EnableAnimation() const {
    TspSkinData* S = OwnerWindow->SkinData;
    // Draw and Redraw use ItemData and the frame data without further checks once this is true, so
    // the null test and the FrameCount test belong here.
    return ItemData && !IsNullRect(ItemData->AnimateSkinRect) && ItemData->FrameCount > 0 && S && !S->Empty &&
           S->EnableSkinEffects;
}

bool TspSkinMenuItem::EnableMorphing() const {
    TspSkinData* S = OwnerWindow->SkinData;
    return ItemData && ItemData->Morphing && S && S->EnableSkinEffects;
}

// More than a query: a hidden item caught part way through a morph is put back to rest here, so it
// does not reappear half lit. For a visible item the answer is true while the factor has not
// reached the end its state calls for.
bool TspSkinMenuItem::CanMorphing() {
    if (!Visible && MorphFactor != 0) {
        Active = false;
        Down = false;
        MorphFactor = 0;
        return false;
    }
    return Visible && ((StateOn() && MorphFactor < 1) || (!StateOn() && MorphFactor > 0));
}

// Draw and CanMorphing compare the factor with exactly 0 and 1, so the ends must be hit exactly.
// In extended precision five steps of 0.2 stop just below 1; the sixth gives about 1.2, which is
// cut to 1.
void TspSkinMenuItem::SetMorphKf(double Value) {
    MorphFactor = std::clamp(Value, 0.0, 1.0);
}

// Takes one step towards the current state and paints at once. If the state flips midway, the
// morph turns round from where it is: an item left at 0.6 goes on to 0.4. Callers check
// CanMorphing first.
void TspSkinMenuItem::DoMorphing() {
    long double K = MorphFactor;
    K += StateOn() ? kMenuMorphStep : -kMenuMorphStep;
    SetMorphKf(static_cast<double>(K));
    OwnerWindow->DrawItemNow(this);
}

// Shows a changed state. Items with an effect usually just start the level's timer, and TestMorph
// paints the steps; the others are painted immediately. The timer is shared by the whole level, so
// the interval set here applies to all its running effects.
void TspSkinMenuItem::Redraw() {
    TTimer* T = OwnerWindow->AnimationTimer;
    if (EnableAnimation()) {
        // The floor of 1 keeps a zero or negative interval from the skin out of the timer.
        if (T->Interval() != static_cast<unsigned>(ItemData->AnimateInterval))
            T->SetInterval(static_cast<unsigned>(std::max(ItemData->AnimateInterval, 1)));
        // With InActiveAnimation the frames also run backwards when the item is left. Without it,
        // leaving drops straight to frame 0 and paints the resting look once.
        if (ItemData->InActiveAnimation || Active) {
            T->SetEnabled(true);
            return;
        }
        AnimationFrame = 0;
        OwnerWindow->DrawItemNow(this);
    } else if (EnableMorphing()) {
        if (T->Interval() != kMenuMorphInterval) T->SetInterval(kMenuMorphInterval);
        T->SetEnabled(true);
    } else {
        OwnerWindow->DrawItemNow(this);
    }
}

// K counts from 1. A strip taller than the item's skin rectangle holds its frames one below
// another, otherwise side by side. For a 100 x 20 item and a 100 x 100 strip of 5 frames, H is 20
// and K = 3 gives the rows from Top + 40 to Top + 60. Pixels left over by the division are not
// used.
TRect TspSkinMenuItem::FrameCell(int K) const {
    const TRect& A = ItemData->AnimateSkinRect;
    const int N = std::max(ItemData->FrameCount, 1);
    if (RectHeight(A) > RectHeight(ItemData->SkinRect)) {
        const int H = RectHeight(A) / N;
        return TRect(A.Left, A.Top + H * (K - 1), A.Right, A.Top + H * K);
    }
    const int W = RectWidth(A) / N;
    return TRect(A.Left + W * (K - 1), A.Top, A.Left + W * K, A.Bottom);
}

// ---- drawing ----------------------------------------------------------------------------------------

void TspSkinMenuItem::Output(TCanvas* Cnvs, TBitmap* B) {
    // Mixing has to come before the copy to the target, since it works on the bitmap; the position
    // tells it which part of the screen behind belongs to this item.
    OwnerWindow->MixWithScreen(B, ItemRect.Left, ItemRect.Top);
    Cnvs->Draw(ItemRect.Left, ItemRect.Top, B);
}

// Composes the item in an off-screen bitmap whose origin is the item's top left corner, then hands
// it to Output. Only ItemRect is in level coordinates; the rectangles inside the drawing methods
// are relative to the item.
void TspSkinMenuItem::Draw(TCanvas* Cnvs) {
    if (!Visible) return;
    if (!ItemData) {
        DefaultDraw(Cnvs);
        return;
    }
    const int W = RectWidth(ItemRect), H = RectHeight(ItemRect);
    if (W <= 0 || H <= 0) return;
    TBitmap B;
    B.SetPixelFormat(pf24bit);
    if (SourceItem->IsLine()) {
        if (!ItemPicture) return;
        CreateHSkinImage(ItemData->DividerLeftOffset, ItemData->DividerRightOffset, &B, ItemPicture,
                         ItemData->DividerRect, W, H, ItemData->DividerStretchEffect);
        Output(Cnvs, &B);
        return;
    }
    // Frame 0 and frame FrameCount + 1 both fail this test and go on to the branches below. With 4
    // frames, 1 to 4 show cells, while 0 and 5 show the ordinary image for the state.
    if (EnableAnimation() && AnimationFrame > 0 && AnimationFrame <= ItemData->FrameCount) {
        TRect Cell = FrameCell(AnimationFrame);
        CreateItemImage(&B, StateOn(), &Cell);
    } else if (!EnableMorphing() || (StateOn() && MorphFactor == 1) || (!StateOn() && MorphFactor == 0)) {
        CreateItemImage(&B, StateOn(), nullptr);
    } else {
        // This bitmap hides the member flag of the same name inside the branch.
        TBitmap Active;
        Active.SetPixelFormat(pf24bit);
        // B starts as the resting look and the other bitmap as the hot one, so a factor near 0 is
        // close to rest and one near 1 close to hot, in whichever direction the morph runs.
        CreateItemImage(&B, false, nullptr);
        CreateItemImage(&Active, true, nullptr);
        TspEffectBmp E1(B.Handle()), E2(Active.Handle());
        switch (ItemData->MorphKind) {
        case mkGradient:
            E1.MorphGrad(E2, MorphFactor);
            break;
        case mkLeftGradient:
            E1.MorphLeftGrad(E2, MorphFactor);
            break;
        case mkRightGradient:
            E1.MorphRightGrad(E2, MorphFactor);
            break;
        case mkLeftSlide:
            E1.MorphLeftSlide(E2, MorphFactor);
            break;
        case mkRightSlide:
            E1.MorphRightSlide(E2, MorphFactor);
            break;
        case mkPush:
            E1.MorphPush(E2, MorphFactor);
            break;
        default:
            E1.Morph(E2, MorphFactor);
            break;
        }
        // The blended result goes back into B, so every path ends in the same Output call.
        E1.Draw(B.Canvas()->Handle(), 0, 0);
    }
    Output(Cnvs, &B);
}

// Builds the background first, then font, text, arrow and glyphs on top. A cell replaces just the
// source rectangle of the background; colours still follow AActive.
void TspSkinMenuItem::CreateItemImage(TBitmap* B, bool AActive, const TRect* Cell) {
    const TspDataSkinMenuItem* D = ItemData;
    TspSkinMenu* M = OwnerWindow->SkinMenu;
    const int W = RectWidth(ItemRect), H = RectHeight(ItemRect);
    const std::string Short = SourceItem->ShortCut() != scNone ? ShortCutToText(SourceItem->ShortCut()) : "";
    TRect Src = AActive ? FActiveSkinRect : FSkinRect;
    bool Stretch = AActive ? D->StretchEffect : D->InActiveStretchEffect;
    // When only StretchEffect is set, the resting image is tiled rather than stretched, but an
    // animation frame shown at rest is stretched like the hot image.
    if (!AActive && !D->InActiveStretchEffect && D->StretchEffect) Stretch = Cell != nullptr;
    if (Cell) Src = *Cell;
    // A transparent resting item shows the level's background: ItemRect is used unchanged as the
    // source, so BackgroundImage must share the level's coordinates.
    if (!AActive && D->InActiveTransparent && OwnerWindow->BackgroundImage) {
        B->SetSize(W, H);
        B->Canvas()->CopyRect(TRect(0, 0, W, H), OwnerWindow->BackgroundImage->Canvas(), ItemRect);
    } else if (ItemPicture) {
        CreateHSkinImage(D->ItemLeftOffset, D->ItemRightOffset, B, ItemPicture, Src, W, H, Stretch);
    } else {
        B->SetSize(W, H);
    }
    TCanvas* C = B->Canvas();
    const bool HasImages = OwnerWindow->Images != nullptr;
    int Column = HasImages ? OwnerWindow->ImageColumnWidth : kNoImagesColumn;
    // With an image rectangle in the skin the glyph has its own place, so the text starts at
    // TextRect.Left with no column kept free.
    if (!IsNullRect(D->ImageRect)) Column = 0;
    TRect TR = D->TextRect;
    // Keeps the right margin the skin was drawn with. For a skin 100 wide with TextRect.Right at
    // 90 and an item 160 wide, the result is 150, again 10 from the edge.
    TR.Right = W + D->TextRect.Right - RectWidth(D->SkinRect);
    TFont* F = C->Font();
    if (M->UseSkinFont) {
        F->SetName(D->FontName);
        F->SetStyle(D->FontStyle);
        F->SetHeight(D->FontHeight);
    } else {
        F->Assign(M->DefaultMenuItemFont());
    }
    TspSkinData* MS = M->SkinData;
    // Must follow the font setup above, because Assign would replace the character set. The skin's
    // string resource decides when there is one.
    F->SetCharSet(MS && MS->ResourceStrData() ? MS->ResourceStrData()->CharSet
                                              : M->DefaultMenuItemFont()->CharSet());
    // The active colour is tested first, so a disabled item in the active state does not get the
    // disabled colour.
    F->SetColor(AActive ? D->ActiveFontColor : SourceItem->Enabled() ? D->FontColor : D->UnEnabledFontColor);
    C->Brush()->SetStyle(bsClear);
    // The handler receives a canvas with background, font and clear brush ready, and draws the
    // rest itself: caption, shortcut, arrow and glyphs are all skipped.
    if (SourceItem->OnDrawItem) {
        SourceItem->OnDrawItem(this, C, TR, AActive);
        return;
    }
    // Only a disabled item becomes a header; an enabled one with the same caption is drawn as
    // text, dashes included.
    if (!SourceItem->Enabled() && IsHeaderCaption(SourceItem->Caption())) {
        DrawHeader(B);
        return;
    }
    UINT Flags = M->OwnerForm ? M->OwnerForm->DrawTextBiDiModeFlags(kItemTextFlags) : kItemTextFlags;
    TRect CR(TR.Left + Column, 0, TR.Right - kArrowSpace, 0);
    SPDrawSkinText(C, SourceItem->Caption(), CR, DT_CALCRECT);
    // The caption was measured from 0, so CR.Bottom is its height. With TR from 2 to 22 and text
    // 14 high, Dy is 10 + 2 - 7 = 5 and the text takes rows 5 to 19.
    const int Dy = RectHeight(TR) / 2 + TR.Top - CR.Bottom / 2;
    CR = TRect(CR.Left, CR.Top + Dy, CR.Right + 2, CR.Bottom + Dy);
    SPDrawSkinText(C, SourceItem->Caption(), CR, Flags);
    if (!Short.empty()) {
        TRect SR(0, 0, 0, 0);
        SPDrawSkinText(C, Short, SR, DT_CALCRECT);
        // Right-aligned to the edge where the arrow space begins, on the caption's rows, so
        // shortcuts line up down the level whether or not an item has a submenu.
        TRect Out(TR.Right - RectWidth(SR) - kArrowSpace, CR.Top, TR.Right - kArrowSpace, CR.Bottom);
        SPDrawSkinText(C, Short, Out, Flags);
    }
    if (IsSubmenu()) {
        if (IsNullRect(D->ArrowImageRect))
            DrawDefaultArrow(C, TR.Right - 7, RectHeight(TR) / 2 + TR.Top - 4, F->Color());
        else
            DrawSkinArrowImage(
                C, TRect(TR.Right - RectWidth(D->ArrowImageRect) - 5, TR.Top, TR.Right, TR.Bottom), AActive);
    }
    TColor GlyphColor = F->Color();
    if (D->UseImageColor) GlyphColor = AActive ? D->ActiveImageColor : D->ImageColor;
    DrawGlyphs(C, TR, GlyphColor, AActive, true);
}

// Glyphs of both looks. TR is the text rectangle (skinned) or the inner rectangle (default look).
void TspSkinMenuItem::DrawGlyphs(TCanvas* C, const TRect& TR, TColor GlyphColor, bool AActive,
                                 bool SkinMarks) {
    // D is null in the default look, which also makes HasImageRect false. With SkinMarks set,
    // ItemData must not be null: the mark code below reads D unchecked.
    const TspDataSkinMenuItem* D = SkinMarks ? ItemData : nullptr;
    TCustomImageList* IL = OwnerWindow->Images;
    // An index outside the list counts as no image, and the item's own bitmap is tried next. After
    // that come the command picture and last the check or radio mark.
    const bool ListGlyph = IL && SourceItem->ImageIndex() >= 0 && SourceItem->ImageIndex() < IL->Count();
    const bool HasImageRect = D && !IsNullRect(D->ImageRect);
    if (ListGlyph || SourceItem->HasBitmap()) {
        const int GW = ListGlyph ? IL->Width() : SourceItem->Bitmap()->Width();
        const int GH = ListGlyph ? IL->Height() : SourceItem->Bitmap()->Height();
        int X, Y;
        if (HasImageRect) {
            X = RectWidth(D->ImageRect) / 2 + D->ImageRect.Left - GW / 2;
            Y = RectHeight(D->ImageRect) / 2 + D->ImageRect.Top - GH / 2;
        } else {
            X = TR.Left + 2;
            Y = RectHeight(TR) / 2 + TR.Top - GH / 2;
        }
        // The picture occupies the place of the mark, so a checked item shows a one-pixel frame
        // around it instead.
        if (SourceItem->Checked()) {
            C->Brush()->SetColor(GlyphColor);
            C->FrameRect(TRect(X - 1, Y - 1, X + GW + 1, Y + GH + 1));
        }
        if (ListGlyph)
            IL->Draw(C, X, Y, SourceItem->ImageIndex(), SourceItem->Enabled());
        else
            C->Draw(X, Y, SourceItem->Bitmap());
        return;
    }
    int X, Y;
    if (!SkinMarks) {
        // The default look's marks sit by the inner rectangle's left edge.
        X = TR.Left + 2;
        Y = RectHeight(TR) / 2 + TR.Top - 4;
        if (DrawCommandPicture(C, SourceItem->Name(), X, Y, GlyphColor)) return;
        if (!SourceItem->Checked()) return;
        if (SourceItem->RadioItem())
            DrawDefaultDot(C, TR.Left + 3, RectHeight(TR) / 2 + TR.Top - 3, GlyphColor);
        else
            DrawDefaultCheck(C, TR.Left + 3, Y, GlyphColor);
        return;
    }
    // The built-in marks and command pictures are placed as if 8 pixels square, hence the 4 taken
    // off the centre.
    if (HasImageRect) {
        Y = RectHeight(D->ImageRect) / 2 + D->ImageRect.Top - 4;
        X = RectWidth(D->ImageRect) / 2 + D->ImageRect.Left - 4;
    } else {
        Y = RectHeight(TR) / 2 + TR.Top - 4;
        X = TR.Left + 2;
    }
    if (DrawCommandPicture(C, SourceItem->Name(), X, Y, GlyphColor)) return;
    if (!SourceItem->Checked()) return;
    // Used for skin marks only. Without an image rectangle they get a slot 14 pixels wide, which
    // ends where the 16-pixel column for levels without images ends.
    const TRect MarkRect = HasImageRect ? D->ImageRect
                                        : TRect(D->TextRect.Left + 2, D->TextRect.Top, D->TextRect.Left + 16,
                                                D->TextRect.Bottom);
    if (SourceItem->RadioItem()) {
        if (IsNullRect(D->RadioImageRect))
            DrawDefaultDot(C, X, Y + 1, GlyphColor);
        else
            DrawSkinRadioImage(C, MarkRect, AActive);
    } else {
        if (IsNullRect(D->CheckImageRect))
            DrawDefaultCheck(C, X, Y, GlyphColor);
        else
            DrawSkinCheckImage(C, MarkRect, AActive);
    }
}

// Called after CreateItemImage has drawn the background and set the font. If the skin has no
// usable header or label description, it returns early and the item shows its background alone.
// The caption must have passed IsHeaderCaption.
void TspSkinMenuItem::DrawHeader(TBitmap* B) {
    TspSkinData* S = OwnerWindow->SkinData;
    if (!S || !OwnerWindow->PopupWindowData) return;
    int I = S->GetControlIndex("menuheader");
    // A skin without a header control of its own lends its label look.
    if (I == -1) I = S->GetControlIndex("label");
    if (I == -1) return;
    auto* D = dynamic_cast<TspDataSkinLabelControl*>(S->CtrlList[I].get());
    if (!D || D->PictureIndex < 0 || D->PictureIndex >= static_cast<int>(S->ActivePictures.size())) return;
    TBitmap HB;
    HB.SetPixelFormat(pf24bit);
    const int W = B->Width();
    // The right offset is a width measured from the right edge: for a skin 100 wide with RTPoint.X
    // at 90 it is 10.
    CreateHSkinImage(D->LTPoint.X, RectWidth(D->SkinRect) - D->RTPoint.X, &HB,
                     S->ActivePictures[D->PictureIndex].get(), D->SkinRect, W, RectHeight(D->SkinRect),
                     D->StretchEffect);
    TCanvas* C = HB.Canvas();
    const std::string& Cap = SourceItem->Caption();
    C->Font()->SetColor(D->FontColor);
    C->Font()->SetName(D->FontName);
    C->Font()->SetHeight(D->FontHeight);
    C->Font()->SetStyle({});
    // HB has a font of its own, so the character set chosen in CreateItemImage has to be carried
    // over from B.
    C->Font()->SetCharSet(B->Canvas()->Font()->CharSet());
    C->Brush()->SetStyle(bsClear);
    TspSkinMenu* M = OwnerWindow->SkinMenu;
    UINT Flags = M->OwnerForm ? M->OwnerForm->DrawTextBiDiModeFlags(kItemTextFlags) : kItemTextFlags;
    TRect R(0, D->ClientRect.Top, HB.Width(), HB.Height());
    SPDrawSkinText(C, Cap.substr(1, Cap.size() - 2), R, Flags);
    // Centres the band vertically. A band taller than the item starts above it and loses its top
    // and bottom: heights 20 and 24 give -2.
    B->Canvas()->Draw(0, B->Height() / 2 - HB.Height() / 2, &HB);
}

void TspSkinMenuItem::DefaultDraw(TCanvas* Cnvs) {
    TspSkinMenu* M = OwnerWindow->SkinMenu;
    const int W = RectWidth(ItemRect), H = RectHeight(ItemRect);
    if (W <= 0 || H <= 0) return;
    const std::string Short = SourceItem->ShortCut() != scNone ? ShortCutToText(SourceItem->ShortCut()) : "";
    const int Column = OwnerWindow->Images ? OwnerWindow->ImageColumnWidth : kDefGlyphColumn;
    TBitmap B;
    B.SetPixelFormat(pf24bit);
    B.SetSize(W, H);
    TCanvas* C = B.Canvas();
    C->Font()->Assign(M->DefaultMenuItemFont());
    TspSkinData* MS = M->SkinData;
    if (MS && MS->ResourceStrData()) C->Font()->SetCharSet(MS->ResourceStrData()->CharSet);
    const bool Line = SourceItem->IsLine();
    // A separator is kept out of the hot look even when it is the active item.
    if ((Active || Down) && !Line) {
        C->Brush()->SetColor(kDefMenuHotFill);
        C->FillRect(TRect(0, 0, W, H));
        C->Brush()->SetColor(kDefMenuHotFrame);
        C->FrameRect(TRect(0, 0, W, H));
        C->Font()->SetColor(clWindowText);
    } else {
        // The glyph column and the text area are filled separately, and together cover the whole
        // bitmap, which has no other background.
        C->Brush()->SetColor(clBtnFace);
        C->FillRect(TRect(0, 0, Column, H));
        C->Brush()->SetColor(clWindow);
        C->FillRect(TRect(Column, 0, W, H));
        C->Font()->SetColor(SourceItem->Enabled() ? clWindowText : clBtnShadow);
    }
    if (Line) {
        C->Pen()->SetColor(clBtnShadow);
        C->MoveTo(Column, H / 2);
        C->LineTo(W, H / 2);
        Output(Cnvs, &B);
        return;
    }
    const TRect R2(2, 2, W - 2, H - 2);
    C->Brush()->SetStyle(bsClear);
    UINT Flags = M->OwnerForm ? M->OwnerForm->DrawTextBiDiModeFlags(kItemTextFlags) : kItemTextFlags;
    // Leaves the glyph column free on the left and the same default width on the right for the
    // arrow; the shortcut ends at that right limit too.
    TRect CR(R2.Left + Column, 0, R2.Right - kDefGlyphColumn, 0);
    SPDrawSkinText(C, SourceItem->Caption(), CR, DT_CALCRECT);
    const int Dy = RectHeight(R2) / 2 + R2.Top - CR.Bottom / 2;
    CR = TRect(CR.Left, CR.Top + Dy, CR.Right + 2, CR.Bottom + Dy);
    SPDrawSkinText(C, SourceItem->Caption(), CR, Flags);
    if (!Short.empty()) {
        TRect SR(0, 0, 0, 0);
        SPDrawSkinText(C, Short, SR, DT_CALCRECT);
        TRect Out(R2.Right - kDefGlyphColumn - RectWidth(SR), CR.Top, R2.Right - kDefGlyphColumn, CR.Bottom);
        SPDrawSkinText(C, Short, Out, Flags);
    }
    const TColor TextColor = C->Font()->Color();
    if (IsSubmenu()) DrawDefaultArrow(C, R2.Right - 7, RectHeight(R2) / 2 + R2.Top - 4, TextColor);
    // The text needed a clear brush to keep the fill visible; the glyphs are drawn with a solid
    // one.
    C->Brush()->SetStyle(bsSolid);
    DrawGlyphs(C, R2, TextColor, Active || Down, false);
    Output(Cnvs, &B);
}

namespace {
// The mark is cut out into its own bitmap so that it can be drawn with transparency over the item
// already painted.
void DrawSkinGlyph(TCanvas* Cnvs, TBitmap* Picture, const TRect& Src, const TRect& R) {
    if (!Picture || IsNullRect(Src)) return;
    TBitmap B;
    B.SetPixelFormat(pf24bit);
    B.SetSize(RectWidth(Src), RectHeight(Src));
    B.Canvas()->CopyRect(TRect(0, 0, B.Width(), B.Height()), Picture->Canvas(), Src);
    B.SetTransparent(true);
    // Centred in R, but never starting left of or above it. With R.Left = 2, a width of 14 and a
    // glyph 20 wide, the centre formula gives -1 and the glyph starts at 2, running over on the
    // right.
    const int X = std::max(R.Left, RectWidth(R) / 2 + R.Left - B.Width() / 2);
    const int Y = std::max(R.Top, RectHeight(R) / 2 + R.Top - B.Height() / 2);
    Cnvs->Draw(X, Y, &B);
}
} // namespace

void TspSkinMenuItem::DrawSkinCheckImage(TCanvas* Cnvs, TRect R, bool AActive) {
    DrawSkinGlyph(Cnvs, ItemPicture, AActive ? ItemData->ActiveCheckImageRect : ItemData->CheckImageRect, R);
}

void TspSkinMenuItem::DrawSkinRadioImage(TCanvas* Cnvs, TRect R, bool AActive) {
    DrawSkinGlyph(Cnvs, ItemPicture, AActive ? ItemData->ActiveRadioImageRect : ItemData->RadioImageRect, R);
}

void TspSkinMenuItem::DrawSkinArrowImage(TCanvas* Cnvs, TRect R, bool AActive) {
    DrawSkinGlyph(Cnvs, ItemPicture, AActive ? ItemData->ActiveArrowImageRect : ItemData->ArrowImageRect, R);
}

// Runs on AnimationTimer and moves each item with an effect one step on. It switches the timer off
// once a pass changes nothing, and Redraw switches it on again. At 20 ms a step, a full morph of
// six steps takes about 120 ms.
void TspSkinPopupWindow::TestMorph(TObject*) {
    if (!PopupWindowData) {
        AnimationTimer->SetEnabled(false);
        return;
    }
    bool Changed = false;
    for (auto& P : ItemList) {
        TspSkinMenuItem* I = P.get();
        // CanMorphing is called even for hidden items, since it also resets them. An item with
        // both effects morphs first and plays its frames once the morph has finished.
        if (I->EnableMorphing() && I->CanMorphing()) {
            I->DoMorphing();
            Changed = true;
        } else if (I->EnableAnimation()) {
            // The count may pass the last frame by one. That extra step makes Draw show the plain
            // hot image and ends the changes; on the way back the count runs down to 0, the
            // resting image.
            if (I->Active && I->AnimationFrame <= I->ItemData->FrameCount) {
                ++I->AnimationFrame;
                DrawItemNow(I);
                Changed = true;
            } else if (!I->Active && I->AnimationFrame > 0) {
                --I->AnimationFrame;
                DrawItemNow(I);
                Changed = true;
            }
        }
    }
    if (!Changed) AnimationTimer->SetEnabled(false);
}

/*
 * Draws one top-level menu item by stretching a skin picture to the width of its caption. Each
 * item starts where the previous one in the form's ObjectList ends, so items have to be laid out
 * or drawn in list order. Draw also decides whether the item fits the menu rectangle and disables
 * it while it does not. The mouse methods keep MouseIn, Down and MorphKf in step, and Draw picks
 * the picture from these; entering an item while another is down moves the open menu across.
 */
#include "skin/form/SkinFrameMainMenuItem.h"

#include "platform/gdi/Text.h"
#include "platform/gui/Menus.h"
#include "skin/form/SkinForm.h"
#include "skin/model/SkinDataComponent.h"
#include "skin/model/SkinMenuData.h"

#include <algorithm>

using namespace win;

namespace {
// The caption's measured rectangle is widened by this much.
constexpr int kCaptionExtra = 2;

// Shared by measuring and drawing, so that the caption is drawn in the font its width was computed
// with.
void SetItemFont(TCanvas* C, const TspSkinMainMenuItem& I) {
    C->Font()->SetName(I.FontName);
    C->Font()->SetHeight(I.FontHeight);
    C->Font()->SetStyle(I.FontStyle);
}
} // namespace

TspSkinMainMenuItem::TspSkinMainMenuItem(TspSkinForm* AParent, const TspDataSkinObject* AData)
    : TspActiveSkinObject(AParent, AData) {
    if (const auto* D = dynamic_cast<const TspDataSkinMainMenuItem*>(AData)) {
        // An empty name or a zero height in the skin keeps the defaults, Arial and 14.
        if (!D->FontName.empty()) FontName = D->FontName;
        if (D->FontHeight != 0) FontHeight = D->FontHeight;
        FontStyle = D->FontStyle;
        FontColor = D->FontColor;
        ActiveFontColor = D->ActiveFontColor;
        DownFontColor = D->DownFontColor;
        UnEnabledFontColor = D->UnEnabledFontColor;
        TextRect = D->TextRect;
        DownRect = D->DownRect;
        ItemLeftOffset = D->ItemLeftOffset;
        ItemRightOffset = D->ItemRightOffset;
    }
    // A missing down picture falls back to the hover picture, then to the normal one. Without a
    // hover picture there is nothing to blend towards, so morphing goes off.
    if (IsNullRect(DownRect)) DownRect = IsNullRect(ActiveSkinRect) ? SkinRect : ActiveSkinRect;
    if (IsNullRect(ActiveSkinRect)) Morphing = false;
    SavedEnabled = Enabled;
}

int TspSkinMainMenuItem::CaptionWidth(TCanvas* Cnvs) {
    if (!MenuItem) return 0;
    SetItemFont(Cnvs, *this);
    RECT R{0, 0, 0, 0};
    // DT_CALCRECT only measures and draws nothing, but the item's font stays selected on the
    // caller's canvas.
    DrawText(Cnvs->Handle(), MenuItem->Caption().c_str(), -1, &R,
             Parent->FormTextFlags(DT_CENTER | DT_CALCRECT));
    return R.right - R.left;
}

TspSkinMainMenuItem* TspSkinMainMenuItem::PreviousItem() const {
    TspSkinMainMenuItem* Prev = nullptr;
    for (const auto& O : Parent->ObjectList) {
        if (O.get() == this) break;
        if (auto* I = dynamic_cast<TspSkinMainMenuItem*>(O.get())) Prev = I;
    }
    return Prev;
}

TRect TspSkinMainMenuItem::Geometry(TCanvas* Measure) {
    const TRect& Menu = Parent->NewMainMenuRect;
    // The skin's text area is swapped for the real caption: a 60 wide picture with a 40 wide text
    // area and a 55 wide caption gives 60 - 40 + 55 + 2 = 77.
    int W = RectWidth(SkinRect) - RectWidth(TextRect) + CaptionWidth(Measure) + kCaptionExtra;
    TspSkinMainMenuItem* Prev = PreviousItem();
    // A right edge of 0 is taken as a previous item without a place yet, and this one then starts
    // at the menu's left edge.
    int Left = Prev && Prev->ObjectRect.Right != 0 ? Prev->ObjectRect.Right : Menu.Left;
    return TRect{Left, Menu.Top, Left + W, Menu.Top + RectHeight(SkinRect)};
}

void TspSkinMainMenuItem::MakePicture(TBitmap& B, const TRect& Src, TColor Color) {
    int W = RectWidth(ObjectRect), H = RectHeight(ObjectRect);
    B.SetPixelFormat(pf24bit);
    B.SetSize(W, H);
    TCanvas* C = B.Canvas();
    TCanvas* From = ActivePicture->Canvas();
    const int L = ItemLeftOffset, R = ItemRightOffset;
    C->CopyRect(TRect{0, 0, L, H}, From, TRect{Src.Left, Src.Top, Src.Left + L, Src.Bottom});
    C->CopyRect(TRect{W - R, 0, W, H}, From, TRect{Src.Right - R, Src.Top, Src.Right, Src.Bottom});
    const int Middle = RectWidth(Src) - L - R;
    // The ends keep their width and the middle is tiled. With offsets of 10, a 50 wide source and
    // W of 100, the 30 wide middle goes to 10, 40 and 70, the last one cut to 20. A middle of zero
    // or less must be skipped, since X would never reach the end.
    if (Middle > 0)
        for (int X = L; X < W - R; X += Middle) {
            int Cut = std::min(Middle, W - R - X);
            C->CopyRect(TRect{X, 0, X + Cut, H}, From,
                        TRect{Src.Left + L, Src.Top, Src.Left + L + Cut, Src.Bottom});
        }
    if (!MenuItem) return;
    SetItemFont(C, *this);
    C->Font()->SetColor(Color);
    C->Brush()->SetStyle(bsClear);
    // Starts empty at the text position and is grown by DT_CALCRECT, then widened by the same
    // extra that Geometry allowed for.
    RECT T{TextRect.Left, TextRect.Top, TextRect.Left, TextRect.Top};
    DrawText(C->Handle(), MenuItem->Caption().c_str(), -1, &T,
             Parent->FormTextFlags(DT_CENTER | DT_CALCRECT));
    T.right += kCaptionExtra;
    T.bottom += kCaptionExtra;
    DrawText(C->Handle(), MenuItem->Caption().c_str(), -1, &T, Parent->FormTextFlags(DT_CENTER | DT_VCENTER));
}

void TspSkinMainMenuItem::Draw(TCanvas* Cnvs, bool /*UpDate*/) {
    if (IsNullRect(SkinRect) || IsNullRect(TextRect) || !SkinUsable() || !ActivePicture) return;
    ObjectRect = Geometry(Cnvs);
    // ObjectRect keeps its overflowing place, so the items after it start further right and are
    // clipped too.
    if (ObjectRect.Right > Parent->NewMainMenuRect.Right) {
        // A clipped item can be neither hovered nor clicked until it fits again.
        if (Fits) {
            // Saved only on the change from fitting to clipped. A second clipped draw would
            // otherwise store false, and the item would stay disabled once it fits again.
            SavedEnabled = Enabled;
            Enabled = false;
            Fits = false;
        }
        return;
    }
    if (!Fits) {
        Fits = true;
        Enabled = SavedEnabled;
    }
    const TRect Hover = IsNullRect(ActiveSkinRect) ? SkinRect : ActiveSkinRect;
    const TColor Normal = MenuItem && !MenuItem->Enabled() ? UnEnabledFontColor : FontColor;
    TBitmap B, A;
    // Blending is needed only between the end points: at MorphKf 0.4 both pictures are mixed,
    // while a hovered item at 1 or a left one at 0 needs a single picture. A down item is never
    // blended.
    const bool Morph =
        !Down && EnableMorphing() && !((MouseIn && MorphKf >= 1) || (!MouseIn && MorphKf <= 0));
    if (Down)
        MakePicture(B, DownRect, DownFontColor);
    else if (!Morph)
        MakePicture(B, MouseIn ? Hover : SkinRect, MouseIn ? ActiveFontColor : Normal);
    else {
        MakePicture(B, SkinRect, Normal);
        MakePicture(A, Hover, ActiveFontColor);
    }
    // On the bottom band the picture goes FBandShift higher; ObjectRect stays the frame's.
    const TRect InFrame = ObjectRect;
    ObjectRect = TRect{InFrame.Left, InFrame.Top - FBandShift, InFrame.Right, InFrame.Bottom - FBandShift};
    if (Morph) {
        const TRect Own{0, 0, RectWidth(ObjectRect), RectHeight(ObjectRect)};
        DrawMorph(Cnvs, B.Canvas(), Own, A.Canvas(), Own);
    } else {
        Cnvs->Draw(ObjectRect.Left, ObjectRect.Top, &B);
    }
    ObjectRect = InFrame;
}

void TspSkinMainMenuItem::LayOut(TCanvas* Measure) {
    if (!IsNullRect(SkinRect) && !IsNullRect(TextRect) && SkinUsable() && ActivePicture)
        ObjectRect = Geometry(Measure);
}

void TspSkinMainMenuItem::DrawOnBottomBand(TCanvas* Cnvs, int DY) {
    // The shift lasts for this one Draw: with DY 30, an item at top 100 is drawn at 70.
    FBandShift = DY;
    Draw(Cnvs, false);
    FBandShift = 0;
}

void TspSkinMainMenuItem::SetDown(bool Value) {
    Down = Value;
    if (Value) {
        // Drawn before the menu opens, so the pressed picture is already there when the popup
        // appears.
        Parent->DrawSkinObject(this);
        TrackMenu();
        return;
    }
    MouseIn = false;
    // With MouseIn off and the factor at 1, Draw begins a blend from the hover picture back to the
    // normal one.
    if (EnableMorphing()) MorphKf = 1;
    Redraw();
}

void TspSkinMainMenuItem::TrackMenu() {
    bool PopupUp = SkinData && SkinData->MainMenuPopupUp;
    // Slid onto from an open menu, an item without sub-items opens nothing: the old menu must go.
    if (!OpenMenu(MenuItem, PopupUp) && Parent->OnCloseObjectMenu) Parent->OnCloseObjectMenu(this);
}

bool TspSkinMainMenuItem::SearchDown() {
    for (const auto& O : Parent->ObjectList) {
        auto* I = dynamic_cast<TspSkinMainMenuItem*>(O.get());
        // Stops at the first item found down, and passes over an item that shares this one's
        // IDName.
        if (I && I != this && I->IDName != IDName && I->Down) {
            I->SetDown(false);
            return true;
        }
    }
    return false;
}

void TspSkinMainMenuItem::SearchActive() {
    for (const auto& O : Parent->ObjectList) {
        auto* I = dynamic_cast<TspSkinMainMenuItem*>(O.get());
        if (I && I != this && I->MouseIn) {
            I->MouseLeave();
            return;
        }
    }
}

void TspSkinMainMenuItem::MouseEnter() {
    // SearchDown has already released the other item by the time it returns true, so this one
    // opens its own menu without a click.
    if (SearchDown()) {
        MouseIn = Active = true;
        if (EnableMorphing()) MorphKf = 1;
        SetDown(true);
        return;
    }
    SearchActive();
    Active = MouseIn = true;
    Redraw();
}

void TspSkinMainMenuItem::MouseLeave() {
    MouseIn = Active = false;
    if (EnableMorphing() && Down) MorphKf = 0;
    Redraw();
    Parent->MouseLeaveEvent(IDName);
}

void TspSkinMainMenuItem::MouseDown(int X, int Y, TMouseButton Button) {
    if (!Enabled) return;
    // The item's command may reload the skin or change the menu, which takes this object off the list.
    TspSkinForm::TBusy Busy(Parent);
    if (Button == mbLeft && MenuItem) {
        if (MenuItem->Count() > 0)
            SetDown(true);
        else {
            SetDown(false);
            // Executed on the press: a popup would otherwise take the release.
            if (TMenu* M = MenuItem->GetParentMenu()) M->DispatchCommand(MenuItem->Command());
        }
    }
    TspActiveSkinObject::MouseDown(X, Y, Button);
}

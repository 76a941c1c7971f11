/*
 * Keeps the press, hover, group and effect state of a skinned button and paints it, for the two
 * base classes instantiated at the end. GetSkinData copies the description into FSkin; FaceState
 * joins those rects with FDown, FMouseIn, FPressed and the state of FEffects; PaintFace turns the
 * chosen face into a bitmap that DrawFace puts on the screen. Mouse handling changes the flags and
 * starts or stops the click repeat, the morph and the frame animation. FSkin is a copy, so it must
 * be refreshed before a face is chosen from it.
 */
#include "skin/controls/SkinButtonCommon.h"

#include "platform/gdi/Graphics.h"
#include "platform/gui/ActnList.h"
#include "platform/gui/ImgList.h"
#include "skin/menus/SkinImagesMenu.h"
#include "skin/model/ResourceStrData.h"
#include "skin/model/SPUtilsControls.h"
#include "skin/model/SkinDataComponent.h"
#include "skin/model/SkinImage.h"
#include "skin/model/SkinText.h"
#include "skin/model/SpEffectBmp.h"

// The glyph bitmap exists from the start and may be empty, so SetGlyph and ActionChange can use it
// without a null test.
template <class TBase>
TspSkinButtonCommon<TBase>::TspSkinButtonCommon(TComponent* AOwner)
    : TBase(AOwner), FGlyph(std::make_unique<TBitmap>()) {}

template <class TBase> TspSkinButtonCommon<TBase>::~TspSkinButtonCommon() {
    // Repeat, morph and animation are stopped first so that none of them reaches a button that is
    // partly destroyed. The menu's handler captures this button and is cleared for the same
    // reason.
    FRepeat.Stop();
    FEffects.StopMorph();
    FEffects.StopAnimate();
    if (FSkinImagesMenu) FSkinImagesMenu->OnInternalChange = nullptr;
}

// ---- properties -----------------------------------------------------------------------------------

template <class TBase> void TspSkinButtonCommon<TBase>::SetGlyph(TBitmap* Value) {
    FGlyph->Assign(Value);
    this->Repaint();
}

template <class TBase> void TspSkinButtonCommon<TBase>::SetNumGlyphs(int Value) {
    // A strip holds one to four cells; another count would cut the glyph into nothing.
    if (Value < 1 || Value > kMaxGlyphCells) return;
    FNumGlyphs = Value;
    this->Repaint();
}

template <class TBase> void TspSkinButtonCommon<TBase>::SetLayout(TspButtonLayout Value) {
    if (FLayout == Value) return;
    FLayout = Value;
    this->Repaint();
}

template <class TBase> void TspSkinButtonCommon<TBase>::SetMargin(int Value) {
    if (Value == FMargin || Value < -1) return;
    FMargin = Value;
    this->Repaint();
}

template <class TBase> void TspSkinButtonCommon<TBase>::SetSpacing(int Value) {
    if (Value == FSpacing) return;
    FSpacing = Value;
    this->Repaint();
}

template <class TBase> void TspSkinButtonCommon<TBase>::SetImageList(TCustomImageList* Value) {
    if (FImageList == Value) return;
    if (FImageList) this->RemoveFreeNotification(FImageList);
    FImageList = Value;
    // Asks to be told when the list is freed; Notification then clears the pointer. The request to
    // an earlier list was withdrawn above, so the button listens to its present list.
    if (Value) this->FreeNotification(Value);
}

template <class TBase> void TspSkinButtonCommon<TBase>::SetImageIndex(int Value) {
    if (FImageIndex == Value) return;
    FImageIndex = Value;
    if (ImageIndexShows()) this->Repaint();
}

template <class TBase> void TspSkinButtonCommon<TBase>::SetSkinImagesMenu(TspSkinImagesMenu* Value) {
    // The old menu is let go before the new one is taken, because its handler holds a pointer to
    // this button. Setting the same menu again also works: it is released and then linked anew.
    if (FSkinImagesMenu) {
        FSkinImagesMenu->OnInternalChange = nullptr;
        this->RemoveFreeNotification(FSkinImagesMenu);
    }
    FSkinImagesMenu = Value;
    if (Value) {
        this->FreeNotification(Value);
        Value->OnInternalChange = [this](TspSkinImagesMenu*) { this->Repaint(); };
    }
    this->Repaint();
}

template <class TBase> void TspSkinButtonCommon<TBase>::SetDown(bool Value) {
    FDown = Value;
    // A press shows its face at once: factor 1 means a finished morph, so PaintFace draws no
    // blend. A release starts the morph and lets the active look fade.
    if (MorphingAvailable()) {
        if (Value) {
            FEffects.SetMorphFactor(1);
            FEffects.StopMorph();
        } else
            FEffects.StartMorph();
    }
    this->Repaint();
    // From here on a group button that has just gone down raises its neighbours. With A, B and C
    // in group 1 and A down, pressing C raises A. The SetDown(false) calls made below stop at this
    // test because FDown is then false, so the buttons do not call each other in circles. With
    // AllowAllUp on, the neighbours are left as they are.
    if (FGroupIndex == 0 || !FDown || AllowAllUp || !this->Parent()) return;
    // The group is the buttons of this kind on the same parent; copy the list, since raising a
    // button may run code that changes the parent's children.
    std::vector<TspSkinButtonCommon*> Others;
    // The cast asks for the same template instantiation, so buttons built on the other base class
    // do not count as members of the group even with an equal index on the same parent.
    for (int I = 0; I < this->Parent()->ControlCount(); ++I)
        if (auto* B = dynamic_cast<TspSkinButtonCommon*>(this->Parent()->Controls(I)))
            if (B != this && B->FGroupIndex == FGroupIndex && B->FDown) Others.push_back(B);
    for (TspSkinButtonCommon* B : Others)
        B->SetDown(false);
}

template <class TBase> void TspSkinButtonCommon<TBase>::ButtonClick() {
    // OnClick takes precedence and the linked action then is not executed, so one click does not
    // run both. At design time the action is left alone.
    if (this->OnClick)
        this->OnClick(this);
    else if (this->ActionLink() && !this->Designing())
        this->ActionLink()->Execute(this);
}

// Puts the button back to its resting look without a click. The flags are written directly, so
// neither the group logic nor the fade of SetDown runs, and factor 0 makes the normal face appear
// at once.
template <class TBase> void TspSkinButtonCommon<TBase>::RefreshButton() {
    FMouseIn = false;
    FDown = false;
    if (MorphingAvailable()) FEffects.SetMorphFactor(0);
    if (EffectsOn()) FEffects.StopAnimate();
    this->Repaint();
}

template <class TBase>
void TspSkinButtonCommon<TBase>::Notification(TComponent* AComponent, TOperation Operation) {
    TBase::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    // The object is already going away, so the pointer is just dropped; its handler is not touched
    // here as it is in SetSkinImagesMenu.
    if (AComponent == FImageList) FImageList = nullptr;
    if (AComponent == FSkinImagesMenu) FSkinImagesMenu = nullptr;
}

template <class TBase> void TspSkinButtonCommon<TBase>::ActionChange(TObject* Sender, bool CheckDefaults) {
    TBase::ActionChange(Sender, CheckDefaults);
    auto* A = dynamic_cast<TCustomAction*>(Sender);
    // An action supplies a picture only while the button has no glyph of its own; once filled, the
    // glyph is no longer empty and later action changes leave it alone.
    if (!A || !FGlyph->Empty() || !A->ActionList()) return;
    TCustomImageList* Images = A->ActionList()->Images();
    if (!Images || A->ImageIndex() < 0 || A->ImageIndex() >= Images->Count()) return;
    FGlyph->SetSize(Images->Width(), Images->Height());
    // The background is filled first so that the places the image leaves open have a known colour.
    FGlyph->Canvas()->Brush()->SetColor(kActionGlyphBackground);
    FGlyph->Canvas()->FillRect(TRect{0, 0, Images->Width(), Images->Height()});
    Images->Draw(FGlyph->Canvas(), 0, 0, A->ImageIndex(), true);
    this->Repaint();
}

// ---- skin -----------------------------------------------------------------------------------------

template <class TBase> const TspDataSkinButtonControl* TspSkinButtonCommon<TBase>::ButtonDescription() const {
    // Index -1 means no description and must be ruled out before the list is indexed. The cast
    // also gives null for a description of another kind, which GetSkinData relies on.
    if (this->ControlIndex == -1 || !this->SkinData()) return nullptr;
    return dynamic_cast<const TspDataSkinButtonControl*>(
        this->SkinData()->CtrlList[static_cast<std::size_t>(this->ControlIndex)].get());
}

template <class TBase> void TspSkinButtonCommon<TBase>::GetSkinData() {
    TBase::GetSkinData();
    const TspDataSkinButtonControl* D = ButtonDescription();
    if (this->ControlIndex != -1 && !D) {
        // A description of another kind has no state pictures: the button keeps its default look.
        this->ControlIndex = -1;
        this->Picture = nullptr;
        this->TakeMask(-1);
    }
    if (!D) {
        // With morphing off and the animation rect empty, MorphingAvailable and CanAnimate both
        // answer no, so no values of an earlier skin drive an effect.
        FSkin.Morphing = false;
        FSkin.AnimateSkinRect = TRect{};
        return;
    }
    FSkin.FontName = D->FontName;
    FSkin.FontHeight = D->FontHeight;
    FSkin.FontStyle = D->FontStyle;
    FSkin.FontColors =
        ReadFaceFontColors(D->FontColor, D->ActiveFontColor, D->DownFontColor, D->DisabledFontColor);
    // Missing pictures fall back step by step: active to normal, down to active. A description
    // with a normal picture alone therefore uses it for all three. The disabled and focused rects
    // have no fallback here; FaceState reports whether they exist.
    FSkin.ActiveSkinRect = NoPicture(D->ActiveSkinRect) ? this->SkinRect : D->ActiveSkinRect;
    FSkin.DownSkinRect = NoPicture(D->DownSkinRect) ? FSkin.ActiveSkinRect : D->DownSkinRect;
    FSkin.DisabledSkinRect = D->DisabledSkinRect;
    FSkin.FocusedSkinRect = D->FocusedSkinRect;
    FSkin.Morphing = D->Morphing && EffectsWanted();
    FSkin.MorphKind = D->MorphKind;
    FSkin.AnimateSkinRect = D->AnimateSkinRect;
    FSkin.FrameCount = D->FrameCount;
    FSkin.AnimateInterval = D->AnimateInterval;
    FSkin.ShowFocus = D->ShowFocus;
    FSkin.MenuMarkerRect = D->MenuMarkerRect;
    // The menu marker follows the same idea: down falls back to active and active to normal, while
    // flat goes straight to normal.
    FSkin.MenuMarkerActiveRect =
        NoPicture(D->MenuMarkerActiveRect) ? D->MenuMarkerRect : D->MenuMarkerActiveRect;
    FSkin.MenuMarkerDownRect =
        NoPicture(D->MenuMarkerDownRect) ? FSkin.MenuMarkerActiveRect : D->MenuMarkerDownRect;
    FSkin.MenuMarkerFlatRect = NoPicture(D->MenuMarkerFlatRect) ? D->MenuMarkerRect : D->MenuMarkerFlatRect;
    FSkin.MenuMarkerTransparentColor = D->MenuMarkerTransparentColor;
    // Without the skin's size the mask of the skin's size cannot cut the button.
    if (!UseSkinSize) this->TakeMask(-1);
    // A running animation shows its frame in place of the look it starts from.
    if (EffectsOn() && FEffects.ShowsFrame()) {
        const TRect Frame = GetAnimationFrameRect(FSkin.AnimateSkinRect, this->SkinRect, FSkin.FrameCount,
                                                  FEffects.AnimationFrame());
        // The frame replaces the look the button is heading from or to: the active rect while the
        // pointer comes, the normal one while it goes. This has to stay after the fallbacks above,
        // or a frame could be copied into the down rect as well.
        if (FEffects.AnimatingForward())
            FSkin.ActiveSkinRect = Frame;
        else
            this->SkinRect = Frame;
    }
}

template <class TBase> TRect TspSkinButtonCommon<TBase>::FaceRect(TspFaceRect R) const {
    switch (R) {
    case TspFaceRect::Active:
        return FSkin.ActiveSkinRect;
    case TspFaceRect::Down:
        return FSkin.DownSkinRect;
    case TspFaceRect::Focused:
        return FSkin.FocusedSkinRect;
    case TspFaceRect::Disabled:
        return FSkin.DisabledSkinRect;
    default:
        return this->SkinRect;
    }
}

// Gathers all that the choice of a face depends on into one value, so the choosing functions need
// no access to the button. The two Has flags are derived from FSkin, which is why GetSkinData has
// to run first.
template <class TBase> TspFaceState TspSkinButtonCommon<TBase>::FaceState() const {
    TspFaceState S;
    S.Enabled = this->Enabled();
    S.HasDisabledRect = !NoPicture(FSkin.DisabledSkinRect);
    S.HasFocusedRect = !NoPicture(FSkin.FocusedSkinRect);
    S.Down = FDown;
    S.GroupIndex = FGroupIndex;
    S.MouseIn = FMouseIn;
    S.Pressed = FPressed;
    S.Focused = FaceFocused();
    S.Animating = FEffects.Animating();
    S.MorphAvailable = MorphingAvailable();
    S.MorphFactor = FEffects.MorphFactor();
    return S;
}

template <class TBase> void TspSkinButtonCommon<TBase>::ChangeSkinData() {
    // Effects built on the old pictures end before the base changes the skin.
    FEffects.StopMorph();
    FEffects.StopAnimate();
    FEffects.SetMorphFactor(0);
    TBase::ChangeSkinData();
    // A button that is hovered or focused at this moment goes straight to the end of its morph and
    // does not fade in again after the skin change.
    if (MorphingAvailable() && DescriptionInUse() && TargetActive()) FEffects.SetMorphFactor(1);
}

template <class TBase> void TspSkinButtonCommon<TBase>::SetFaceFont(TCanvas* C, bool FromSkin) {
    TFont* F = C->Font();
    if (FromSkin) {
        F->SetName(FSkin.FontName);
        F->SetStyle(FSkin.FontStyle);
        F->SetHeight(FSkin.FontHeight);
    } else
        F->Assign(this->DefaultFont());
    const TspSkinData* Skin = this->SkinData();
    // The character set of the skin's string resources wins over that of the default font, also
    // when the font itself does not come from the skin.
    F->SetCharSet(Skin && Skin->ResourceStrData() ? Skin->ResourceStrData()->CharSet
                                                  : this->DefaultFont()->CharSet());
}

// ---- painting -------------------------------------------------------------------------------------

template <class TBase> void TspSkinButtonCommon<TBase>::DrawFace(TBitmap* B) {
    if (!this->AlphaBlend()) {
        this->Canvas()->Draw(0, 0, B);
        return;
    }
    // The blend needs the parent's picture at the button's place, in a bitmap of the same size and
    // format as the face.
    TBitmap Behind;
    Behind.SetPixelFormat(pf32bit);
    Behind.SetSize(B->Width(), B->Height());
    GetParentImage(this, Behind.Canvas());
    TspEffectBmp Own(B->Handle());
    const TspEffectBmp Parent(Behind.Handle());
    // The factor is the parent's share: a blend value of 255 gives 0 and shows the button in full,
    // 51 gives 0.8 and leaves a fifth of it.
    Own.Morph(Parent, 1.0 - this->AlphaBlendValue() / 255.0);
    Own.Draw(this->Canvas()->Handle(), 0, 0);
}

template <class TBase> void TspSkinButtonCommon<TBase>::PaintFace(const TspFaceChoice& Choice) {
    TBitmap B;
    B.SetPixelFormat(pf32bit);
    B.SetSize(this->Width(), this->Height());
    // Strictly between 0 and 1 the face is a blend; at either end one plain picture is enough and
    // the given choice is drawn. A disabled button is not blended.
    const double K = FEffects.MorphFactor();
    if (!Skinned()) {
        if (this->DrawDefault) this->CreateControlDefaultImage(&B);
    } else if (MorphingAvailable() && K > 0 && K < 1 && this->Enabled())
        DrawTransition(&B);
    else
        CreateButtonImage(&B, FaceRect(Choice.Rect), Choice.Down, Choice.MouseIn);
    DrawFace(&B);
}

template <class TBase> void TspSkinButtonCommon<TBase>::DrawTransition(TBitmap* B) {
    TBitmap Active;
    Active.SetPixelFormat(pf32bit);
    Active.SetSize(B->Width(), B->Height());
    // Both ends of the blend are complete faces with their content, so an OnPaint handler called
    // from CreateButtonImage runs once for each of them. The first ends up in B, which also
    // receives the result.
    CreateButtonImage(B, this->SkinRect, false, false);
    CreateButtonImage(&Active, FSkin.ActiveSkinRect, false, true);
    TspEffectBmp Normal(B->Handle());
    const TspEffectBmp Target(Active.Handle());
    const double K = FEffects.MorphFactor();
    switch (FSkin.MorphKind) {
    case mkGradient:
        Normal.MorphGrad(Target, K);
        break;
    case mkLeftGradient:
        Normal.MorphLeftGrad(Target, K);
        break;
    case mkRightGradient:
        Normal.MorphRightGrad(Target, K);
        break;
    case mkLeftSlide:
        Normal.MorphLeftSlide(Target, K);
        break;
    case mkRightSlide:
        Normal.MorphRightSlide(Target, K);
        break;
    case mkPush:
        Normal.MorphPush(Target, K);
        break;
    default:
        Normal.Morph(Target, K);
    }
    Normal.Draw(B->Canvas()->Handle(), 0, 0);
}

template <class TBase> void TspSkinButtonCommon<TBase>::CalcSize(int& AWidth, int& AHeight) {
    if (UseSkinSize || this->ResizeMode == kspResizeBoth) {
        TBase::CalcSize(AWidth, AHeight);
        return;
    }
    // The button may have any size here, so AWidth and AHeight stay as asked and just the content
    // rect is moved. With a skin of 60 by 22 and a button of 75 by 25, Right grows by 15 and
    // Bottom by 3.
    this->NewClRect = this->ClRect;
    this->NewClRect.Right += AWidth - this->SkinWidth();
    this->NewClRect.Bottom += AHeight - this->SkinHeight();
}

template <class TBase>
TRect TspSkinButtonCommon<TBase>::ComposeStateImage(TBitmap* B, const TRect& R, bool ADown, bool AMouseIn) {
    TRect Content = this->NewClRect;
    if (UseSkinSize || this->ResizeMode == kspResizeBoth)
        this->CreateSkinControlImage(B, this->Picture, R);
    else {
        // Not at the skin's size: a fixed picture is stretched whole, the others by nine slices
        // whose corners are those of the client rect.
        if (this->ResizeMode == kspResizeFixed)
            B->Canvas()->CopyRect(TRect{0, 0, B->Width(), B->Height()}, this->Picture->Canvas(), R);
        else
            CreateStretchImage(B, this->Picture, R, this->ClRect, true);
        // The content rect grows by what the face is larger than the source rect R, so the margins
        // at the right and bottom stay as wide as in the picture.
        Content = this->ClRect;
        Content.Right += B->Width() - R.Width();
        Content.Bottom += B->Height() - R.Height();
    }
    TCanvas* C = B->Canvas();
    SetFaceFont(C, this->UseSkinFont);
    // The colour is set after SetFaceFont, since assigning the default font there would overwrite
    // it.
    C->Font()->SetColor(FaceFontColor(FSkin.FontColors, UseSkinFontColor, this->DefaultFont()->Color(),
                                      this->Enabled(), ADown, AMouseIn));
    return Content;
}

template <class TBase>
bool TspSkinButtonCommon<TBase>::FireOnPaint(TCanvas* C, const TRect& R, bool ADown, bool AMouseIn) {
    // Starts as true, so without a handler, or with one that leaves the flag alone, the button
    // draws its own content.
    bool DrawContent = true;
    if (OnPaint) OnPaint(this, C, R, ADown, AMouseIn, DrawContent);
    return DrawContent;
}

template <class TBase>
void TspSkinButtonCommon<TBase>::DrawGlyphContent(TCanvas* C, const TRect& R, const std::string& Caption,
                                                  bool ADown, bool AMouseIn, bool Offset) {
    DrawGlyphAndText(C, R, FMargin, FSpacing, FLayout, Caption, FGlyph.get(), FNumGlyphs,
                     GetGlyphNum(FNumGlyphs, this->Enabled(), ADown, AMouseIn), Offset, false, 0);
}

template <class TBase>
void TspSkinButtonCommon<TBase>::DrawMenuMarker(TCanvas* C, const TRect& R, bool AActive, bool ADown,
                                                bool AFlat) {
    // Down comes before active and active before flat, so a flat button that is pressed or hovered
    // shows the marker of that state.
    const TRect Source = ADown     ? FSkin.MenuMarkerDownRect
                         : AActive ? FSkin.MenuMarkerActiveRect
                         : AFlat   ? FSkin.MenuMarkerFlatRect
                                   : FSkin.MenuMarkerRect;
    if (!this->Picture || NoPicture(Source)) return;
    const int W = Source.Width(), H = Source.Height();
    TBitmap Marker;
    Marker.SetSize(W, H);
    Marker.Canvas()->CopyRect(TRect{0, 0, W, H}, this->Picture->Canvas(), Source);
    Marker.SetTransparent(true);
    Marker.SetTransparentMode(tmFixed);
    Marker.SetTransparentColor(FSkin.MenuMarkerTransparentColor);
    // Centres the marker using whole halves: in a rect with Left 60 and Width 15, a marker 8 wide
    // starts at 60 + 7 - 4 = 63.
    C->Draw(R.Left + R.Width() / 2 - W / 2, R.Top + R.Height() / 2 - H / 2, &Marker);
}

template <class TBase>
bool TspSkinButtonCommon<TBase>::DrawImagesMenuContent(TCanvas* C, const TRect& R, const std::string& Caption,
                                                       bool Offset) {
    // False tells the caller that nothing was drawn and that it has to go on to its own image or
    // glyph; this is so without a menu, with the menu image switched off, and with no selected
    // item.
    if (!FSkinImagesMenu || !UseImagesMenuImage) return false;
    TspImagesMenuItem* Item = FSkinImagesMenu->GetSelectedItem();
    if (!Item) return false;
    DrawImageAndText(C, R, FMargin, FSpacing, FLayout, UseImagesMenuCaption ? Item->Caption() : Caption,
                     Item->ImageIndex(), FSkinImagesMenu->Images(), Offset, this->Enabled(), false, 0);
    return true;
}

// ---- effects --------------------------------------------------------------------------------------

template <class TBase> bool TspSkinButtonCommon<TBase>::EffectsOn() const {
    const TspSkinData* Skin = this->SkinData();
    return Skin && !Skin->Empty && Skin->EnableSkinEffects;
}

template <class TBase> bool TspSkinButtonCommon<TBase>::MorphingAvailable() const {
    // FSkin.Morphing is a copy from the last GetSkinData, whereas EffectsOn asks the skin itself,
    // so switching its effects off counts from the next call.
    return FSkin.Morphing && EffectsOn();
}

template <class TBase> bool TspSkinButtonCommon<TBase>::CanAnimate() const {
    return DescriptionInUse() && EffectsOn() && EffectsWanted() && !NoPicture(FSkin.AnimateSkinRect);
}

template <class TBase> void TspSkinButtonCommon<TBase>::StartAnimate(bool Forward) {
    if (CanAnimate()) FEffects.StartAnimate(Forward, FSkin.FrameCount, FSkin.AnimateInterval);
}

// ---- mouse ----------------------------------------------------------------------------------------

template <class TBase>
void TspSkinButtonCommon<TBase>::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TBase::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft) return;
    if (CanAnimate()) FEffects.StopAnimate();
    // Marks a press that is still being held, until MouseUp or CancelPress ends it. MouseMove and
    // MouseEntered depend on it.
    FPressed = true;
    if (!FDown) {
        // A press proves that the pointer is on the button, even if no enter message came before
        // it. SetDown runs before the click so that a group button's handler already finds the new
        // state.
        FMouseIn = true;
        SetDown(true);
        if (RepeatMode && FGroupIndex == 0)
            StartRepeat();
        else if (FGroupIndex != 0)
            ButtonClick(); // group buttons click at the press
        // FToggle tells a press that found the button down from one that brought it down. With
        // AllowAllUp, the first press lowers a group button and clicks, and its release changes
        // nothing; the second press sets FToggle, and releasing it on the button raises it and
        // clicks again.
        FToggle = false;
    } else if (FGroupIndex != 0)
        FToggle = true;
}

template <class TBase>
void TspSkinButtonCommon<TBase>::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (Button == mbLeft) {
        FPressed = false;
        if (FGroupIndex == 0) {
            if (FMouseIn) {
                // The state is read before SetDown clears it. A button that was raised while held,
                // for example by RefreshButton, does not click on release.
                const bool WasDown = FDown;
                SetDown(false);
                StopRepeat();
                if (WasDown) ButtonClick();
            } else {
                // Released away from the button: no click, and the latched active look fades back.
                FDown = false;
                StopRepeat();
                if (MorphingAvailable() && DescriptionInUse()) FEffects.StartMorph();
            }
        } else if (FDown && AllowAllUp && FToggle && FMouseIn) {
            SetDown(false);
            ButtonClick();
        }
    }
    // The inherited handling comes last, after a click that may have changed the button, and goes
    // through a virtual method so that a derived class can leave it out.
    InheritedMouseUp(Button, Shift, X, Y);
}

template <class TBase> void TspSkinButtonCommon<TBase>::CancelPress() {
    // As a release away from the button: no click, the repeat stops and a plain button comes up. A
    // group button clicked at its press already and keeps its state.
    if (!FPressed) return;
    FPressed = false;
    FToggle = false;
    StopRepeat();
    if (FGroupIndex != 0 || !FDown) return;
    FDown = false;
    if (MorphingAvailable() && DescriptionInUse()) FEffects.StartMorph();
    this->Repaint();
}

template <class TBase> void TspSkinButtonCommon<TBase>::PointerCame() {
    // Enter and leave are reported by both the mouse messages and MouseMove; FPointerIn lets one
    // change through once, so hover effects and the repeat do not start twice.
    if (FPointerIn) return;
    FPointerIn = true;
    MouseEntered();
}

template <class TBase> void TspSkinButtonCommon<TBase>::PointerWent() {
    if (!FPointerIn) return;
    FPointerIn = false;
    MouseLeft();
}

template <class TBase> void TspSkinButtonCommon<TBase>::MouseMove(TShiftState Shift, int X, int Y) {
    TBase::MouseMove(Shift, X, Y);
    // While the button is held, the move coordinates tell whether the pointer is still on it. The
    // right and bottom edges lie outside: at a width of 75, X = 74 is in and X = 75 is out.
    if (!FPressed || this->Designing()) return;
    if (X >= 0 && Y >= 0 && X < this->Width() && Y < this->Height())
        PointerCame();
    else
        PointerWent();
}

template <class TBase> void TspSkinButtonCommon<TBase>::MouseEntered() {
    // Set before the redraw below, since the face and its target look are worked out from it.
    FMouseIn = true;
    if (HoverRedrawDue()) {
        if (FDown) {
            if (MorphingAvailable()) FEffects.SetMorphFactor(1);
            this->Repaint();
        } else {
            StartAnimate(true);
            FEffects.ReDrawControl();
        }
    }
    // Back on a held button: the repeat starts again from its first wait.
    if (FDown && FPressed && RepeatMode && FGroupIndex == 0) StartRepeat();
}

template <class TBase> void TspSkinButtonCommon<TBase>::MouseLeft() {
    // Normally false; a derived class can keep the hover look, as the push button does for an
    // unfocused default button.
    FMouseIn = KeepsHoverOnLeave();
    if (HoverRedrawDue()) {
        if (FDown) {
            if (MorphingAvailable()) FEffects.SetMorphFactor(1);
            this->Repaint();
        } else {
            StartAnimate(false);
            FEffects.ReDrawControl();
        }
    }
    // The repeat rests while the pointer is away. FPressed stays set, which is how MouseEntered
    // knows to start the repeat again.
    if (FDown && FGroupIndex == 0) StopRepeat();
}

template <class TBase> void TspSkinButtonCommon<TBase>::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case win::CM_MOUSEENTER:
        TBase::Dispatch(Message);
        // LParam carries a child control when the message was passed on to its parent; zero means
        // that the pointer came to the button itself.
        if (Message.LParam == 0 && !this->Designing()) PointerCame();
        return;
    case win::CM_MOUSELEAVE:
        TBase::Dispatch(Message);
        if (Message.LParam == 0 && !this->Designing()) PointerWent();
        return;
    case win::CM_ENABLEDCHANGED:
        TBase::Dispatch(Message);
        if (MorphingAvailable()) {
            // A morph in progress is cut off and reset, so the button does not stay half blended,
            // and hover is forgotten because a disabled button does not show it.
            FEffects.StopMorph();
            FEffects.SetMorphFactor(0);
        }
        FMouseIn = false;
        this->Repaint();
        return;
    case win::CM_TEXTCHANGED:
        if (DescriptionInUse() || this->Designing() || this->DrawDefault) this->Repaint();
        return;
    default:
        TBase::Dispatch(Message);
    }
}

// The method bodies are in this source file and not in the header, so a further base class needs
// its own line here, or its users fail to link.
template class TspSkinButtonCommon<TspSkinCustomControl>;
template class TspSkinButtonCommon<TspGraphicSkinCustomControl>;

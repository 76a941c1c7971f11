/*
 * Keeps a skinned control's picture, geometry and size in step with the skin description it is
 * bound to. GetSkinData refreshes that state, and both SetBounds and ChangeSkinData call it first,
 * then let CalcSize correct the size before it is applied. Painting only reads the result:
 * CreateControlSkinImage composes from the Picture and SkinRect that the last GetSkinData left. A
 * ControlIndex of -1 means there is no description, and the default width and height apply
 * instead.
 */
#include "skin/bases/SkinCustomControlBase.h"

#include "skin/bases/SkinControl.h"
#include "skin/bases/SkinGraphicControl.h"

#include "platform/gdi/Graphics.h"
#include "skin/model/SkinDataComponent.h"

template <class TBase>
TspSkinCustomControlBase<TBase>::TspSkinCustomControlBase(TComponent* AOwner)
    : TBase(AOwner), FDefaultFont(std::make_unique<TFont>()) {
    FDefaultFont->SetName(kspDefaultFontName);
    FDefaultFont->SetStyle(TFontStyles{});
    FDefaultFont->SetHeight(kspDefaultFontHeight);
    // Hooked last, so that the settings above do not run the handler, which may repaint, during
    // construction.
    FDefaultFont->OnChange = [this](TObject* Sender) { OnDefaultFontChange(Sender); };
}

template <class TBase> TspSkinCustomControlBase<TBase>::~TspSkinCustomControlBase() {
    // The handler captures this, so it is detached before the members and the base are torn down.
    FDefaultFont->OnChange = nullptr;
}

template <class TBase> void TspSkinCustomControlBase<TBase>::SetDefaultFont(TFont* Value) {
    FDefaultFont->Assign(Value);
    DefaultFontChange();
}

template <class TBase> void TspSkinCustomControlBase<TBase>::OnDefaultFontChange(TObject*) {
    DefaultFontChange();
    if (this->ControlIndex == -1) this->Repaint();
}

template <class TBase> void TspSkinCustomControlBase<TBase>::SetDefaultWidth(int Value) {
    // Recorded even while a description is bound; ChangeSkinData applies it once there is none.
    // Zero or less leaves the size alone.
    FDefaultWidth = Value;
    if (this->ControlIndex == -1 && Value > 0) this->SetWidth(Value);
}

template <class TBase> void TspSkinCustomControlBase<TBase>::SetDefaultHeight(int Value) {
    FDefaultHeight = Value;
    if (this->ControlIndex == -1 && Value > 0) this->SetHeight(Value);
}

template <class TBase> TBitmap* TspSkinCustomControlBase<TBase>::ActivePicture(int Index) const {
    const TspSkinData* Skin = this->SkinData();
    // With three pictures, an Index of -1 or 3 gives nullptr.
    if (!Skin || Index < 0 || Index >= static_cast<int>(Skin->ActivePictures.size())) return nullptr;
    return Skin->ActivePictures[static_cast<size_t>(Index)].get();
}

// Compares addresses and never reads through B, so it can be asked about a picture that has
// already been freed.
template <class TBase> bool TspSkinCustomControlBase<TBase>::IsSkinPicture(const TBitmap* B) const {
    const TspSkinData* Skin = this->SkinData();
    if (!B || !Skin) return false;
    for (const auto& P : Skin->ActivePictures)
        if (P.get() == B) return true;
    return false;
}

template <class TBase> void TspSkinCustomControlBase<TBase>::GetSkinData() {
    TBase::GetSkinData();
    if (this->ControlIndex == -1) {
        // No description: the picture and mask of the last one stay, as long as they are still the
        // skin's (a skin that went, or was loaded again, took its pictures with it).
        if (!IsSkinPicture(Picture)) Picture = nullptr;
        KeepMaskOfSkin();
        return;
    }
    // Relies on the base call leaving ControlIndex either at -1 or at an entry of the bound skin's
    // CtrlList.
    const auto* D = dynamic_cast<const TspDataSkinCustomControl*>(
        this->SkinData()->CtrlList[static_cast<size_t>(this->ControlIndex)].get());
    if (!D) {
        // A description of another family: nothing to compose from, and no image size to snap to (a
        // size taken from an earlier description would be stale).
        ResizeMode = kspResizeFixed;
        SkinRect = TRect{};
        Picture = nullptr;
        TakeMask(-1);
        return;
    }
    CopyGeometry(*D);
    this->CursorIndex = D->CursorIndex;
    Picture = ActivePicture(D->PictureIndex);
    TakeMask(D->MaskPictureIndex);
    ResizeMode = GetResizeMode();
}

template <class TBase> void TspSkinCustomControlBase<TBase>::CreateControlSkinImage(TBitmap* B) {
    if (!Picture) {
        // The description names no picture, or is of another family: the control keeps its own look.
        if (this->DrawDefault) CreateControlDefaultImage(B);
        return;
    }
    CreateSkinControlImage(B, Picture, SkinRect);
}

template <class TBase>
void TspSkinCustomControlBase<TBase>::CreateSkinControlImage(TBitmap* B, TBitmap* APicture, const TRect& R) {
    ComposeImage(B, APicture, R, this->Width(), this->Height(), PaintsBorderImages());
}

template <class TBase> void TspSkinCustomControlBase<TBase>::CreateControlDefaultImage(TBitmap* B) {
    B->Canvas()->Brush()->SetColor(clBtnFace);
    B->Canvas()->FillRect(this->GetClientRect());
}

template <class TBase>
void TspSkinCustomControlBase<TBase>::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    GetSkinData();
    // A pure move, or a control without a description, skips the size rule.
    const bool Changed = (AWidth != this->Width() || AHeight != this->Height()) && this->ControlIndex != -1;
    if (Changed) {
        CalcSize(AWidth, AHeight);
        if (ResizeMode == kspResizeFixed) NewClRect = ClRect;
    }
    // Centred with the height CalcSize corrected, not the one asked for.
    ATop = CentredTopInToolBar(this->Parent(), ATop, AHeight);
    TBase::SetBounds(ALeft, ATop, AWidth, AHeight);
    if (Changed) {
        // Done after the base call, because the shape and the image are made from Width() and
        // Height(), which are new only then.
        ShapeChanged();
        this->Repaint();
    }
    BoundsPlaced();
}

template <class TBase> void TspSkinCustomControlBase<TBase>::ChangeSkinData() {
    GetSkinData();
    this->ApplySkinCursor();
    bool SizeChanged = false;
    if (this->ControlIndex != -1) {
        int W = this->Width();
        int H = this->Height();
        CalcSize(W, H);
        if (W != this->Width() || H != this->Height()) {
            SizeChanged = true;
            this->SetWidth(W);
            this->SetHeight(H);
        }
    } else {
        if (FDefaultWidth > 0) this->SetWidth(FDefaultWidth);
        if (FDefaultHeight > 0) this->SetHeight(FDefaultHeight);
    }
    // When CalcSize changed the size, setting it goes through SetBounds, which does both steps
    // itself.
    if (!SizeChanged || this->ControlIndex == -1) {
        ShapeChanged();
        this->Repaint();
    }
}

// The method bodies are visible only in this file, so another TBase needs its own line here to
// link.
template class TspSkinCustomControlBase<TspSkinControl>;
template class TspSkinCustomControlBase<TspGraphicSkinControl>;

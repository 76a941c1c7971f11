#pragma once
// The look the skinned views share (tree view, rich edit, memos): a skin-data reference the host
// hears being freed, a description found by name whose font and colours the host takes, and a default
// font and colour used while no such description is in use.

#include "skin/model/ResourceStrData.h"
#include "skin/model/SkinDataComponent.h"

#include "platform/gui/Controls.h"

#include <memory>
#include <string>

class TspViewLook {
public:
    explicit TspViewLook(TControl* AHost) : FHost(AHost), FDefaultFont(std::make_unique<TFont>()) {
        FDefaultFont->SetName("Arial");
        FDefaultFont->SetHeight(14);
    }

    TspSkinData* SkinData() const { return FSD; }
    // Returns whether a loaded skin was set, so the host re-reads its look.
    bool SetSkinData(TspSkinData* Value) {
        if (FSD) FSD->RemoveFreeNotification(FHost);
        FSD = Value;
        if (FSD) FSD->FreeNotification(FHost);
        return FSD && !FSD->Empty;
    }
    // From the host's Notification: a freed skin is let go.
    void Removed(TComponent* AComponent) {
        if (AComponent != FSD) return;
        FSD = nullptr;
        FIndex = -1;
    }
    // The skin index of the description in use, -1 for none.
    int Index() const { return FIndex; }

    TFont* DefaultFont() const { return FDefaultFont.get(); }
    // Active: the host applies looks at all (a view may have skinning switched off).
    void SetDefaultFont(TFont* Value, bool Active = true) {
        FDefaultFont->Assign(Value);
        if (Active && FIndex == -1) FHost->Font()->Assign(Value);
    }
    TColor DefaultColor() const { return FDefaultColor; }
    void SetDefaultColor(TColor Value, bool Active = true) {
        FDefaultColor = Value;
        if (Active && FIndex == -1) FHost->SetColor(Value);
    }

    // Finds Name and gives the host its font (when UseSkinFont), font colour and background; with no
    // description of kind TRecord, the defaults. The character set follows the skin's strings.
    template <class TRecord> void Apply(const std::string& Name, bool UseSkinFont) {
        FIndex = FSD && !FSD->Empty ? FSD->GetControlIndex(Name) : -1;
        auto* D =
            FIndex == -1 ? nullptr : dynamic_cast<TRecord*>(FSD->CtrlList[static_cast<size_t>(FIndex)].get());
        TFont* F = FHost->Font();
        if (!D) {
            FHost->SetColor(FDefaultColor);
            F->Assign(FDefaultFont.get());
        } else {
            if (UseSkinFont) {
                F->SetName(D->FontName);
                F->SetStyle(D->FontStyle);
                F->SetHeight(D->FontHeight);
            } else {
                F->Assign(FDefaultFont.get());
            }
            F->SetColor(D->FontColor);
            FHost->SetColor(D->BGColor);
        }
        ApplyCharSet();
    }
    // The font's character set: the skin's strings', else the default font's.
    void ApplyCharSet() {
        FHost->Font()->SetCharSet(FSD && FSD->ResourceStrData() ? FSD->ResourceStrData()->CharSet
                                                                : FDefaultFont->CharSet());
    }

private:
    TControl* FHost;
    TspSkinData* FSD = nullptr;
    int FIndex = -1;
    std::unique_ptr<TFont> FDefaultFont;
    TColor FDefaultColor = clWindow;
};

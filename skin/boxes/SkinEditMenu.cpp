/*
 * Builds an edit's context menu from a snapshot of its state and a set of callbacks, and works out
 * where to open it. The enabled flags are fixed while the menu is built, so a menu kept for later
 * would show stale commands. Captions come from the first skinned-form component on the edit's
 * form, with a fallback for each missing text.
 */
#include "skin/boxes/SkinEditMenu.h"

#include "platform/gui/Forms.h"
#include "platform/gui/Menus.h"
#include "skin/form/SkinForm.h"
#include "skin/menus/SkinPopupMenu.h"
#include "skin/model/ResourceStrData.h"
#include "skin/model/SkinDataComponent.h"

namespace {

// The search ends at the first TspSkinForm, even when it has no skin; null then means built-in
// captions throughout.
TspResourceStrData* FindResourceStrings(TWinControl* Edit) {
    TCustomForm* Form = GetParentForm(Edit);
    if (!Form) return nullptr;
    for (int I = 0; I < Form->ComponentCount(); ++I)
        if (auto* SF = dynamic_cast<TspSkinForm*>(Form->Components(I))) {
            TspSkinData* Skin = SF->SkinData();
            return Skin ? Skin->ResourceStrData() : nullptr;
        }
    return nullptr;
}

} // namespace

TspSkinPopupMenu* CreateEditMenu(TWinControl* Edit, const TspEditMenuState& S, const TspEditMenuCommands& C) {
    auto* Menu = new TspSkinPopupMenu(Edit);
    TCustomForm* Form = GetParentForm(Edit);
    if (Form && Form->FormStyle() == fsMDIChild && Application) Form = Application->MainForm();
    Menu->PopupOwnerForm = Form;
    TspResourceStrData* Strings = FindResourceStrings(Edit);
    // A bare caret reports equal ends, such as 3 and 3, and counts as no selection.
    const bool Selected = S.SelStart < S.SelEnd;
    auto Add = [&](const char* Key, const char* Text, bool Enabled, const TNotifyEvent& Click) {
        auto* Item = new TMenuItem(Menu);
        // A skin whose strings lack a key would leave a blank command: the built-in text stands in.
        std::string Caption = Strings ? Strings->GetResStr(Key) : std::string();
        Item->SetCaption(Caption.empty() ? std::string(Text) : Caption);
        Item->SetEnabled(Enabled);
        Item->OnClick = Click;
        Menu->Items()->Add(Item);
    };
    auto Separator = [&] {
        auto* Item = new TMenuItem(Menu);
        Item->SetCaption("-");
        Menu->Items()->Add(Item);
    };
    Add("EDIT_UNDO", "Undo", S.CanUndo, C.Undo);
    Separator();
    Add("EDIT_CUT", "Cut", Selected && !S.ReadOnly, C.Cut);
    Add("EDIT_COPY", "Copy", Selected, C.Copy);
    Add("EDIT_PASTE", "Paste", S.ClipboardHasText && !S.ReadOnly, C.Paste);
    Add("EDIT_DELETE", "Delete", Selected && !S.ReadOnly, C.Delete);
    Separator();
    // Disabled when everything is already selected, for example 0 to 5 of 5 characters, and also
    // for empty text, where all three values are 0.
    Add("EDIT_SELECTALL", "Select All", !(S.SelStart == 0 && S.SelEnd == S.TextLength), C.SelectAll);
    return Menu;
}

TPoint EditMenuPoint(TControl* Control, TPoint Request) {
    if (Request.X != -1 || Request.Y != -1) return Request;
    // A control 80 by 20 whose corner is at screen point (200, 100) gives (240, 110).
    const TPoint Origin = Control->ClientToScreen(TPoint(0, 0));
    return TPoint(Origin.X + Control->Width() / 2, Origin.Y + Control->Height() / 2);
}

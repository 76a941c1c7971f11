/*
 * Keeps a collection of entries and the combo box's strings in step by index, and paints both.
 * Edits made through the collection are repeated on the strings one by one, while moving an entry
 * or finishing loading rebuilds the strings whole. Two draw handlers, one for the open list and
 * one for the closed field, take indent and images from the entry and the text from the string at
 * the same index. The two orders must therefore agree, or a caption would appear beside another
 * entry's image.
 */
#include "skin/boxes/SkinComboBoxEx.h"

#include "platform/gdi/Graphics.h"
#include "platform/gui/ImgList.h"
#include "skin/model/SPUtils.h"

// ---- TspComboExItem ----------------------------------------------------------------------------------

TspComboExItem::TspComboExItem(TCollection* Collection) : TCollectionItem(Collection) {}

// The caption is stored first because SetComboBoxItem reads it back from the entry. An entry in
// some other kind of collection just keeps it.
void TspComboExItem::SetCaption(const std::string& Value) {
    FCaption = Value;
    if (auto* Owner = dynamic_cast<TspComboExItems*>(Collection())) Owner->SetComboBoxItem(Index());
}

// Writes the fields directly and not through SetCaption, so the combo box's strings are not
// touched here; TspComboExItems::SetItem updates the string after the copy.
void TspComboExItem::Assign(TPersistent* Source) {
    if (auto* S = dynamic_cast<TspComboExItem*>(Source)) {
        FSelectedImageIndex = S->FSelectedImageIndex;
        Indent = S->Indent;
        FImageIndex = S->FImageIndex;
        FCaption = S->FCaption;
        return;
    }
    TCollectionItem::Assign(Source);
}

void TspComboExItem::SetIndex(int Value) {
    // The move comes first, since LoadItems reads the entries in their new order.
    TCollectionItem::SetIndex(Value);
    // Every string follows its entry, not only the one at the new place.
    if (auto* Owner = dynamic_cast<TspComboExItems*>(Collection()))
        if (Owner->ComboBox() && !Owner->Inserting()) Owner->ComboBox()->LoadItems();
}

// ---- TspComboExItems ---------------------------------------------------------------------------------

TspComboExItems::TspComboExItems(TspSkinComboBoxEx* AOwner)
    : TOwnedCollection(AOwner, TCollection::ItemClass<TspComboExItem>()), FComboBox(AOwner) {}

TspComboExItem* TspComboExItems::Add() {
    auto* Item = static_cast<TspComboExItem*>(TCollection::Add());
    // The string goes to the end, which is the new entry's index as long as Items holds no strings
    // beyond those of the entries.
    FComboBox->Items()->Add(Item->Caption());
    return Item;
}

TspComboExItem* TspComboExItems::Insert(int Index) {
    // The collection places the new entry through SetIndex: Items are not rebuilt for that.
    FInserting = true;
    TspComboExItem* Item = nullptr;
    try {
        Item = static_cast<TspComboExItem*>(TCollection::Insert(Index));
    } catch (...) {
        // Left set after a failed insertion, the flag would keep later moves from rebuilding the
        // strings.
        FInserting = false;
        throw;
    }
    FInserting = false;
    TStrings* S = FComboBox->Items();
    if (Index <= S->Count()) S->Insert(Index, Item->Caption());
    return Item;
}

void TspComboExItems::Delete(int Index) {
    TCollection::Delete(Index);
    TStrings* S = FComboBox->Items();
    if (Index < S->Count()) S->Delete(Index);
}

void TspComboExItems::Clear() {
    TCollection::Clear();
    FComboBox->Items()->Clear();
}

void TspComboExItems::SetItem(int Index, TspComboExItem* Value) {
    TCollection::SetItem(Index, Value);
    TStrings* S = FComboBox->Items();
    // Copying into the entry does not reach Items, so the string is written here.
    if (Index < S->Count()) S->Put(Index, Value->Caption());
}

void TspComboExItems::SetComboBoxItem(int Index) {
    TStrings* S = FComboBox->Items();
    // The bounds test lets a caption be set while its string does not exist yet, as before Loaded
    // has filled Items.
    if (Index >= 0 && Index < S->Count()) S->Put(Index, GetItem(Index)->Caption());
}

// ---- TspSkinComboBoxEx -------------------------------------------------------------------------------

TspSkinComboBoxEx::TspSkinComboBoxEx(TComponent* AOwner)
    : TspSkinCustomComboBox(AOwner), FItemsEx(std::make_unique<TspComboExItems>(this)) {
    // The handlers drop the arguments they do not need and draw from the index and the text
    // rectangle.
    SetOnListBoxDrawItem([this](TCanvas* C, int Index, int, int, TRect TxtRect, TOwnerDrawState) {
        DrawItem(C, Index, TxtRect);
    });
    OnComboBoxDrawItem = [this](TCanvas* C, int Index, int, int, TRect TxtRect, TOwnerDrawState) {
        ComboDrawItem(C, Index, TxtRect);
    };
}

TspSkinComboBoxEx::~TspSkinComboBoxEx() {
    // Both handlers use this object's entries, which are destroyed before the base class is;
    // cleared, they cannot be called during the base class's teardown.
    SetOnListBoxDrawItem(nullptr);
    OnComboBoxDrawItem = nullptr;
}

void TspSkinComboBoxEx::SetItemsEx(TspComboExItems* Value) {
    FItemsEx->Assign(Value);
}

void TspSkinComboBoxEx::LoadItems() {
    TStrings* S = Items();
    // The update bracket groups the clearing and the additions into one change of the list.
    S->BeginUpdate();
    S->Clear();
    for (int I = 0; I < FItemsEx->Count(); ++I)
        S->Add(FItemsEx->GetItem(I)->Caption());
    S->EndUpdate();
}

void TspSkinComboBoxEx::Loaded() {
    // By now the stored entries have been read, so their captions can be copied in one go.
    TspSkinCustomComboBox::Loaded();
    LoadItems();
}

TspComboExItem* TspSkinComboBoxEx::Entry(int Index) const {
    return Index >= 0 && Index < FItemsEx->Count() ? FItemsEx->GetItem(Index) : nullptr;
}

void TspSkinComboBoxEx::DrawText(TCanvas* C, int Index, const TRect& R) {
    C->Brush()->SetStyle(bsClear);
    // Centred by the height of "Wg" and not of the string itself, so captions with and without
    // descenders share one baseline.
    C->TextOut(R.Left, R.Top + RectHeight(R) / 2 - C->TextHeight("Wg") / 2, Items()->Get(Index));
}

void TspSkinComboBoxEx::DrawItem(TCanvas* C, int Index, TRect R) {
    TspComboExItem* E = Entry(Index);
    TCustomImageList* IL = Images();
    // A string that no entry stands for (added to Items directly) is shown as plain text.
    if (E) {
        // An indent of -1 means none. A step is half an image wide, or 10 pixels without images:
        // an indent of 3 moves the row 24 pixels with 16-pixel images and 30 without.
        if (E->Indent != -1) R.Left += IL ? E->Indent * IL->Width() / 2 : E->Indent * kComboExTextIndent;
        if (IL) {
            int Img = E->ImageIndex();
            // ShownIndex is the item remembered at opening while the list is open, so the selected
            // image stays on that item as the highlight moves. Without a selected image the
            // ordinary one is used.
            if (Index == ShownIndex() && Img != -1 && E->SelectedImageIndex() != -1)
                Img = E->SelectedImageIndex();
            if (Img != -1) {
                IL->Draw(C, R.Left, R.Top + (RectHeight(R) - IL->Height()) / 2, Img, true);
                R.Left += IL->Width() + 3;
            }
        }
    }
    DrawText(C, Index, R);
}

// The closed field ignores the indent and prefers the selected image, falling back to the ordinary
// one. With neither, the text starts at the left.
void TspSkinComboBoxEx::ComboDrawItem(TCanvas* C, int Index, TRect R) {
    R.Left += 2;
    TspComboExItem* E = Entry(Index);
    if (E && Images()) {
        const int Img = E->SelectedImageIndex() != -1 ? E->SelectedImageIndex() : E->ImageIndex();
        if (Img != -1) {
            Images()->Draw(C, R.Left, R.Top + (RectHeight(R) - Images()->Height()) / 2, Img, true);
            R.Left += Images()->Width() + 3;
        }
    }
    DrawText(C, Index, R);
}

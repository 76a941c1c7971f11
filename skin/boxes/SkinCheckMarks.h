#pragma once
// What the check list box and the check combo's drop-down share over their list-box bases: the inner
// check list, the check-list description's values, the check box drawn on every item (built-in or
// from the skin) and the check zone of an item.

#include "skin/boxes/SkinListBox.h"
#include "skin/model/SPUtils.h"

#include "platform/gui/StdCtrls.h"

#include <algorithm>
#include <memory>
#include <unordered_map>

class TspSkinData;

// Without a skin the check zone is the item's first this many pixels.
constexpr int kCheckZoneWidth = 20;

struct TspCheckListBoxDataWrapper {
    int Data = 0;
    TCheckBoxState State = cbUnchecked;
    bool Disabled = false;
};

class TspCheckListBox : public TspListBox {
public:
    explicit TspCheckListBox(TComponent* AOwner);
    ~TspCheckListBox() override;

    bool AllowGrayed = false;
    TNotifyEvent OnClickCheck;

    TCheckBoxState State(int Index);
    void SetState(int Index, TCheckBoxState Value);
    bool ItemEnabled(int Index);
    void SetItemEnabled(int Index, bool Value);
    // Cycles the item's state and fires OnClickCheck (sender this list); a missing or disabled item
    // does nothing.
    void ToggleClickCheck(int Index);
    void InvalidateItem(int Index);

    win::LPARAM GetItemData(int Index) override;
    void SetItemData(int Index, win::LPARAM AData) override;
    void ResetContent() override;
    void DeleteString(int Index) override;

protected:
    void CreateWnd() override;
    void DestroyWnd() override;

private:
    void CheckIndex(int Index);
    TspCheckListBoxDataWrapper* Wrapper(int Index);
    TspCheckListBoxDataWrapper* MakeWrapper(int Index);

    std::unordered_map<TspCheckListBoxDataWrapper*, std::unique_ptr<TspCheckListBoxDataWrapper>> FWrappers;
    // While the window is re-created the data slots carry the wrappers themselves.
    bool FRawData = false;
};

// The check-list description's check rectangles, empty when the description is of another kind.
struct TspCheckSkin {
    TRect ItemCheckRect{}, CheckImageRect{}, UnCheckImageRect{};
};
TspCheckSkin ReadCheckSkin(TspSkinData* Data, int ControlIndex);

// The check picture Source of Picture drawn at (X, Y) on C, its bottom-left colour transparent:
// plain, lightened half-way to white (a grayed item) or blended 40 % over C (a disabled item).
enum class TspCheckLook { Plain, Grayed, Disabled };
void DrawSkinCheck(TCanvas* C, int X, int Y, TBitmap* Picture, const TRect& Source, TspCheckLook Look);
// The built-in look's box and tick for State in an item bitmap of height H; the zone left of the text
// is filled white unless it keeps a skinned item's background.
void DrawDefaultCheck(TCanvas* C, int H, TCheckBoxState State, bool Enabled, bool FillZone = true);

template <class Base> class TspCheckMarks : public Base {
public:
    explicit TspCheckMarks(TComponent* AOwner)
        : Base(AOwner, [](TComponent* Owner) { return new TspCheckListBox(Owner); }) {}

    TspCheckListBox* CheckList() const { return static_cast<TspCheckListBox*>(this->ListBox()); }

protected:
    void GetSkinData() override {
        Base::GetSkinData();
        FCheckSkin = ReadCheckSkin(this->SkinData(), this->ControlIndex);
    }

    // The skin's check cell of an item of W x H, moved with the item's growth.
    TRect CheckCell(int W, int H) const {
        TRect Cell = FCheckSkin.ItemCheckRect;
        if (Cell.Left >= this->ItemTextRect.Right) {
            const int DW = W - RectWidth(this->SItemRect);
            Cell.Left += DW;
            Cell.Right += DW;
        }
        if (!this->UseSkinItemHeight) Cell.Bottom += H - RectHeight(this->SItemRect);
        return Cell;
    }

    // A description without check pictures (a plain list box's, say) keeps the built-in check box and
    // zone, so that the states stay visible and clickable.
    bool SkinChecks() const { return this->Skinned() && RectWidth(FCheckSkin.CheckImageRect) > 0; }

    // Whether X (inner-list coordinates) lies in the check zone of item Index.
    bool InCheckZone(int Index, int X) {
        const TRect R = this->ItemRect(Index);
        if (!SkinChecks()) return X - R.Left < kCheckZoneWidth;
        const TRect Cell = CheckCell(RectWidth(R), RectHeight(R));
        return X >= R.Left + Cell.Left && X < R.Left + Cell.Right;
    }

    void DrawItemMark(TCanvas* C, int Index, int W, int H, bool Skin, TRect& TextR) override {
        TspCheckListBox* L = CheckList();
        const TCheckBoxState S = L->State(Index);
        const bool Enabled = L->ItemEnabled(Index);
        if (!Enabled) C->Font()->SetColor(Skin ? TColor(0x808080) : clGrayText);
        if (!Skin || !SkinChecks()) {
            DrawDefaultCheck(C, H, S, Enabled, !Skin);
            TextR.Left = std::max(Skin ? TextR.Left : 0, kCheckZoneWidth + 2);
            return;
        }
        const TRect Cell = CheckCell(W, H);
        const TRect& Pic = S == cbChecked ? FCheckSkin.CheckImageRect : FCheckSkin.UnCheckImageRect;
        TRect Source = Pic;
        TspCheckLook Look = TspCheckLook::Plain;
        if (S == cbGrayed && L->AllowGrayed) {
            Source = FCheckSkin.CheckImageRect;
            Look = TspCheckLook::Grayed;
        } else if (!Enabled)
            Look = TspCheckLook::Disabled;
        const int PW = RectWidth(FCheckSkin.CheckImageRect), PH = RectHeight(FCheckSkin.CheckImageRect);
        DrawSkinCheck(C, Cell.Left + RectWidth(Cell) / 2 - PW / 2, Cell.Top + RectHeight(Cell) / 2 - PH / 2,
                      this->Picture, Source, Look);
    }

    TspCheckSkin FCheckSkin;
};

#pragma once
// The track edit: a skinned edit that holds an integer, with a button that drops down a horizontal
// track bar under (or over) the field. Typing, the Up and Down keys, the mouse wheel and the bar all
// change the same Value, kept in MinValue..MaxValue; the field and the open bar follow each other.

#include "skin/boxes/SkinDropDown.h"
#include "skin/boxes/SkinEdit.h"
#include "skin/boxes/SkinValueModel.h"
#include "skin/controls/SkinTrackBar.h"

#include <cstdint>
#include <string>

// The track edit's drop-down: a track bar in a drop-down window that never takes the focus.
class TspSkinPopupTrackBar : public TspDropDownControl<TspSkinTrackBar> {
public:
    explicit TspSkinPopupTrackBar(TComponent* AOwner);
    void SetSkinDataName(const std::string& Value) override { SkinDataName = Value; }
};

// The side a bar wider (or narrower) than the field extends to: the field's left edge or its right.
enum TspTrackBarPopupKind { tbpRight, tbpLeft };

constexpr const char* kspTrackEditBarName = kspHTrackBarName;

class TspSkinTrackEdit : public TspSkinCustomEdit {
public:
    explicit TspSkinTrackEdit(TComponent* AOwner);
    ~TspSkinTrackEdit() override;

    // ---- published properties -------------------------------------------------------------------
    int Increment = 1;
    bool SupportUpDownKeys = true;
    TspTrackBarPopupKind PopupKind = tbpRight;
    bool JumpWhenClick() const;
    void SetJumpWhenClick(bool Value);
    // 0: the field's width.
    int TrackBarWidth = 0;
    bool TrackBarAlphaBlend = false;
    bool TrackBarAlphaBlendAnimation = false;
    std::uint8_t TrackBarAlphaBlendValue = 0;
    // Applied at each drop-down.
    std::string TrackBarSkinDataName = kspTrackEditBarName;
    // Value is not clamped again when the range changes; equal bounds mean no range.
    int MinValue() const { return FMinValue; }
    void SetMinValue(int Value) { FMinValue = Value; }
    int MaxValue() const { return FMaxValue; }
    void SetMaxValue(int Value) { FMaxValue = Value; }
    int Value() const { return FValue; }
    // Clamps, writes the text and moves an open bar.
    void SetValue(int AValue);

    int CheckValue(double X) const;
    bool IsNumText(const std::string& Text) const { return Model().IsNumText(Text); }
    bool IsValidChar(char Key);

    void DropDown();
    void CloseUp();
    void ButtonClick(TObject* Sender);
    void TrackBarChange(TObject* Sender);
    TspSkinPopupTrackBar* TrackBar() const { return FTrackBar; }

    void Dispatch(TMessage& Message) override;

protected:
    void Change() override;
    void KeyDown(win::WORD& Key, TShiftState Shift) override;
    void KeyPress(char& Key) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    TspValueModel Model() const;
    void WriteValueText();
    // Steps the open bar, or Value when it is closed.
    void Step(int Delta);

    TspSkinPopupTrackBar* FTrackBar = nullptr;
    int FMinValue = 0;
    int FMaxValue = 100;
    int FValue = 0;
    bool FInternalUpdate = false;
    bool FReformatting = false;
};

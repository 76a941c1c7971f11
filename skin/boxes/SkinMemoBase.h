#pragma once
// What the two skinned memos share: the font and colours of a "memo" description with a hot look
// while the pointer is over the memo or it has the focus, attached skinned scroll bars kept in step
// with the memo's scroll state both ways, the wheel, the disabled text drawn by the memo itself, and
// the edits' skinned context menu.

#include "skin/controls/SkinScrollBarHost.h"

#include "platform/gui/Edits.h"

#include <memory>
#include <string>

class TspSkinData;
class TspSkinPopupMenu;
class TspSkinScrollBar;
class TspDataSkinMemoControl;

constexpr const char* kspMemoName = "memo";

class TspSkinMemoBase : public TMemo {
public:
    explicit TspSkinMemoBase(TComponent* AOwner);
    ~TspSkinMemoBase() override;

    TspSkinData* SkinData() const { return FSkinData; }
    void SetSkinData(TspSkinData* Value);
    std::string SkinDataName = kspMemoName;
    bool UseSkinFont = true;
    bool UseSkinFontColor = true;
    TFont* DefaultFont() const { return FDefaultFont.get(); }
    void SetDefaultFont(TFont* Value);
    TspSkinScrollBar* VScrollBar() const { return FBars.Bar(sbVertical); }
    void SetVScrollBar(TspSkinScrollBar* Value);
    TspSkinScrollBar* HScrollBar() const { return FBars.Bar(sbHorizontal); }
    void SetHScrollBar(TspSkinScrollBar* Value);
    // Stored; the memo does not fire them.
    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseLeave;

    virtual void ChangeSkinData() = 0;
    bool Skinned() const { return FIndex != -1; }
    // Gives the attached bars the memo's scroll state, or disables them.
    void UpDateScrollRange();
    // The "edit" description's disabled font colour; clGrayText without one or without a skin.
    TColor GetDisabledFontColor() const;
    TspSkinPopupMenu* SysPopupMenu() const { return FSysPopupMenu; }

    void Dispatch(TMessage& Message) override;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void Change() override;
    // Reads the description; returns it, or none when there is no description of the memo's kind.
    virtual const TspDataSkinMemoControl* GetSkinData();
    // Whether editing commands are refused (the menu's state).
    virtual bool EditsRefused() { return ReadOnly(); }
    // Whether the hot look changes the background colour too.
    virtual bool HotBackground() const { return true; }
    // The font of the description (UseSkinFont) or the default one, and the skin's character set.
    void ApplySkinFont(TFont* F) const;
    TFontCharset SkinCharSet() const;
    void HotChanged(bool Active);
    // Realigns the attached bars (the form lays them out again).
    void RealignBars();
    bool MouseIn() const { return FMouseIn; }

    TspSkinData* FSkinData = nullptr;
    std::unique_ptr<TFont> FDefaultFont;
    int FIndex = -1;
    std::string FFontName;
    TFontStyles FFontStyle;
    int FFontHeight = 0;
    TColor FFontColor = 0, FActiveFontColor = 0, FBGColor = 0, FActiveBGColor = 0;

private:
    void BarScroll(TScrollBarKind Kind);
    void PaintDisabled(TMessage& Message);
    void ContextMenu(TMessage& Message);

    TspScrollBarHost FBars;
    bool FMouseIn = false;
    bool FSelecting = false;
    TspSkinPopupMenu* FSysPopupMenu = nullptr;
};

#pragma once
// The speed button of toolbars: a hover glyph swapped in while the pointer is over it, a caption that
// can be hidden and brought back, hover events; and its variant that drops a popup menu.

#include "platform/gui/ActnList.h"
#include "platform/gui/Buttons.h"
#include "platform/gui/Menus.h"

#include <cstdint>
#include <memory>
#include <string>

class TRzToolbarButton;

// Carries the action's Checked to Down while they agree, and no caption while the button ignores
// the action's caption.
class TRzToolbarButtonActionLink : public TControlActionLink {
public:
    explicit TRzToolbarButtonActionLink(TRzToolbarButton* AClient);
    bool IsCaptionLinked() override;
    bool IsCheckedLinked() override;
    void SetChecked(bool Value) override;

private:
    TRzToolbarButton* FButton;
};

class TRzToolbarButton : public TSpeedButton {
public:
    explicit TRzToolbarButton(TComponent* AOwner);
    ~TRzToolbarButton() override;

    TBitmap* HotGlyph() { return FHotGlyph.get(); }
    // Also turns UseHotGlyph on, even for an empty glyph.
    virtual void SetHotGlyph(TBitmap* Value);
    TNumGlyphs HotNumGlyphs() const { return FHotNumGlyphs; }
    virtual void SetHotNumGlyphs(TNumGlyphs Value);
    bool UseHotGlyph() const { return FUseHotGlyph; }
    void SetUseHotGlyph(bool Value) { FUseHotGlyph = Value; }
    bool IgnoreActionCaption() const { return FIgnoreActionCaption; }
    void SetIgnoreActionCaption(bool Value) { FIgnoreActionCaption = Value; }
    bool ShowCaption() const { return FShowCaption; }
    // Hiding keeps the caption aside; showing puts it back.
    virtual void SetShowCaption(bool Value);
    // The caption the button shows or, while captions are hidden, the one it keeps for later.
    virtual std::string GetCaption();
    // While captions are hidden the text is kept for when they show again.
    virtual void SetCaption(const std::string& Value);
    const std::string& SaveCaption() const { return FSaveCaption; }
    bool MouseOver() const { return FMouseOver; }

    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseLeave;

    void Dispatch(TMessage& Message) override;
    void DefineProperties(TFiler* Filer) override;

protected:
    void ActionChange(TObject* Sender, bool CheckDefaults) override;
    TControlActionLinkClass GetActionLinkClass() override;
    // Text that arrives while captions are hidden (an action's caption, say) is kept for later.
    void SetTextBuf(const std::string& Value) override;

private:
    void HotGlyphChanged();
    void PutGlyphBack();

    std::unique_ptr<TBitmap> FHotGlyph;
    TNumGlyphs FHotNumGlyphs = 1;
    bool FUseHotGlyph = false;
    bool FShowCaption = true;
    bool FIgnoreActionCaption = false;
    std::string FSaveCaption;
    bool FMouseOver = false;
    bool FSwapped = false;
    std::unique_ptr<TBitmap> FSavedGlyph;
    TNumGlyphs FSavedNumGlyphs = 0;
};

class TRzMenuToolbarButton : public TRzToolbarButton {
public:
    static constexpr int kDefaultWidth = 40;
    // The arrow part at the right edge (the left edge under right-to-left alignment), and where
    // the arrow's apex lies from that edge.
    static constexpr int kArrowPart = 15;
    static constexpr int kArrowApex = 8;

    explicit TRzMenuToolbarButton(TComponent* AOwner);

    TPopupMenu* DropDownMenu() const { return FDropDownMenu; }
    void SetDropDownMenu(TPopupMenu* Value);
    bool ShowArrow() const { return FShowArrow; }
    void SetShowArrow(bool Value);
    TNotifyEvent OnDropDown; // the sender is the menu

    void Click() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

protected:
    virtual void DoDropDown();
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void Paint() override;

private:
    TPopupMenu* FDropDownMenu = nullptr;
    bool FShowArrow = true;
    bool FSkipNextClick = false;
    std::uint32_t FLastDrop = 0;
};

#pragma once
// The platform's rich edit without its own border, with colours and font from a "richedit"
// description while SkinSupport is on, and two attached skinned scroll bars mirroring its native
// bars. Unlike the list and tree views it never hides a bar or realigns its parent: a bar is disabled
// while the native one has nothing to scroll, and the vertical bar's line steps are made by the edit.

#include "skin/bases/SkinClient.h"
#include "skin/controls/SkinScrollBarHost.h"
#include "skin/controls/SkinViewLook.h"

#include "platform/gui/Edits.h"

#include <string>

class TspSkinData;
class TspSkinScrollBar;

class TspSkinRichEdit : public TCustomRichEdit, public TspSkinClient {
public:
    explicit TspSkinRichEdit(TComponent* AOwner);
    ~TspSkinRichEdit() override;

    bool SkinSupport() const { return FSkinSupport; }
    void SetSkinSupport(bool Value) { FSkinSupport = Value; }
    TspSkinData* SkinData() const override { return FLook.SkinData(); }
    void SetSkinData(TspSkinData* Value) override;
    std::string SkinDataName = "richedit";
    TFont* DefaultFont() const { return FLook.DefaultFont(); }
    void SetDefaultFont(TFont* Value) { FLook.SetDefaultFont(Value, FSkinSupport); }
    TColor DefaultColor() const { return FLook.DefaultColor(); }
    void SetDefaultColor(TColor Value) { FLook.SetDefaultColor(Value, FSkinSupport); }
    TspSkinScrollBar* VScrollBar() const { return FBars.Bar(sbVertical); }
    void SetVScrollBar(TspSkinScrollBar* Value);
    TspSkinScrollBar* HScrollBar() const { return FBars.Bar(sbHorizontal); }
    void SetHScrollBar(TspSkinScrollBar* Value);

    void ChangeSkinData() override;
    // Gives each attached bar the native bar's range, or disables it while there is nothing to scroll.
    void UpDateScrollBars();
    // The native bar is hidden or has nothing to scroll.
    bool VScrollDisabled();
    bool HScrollDisabled();

    void Notification(TComponent* AComponent, TOperation Operation) override;
    void Loaded() override;
    void WndProc(TMessage& Message) override;

protected:
    void CreateParams(TCreateParams& Params) override;
    void Change() override;

private:
    void SetBar(TScrollBarKind Kind, TspSkinScrollBar* Value);
    bool NativeDisabled(long Object);
    void BarScroll(TScrollBarKind Kind);
    void BarLine(int Direction);

    TspViewLook FLook;
    TspScrollBarHost FBars;
    bool FSkinSupport = false;
};

// Moves a multi-line edit's text to an attached bar's Position: vertically by whole lines, a count
// that holds 32 bits (a thumb message carries only 16 and a long text would wrap), horizontally in
// pixels through the thumb message.
void ScrollEditToBar(TWinControl* Edit, TScrollBarKind Kind, int Position);

// Registers the skinned rich edit with the skin walk's class registry.
void InstallSkinRichEdits();

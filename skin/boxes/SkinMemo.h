#pragma once
// The skinned memo: the platform memo with no non-client area, a frame and background painted inside
// the window from a "memo" description (or a built-in grey frame), text kept clear of the frame, a hot
// look while the pointer is over it or it has the focus, its own read-only guard, the edits' skinned
// context menu, and attached skinned scroll bars kept in step with its scroll state both ways.

#include "skin/controls/SkinScrollBarHost.h"
#include "skin/model/SPUtils.h"

#include "platform/gui/Edits.h"

#include <cstdint>
#include <memory>
#include <string>

class TspSkinData;
class TspSkinPopupMenu;
class TspSkinScrollBar;

constexpr const char* kspMemoName = "memo";

class TspSkinMemo : public TMemo {
public:
    explicit TspSkinMemo(TComponent* AOwner);
    ~TspSkinMemo() override;

    TspSkinData* SkinData() const { return FSkinData; }
    void SetSkinData(TspSkinData* Value);
    std::string SkinDataName = kspMemoName;
    bool UseSkinFont = true;
    bool UseSkinFontColor = true;
    TFont* DefaultFont() const { return FDefaultFont.get(); }
    void SetDefaultFont(TFont* Value);
    // On: the background is composed off-screen from the skin picture and the text drawn over it.
    bool BitMapBG() const { return FBitMapBG; }
    void SetBitMapBG(bool Value);
    // Blends the background with what lies under the memo, by 1 - AlphaBlendValue / 255.
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool Value);
    std::uint8_t AlphaBlendValue() const { return FAlphaBlendValue; }
    void SetAlphaBlendValue(std::uint8_t Value);
    TspSkinScrollBar* VScrollBar() const { return FBars.Bar(sbVertical); }
    void SetVScrollBar(TspSkinScrollBar* Value);
    TspSkinScrollBar* HScrollBar() const { return FBars.Bar(sbHorizontal); }
    void SetHScrollBar(TspSkinScrollBar* Value);
    // The memo's own flag: the window stays writable and the memo drops editing itself.
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value) { FReadOnly = Value; }
    // Stored; the memo does not fire them.
    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseLeave;

    void ChangeSkinData();
    bool Skinned() const { return FIndex != -1; }
    // Gives the attached bars the memo's scroll state, or disables them.
    void UpDateScrollRange();
    // The formatting rectangle: the client area less the frame.
    void AdjustTextBorders();
    TRect TextRect() const { return FTextRect; }
    void DrawMemoBackGround(TCanvas* C);
    void SkinFramePaint(TCanvas* C);
    TColor GetDisabledFontColor() const;
    TspSkinPopupMenu* SysPopupMenu() const { return FSysPopupMenu; }

    void Invalidate() override;
    void Dispatch(TMessage& Message) override;

protected:
    void CreateParams(TCreateParams& Params) override;
    void Loaded() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void Change() override;

private:
    void GetSkinData();
    void BarScroll(TScrollBarKind Kind);
    void HotChanged(bool Active);
    void PaintDisabled(TMessage& Message);
    void EraseBackground(TMessage& Message);
    void ContextMenu(TMessage& Message);
    // The frame margins of the description: left, top, right, bottom.
    TRect FrameMargins() const;

    TspSkinData* FSkinData = nullptr;
    std::unique_ptr<TFont> FDefaultFont;
    bool FBitMapBG = true;
    bool FReadOnly = false;
    bool FTransparent = false;
    std::uint8_t FAlphaBlendValue = 0;
    TspScrollBarHost FBars;

    int FIndex = -1;
    TBitmap* FPicture = nullptr;
    TRect FSkinRect{}, FActiveSkinRect{}, FClRect{};
    TPoint FLTPoint{}, FRTPoint{}, FLBPoint{}, FRBPoint{};
    std::string FFontName;
    TFontStyles FFontStyle;
    int FFontHeight = 0;
    TColor FFontColor = 0, FActiveFontColor = 0, FBGColor = 0, FActiveBGColor = 0;
    bool FLeftStretch = false, FTopStretch = false, FRightStretch = false, FBottomStretch = false;
    bool FStretchEffect = false;
    TspStretchType FStretchType = spstFull;

    bool FMouseIn = false;
    bool FSelecting = false;
    TRect FTextRect{};
    TspSkinPopupMenu* FSysPopupMenu = nullptr;
};

// Registers the memo with the skin walk's class registry.
void InstallSkinMemos();

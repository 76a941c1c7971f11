#pragma once
// The skinned collapsible panel: a container with a caption bar carrying a close button and a roll
// button. Rolled vertically only the caption strip stays; rolled horizontally a narrow strip at the
// left with the caption read upward. It can be moved by its caption and sized by its right and bottom
// edges. Its look comes from an "expanel" description, or a plain three-dimensional default.

#include "skin/bases/SkinControl.h"

#include <memory>

class TCustomImageList;
class TspDataSkinExPanelControl;

enum TspExPanelRollKind { rkRollHorizontal, rkRollVertical };

constexpr int kExPanelCaptionHeight = 21;
constexpr int kExPanelWidth = 150;
constexpr int kExPanelHeight = 100;

class TspSkinExPanel : public TspSkinCustomControl {
public:
    explicit TspSkinExPanel(TComponent* AOwner);
    ~TspSkinExPanel() override;

    bool RollState() const { return FRollState; }
    void SetRollState(bool Value);
    TspExPanelRollKind RollKind() const { return FRollKind; }
    void SetRollKind(TspExPanelRollKind Value);
    bool ShowRollButton() const { return FShowButton[kRollButton]; }
    void SetShowRollButton(bool Value);
    bool ShowCloseButton() const { return FShowButton[kCloseButton]; }
    void SetShowCloseButton(bool Value);
    int DefaultCaptionHeight() const { return FDefaultCaptionHeight; }
    void SetDefaultCaptionHeight(int Value);
    // The size before a roll of that direction; 0 when not rolled that way.
    int RealWidth = 0;
    int RealHeight = 0;
    bool Moveable = false;
    bool Sizeable = false;
    TCustomImageList* CaptionImageList() const { return FCaptionImageList; }
    void SetCaptionImageList(TCustomImageList* Value);
    int CaptionImageIndex() const { return FCaptionImageIndex; }
    void SetCaptionImageIndex(int Value);
    TBitmap* Glyph() const { return FGlyph.get(); }
    void SetGlyph(TBitmap* Value);
    int NumGlyphs() const { return FNumGlyphs; }
    void SetNumGlyphs(int Value);
    int Spacing() const { return FSpacing; }
    void SetSpacing(int Value);
    TNotifyEvent OnChangeRollState;
    TNotifyEvent OnClose;

    // Hides the panel, then tells OnClose.
    void Close();
    int GetRollWidth() const;
    int GetRollHeight() const;
    // The caption buttons' places as the last image build put them (empty when hidden).
    TRect ButtonRect(int Index) const { return FButtons[Index].R; }
    int ActiveButton() const { return FActive; }

    static constexpr int kCloseButton = 0;
    static constexpr int kRollButton = 1;

    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
    void AdjustClientRect(TRect& Rect) override;
    void ChangeSkinData() override;
    void Dispatch(TMessage& Message) override;

protected:
    void CreateControlDefaultImage(TBitmap* B) override;
    void CreateControlSkinImage(TBitmap* B) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void CancelPress() override;
    void MouseMove(TShiftState Shift, int X, int Y) override;

private:
    struct TCaptionButton {
        TRect R{};
        bool MouseIn = false;
        bool Down = false;
    };
    const TspDataSkinExPanelControl* Description() const;
    void ShowControls();
    void HideControls();
    void TestActive(int X, int Y);
    void DrawButton(TCanvas* C, int I);
    // Draws button I on the control itself.
    void RedrawButton(int I);
    // The caption image's size, and drawing it at (X, Y).
    TPoint CaptionImageSize() const;
    void DrawCaptionImage(TCanvas* C, int X, int Y);
    // The caption area for the hit test, by the present state.
    TRect CaptionHitArea() const;
    win::LRESULT HitTest(TPoint P);
    // The caption and its image in R, across or turned upward.
    void DrawCaption(TCanvas* C, TRect R, bool Turned);

    bool FRollState = false;
    TspExPanelRollKind FRollKind = rkRollVertical;
    // The kind the panel was rolled with: rolling back undoes that one.
    TspExPanelRollKind FRolledKind = rkRollVertical;
    bool FShowButton[2] = {true, true};
    int FDefaultCaptionHeight = kExPanelCaptionHeight;
    TCustomImageList* FCaptionImageList = nullptr;
    int FCaptionImageIndex = -1;
    std::unique_ptr<TBitmap> FGlyph;
    int FNumGlyphs = 1;
    int FSpacing = 2;
    TCaptionButton FButtons[2];
    int FActive = -1;
    int FPressed = -1;
    bool FRolling = false;
    int FSavedConstraints[4] = {0, 0, 0, 0}; // max width, min width, max height, min height
};

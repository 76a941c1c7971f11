#pragma once
// The skinned container: a frame and client area from the skin's "panel" description (a 3D frame
// without one), an optional caption bar with a check box (checked mode) and a roll-up arrow (roll-up
// mode), a transparent look over the parent's picture, and the client area its children align to.
// The group box is a panel in caption mode; the paint panel lets its owner paint the client area.

#include "skin/bases/SkinControl.h"

#include "platform/gdi/Graphics.h"

#include <functional>
#include <memory>
#include <string>

class TCustomImageList;

enum TspImagePosition { spipDefault, spipLeft };
// Scoped: the class library's bevel cuts use the same names.
enum class TspSkinBorderStyle { bvFrame, bvRaised, bvLowered, bvNone };

constexpr int kspPanelDefaultSize = 150;
constexpr int kspPanelDefaultCaptionHeight = 22;

class TspSkinPanel : public TspSkinCustomControl {
public:
    explicit TspSkinPanel(TComponent* AOwner);
    ~TspSkinPanel() override;

    // ---- published properties -------------------------------------------------------------------
    TspImagePosition ImagePosition() const { return FImagePosition; }
    void SetImagePosition(TspImagePosition Value);
    bool TransparentMode() const { return FTransparentMode; }
    void SetTransparentMode(bool Value);
    TCustomImageList* CaptionImageList() const { return FCaptionImageList; }
    void SetCaptionImageList(TCustomImageList* Value);
    int CaptionImageIndex() const { return FCaptionImageIndex; }
    void SetCaptionImageIndex(int Value);
    // The height before the panel was rolled up; -1 while it is not.
    int RealHeight = -1;
    bool AutoEnabledControls = true;
    bool CheckedMode() const { return FCheckedMode; }
    void SetCheckedMode(bool Value);
    bool Checked() const { return FChecked; }
    void SetChecked(bool Value);
    TBitmap* Glyph() const { return FGlyph.get(); }
    void SetGlyph(TBitmap* Value);
    int NumGlyphs() const { return FNumGlyphs; }
    void SetNumGlyphs(int Value);
    int Spacing() const { return FSpacing; }
    void SetSpacing(int Value);
    TAlignment DefaultAlignment() const { return FDefaultAlignment; }
    void SetDefaultAlignment(TAlignment Value);
    int DefaultCaptionHeight() const { return FDefaultCaptionHeight; }
    virtual void SetDefaultCaptionHeight(int Value);
    TspSkinBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TspSkinBorderStyle Value);
    bool CaptionMode() const { return FCaptionMode; }
    virtual void SetCaptionMode(bool Value);
    bool RollUpMode() const { return FRollUpMode; }
    void SetRollUpMode(bool Value);
    bool RollUpState() const { return FRollUpState; }
    void SetRollUpState(bool Value);

    TNotifyEvent OnChecked;
    TNotifyEvent OnChangeRollUpState;

    // ---- operations ------------------------------------------------------------------------------
    // The area the children align to, in the panel's own coordinates.
    TRect GetSkinClientRect();
    // The client area of the transparent look.
    TRect GetTranparentClientRect();

    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
    void AdjustClientRect(TRect& Rect) override;
    bool CanAutoSize(int& NewWidth, int& NewHeight) override;
    void ChangeSkinData() override;
    void Dispatch(TMessage& Message) override;

protected:
    void GetSkinData() override;
    void CreateControlDefaultImage(TBitmap* B) override;
    void CreateControlSkinImage(TBitmap* B) override;
    void Paint() override;
    void CreateParams(TCreateParams& Params) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    // Called with the off-screen canvas at the end of both transparent looks.
    virtual void PaintTransparent(TCanvas* C) {}

    void DoRollUp(bool Up);
    void HideControls();
    void ShowControls();
    // Draws the source rectangle of the skin picture at (X, Y), its bottom-left pixel transparent.
    static void SkinDrawCheckImage(int X, int Y, TCanvas* Target, const TRect& Source, TBitmap* Picture);

    // The skin caption values of the description.
    TRect CaptionRect{};
    TAlignment Alignment = taLeftJustify;
    std::string FontName;
    TFontStyles FontStyle;
    int FontHeight = 0;
    TColor FontColor = clBtnText;
    int BGPictureIndex = -1;
    TRect CheckImageRect{};
    TRect UnCheckImageRect{};
    TRect MarkFrameRect{};
    TRect FrameRect{};
    TRect FrameTextRect{};
    int FrameLeftOffset = 0;
    int FrameRightOffset = 0;
    // Where a click toggles the check box and the roll-up state.
    TRect CaptionHitRect{};

private:
    bool HasDescription() const { return ControlIndex != -1; }
    void SetCaptionFont(TCanvas* C);
    // The glyph cell or the caption image: its width, and drawing it at (X, Y).
    bool HasCaptionImage() const;
    int CaptionImageWidth() const;
    int CaptionImageHeight() const;
    void DrawCaptionImage(TCanvas* C, int X, int Y);
    void DrawSkinCaption(TCanvas* C);
    void PaintTransparentFrame();
    void PaintTransparentCaption();
    // Covers the panel with Source (the client piece or the background picture).
    void FillPanel(TBitmap* Source, bool Background);
    // The client piece of the skin picture.
    void CopyClientPiece(TBitmap& Piece) const;
    void RepaintAndRealign();
    // The text colour of the transparent caption: the skin's standard label colour.
    TColor TransparentCaptionColor() const;

    TspImagePosition FImagePosition = spipDefault;
    bool FTransparentMode = false;
    TCustomImageList* FCaptionImageList = nullptr;
    int FCaptionImageIndex = -1;
    bool FCheckedMode = false;
    bool FChecked = false;
    std::unique_ptr<TBitmap> FGlyph;
    int FNumGlyphs = 1;
    int FSpacing = 2;
    TAlignment FDefaultAlignment = taLeftJustify;
    int FDefaultCaptionHeight = kspPanelDefaultCaptionHeight;
    TspSkinBorderStyle FBorderStyle = TspSkinBorderStyle::bvFrame;
    bool FCaptionMode = false;
    bool FRollUpMode = false;
    bool FRollUpState = false;
    bool FRolling = false;
    // Set while HideControls holds the alignment off, so a second roll-up does not hold it twice.
    bool FControlsHidden = false;
    // The constraints a roll-up took away, given back when the panel rolls down.
    int FSavedMaxWidth = 0, FSavedMinWidth = 0, FSavedMaxHeight = 0, FSavedMinHeight = 0;
    bool FConstraintsSaved = false;
};

// A panel in caption mode, drawn from the skin's "groupbox" description.
class TspSkinGroupBox : public TspSkinPanel {
public:
    explicit TspSkinGroupBox(TComponent* AOwner);
};

// The owner paints the client area.
using TspPaintPanelEvent = std::function<void(TCanvas* Cnvs, const TRect& R)>;

// A panel whose client area its owner paints through OnPanelPaint; it also paints itself whole when
// asked to erase, so a descendant's Paint serves both.
class TspSkinPaintPanel : public TspSkinPanel {
public:
    explicit TspSkinPaintPanel(TComponent* AOwner);
    TspPaintPanelEvent OnPanelPaint;
    void Dispatch(TMessage& Message) override;

protected:
    void PaintTransparent(TCanvas* C) override;
    void CreateControlDefaultImage(TBitmap* B) override;
    void CreateControlSkinImage(TBitmap* B) override;

private:
    void PanelPaint(TCanvas* C);
};

// Connects the form's paint-panel seam: the panel over an inactive form becomes a skinned paint panel.
void InstallSkinPanels();

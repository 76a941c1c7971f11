#pragma once
// What the skinned push button (windowed) and the skinned speed button (windowless) share: the glyph,
// image and caption they show, the down state with its group of sibling buttons, the press, release
// and press-and-hold repeat, the hover effects, and the values read from a button description. TBase is
// TspSkinCustomControl or TspGraphicSkinCustomControl; the two instances are built in
// SkinButtonCommon.cpp. Buttons of one instance form groups with each other only.

#include "skin/bases/SkinControl.h"
#include "skin/bases/SkinGraphicControl.h"
#include "skin/controls/SkinButtonEffects.h"
#include "skin/controls/SkinButtonFaces.h"
#include "skin/controls/SkinRepeat.h"

#include <functional>
#include <memory>

class TBitmap;
class TCanvas;
class TCustomImageList;
class TspDataSkinButtonControl;
class TspSkinImagesMenu;

constexpr int kDefaultRepeatIntervalMs = 100;
constexpr int kMaxGlyphCells = 4;

// Fired while a face is built; leaving DrawDefault false keeps the glyph, image and caption off it.
using TspButtonPaintEvent = std::function<void(TObject* Sender, TCanvas* Cnvs, const TRect& R, bool ADown,
                                               bool AMouseIn, bool& DrawDefault)>;

// The values a button copies from its description at every look-up.
struct TspButtonSkinValues {
    std::string FontName;
    int FontHeight = 0;
    TFontStyles FontStyle;
    TspFaceFontColors FontColors;
    TRect ActiveSkinRect{}, DownSkinRect{}, DisabledSkinRect{}, FocusedSkinRect{};
    bool Morphing = false;
    TMorphKind MorphKind = mkDefault;
    TRect AnimateSkinRect{};
    int FrameCount = 0;
    int AnimateInterval = 0;
    bool ShowFocus = false;
    TRect MenuMarkerRect{}, MenuMarkerActiveRect{}, MenuMarkerDownRect{}, MenuMarkerFlatRect{};
    TColor MenuMarkerTransparentColor = 0;
};

template <class TBase> class TspSkinButtonCommon : public TBase, protected TspButtonEffectsHost {
public:
    explicit TspSkinButtonCommon(TComponent* AOwner);
    ~TspSkinButtonCommon() override;

    // ---- published properties -------------------------------------------------------------------
    TBitmap* Glyph() const { return FGlyph.get(); }
    void SetGlyph(TBitmap* Value);
    int NumGlyphs() const { return FNumGlyphs; }
    // Values outside 1 to kMaxGlyphCells are refused.
    void SetNumGlyphs(int Value);
    TspButtonLayout Layout() const { return FLayout; }
    void SetLayout(TspButtonLayout Value);
    int Margin() const { return FMargin; }
    // Values below -1 are refused (-1 centres).
    void SetMargin(int Value);
    int Spacing() const { return FSpacing; }
    void SetSpacing(int Value);
    TCustomImageList* ImageList() const { return FImageList; }
    void SetImageList(TCustomImageList* Value);
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int Value);
    bool Down() const { return FDown; }
    // Going down latches the morph at the active look; going up lets it fade back. A group button
    // going down (without AllowAllUp) raises the other down buttons of its group on the same parent.
    virtual void SetDown(bool Value);
    int GroupIndex() const { return FGroupIndex; }
    virtual void SetGroupIndex(int Value) { FGroupIndex = Value; }
    bool AllowAllUp = false;
    bool RepeatMode = false;
    int RepeatInterval = kDefaultRepeatIntervalMs;
    bool UseSkinSize = true;
    bool UseSkinFontColor = true;
    TspButtonPaintEvent OnPaint;
    TspSkinImagesMenu* SkinImagesMenu() const { return FSkinImagesMenu; }
    void SetSkinImagesMenu(TspSkinImagesMenu* Value);
    bool UseImagesMenuImage = false;
    bool UseImagesMenuCaption = false;

    // The button's click: OnClick, or the linked action when there is no OnClick.
    virtual void ButtonClick();
    // Mouse releases never click through the class library: every click comes from ButtonClick.
    void Click() override {}
    // Back to the plain up look: hover, Down and the morph cleared, the animation stopped.
    void RefreshButton();

    void ChangeSkinData() override;
    void Dispatch(TMessage& Message) override;

    // ---- state ----------------------------------------------------------------------------------
    bool MouseIn() const { return FMouseIn; }
    // The pointer itself is over the button (MouseIn may also stand for a default button's look).
    bool PointerIn() const { return FPointerIn; }
    double MorphFactor() const { return FEffects.MorphFactor(); }
    int AnimationFrame() const { return FEffects.AnimationFrame(); }
    bool Repeating() const { return FRepeat.Ticking(); }

protected:
    // ---- skin -----------------------------------------------------------------------------------
    void GetSkinData() override;
    // The description as a button description; none without one or for a description of another
    // kind (which draws the default look).
    const TspDataSkinButtonControl* ButtonDescription() const;
    // Whether the morph and the frame animation may run (a flat speed button has neither).
    virtual bool EffectsWanted() const { return true; }
    // With UseSkinSize or in the nine-slice mode the skin's sizing; otherwise any size, with the
    // content rect grown from the description's by the difference.
    void CalcSize(int& AWidth, int& AHeight) override;
    // The picture rect R composed into B (stretched without the skin's size outside the nine-slice
    // mode), and the face's font and font colour set; returns the content rect.
    TRect ComposeStateImage(TBitmap* B, const TRect& R, bool ADown, bool AMouseIn);
    TRect FaceRect(TspFaceRect R) const;
    // What the face choice reads of the button now.
    TspFaceState FaceState() const;
    // The push button's focus (focused with CanFocused on); a speed button never has it.
    virtual bool FaceFocused() const { return false; }
    // The state image of a picture rect: the skin's composition, the font, the content.
    virtual void CreateButtonImage(TBitmap* B, const TRect& R, bool ADown, bool AMouseIn) = 0;
    // The font of a face: the skin's with UseSkinFont, else the default font; the skin's character set.
    void SetFaceFont(TCanvas* C, bool FromSkin);
    // The transition frame between the normal and the active image at the morph factor.
    void DrawTransition(TBitmap* B);
    // Blends B with what lies under the button when AlphaBlend is on, then draws it.
    void DrawFace(TBitmap* B);
    // Paints the whole face: the default look without a description; with one, the morph's transition
    // frame while it runs, else the state picture Choice.
    void PaintFace(const TspFaceChoice& Choice);
    bool Skinned() const { return this->ControlIndex != -1 && this->Picture; }
    bool FireOnPaint(TCanvas* C, const TRect& R, bool ADown, bool AMouseIn);
    // The glyph cell with the caption.
    void DrawGlyphContent(TCanvas* C, const TRect& R, const std::string& Caption, bool ADown, bool AMouseIn,
                          bool Offset);
    // The description's menu marker centred in R: the down picture when down, else the active one when
    // active, else (AFlat) the flat one, else the plain one; its transparent colour left out.
    void DrawMenuMarker(TCanvas* C, const TRect& R, bool AActive, bool ADown, bool AFlat = false);
    // The images menu's selected image, when it gives one; true when drawn.
    bool DrawImagesMenuContent(TCanvas* C, const TRect& R, const std::string& Caption, bool Offset);
    virtual std::string ContentCaption() { return this->Caption(); }
    // Whether the image index shows on the button now (a new one repaints it).
    virtual bool ImageIndexShows() const { return true; }

    // ---- effects --------------------------------------------------------------------------------
    bool EffectsOn() const override;
    bool MorphingAvailable() const override;
    bool DescriptionInUse() const override { return this->ControlIndex != -1; }
    bool TargetActive() const override { return FMouseIn; }
    void EffectsRepaint() override { this->Repaint(); }
    bool CanAnimate() const;
    void StartAnimate(bool Forward);

    // ---- mouse ----------------------------------------------------------------------------------
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void CancelPress() override;
    // While the left button holds the mouse, the class library tells the button nothing of the
    // pointer going off and coming back: the button follows it itself.
    void MouseMove(TShiftState Shift, int X, int Y) override;
    // Runs the class library's release handling (OnMouseUp) after the button's own.
    virtual void InheritedMouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
        TBase::MouseUp(Button, Shift, X, Y);
    }
    virtual void MouseEntered();
    virtual void MouseLeft();
    // Whether a change of hover redraws the button (and plays the animation).
    virtual bool HoverRedrawDue() const = 0;
    // The button keeps its active look when the pointer leaves (a default push button).
    virtual bool KeepsHoverOnLeave() const { return false; }
    void StartRepeat() { FRepeat.Start(static_cast<unsigned>(RepeatInterval)); }
    void StopRepeat() { FRepeat.Stop(); }

    void Notification(TComponent* AComponent, TOperation Operation) override;
    // An empty glyph takes the image of a linked action from its list, on magenta.
    void ActionChange(TObject* Sender, bool CheckDefaults) override;

    TspButtonSkinValues FSkin;
    TspButtonEffects FEffects{*this};
    bool FMouseIn = false;
    bool FPressed = false; // the left button went down on it and is not released yet
    bool FToggle = false;  // a group button was already down at the press: the release may raise it
    bool FDown = false;

private:
    // The pointer is over the button (the hover handling ran for it).
    void PointerCame();
    void PointerWent();
    bool FPointerIn = false;
    std::unique_ptr<TBitmap> FGlyph;
    int FNumGlyphs = 1;
    TspButtonLayout FLayout = blGlyphLeft;
    int FMargin = -1;
    int FSpacing = 1;
    TCustomImageList* FImageList = nullptr;
    int FImageIndex = -1;
    int FGroupIndex = 0;
    TspSkinImagesMenu* FSkinImagesMenu = nullptr;
    TspSkinRepeat FRepeat{[this] { ButtonClick(); }};
};

extern template class TspSkinButtonCommon<TspSkinCustomControl>;
extern template class TspSkinButtonCommon<TspGraphicSkinCustomControl>;

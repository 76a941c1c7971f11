#pragma once
// The live objects drawn on a skinned frame: made by the form component from the skin's object
// descriptions (or, without a skin, the standard caption buttons of the default frame), laid out by
// the frame geometry and drawn onto the frame bands. This holds what the frame needs of them: place,
// visibility and drawing; the objects' own input handling grows on these classes.

#include "platform/gdi/Graphics.h"
#include "platform/gui/Controls.h"
#include "skin/model/SPUtils.h"
#include "skin/model/SkinTypes.h"

#include <memory>
#include <string>

class TspSkinForm;
class TspSkinData;
class TspDataSkinObject;
class TStringList;
class TspLayerManager;
class TMenuItem;

class TspActiveSkinObject {
public:
    // AData may be null (an object of the default frame); the description is read, never changed.
    TspActiveSkinObject(TspSkinForm* AParent, const TspDataSkinObject* AData);
    virtual ~TspActiveSkinObject() = default;
    TspActiveSkinObject(const TspActiveSkinObject&) = delete;
    TspActiveSkinObject& operator=(const TspActiveSkinObject&) = delete;

    // Whether the point (relative to ObjectRect) belongs to the object: black in its mask picture.
    virtual bool InActiveMask(int X, int Y);
    // The glow picture around the object while it is hovered, on the form's glow layer.
    virtual void ShowLayer();
    virtual void HideLayer();
    // Draws the object at its ObjectRect on Cnvs (a frame band or the window). UpDate: drawn alone on
    // the screen rather than as part of a whole frame.
    virtual void Draw(TCanvas* Cnvs, bool UpDate);
    // Whole-frame painting: places an object that is laid out by its content (a main-menu item) before
    // the frame chooses the band it goes on.
    virtual void LayOut(TCanvas* /*Measure*/) {}
    // Whole-frame painting onto the bottom band, whose origin lies DY below the frame's: drawn as if
    // ObjectRect were DY higher; ObjectRect keeps its place in the frame.
    virtual void DrawOnBottomBand(TCanvas* Cnvs, int DY);
    virtual void DblClick() {}
    // X, Y in frame coordinates, as ObjectRect.
    virtual void MouseDown(int X, int Y, TMouseButton Button);
    virtual void MouseUp(int X, int Y, TMouseButton Button);
    virtual void MouseMove(int X, int Y);
    virtual void MouseEnter();
    virtual void MouseLeave();
    // Whether a morph still has to move towards the look MouseIn asks for.
    virtual bool CanMorphing();

    bool EnableMorphing() const;
    // Morphs there step by step on the form's morph timer, or draws at once.
    void Redraw();
    void DoMorphing();
    void SetMorphKf(double Value);
    bool HasActiveLook() const { return !IsNullRect(ActiveSkinRect); }
    // ObjectRect on the screen.
    TRect ScreenObjectRect() const;

    TspSkinForm* Parent;
    const TspDataSkinObject* Data;
    TspSkinData* SkinData = nullptr;
    TBitmap* Picture = nullptr;           // the frame picture (the roll-up picture for RollUp objects)
    TBitmap* ActivePicture = nullptr;     // null when the description's index is out of range
    TBitmap* ActiveMaskPicture = nullptr; // likewise
    std::string IDName;
    std::string Hint;
    std::string NormalHint, RestoreHint; // the hint and, for buttons that reverse a state, the other
    TRect SkinRect{};                    // on the skin picture (or its own picture when SkinRectInAPicture)
    TRect ActiveSkinRect{};
    TRect InActiveSkinRect{};
    TRect ObjectRect{}; // in frame coordinates at the form's current size
    bool Morphing = false;
    TMorphKind MorphKind = mkDefault;
    double MorphKf = 0;
    int CursorIndex = -1;
    int GlowLayerPictureIndex = -1, GlowLayerMaskPictureIndex = -1;
    int GlowLayerOffsetX = 0, GlowLayerOffsetY = 0;
    int GlowLayerAlphaBlendValue = 255;
    bool SkinRectInAPicture = false;
    bool RollUp = false;
    bool Visible = true;
    bool Enabled = true;
    bool Active = false;  // hovered
    bool MouseIn = false; // shows (or morphs towards) the active look
    bool Down = false;

protected:
    bool SkinUsable() const;
    // Opens Item's sub-items below (or above) the object through the form; false when there are none.
    bool OpenMenu(TMenuItem* Item, bool PopupUp);
    void ShowLayerOn(TspLayerManager* Layer);
    void HideLayerOn(TspLayerManager* Layer);
    // The normal look morphed towards the active one by MorphKf and MorphKind, at ObjectRect; with
    // InActive, through the skin's inactive effect.
    void DrawMorph(TCanvas* Cnvs, TCanvas* NormalFrom, TRect NormalRect, TCanvas* ActiveFrom,
                   TRect ActiveRect, bool InActive = false);
    // The object's own picture from the skin's active pictures; null when it has none.
    TBitmap* OwnPicture() const { return ActivePicture; }
};

// A free button of the frame: a push button, a button of a radio group (GroupIndex), or a button that
// pops up a linked menu; it keeps its down state for the application.
class TspSkinButtonObject : public TspActiveSkinObject {
public:
    TspSkinButtonObject(TspSkinForm* AParent, const TspDataSkinObject* AData);
    void Draw(TCanvas* Cnvs, bool UpDate) override;
    void MouseDown(int X, int Y, TMouseButton Button) override;
    void MouseUp(int X, int Y, TMouseButton Button) override;
    void MouseEnter() override;
    void MouseLeave() override;
    bool CanMorphing() override;
    void ShowLayer() override;
    void HideLayer() override;
    void SetDown(bool Value);
    // Pops up the linked menu at the button, through the form's menu seam.
    void TrackMenu();

    bool PopupUp = false;
    TRect DownRect{};
    TRect DisableSkinRect{};
    int GroupIndex = -1;
    TMenuItem* MenuItem = nullptr;

protected:
    bool HasDownLook() const { return !IsNullRect(DownRect); }
    void ReleaseGroup();
};

// A caption button with a window command, a second set of looks for the state it reverses, and a look
// of its own when no skin describes it.
class TspSkinStdButtonObject : public TspSkinButtonObject {
public:
    TspSkinStdButtonObject(TspSkinForm* AParent, const TspDataSkinObject* AData, TStdCommand ACommand);
    bool InActiveMask(int X, int Y) override;
    void Draw(TCanvas* Cnvs, bool UpDate) override;
    void DblClick() override;
    void MouseDown(int X, int Y, TMouseButton Button) override;
    void MouseUp(int X, int Y, TMouseButton Button) override;
    void MouseEnter() override;
    bool CanMorphing() override;
    void ShowLayer() override;
    void HideLayer() override;
    // The look without a skin: a one-pixel navy frame around a face filled by the button's state, and
    // the command's glyph (the form icon on the system-menu button when the form shows its icon).
    void DefaultDraw(TCanvas* Cnvs);
    // Runs Command through the form (OnObjectCommand); without a handler only close acts.
    void DoCommand();
    // The commands' own steps: close the form; toggle maximized and normal; minimize (a minimized
    // frame-painting form goes back to normal); toggle the roll-up; minimize into the tray.
    void DoClose();
    void DoMax();
    void DoMin();
    void DoRollUp();
    void DoMinimizeToTray();
    // Maximized for the maximize button, minimized for minimize, rolled up for roll-up.
    bool RestoreState() const;

    bool Skinned = false;
    TStdCommand Command;
    TRect RestoreRect{}, RestoreActiveRect{}, RestoreDownRect{}, RestoreInActiveRect{};

private:
    // The system-menu button of a form that shows its icon is that icon.
    bool IsFormIcon() const;
};

// The caption's animation step, and its default delay between pictures.
constexpr int kDefCaptionAnimateInterval = 25;

class TspSkinCaptionObject : public TspActiveSkinObject {
public:
    TspSkinCaptionObject(TspSkinForm* AParent, const TspDataSkinObject* AData);
    void Draw(TCanvas* Cnvs, bool UpDate) override;
    void MouseEnter() override;
    void MouseLeave() override;
    void MouseDown(int X, int Y, TMouseButton Button) override;
    void MouseUp(int X, int Y, TMouseButton Button) override;
    // Skin effects on, a usable skin and an animation strip.
    bool EnableAnimation() const;
    // Frame N (1-based) of the strip: stacked when the strip is taller than SkinRect, else side by
    // side.
    TRect AnimateFrameRect(int N) const;
    // One tick of the form's animation timer; whether the caption moved.
    bool AnimateStep();
    // Sets the text and draws the caption; SimpleSetTextValue only stores it (while the form may not
    // paint).
    void SetTextValue(const std::string& Value);
    void SimpleSetTextValue(const std::string& Value) { TextValue = Value; }

    std::string TextValue; // set through the form's API; empty is not drawn
    // Copied from the description.
    std::string FontName;
    TFontStyles FontStyle;
    int FontHeight = 0;
    TColor FontColor = 0, ActiveFontColor = 0;
    TColor ShadowColor = 0, ActiveShadowColor = 0;
    bool Shadow = false;
    TAlignment Alignment = taLeftJustify;
    TRect TextRect{};
    bool DefaultCaption = false; // shows the form's text
    TRect FrameRect{}, ActiveFrameRect{};
    int FrameLeftOffset = 0, FrameRightOffset = 0;
    TRect FrameTextRect{};
    TColor LightColor = 0, ActiveLightColor = 0;
    bool Light = false;
    bool StretchEffect = false;
    bool FullFrame = false;
    bool VistaGlowEffect = false, VistaGlowInActiveEffect = false;
    bool GlowEffect = false, GlowInActiveEffect = false;
    int GlowSize = 0;
    TColor GlowColor = 0, GlowActiveColor = 0;
    int GlowOffset = 0;
    bool ReflectionEffect = false;
    TColor ReflactionColor = 0, ReflactionActiveColor = 0;
    int ReflectionOffset = 0;
    TRect AnimateSkinRect{};
    int FrameCount = 0;
    int AnimateInterval = kDefCaptionAnimateInterval;
    int AnimateTick = 0;
    int AnimateFrame = 0; // 0 the inactive look, 1..FrameCount the strip, FrameCount + 1 the active look
    bool InActiveAnimation = false; // deactivation plays the strip back from its last picture

    // How a background is fitted to a wider or taller object: 0 plain copy; 1 and 2 the top and bottom
    // strips (fixed left and right parts); 3 and 4 the left and right strips (fixed top and bottom).
    int StretchKind() const;

private:
    void DrawText(TCanvas* Cnvs, bool FormActive);
    // Src's SrcRect fitted into a bitmap of ObjectRect's size by the stretch kind (by the horizontal
    // kinds alone when HorizontalOnly).
    std::unique_ptr<TBitmap> Fit(TBitmap* Src, TRect SrcRect, bool HorizontalOnly);
    // The background with the text, drawn at ObjectRect; with InActive, through the skin's inactive
    // effect.
    void DrawComposed(TCanvas* Cnvs, TBitmap* Src, TRect SrcRect, bool HorizontalOnly, bool TextActive,
                      bool InActive = false);
};

// A text value over a skin rectangle, in a font and colour that change on hover.
class TspSkinLabelObject : public TspActiveSkinObject {
public:
    TspSkinLabelObject(TspSkinForm* AParent, const TspDataSkinObject* AData);
    void Draw(TCanvas* Cnvs, bool UpDate) override;
    void MouseEnter() override;
    void MouseLeave() override;
    void SetTextValue(const std::string& Value, bool Redraw);
    std::string TextValue;
    std::string FontName;
    int FontHeight = 0;
    TFontStyles FontStyle;
    TColor FontColor = 0, ActiveFontColor = 0;
    TAlignment Alignment = taLeftJustify;

private:
    // The background (normal or active look) of ObjectRect's size with the text in Color.
    std::unique_ptr<TBitmap> MakePicture(bool ActiveLook, TColor Color);
};

// A text drawn character by character from a grid of symbol pictures; the symbol rows are the
// description's.
class TspSkinBitLabelObject : public TspActiveSkinObject {
public:
    TspSkinBitLabelObject(TspSkinForm* AParent, const TspDataSkinObject* AData);
    void Draw(TCanvas* Cnvs, bool UpDate) override;
    void SetTextValue(const std::string& Value, bool Redraw);
    std::string TextValue;
    int SymbolWidth = 0, SymbolHeight = 0;
    const TStringList* Symbols = nullptr;
    bool Transparent = false;
    TColor TransparentColor = 0xFF00FF;
};

enum TSwitchState : int { swsOn = 0, swsOff = 1 };

// Pressed and hovered faces of the frame buttons drawn without a skin.
constexpr TColor kDefaultButtonDownColor = 0xB59385;  // RGB 133, 147, 181
constexpr TColor kDefaultButtonHoverColor = 0xD2BDB6; // RGB 182, 189, 210

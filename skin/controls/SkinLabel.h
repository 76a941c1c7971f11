#pragma once
// Labels in the skin's label font. TspSkinStdLabel is the class library's windowless label whose text
// takes its font and colour from the skin's "stdlabel" description; TspSkinLabel is a windowed skinned
// control with a frame picture, one line of text that can end in an ellipsis, and optional shadow or
// reflection effects (the status bar's panel builds on it).

#include "skin/bases/SkinClient.h"
#include "skin/bases/SkinControl.h"
#include "skin/controls/SkinPanel.h"

#include "platform/gdi/Font.h"
#include "platform/gui/StdCtrls.h"

#include <functional>
#include <memory>
#include <string>

class TspSkinData;

enum TspEllipsType { spetNone, spetEndEllips, spetPathEllips };
enum TspEllipsType2 { spetNoneEllips, spetEllips };

// The text a skin's font and colour draw, copied from a label description.
struct TspLabelSkinFont {
    std::string Name;
    TFontStyles Style;
    int Height = 0;
    TColor Color = 0;
};

// The index of the "stdlabel" description Name in Skin (-1 for none); its font is copied into Font
// when the description is of that kind.
int ReadStdLabelDescription(const TspSkinData* Skin, const std::string& Name, TspLabelSkinFont& Font);
// The canvas font of a label in the standard label's look: the skin's font and colour (SkinFont, when
// the label has a description) or the default font or the control's own; the skin's character set.
void SetStdLabelFont(TCanvas* C, const TspSkinData* Skin, const TspLabelSkinFont* SkinFont, bool UseSkinFont,
                     bool UseSkinColor, TFont* DefaultFont, TFont* Font);
// Runs Draw once; a disabled label first draws one pixel down and right in the highlight colour and
// then in place in the shadow colour (the skin's colours when Skin is given).
void DrawStdLabelText(TCanvas* C, bool Enabled, const TspSkinData* Skin, win::RECT& R,
                      const std::function<void(win::RECT&)>& Draw);

class TspSkinStdLabel : public TCustomLabel, public TspSkinClient {
public:
    explicit TspSkinStdLabel(TComponent* AOwner);
    ~TspSkinStdLabel() override;

    TspEllipsType EllipsType() const { return FEllipsType; }
    void SetEllipsType(TspEllipsType Value);
    bool UseSkinFont = true;
    bool UseSkinColor = true;
    TFont* DefaultFont() const { return FDefaultFont.get(); }
    void SetDefaultFont(TFont* Value) { FDefaultFont->Assign(Value); }
    TspSkinData* SkinData() const override { return FSkinData; }
    void SetSkinData(TspSkinData* Value) override;
    std::string SkinDataName = "stdlabel";

    // Reads the description again, fits the size to the text under AutoSize and repaints. The form
    // component calls it by class after a skin change.
    void ChangeSkinData() override;
    int ControlIndex() const { return FIndex; }

protected:
    void GetSkinData();
    void DoDrawText(TRect& Rect, win::UINT Flags) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    TspEllipsType FEllipsType = spetNone;
    std::unique_ptr<TFont> FDefaultFont;
    TspSkinData* FSkinData = nullptr;
    int FIndex = -1;
    TspLabelSkinFont FSkinFont;
};

class TspSkinLabel : public TspSkinCustomControl {
public:
    explicit TspSkinLabel(TComponent* AOwner);

    bool ShadowEffect() const { return FShadowEffect; }
    void SetShadowEffect(bool Value) { Change(FShadowEffect, Value); }
    TColor ShadowColor() const { return FShadowColor; }
    void SetShadowColor(TColor Value) { Change(FShadowColor, Value); }
    int ShadowOffset() const { return FShadowOffset; }
    void SetShadowOffset(int Value) { Change(FShadowOffset, Value); }
    int ShadowSize() const { return FShadowSize; }
    void SetShadowSize(int Value) { Change(FShadowSize, Value); }
    bool ReflectionEffect() const { return FReflectionEffect; }
    void SetReflectionEffect(bool Value) { Change(FReflectionEffect, Value); }
    int ReflectionOffset() const { return FReflectionOffset; }
    void SetReflectionOffset(int Value) { Change(FReflectionOffset, Value); }
    TspEllipsType2 EllipsType() const { return FEllipsType; }
    void SetEllipsType(TspEllipsType2 Value) { Change(FEllipsType, Value); }
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value) { Change(FAlignment, Value); }
    TspSkinBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TspSkinBorderStyle Value);
    // A part of the caption the ellipsis spares (a path the user must read): a caption too long for
    // the label is cut before it, then after it, then in its folders, its last name kept whole.
    std::string KeptWhole;
    // Read by sizing, painting and the region.
    bool UseSkinSize = true;
    bool UseSkinFontColor = true;
    // Set, the width follows the caption at once and on every caption change.
    void SetAutoSize(bool Value) override;

    // Fits the width to the caption (not while aligned to the top, bottom or client).
    void AdjustBounds();
    // The bare skin picture at the control's size, without text.
    void PaintLabel(TBitmap* B);
    void SetControlRegion() override;
    void Dispatch(TMessage& Message) override;

protected:
    // How much wider the control must be to show its caption.
    virtual int CalcWidthOffset();
    // The offset for the caption with Extra pixels before it (an image).
    int CaptionWidthOffset(int Extra);
    void DrawLabelText(TCanvas* Cnvs, TRect R);
    // The canvas font as the text is drawn with (face, size and style; the colour comes later).
    void SetLabelFont(TCanvas* Cnvs);
    void GetSkinData() override;
    void CalcSize(int& AWidth, int& AHeight) override;
    void CreateControlDefaultImage(TBitmap* B) override;
    void CreateControlSkinImage(TBitmap* B) override;
    // The skin picture at the control's size; returns where the text goes.
    TRect ComposeSkinPicture(TBitmap* B);

    TspLabelSkinFont FSkinFont;

private:
    template <class T> void Change(T& Field, T Value) {
        if (Field == Value) return;
        Field = Value;
        Repaint();
    }
    bool FShadowEffect = false;
    TColor FShadowColor = 0;
    int FShadowOffset = 0;
    int FShadowSize = 3;
    bool FReflectionEffect = false;
    int FReflectionOffset = -5;
    TspEllipsType2 FEllipsType = spetNoneEllips;
    TAlignment FAlignment = taLeftJustify;
    TspSkinBorderStyle FBorderStyle = TspSkinBorderStyle::bvFrame;
};

// The default look's one-pixel frame by border style, inside R.
void DrawSkinBorderStyleFrame(TCanvas* C, const TRect& R, TspSkinBorderStyle Style);

// Registers the standard label with the form component's skin walk.
void InstallSkinLabels();

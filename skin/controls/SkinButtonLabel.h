#pragma once
// The skinned button label: a windowless caption with an optional glyph or image that behaves like a
// flat button. Under the pointer it takes its hot colour, an optional hot image, an underline in web
// style or a glow halo; held down it shifts. It takes only its fonts and colours from the skin (a
// "stdlabel" description) and clicks through the class library's ordinary click.

#include "skin/bases/SkinClient.h"
#include "skin/model/SkinText.h"

#include "platform/gdi/Font.h"
#include "platform/gui/Controls.h"

#include <memory>
#include <string>

class TBitmap;
class TCustomImageList;

constexpr TColor kButtonLabelHotColor = 0xFF0000;      // blue
constexpr TColor kButtonLabelGlowColor = 0xFFFF00;     // aqua
constexpr TColor kButtonLabelDisabledColor = 0x808080; // without a skin
constexpr int kButtonLabelGlowSize = 7;

class TspSkinButtonLabel : public TGraphicControl, public TspSkinClient {
public:
    explicit TspSkinButtonLabel(TComponent* AOwner);
    ~TspSkinButtonLabel() override;

    // ---- skin -----------------------------------------------------------------------------------
    TspSkinData* SkinData() const override { return FSkinData; }
    // Re-reads the description at once.
    void SetSkinData(TspSkinData* Value) override;
    void ChangeSkinData() override;
    std::string SkinDataName = "stdlabel";
    int ControlIndex() const { return FIndex; }

    // ---- published properties -------------------------------------------------------------------
    TFont* DefaultFont() const { return FDefaultFont.get(); }
    void SetDefaultFont(TFont* Value);
    bool UseSkinFont = true;
    TColor DefaultActiveFontColor = kButtonLabelHotColor;
    TBitmap* Glyph() const { return FGlyph.get(); }
    void SetGlyph(TBitmap* Value);
    int NumGlyphs() const { return FNumGlyphs; }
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
    // The image shown while hot, when it lies in the list.
    int ActiveImageIndex = -1;
    // Underlined while hot, and no shift while held.
    bool WebStyle = false;
    bool GlowEffect = false;
    int GlowSize = kButtonLabelGlowSize;
    bool UseCustomGlowColor = false;
    TColor CustomGlowColor = kButtonLabelGlowColor;
    bool DoubleBuffered() const { return FDoubleBuffered; }
    // On paints over a copy of what lies under the label, so the label becomes opaque.
    void SetDoubleBuffered(bool Value);

    bool Hot() const { return FHot; }
    bool Pressed() const { return FPressed; }

    void Dispatch(TMessage& Message) override;

protected:
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void CancelPress() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    // The label's content on C: font, colour, image or glyph, with the caption.
    void DrawLabel(TCanvas* C);

    std::unique_ptr<TFont> FDefaultFont;
    std::unique_ptr<TBitmap> FGlyph;
    int FNumGlyphs = 1;
    TspButtonLayout FLayout = blGlyphLeft;
    int FMargin = -1;
    int FSpacing = 1;
    TCustomImageList* FImageList = nullptr;
    int FImageIndex = -1;
    bool FDoubleBuffered = false;
    TspSkinData* FSkinData = nullptr;
    int FIndex = -1;
    bool FHot = false;
    bool FPressed = false;
    // The skin's font, read from the description.
    std::string FFontName;
    int FFontHeight = 0;
    TFontStyles FFontStyle;
    TColor FFontColor = 0;
    TColor FActiveFontColor = 0;
};

// Registers the button label with the form component's skin walk.
void InstallSkinButtonLabels();

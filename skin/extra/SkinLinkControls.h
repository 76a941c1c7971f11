#pragma once
// A picture and a label that open their address through the desktop when clicked. The label shows
// whether the pointer is over it (the hot colour, or a glow), takes its font and colours from the
// skin's standard-label description, and follows skin changes through the form's skin walk, which
// finds it by its class.

#include "skin/bases/SkinClient.h"

#include "platform/gdi/Font.h"
#include "platform/gui/Image.h"
#include "platform/gui/StdCtrls.h"

#include <memory>
#include <string>

class TspSkinData;

class TspSkinLinkImage : public TImage {
public:
    explicit TspSkinLinkImage(TComponent* AOwner);

    std::string URL;

    // OnClick, then the address is opened (nothing for an empty one).
    void Click() override;
};

constexpr TColor kLinkActiveFontColor = 0xFF0000; // blue
constexpr int kLinkGlowSize = 7;

class TspSkinLinkLabel : public TCustomLabel, public TspSkinClient {
public:
    explicit TspSkinLinkLabel(TComponent* AOwner);
    ~TspSkinLinkLabel() override;

    // ---- published properties -------------------------------------------------------------------
    std::string URL;
    bool UseUnderLine() const { return FUseUnderLine; }
    void SetUseUnderLine(bool Value);
    bool GlowEffect = false;
    // The glow's radius; the text also stands this much lower while GlowEffect is on.
    int GlowSize = kLinkGlowSize;
    bool UseSkinFont = true;
    // The colour under the pointer without a skin.
    TColor DefaultActiveFontColor = kLinkActiveFontColor;
    TFont* DefaultFont() const { return FDefaultFont.get(); }
    void SetDefaultFont(TFont* Value) { FDefaultFont->Assign(Value); }
    TspSkinData* SkinData() const override { return FSkinData; }
    // Takes effect at once, without a window.
    void SetSkinData(TspSkinData* Value) override;
    std::string SkinDataName = "stdlabel";

    // Reads the description again and repaints; safe without a skin.
    void ChangeSkinData() override;
    // The pointer is over the label.
    bool Hot() const { return FHot; }
    int ControlIndex() const { return FIndex; }

    // OnClick, then the address is opened (nothing for an empty one).
    void Click() override;
    void Dispatch(TMessage& Message) override;

protected:
    void GetSkinData();
    void DoDrawText(TRect& Rect, win::UINT Flags) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    // The font, colour and underline of the text for the state.
    void SetTextFont(TCanvas* C);

    bool FUseUnderLine = true;
    std::unique_ptr<TFont> FDefaultFont;
    TspSkinData* FSkinData = nullptr;
    int FIndex = -1;
    bool FHot = false;
    std::string FFontName;
    TFontStyles FFontStyle;
    int FFontHeight = 0;
    TColor FFontColor = 0;
    TColor FActiveFontColor = 0;
};

// Registers the link label with the form's skin walk and a frame's skin hand-over.
void InstallSkinLinks();

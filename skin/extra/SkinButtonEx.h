#pragma once
// The skinned push button with a bold title line above its caption and, optionally, a glow around its
// image and caption while the pointer is over it.

#include "skin/controls/SkinButton.h"

#include <string>

constexpr int kButtonExWidth = 100;
constexpr int kButtonExHeight = 50;
constexpr int kButtonExGlowSize = 3;

class TspSkinButtonEx : public TspSkinButton {
public:
    explicit TspSkinButtonEx(TComponent* AOwner);

    // ---- published properties -------------------------------------------------------------------
    const std::string& Title() const { return FTitle; }
    void SetTitle(const std::string& Value);
    TAlignment TitleAlignment() const { return FTitleAlignment; }
    void SetTitleAlignment(TAlignment Value);
    bool GlowEffect = false;
    int GlowSize = kButtonExGlowSize;

protected:
    void CreateButtonImage(TBitmap* B, const TRect& R, bool ADown, bool AMouseIn) override;
    void CreateControlDefaultImage(TBitmap* B) override;

private:
    // Draws the title at the top of R and returns what is left below it for the content.
    TRect DrawTitle(TCanvas* C, TRect R, bool Pressed);
    void DrawExContent(TCanvas* C, const TRect& R, bool ADown, bool AMouseIn, bool Pressed, bool GlyphPressed,
                       bool Glow);

    std::string FTitle = "Title";
    TAlignment FTitleAlignment = taLeftJustify;
};

// A top item of the form's main menu drawn on the frame: it takes its caption's width, lines up after
// the item before it, opens its sub-menu as a skinned popup and lets the mouse slide to a neighbour.
#pragma once

#include "skin/form/SkinFrameObjects.h"

class TspDataSkinMainMenuItem;

class TspSkinMainMenuItem : public TspActiveSkinObject {
public:
    TspSkinMainMenuItem(TspSkinForm* AParent, const TspDataSkinObject* AData);
    void Draw(TCanvas* Cnvs, bool UpDate) override;
    void LayOut(TCanvas* Measure) override;
    void DrawOnBottomBand(TCanvas* Cnvs, int DY) override;
    void MouseDown(int X, int Y, TMouseButton Button) override;
    void MouseEnter() override;
    void MouseLeave() override;

    void SetDown(bool Value);
    void TrackMenu();
    // Another item's open menu is closed; true when there was one (the mouse slides the menu on).
    bool SearchDown();
    // Another hovered item is left.
    void SearchActive();

    TMenuItem* MenuItem = nullptr;
    std::string FontName = "Arial";
    int FontHeight = 14;
    TFontStyles FontStyle;
    TColor FontColor = 0, ActiveFontColor = 0, DownFontColor = 0, UnEnabledFontColor = 0;
    TRect TextRect{};
    TRect DownRect{};
    int ItemLeftOffset = 0, ItemRightOffset = 0;
    bool SavedEnabled = true;
    bool Fits = true;

private:
    // The item's rectangle at the form's current main-menu rectangle.
    TRect Geometry(TCanvas* Measure);
    int CaptionWidth(TCanvas* Cnvs);
    // The item picture from Src of the active picture, with the caption in Color.
    void MakePicture(TBitmap& B, const TRect& Src, TColor Color);
    TspSkinMainMenuItem* PreviousItem() const;
    int FBandShift = 0; // how far up the item is drawn while it goes on the bottom band
};

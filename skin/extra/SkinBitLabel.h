#pragma once
// A label in a bitmap font: every character of the caption is a cell cut from the skin's picture,
// found in the rows of symbols its description lists. Without a description the caption is drawn as
// text on the plain face.

#include "skin/bases/SkinControl.h"

#include <string>
#include <vector>

class TspSkinBitLabel : public TspSkinCustomControl {
public:
    explicit TspSkinBitLabel(TComponent* AOwner);

    // ---- published properties -------------------------------------------------------------------
    bool AutoSizeX() const { return FAutoSize; }
    // Fits the width to the caption's cells.
    void SetAutoSizeX(bool Value);
    int FixLength() const { return FFixLength; }
    // Above 0: the label is as wide as its frame plus that many cells, whatever the caption (and
    // AutoSize goes off).
    void SetFixLength(int Value);

    // The frame's width plus FixLength cells.
    int GetFixWidth() const;
    // Widens or narrows the label to the caption's cells (not while aligned).
    void AdjustBounds();
    // The frame of the skin picture at the control's size, without characters.
    void PaintLabel(TBitmap* B);

    void Dispatch(TMessage& Message) override;

protected:
    void GetSkinData() override;
    void CalcSize(int& AWidth, int& AHeight) override;
    void CreateControlSkinImage(TBitmap* B) override;
    void CreateControlDefaultImage(TBitmap* B) override;

private:
    // How much wider the label must be for the caption's cells (0 without a description).
    int WidthChange();

    bool FAutoSize = false;
    int FFixLength = 0;
    TRect FSkinTextRect{};
    int FSymbolWidth = 0;
    int FSymbolHeight = 0;
    // A copy: the description's list goes with the skin that is loaded next.
    std::vector<std::string> FSymbols;
};

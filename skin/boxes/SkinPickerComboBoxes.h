#pragma once
// Ready-made combo boxes: the installed font families drawn in their own faces, the point sizes of
// one family, named colours with a swatch and a custom colour picked in the colour dialog, and a
// most-recently-used list. The frame, drop-down, keys and mouse are the combo box's.

#include "skin/boxes/SkinComboBox.h"
#include "skin/boxes/SkinPickers.h"

#include <functional>
#include <string>

class TspSkinFontComboBox : public TspSkinCustomComboBox {
public:
    explicit TspSkinFontComboBox(TComponent* AOwner);

    std::string FontName() { return Text(); }
    // Selects the family named so (without regard to case); an edit-style field takes an unknown name.
    void SetFontName(const std::string& Value);
    TspFontListOptions Options() const { return FOptions; }
    void SetOptions(TspFontListOptions Value);
    bool TrueTypeOnly() const { return FOptions.Contains(foTrueTypeOnly); }
    void SetTrueTypeOnly(bool Value);
    TspFontDevice Device() const { return FDevice; }
    void SetDevice(TspFontDevice Value);
    // Kept for the form; items are always drawn in their own face.
    bool UseFonts() const { return FUseFonts; }
    void SetUseFonts(bool Value);

    // Fills the list again, keeping the family; OnChange when it is gone.
    void Reset();

    void Dispatch(TMessage& Message) override;

protected:
    void CreateWnd() override;

private:
    void Fill();
    void Refill(const std::function<void()>& Then);

    TspFontListOptions FOptions;
    TspFontDevice FDevice = fdScreen;
    bool FUseFonts = false;
    bool FResetting = false;
};

class TspSkinFontSizeComboBox : public TspSkinCustomComboBox {
public:
    explicit TspSkinFontSizeComboBox(TComponent* AOwner);

    std::string FontName() const { return FFontName; }
    // Lists the family's sizes; OnClick once afterwards for a family named.
    void SetFontName(const std::string& Value);
    void Build();
    // The chosen size; 0 when none is chosen or the field holds no whole number.
    int GetSizeValue();

private:
    std::string FFontName;
    int FPixelsPerInch = 0;
};

class TspSkinColorComboBox : public TspSkinCustomComboBox {
public:
    explicit TspSkinColorComboBox(TComponent* AOwner);

    TspColorBoxStyle ExStyle() const { return FExStyle; }
    // Enables the control when the style lists anything, and fills the list again.
    void SetExStyle(TspColorBoxStyle Value);
    TColor Selected() const;
    void SetSelected(TColor Value);
    bool ShowNames() const { return FShowNames; }
    void SetShowNames(bool Value);
    // Kept for the form; the swatches of clDefault and clNone show those values as they stand.
    TColor DefaultColorColor() const { return FDefaultColorColor; }
    void SetDefaultColorColor(TColor Value);
    TColor NoneColorColor() const { return FNoneColorColor; }
    void SetNoneColorColor(TColor Value);
    TColor GetColor(int Index) const { return ItemColor(Items(), Index); }
    std::string GetColorName(int Index) const { return Items()->Get(Index); }
    // Asks the colour dialog for the custom item's colour; OnClick and OnChange when accepted.
    virtual bool PickCustomColor();

    void CloseUp(bool Accept) override;

protected:
    void CreateWnd() override;
    void Loaded() override;
    void KeyDown(win::WORD& Key, TShiftState Shift) override;

private:
    void Fill();
    bool OnCustomItem() const;

    TspColorBoxStyle FExStyle = kDefaultColorBoxStyle;
    TColor FSelected = clBlack;
    bool FShowNames = true;
    TColor FDefaultColorColor = 0, FNoneColorColor = 0;
};

class TspSkinMRUComboBox : public TspSkinComboBox {
public:
    using TspSkinComboBox::TspSkinComboBox;
    // Puts S first: an entry equal without regard to case moves there as it is spelt.
    void AddMRUItem(const std::string& S);
};

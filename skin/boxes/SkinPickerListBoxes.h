#pragma once
// Ready-made list boxes: the installed font families drawn in their own faces, and named colours
// with a swatch and a custom colour picked in the colour dialog. The frame, caption, bars, item
// backgrounds and events are the list box's.

#include "skin/boxes/SkinListBox.h"
#include "skin/boxes/SkinPickers.h"

#include <string>

class TspSkinFontListBox : public TspSkinListBox {
public:
    explicit TspSkinFontListBox(TComponent* AOwner);

    // The current item's text, empty with none current.
    std::string FontName() const;
    // Makes the family named so (without regard to case) current; OnListBoxClick follows.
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

    // Fills the list again, keeping the family; OnListBoxClick when it is gone.
    void Reset();
    void ListBoxCreateWnd() override;

protected:
    void Loaded() override;

private:
    void Fill();

    TspFontListOptions FOptions;
    TspFontDevice FDevice = fdScreen;
    bool FUseFonts = false;
    bool FResetting = false;
};

class TspSkinColorListBox : public TspSkinListBox {
public:
    explicit TspSkinColorListBox(TComponent* AOwner);

    TspColorBoxStyle ExStyle() const { return FExStyle; }
    // Enables the control when the style lists anything, and fills the list again.
    void SetExStyle(TspColorBoxStyle Value);
    TColor Selected() const;
    void SetSelected(TColor Value);
    bool ShowNames() const { return FShowNames; }
    void SetShowNames(bool Value);
    // Kept for the form; not used in drawing.
    TColor DefaultColorColor() const { return FDefaultColorColor; }
    void SetDefaultColorColor(TColor Value);
    TColor NoneColorColor() const { return FNoneColorColor; }
    void SetNoneColorColor(TColor Value);
    // Alphabetical order under the custom item; each colour still belongs to its own group.
    bool Sorted() const { return FSorted; }
    void SetSorted(bool Value);
    TColor GetColor(int Index) const { return ItemColor(Items(), Index); }
    std::string GetColorName(int Index) const { return Items()->Get(Index); }
    // Asks the colour dialog for the custom item's colour; OnListBoxClick when accepted.
    virtual bool PickCustomColor();

    void ListBoxDblClick() override;
    void ListBoxKeyDown(win::WORD& Key, TShiftState Shift) override;

protected:
    void CreateWnd() override;
    void Loaded() override;

private:
    void Fill();
    bool OnCustomItem() const;

    TspColorBoxStyle FExStyle = kDefaultColorBoxStyle;
    TColor FSelected = clBlack;
    bool FShowNames = true;
    bool FSorted = false;
    TColor FDefaultColorColor = 0, FNoneColorColor = 0;
};

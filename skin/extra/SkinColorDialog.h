#pragma once
// The skinned colour dialog: a modal skinned window built at each Execute, with the basic and the
// custom colour grids, a hue ring around a saturation-lightness square, track edits for red, green
// and blue and for hue, saturation and brightness, a preview and the OK, Cancel and add-to-custom
// buttons. Whichever part the user changes, the others follow it at once: the preview, the edits, the
// palette and the basic grid's frame always show one colour. OK keeps the colour and the custom
// colours for the next Execute; Cancel leaves both as they were.

#include "skin/extra/SkinColorGrid.h"
#include "skin/extra/SkinColorModel.h"

#include "platform/gdi/Font.h"
#include "platform/gui/Controls.h"

#include <array>
#include <memory>
#include <string>

class TspSkinData;
class TspSkinTrackEdit;
class TspSkinButton;
class TForm;
class TImage;

// The palette's picture: a ring of hues around one centre and a square of saturation (to the right)
// and lightness (downwards) for the current hue. Drawing and hit testing share these figures.
constexpr int kPaletteSize = 195;
constexpr int kPaletteCentre = 97;
constexpr double kRingOuter = 97.5, kRingInner = 77.5;
constexpr int kRingCursorRadius = 87;
constexpr int kSquareLeft = 44, kSquareRight = 150; // inclusive on both sides, top and bottom alike
constexpr int kSquareSpan = kSquareRight - kSquareLeft;
constexpr double kRingLightness = 0.47;
constexpr int kPaletteCursorRadius = 5;

enum class TspPaletteZone { None, Ring, Square };
TspPaletteZone PaletteZoneAt(int X, int Y);
// The hue (0..1) the ring shows and picks at a point: it grows counter-clockwise from red at the top.
double RingHueAt(int X, int Y);
// The point on the ring's middle for a hue.
TPoint RingPointOf(double Hue);

class TspSkinColorDialog : public TComponent {
public:
    explicit TspSkinColorDialog(TComponent* AOwner);
    ~TspSkinColorDialog() override;

    TColor Color = 0;
    std::string Caption = "Set color";
    TspSkinData* SkinData() const { return FSkinData; }
    void SetSkinData(TspSkinData* Value);
    TspSkinData* CtrlSkinData() const { return FCtrlSkinData; }
    void SetCtrlSkinData(TspSkinData* Value);
    std::string ButtonSkinDataName = "button";
    std::string LabelSkinDataName = "stdlabel";
    std::string EditSkinDataName = "edit";
    TFont* DefaultLabelFont() const { return FLabelFont.get(); }
    void SetDefaultLabelFont(TFont* Value) { FLabelFont->Assign(Value); }
    TFont* DefaultButtonFont() const { return FButtonFont.get(); }
    void SetDefaultButtonFont(TFont* Value) { FButtonFont->Assign(Value); }
    TFont* DefaultEditFont() const { return FEditFont.get(); }
    void SetDefaultEditFont(TFont* Value) { FEditFont->Assign(Value); }
    bool UseSkinFont = true;
    bool GroupBoxTransparentMode = false;
    bool AlphaBlend = false;
    bool AlphaBlendAnimation = false;
    std::uint8_t AlphaBlendValue = 200;

    // The custom colours that survive between calls.
    std::array<TColor, kCustomColorCount> CustomColors{};
    int CustomColorCount = 0;

    bool Execute();

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    TspSkinData* FSkinData = nullptr;
    TspSkinData* FCtrlSkinData = nullptr;
    std::unique_ptr<TFont> FLabelFont, FButtonFont, FEditFont;
};

// The dialog's window and its parts while one Execute runs; built shown or modal.
class TspColorDialogWindow {
public:
    explicit TspColorDialogWindow(TspSkinColorDialog* Dialog);
    ~TspColorDialogWindow();

    TForm* Form() const { return FForm; }
    TspSkinColorGrid* ColorGrid() const { return FColorGrid; }
    TspSkinCustomColorGrid* CustomColorGrid() const { return FCustomGrid; }
    TImage* Palette() const { return FPalette; }
    const TspPaletteColor& PaletteColor() const { return FPaletteColor; }
    // R, G, B, then H, S, B(rightness).
    TspSkinTrackEdit* Edit(int Index) const { return FEdits[static_cast<std::size_t>(Index)]; }
    TspColorViewer* Preview() const { return FPreview; }
    TspSkinButton* OKButton() const { return FOK; }
    TspSkinButton* CancelButton() const { return FCancel; }
    TspSkinButton* AddButton() const { return FAdd; }
    std::string LabelText(int Index) const;

    // The entry points, as the parts call them.
    void ColorGridChange(TObject*);
    void CustomColorGridChange(TObject*);
    void RGBEditChange(TObject*);
    void HSLEditChange(TObject*);
    void AddCustomColorButtonClick(TObject*);
    void PaletteMouseDown(TObject*, TMouseButton Button, TShiftState Shift, int X, int Y);
    void PaletteMouseMove(TObject*, TShiftState Shift, int X, int Y);
    void PaletteMouseUp(TObject*, TMouseButton Button, TShiftState Shift, int X, int Y);

private:
    enum class TSource { None, RGBEdits, HSBEdits, Palette, Grid };
    // Shows C everywhere but in the part it came from.
    void ShowColor(TRGB C, TSource From);
    void PaletteAction(int X, int Y);
    void InitPalette();
    void DrawPalette();
    TRGB EditsRGB() const;
    THSB EditsHSB() const;
    void SetEdits(int First, const int (&Values)[3]);

    TspSkinColorDialog* FDialog;
    TForm* FForm = nullptr; // owned
    TspSkinColorGrid* FColorGrid = nullptr;
    TspSkinCustomColorGrid* FCustomGrid = nullptr;
    TImage* FPalette = nullptr;
    std::unique_ptr<TBitmap> FBackground; // the ring over the window's background
    std::array<TspSkinTrackEdit*, 6> FEdits{};
    std::array<TControl*, 6> FLabels{};
    TspColorViewer* FPreview = nullptr;
    TspSkinButton *FOK = nullptr, *FCancel = nullptr, *FAdd = nullptr;
    TspPaletteColor FPaletteColor;
    TspPaletteZone FZone = TspPaletteZone::None;
    bool FSyncing = false;
};

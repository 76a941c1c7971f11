/*
 * Builds and runs a modal colour picker in which swatch grids, a spectrum and three channel edits
 * all set one chosen colour. Grid and spectrum picks go through SetChosen, which updates the
 * preview, the edits and the grid selections; typing in an edit goes the other way, through
 * ChannelsChanged. The form works on its own copies, and the dialog object takes over the colour
 * and the custom slots when the form is confirmed. Custom colours persist as name=hex lines in a
 * string list.
 */
#include "platform/gui/Dialogs.h"
#include "platform/gui/DialogsInternal.h"
#include "platform/gui/Edits.h"
#include "platform/gui/ExtCtrls.h"

#include "platform/gdi/Color.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

using namespace win;

namespace {
constexpr int kCustomCount = 16;
constexpr int kGridColumns = 8;
constexpr int kCellWidth = 26;
constexpr int kCellHeight = 22;
constexpr int kMargin = 8;
constexpr int kButtonHeight = 24;
// 2 * 8 + 8 * 26 = 224: one grid with a margin on each side. Controls for defining colours start
// to the right of this.
constexpr int kNarrowWidth = 2 * kMargin + kGridColumns * kCellWidth;
constexpr int kFullWidth = 456;
constexpr int kClientHeight = 300;
// The spectrum: hue across, saturation down, at the middle lightness of the 0..240 scale.
constexpr int kHlsMax = 240;
constexpr int kSpectrumWidth = 180;
constexpr int kSpectrumHeight = 120;
constexpr int kMiddleLightness = 120;

constexpr COLORREF kBasicColors[] = {
    RGB(255, 128, 128), RGB(255, 255, 128), RGB(128, 255, 128), RGB(0, 255, 128),   RGB(128, 255, 255),
    RGB(0, 128, 255),   RGB(255, 128, 192), RGB(255, 128, 255), RGB(255, 0, 0),     RGB(255, 255, 0),
    RGB(128, 255, 0),   RGB(0, 255, 64),    RGB(0, 255, 255),   RGB(0, 128, 192),   RGB(128, 128, 192),
    RGB(255, 0, 255),   RGB(128, 64, 64),   RGB(255, 128, 64),  RGB(0, 255, 0),     RGB(0, 128, 128),
    RGB(0, 64, 128),    RGB(128, 128, 255), RGB(128, 0, 64),    RGB(255, 0, 128),   RGB(128, 0, 0),
    RGB(255, 128, 0),   RGB(0, 128, 0),     RGB(0, 128, 64),    RGB(0, 0, 255),     RGB(0, 0, 160),
    RGB(128, 0, 128),   RGB(128, 0, 255),   RGB(64, 0, 0),      RGB(128, 64, 0),    RGB(0, 64, 0),
    RGB(0, 64, 64),     RGB(0, 0, 128),     RGB(0, 0, 64),      RGB(64, 0, 64),     RGB(64, 0, 128),
    RGB(0, 0, 0),       RGB(128, 128, 0),   RGB(128, 128, 64),  RGB(128, 128, 128), RGB(64, 128, 128),
    RGB(192, 192, 192), RGB(64, 0, 64),     RGB(255, 255, 255)};

// Slots 0 to 15 become ColorA to ColorP, the keys used both to load and to save the custom
// colours.
std::string SlotName(int Slot) {
    return std::string("Color") + static_cast<char>('A' + Slot);
}

// Gives one channel's level between N1 and N2 for a hue: a rising ramp over the first sixth of the
// circle, N2 up to the half, a falling ramp up to two thirds, then N1. Adding kHlsMax first wraps
// the negative hues HlsToRgb passes, such as -80 to 160. With N1 0 and N2 240, hue 20 gives (4800
// + 20) / 40 = 120.
int HueToValue(int N1, int N2, int Hue) {
    Hue = (Hue + kHlsMax) % kHlsMax;
    if (Hue < kHlsMax / 6) return N1 + ((N2 - N1) * Hue + kHlsMax / 12) / (kHlsMax / 6);
    if (Hue < kHlsMax / 2) return N2;
    if (Hue < kHlsMax * 2 / 3)
        return N1 + ((N2 - N1) * (kHlsMax * 2 / 3 - Hue) + kHlsMax / 12) / (kHlsMax / 6);
    return N1;
}

// Hue, lightness and saturation on the 0..240 scale to a colour.
COLORREF HlsToRgb(int H, int L, int S) {
    if (S == 0) {
        auto V = static_cast<BYTE>(L * 255 / kHlsMax);
        return RGB(V, V, V);
    }
    // N2 and N1 are the highest and lowest channel levels. For H 0, L 120, S 240 they come to 240
    // and 0; the channels are then read at hues 80, 0 and -80, which gives 255, 0, 0, pure red.
    int N2 = L <= kHlsMax / 2 ? (L * (kHlsMax + S) + kHlsMax / 2) / kHlsMax
                              : L + S - (L * S + kHlsMax / 2) / kHlsMax;
    int N1 = 2 * L - N2;
    auto Channel = [&](int Hue) {
        return static_cast<BYTE>(std::clamp((HueToValue(N1, N2, Hue) * 255 + kHlsMax / 2) / kHlsMax, 0, 255));
    };
    return RGB(Channel(H + kHlsMax / 3), Channel(H), Channel(H - kHlsMax / 3));
}

// Swatches in rows; a click picks one, a double click confirms it.
class TSwatchGrid : public TCustomControl {
public:
    TSwatchGrid(TComponent* AOwner, int Count) : TCustomControl(AOwner), Colors(Count, clWhite) {
        ControlStyle = {csOpaque, csDoubleClicks, csClickEvents, csCaptureMouse};
        SetColor(clBtnFace);
        SetTabStop(true);
        // The row count is rounded up, so a partly filled last row still gets its full height: 48
        // colours make 6 rows, 16 make 2.
        SetBounds(0, 0, kGridColumns * kCellWidth, (Count + kGridColumns - 1) / kGridColumns * kCellHeight);
    }
    std::vector<TColor> Colors;
    int Selected = -1;
    std::function<void(int Index, bool Confirm)> OnPick;
    // -1 clears the selection. OnPick is not called, so code can move the mark without choosing a
    // colour.
    void Select(int Index) {
        Selected = Index;
        Invalidate();
    }
    TRect CellRect(int Index) const {
        int X = Index % kGridColumns * kCellWidth, Y = Index / kGridColumns * kCellHeight;
        return Rect(X, Y, X + kCellWidth, Y + kCellHeight);
    }

protected:
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override {
        TCustomControl::MouseDown(Button, Shift, X, Y);
        // X 30, Y 50 is row 2, column 1, hence index 17. The X test below matters because a click
        // past the last column would otherwise count as a cell in the next row.
        int Index = Y / kCellHeight * kGridColumns + X / kCellWidth;
        if (Button != mbLeft || X < 0 || Y < 0 || X >= kGridColumns * kCellWidth ||
            Index >= int(Colors.size()))
            return;
        Select(Index);
        if (OnPick) OnPick(Index, Shift.Contains(ssDouble));
    }
    void Paint() override {
        TCanvas* C = Canvas();
        C->Brush()->SetColor(Color());
        C->FillRect(ClientRect());
        for (int I = 0; I < int(Colors.size()); ++I) {
            TRect R = CellRect(I);
            TRect Swatch = Rect(R.Left + 3, R.Top + 3, R.Right - 3, R.Bottom - 3);
            if (I == Selected) {
                C->Brush()->SetColor(clBlack);
                C->FrameRect(Rect(R.Left + 1, R.Top + 1, R.Right - 1, R.Bottom - 1));
            }
            Frame3D(C, Swatch, clBtnShadow, clBtnHighlight, 1);
            C->Brush()->SetColor(Colors[I]);
            C->FillRect(Swatch);
        }
    }
};

class TSpectrum : public TCustomControl {
public:
    explicit TSpectrum(TComponent* AOwner) : TCustomControl(AOwner) {
        ControlStyle = {csOpaque, csCaptureMouse, csClickEvents};
        SetBounds(0, 0, kSpectrumWidth, kSpectrumHeight);
    }
    std::function<void(TColor)> OnPick;
    static TColor ColorAt(int X, int Y) {
        // Divides by the full width, so hue ends at 238 and does not repeat hue 0 at the right
        // edge. Saturation divides by the height less one, so it runs from exactly 240 in the top
        // row to 0, grey, in the bottom one. Clamping keeps a drag outside the control at the
        // nearest edge colour.
        int Hue = std::clamp(X, 0, kSpectrumWidth - 1) * kHlsMax / kSpectrumWidth;
        int Sat = kHlsMax - std::clamp(Y, 0, kSpectrumHeight - 1) * kHlsMax / (kSpectrumHeight - 1);
        return static_cast<TColor>(HlsToRgb(Hue, kMiddleLightness, Sat));
    }

protected:
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override {
        TCustomControl::MouseDown(Button, Shift, X, Y);
        if (Button == mbLeft && OnPick) OnPick(ColorAt(X, Y));
    }
    void MouseMove(TShiftState Shift, int X, int Y) override {
        TCustomControl::MouseMove(Shift, X, Y);
        if (Shift.Contains(ssLeft) && OnPick) OnPick(ColorAt(X, Y));
    }
    void Paint() override {
        TCanvas* C = Canvas();
        for (int Y = 0; Y < kSpectrumHeight; ++Y)
            for (int X = 0; X < kSpectrumWidth; ++X)
                C->SetPixels(X, Y, ColorAt(X, Y));
    }
};

class TColorDialogForm : public TForm {
public:
    TColorDialogForm(TColorDialog& Dialog);
    TColor Chosen;
    std::vector<TColor> Custom() const { return FCustom->Colors; }

private:
    void SetChosen(TColor Value, TSwatchGrid* From);
    void FullOpen();
    void ChannelsChanged();

    TSwatchGrid* FBasic;
    TSwatchGrid* FCustom;
    TButton* FDefine;
    TPanel* FPreview;
    TEdit* FChannels[3];
    // Set while SetChosen fills the edits, so that their OnChange does not read back a
    // half-updated set.
    bool FLoading = false;
    int FNextSlot = 0;
    // The custom slot picked last, or -1 when there is none and FNextSlot decides.
    int FTargetSlot = -1;
};

// ColorToRGB resolves system colours first, because the channels and the search in the basic
// colours need plain RGB values.
TColorDialogForm::TColorDialogForm(TColorDialog& Dialog) : TForm(nullptr), Chosen(ColorToRGB(Dialog.Color)) {
    gui_detail::SetupDialogForm(this, "Color");
    gui_detail::AddDialogLabel(this, "&Basic colors:", kMargin, 6);
    FBasic = new TSwatchGrid(this, std::size(kBasicColors));
    FBasic->SetName("BasicColors");
    FBasic->Colors.assign(std::begin(kBasicColors), std::end(kBasicColors));
    FBasic->SetLeft(kMargin);
    FBasic->SetTop(22);
    FBasic->SetParent(this);
    gui_detail::AddDialogLabel(this, "&Custom colors:", kMargin, 160);
    FCustom = new TSwatchGrid(this, kCustomCount);
    FCustom->SetName("CustomColors");
    FCustom->SetLeft(kMargin);
    FCustom->SetTop(176);
    FCustom->SetParent(this);
    for (int I = 0; I < kCustomCount; ++I) {
        std::string Value = Dialog.CustomColors()->Values(SlotName(I));
        char* End = nullptr;
        long Parsed = std::strtol(Value.c_str(), &End, 16);
        // A slot is taken over only when the whole string parses as hexadecimal; otherwise it
        // stays white. The mask keeps the 24 colour bits.
        if (!Value.empty() && End && *End == 0) FCustom->Colors[I] = static_cast<TColor>(Parsed & 0xFFFFFF);
    }
    for (TSwatchGrid* Grid : {FBasic, FCustom})
        Grid->OnPick = [this, Grid](int Index, bool Confirm) {
            if (Grid == FCustom) FTargetSlot = Index;
            // Passing the grid itself keeps the selection just made there, while the other grid
            // loses its own.
            SetChosen(Grid->Colors[Index], Grid);
            if (Confirm) SetModalResult(mrOk);
        };
    const int Row = kClientHeight - kMargin - kButtonHeight;
    FDefine = gui_detail::AddDialogButton(
        this, "DefineButton", "&Define Custom Colors >>",
        Bounds(kMargin, Row - kButtonHeight - 6, kNarrowWidth - 2 * kMargin, kButtonHeight), mrNone);
    FDefine->OnClick = [this](TObject*) { FullOpen(); };
    FDefine->SetEnabled(!Dialog.Options.Contains(cdPreventFullOpen));
    const int ButtonWidth = (kNarrowWidth - 3 * kMargin) / 2;
    gui_detail::AddDialogButton(this, "OkButton", "OK", Bounds(kMargin, Row, ButtonWidth, kButtonHeight),
                                mrOk)
        ->SetDefault(true);
    gui_detail::AddDialogButton(this, "CancelButton", "Cancel",
                                Bounds(2 * kMargin + ButtonWidth, Row, ButtonWidth, kButtonHeight), mrCancel)
        ->Cancel = true;

    // The part that defines colours, shown when the dialog opens fully.
    const int Left = kNarrowWidth + kMargin;
    auto* Spectrum = new TSpectrum(this);
    Spectrum->SetName("Spectrum");
    Spectrum->SetBounds(Left, 22, kSpectrumWidth, kSpectrumHeight);
    Spectrum->OnPick = [this](TColor C) { SetChosen(C, nullptr); };
    Spectrum->SetParent(this);
    FPreview = new TPanel(this);
    FPreview->SetName("Preview");
    FPreview->SetBevelOuter(bvLowered);
    FPreview->SetCaption("");
    FPreview->SetBounds(Left, 150, 70, 60);
    FPreview->SetParent(this);
    const char* ChannelNames[] = {"&Red:", "&Green:", "Bl&ue:"};
    const char* EditNames[] = {"RedEdit", "GreenEdit", "BlueEdit"};
    for (int I = 0; I < 3; ++I) {
        gui_detail::AddDialogLabel(this, ChannelNames[I], Left + 80, 154 + I * 24);
        FChannels[I] = new TEdit(this);
        FChannels[I]->SetName(EditNames[I]);
        FChannels[I]->SetBounds(Left + 130, 150 + I * 24, 50, 22);
        FChannels[I]->SetMaxLength(3);
        FChannels[I]->OnChange = [this](TObject*) { ChannelsChanged(); };
        FChannels[I]->SetParent(this);
    }
    gui_detail::AddDialogButton(this, "AddButton", "&Add to Custom Colors",
                                Bounds(Left, Row - kButtonHeight - 6, kSpectrumWidth, kButtonHeight), mrNone)
        ->OnClick = [this](TObject*) {
        // Into the custom slot the user picked last, else into the slots in turn.
        int Slot = FTargetSlot >= 0 ? FTargetSlot : FNextSlot;
        // Changes the form's copy of the slots; cancelling the dialog drops it.
        FCustom->Colors[Slot] = Chosen;
        FCustom->Select(Slot);
        // Forgotten after one use, so repeated additions move on to the following slots. After
        // slot 15 the turn goes back to 0.
        FTargetSlot = -1;
        FNextSlot = (Slot + 1) % kCustomCount;
    };
    // Needs the preview and the edits to exist. It also clears both grids, so the matching basic
    // colour has to be selected afterwards.
    SetChosen(Chosen, nullptr);
    auto Found = std::find(FBasic->Colors.begin(), FBasic->Colors.end(), Chosen);
    if (Found != FBasic->Colors.end()) FBasic->Select(static_cast<int>(Found - FBasic->Colors.begin()));
    gui_detail::SizeDialogForm(this, kNarrowWidth, kClientHeight);
    // Comes after the narrow sizing, which would otherwise undo the widening. cdPreventFullOpen
    // wins when both options are set.
    if (Dialog.Options.Contains(cdFullOpen) && !Dialog.Options.Contains(cdPreventFullOpen)) FullOpen();
    SetActiveControl(FBasic);
}

// The defining controls already exist beyond the narrow width, so widening the client area is
// enough to reveal them. The button is disabled because the form offers no way back.
void TColorDialogForm::FullOpen() {
    SetClientWidth(kFullWidth);
    FDefine->SetEnabled(false);
}

void TColorDialogForm::SetChosen(TColor Value, TSwatchGrid* From) {
    Chosen = Value;
    for (TSwatchGrid* Grid : {FBasic, FCustom})
        if (Grid != From) Grid->Select(-1);
    FPreview->SetColor(Value);
    FLoading = true;
    const BYTE Channels[] = {GetRValue(Value), GetGValue(Value), GetBValue(Value)};
    for (int I = 0; I < 3; ++I)
        FChannels[I]->SetText(std::to_string(Channels[I]));
    FLoading = false;
}

void TColorDialogForm::ChannelsChanged() {
    if (FLoading) return;
    BYTE Channels[3];
    // Empty or non-numeric text counts as 0, and 300 is held at 255. The edits are not rewritten,
    // so the user's typing is left alone.
    for (int I = 0; I < 3; ++I)
        Channels[I] = static_cast<BYTE>(std::clamp(std::atoi(FChannels[I]->Text().c_str()), 0, 255));
    Chosen = static_cast<TColor>(RGB(Channels[0], Channels[1], Channels[2]));
    FPreview->SetColor(Chosen);
    // A typed colour belongs to no swatch, so both marks go, even if its value equals one of them.
    FBasic->Select(-1);
    FCustom->Select(-1);
}
} // namespace

TColorDialog::TColorDialog(TComponent* AOwner)
    : TCommonDialog(AOwner), FCustomColors(std::make_unique<TStringList>()) {}

TColorDialog::~TColorDialog() = default;

bool TColorDialog::Execute() {
    gui_detail::TDialogFormPtr<TColorDialogForm> Form(new TColorDialogForm(*this));
    bool Ok = RunModal(Form.get());
    if (Ok) {
        Color = Form->Chosen;
        // Custom returns a copy of the slots. All 16 are written back, including those still
        // white, replacing whatever the list held.
        std::vector<TColor> Custom = Form->Custom();
        FCustomColors->Clear();
        for (int I = 0; I < kCustomCount; ++I) {
            char Hex[8];
            // Six digits and the terminator fit the buffer. The value is a COLORREF with red in
            // the low byte, so pure red is stored as 0000FF, which the constructor reads back
            // unchanged.
            std::snprintf(Hex, sizeof(Hex), "%.6X", static_cast<unsigned>(Custom[I]) & 0xFFFFFF);
            FCustomColors->Add(SlotName(I) + "=" + Hex);
        }
    }
    return Ok;
}

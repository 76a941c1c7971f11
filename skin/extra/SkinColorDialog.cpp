/*
 * Builds the modal colour window, runs it and copies the result back. The window works on copies
 * of the dialog's colours, and Execute writes them back only after mrOk. A change in a grid, an
 * edit or the palette ends in ShowColor, which passes the colour as RGB bytes to the parts it did
 * not come from, while FSyncing stops the change events this causes. InitPalette paints the hue
 * ring once; DrawPalette copies it and adds the square and the cursors for the current colour.
 */
#include "skin/extra/SkinColorDialog.h"

#include "platform/gui/Forms.h"
#include "platform/gui/Image.h"
#include "skin/boxes/SkinTrackEdit.h"
#include "skin/controls/SkinButton.h"
#include "skin/controls/SkinLabel.h"
#include "skin/form/SkinForm.h"
#include "skin/model/SPUtils.h"
#include "skin/model/SPUtilsControls.h"
#include "skin/model/SkinData.h"

#include <cmath>
#include <numbers>

namespace {

constexpr int kClientWidth = 378;
constexpr int kMargin = 5, kGridGap = 10;
constexpr int kBasicGridWidth = 167, kBasicGridHeight = 195, kCustomGridHeight = 68;
constexpr int kBasicGridRows = 8, kBasicGridCols = 6;
constexpr int kEditWidth = 50, kEditHeight = 21, kEditGap = 10, kLabelGap = 12;
constexpr int kButtonWidth = 70, kButtonHeight = 25, kCancelLeft = 90, kButtonGap = 15;
constexpr int kRGBTrackWidth = 200, kHueTrackWidth = 250, kSLTrackWidth = 120;
constexpr int kMaxByte = 255, kMaxHue = kHueDegrees - 1, kMaxPercent = 100;
constexpr const char* kLabelTexts[6] = {"R:", "G:", "B:", "H:", "S:", "L:"};
constexpr int kDefaultFontHeight = 14;

// Maps 0..1 to 0..255, so 0.25 gives 63.75 and then 64. The clamp keeps a value slightly outside
// the range from wrapping round in the cast.
std::uint8_t ByteOf(double Value) {
    return static_cast<std::uint8_t>(std::clamp(RoundEven(Value * kMaxByte), 0, kMaxByte));
}

// A host that neither erases nor paints: the palette picture covers it whole.
class TspEmptyControl : public TCustomControl {
public:
    explicit TspEmptyControl(TComponent* AOwner) : TCustomControl(AOwner) {
        ControlStyle.Include(csAcceptsControls);
        ControlStyle.Include(csOpaque);
    }
    void Dispatch(TMessage& Message) override {
        if (Message.Msg == win::WM_ERASEBKGND) {
            Message.Result = 1;
            return;
        }
        TCustomControl::Dispatch(Message);
    }

protected:
    void Paint() override {}
};

// Writes one pixel as 0xAARRGGBB with full alpha. The row is indexed as 32-bit values, so the
// bitmap must already be pf32bit and contain the point.
void PutPixel(TBitmap* B, int X, int Y, TRGB C) {
    static_cast<std::uint32_t*>(B->ScanLine(Y))[X] = 0xFF000000u | (C.R << 16) | (C.G << 8) | C.B;
}

} // namespace

// ---- palette geometry -----------------------------------------------------------------------------

TspPaletteZone PaletteZoneAt(int X, int Y) {
    // The square's corners lie 53 pixels out in each direction, about 75 from the centre, and so
    // stay within the ring's inner radius of 77.5. Points in the gap between the two, like those
    // outside the ring, belong to no zone.
    if (X >= kSquareLeft && X <= kSquareRight && Y >= kSquareLeft && Y <= kSquareRight)
        return TspPaletteZone::Square;
    const double Dx = X - kPaletteCentre, Dy = Y - kPaletteCentre;
    const double D2 = Dx * Dx + Dy * Dy;
    if (D2 <= kRingOuter * kRingOuter && D2 >= kRingInner * kRingInner) return TspPaletteZone::Ring;
    return TspPaletteZone::None;
}

double RingHueAt(int X, int Y) {
    // The angle clockwise from straight up, in whole degrees.
    const double Deg = std::atan2(X - kPaletteCentre, kPaletteCentre - Y) * 180 / std::numbers::pi;
    // atan2 gives -180..180, so the angle is first brought into 0..359, then reversed because hue
    // grows the other way. At the far left, (10, 97), -90 becomes 270 and the hue 90 / 360 = 0.25.
    // The last modulo turns 360 into 0, so the result stays below 1.
    const int Angle = ((RoundEven(Deg) % kHueDegrees) + kHueDegrees) % kHueDegrees;
    return static_cast<double>((kHueDegrees - Angle) % kHueDegrees) / kHueDegrees;
}

TPoint RingPointOf(double Hue) {
    // The inverse of RingHueAt: hue 0.25 is a quarter turn, sine 1 and cosine 0, which gives (97 -
    // 87, 97) = (10, 97).
    const double Rad = Hue * 2 * std::numbers::pi;
    return TPoint(RoundEven(kPaletteCentre - kRingCursorRadius * std::sin(Rad)),
                  RoundEven(kPaletteCentre - kRingCursorRadius * std::cos(Rad)));
}

// ---- the component --------------------------------------------------------------------------------

TspSkinColorDialog::TspSkinColorDialog(TComponent* AOwner)
    : TComponent(AOwner), FLabelFont(std::make_unique<TFont>()), FButtonFont(std::make_unique<TFont>()),
      FEditFont(std::make_unique<TFont>()) {
    for (TFont* F : {FLabelFont.get(), FButtonFont.get(), FEditFont.get()}) {
        F->SetName(kspDefaultFontName);
        F->SetHeight(kDefaultFontHeight);
    }
    CustomColors.fill(clWhite);
}

TspSkinColorDialog::~TspSkinColorDialog() = default;

void TspSkinColorDialog::SetSkinData(TspSkinData* Value) {
    FSkinData = Value;
    // Asks for a Notification call when the skin is destroyed, so that the pointer does not
    // outlive it.
    if (Value) Value->FreeNotification(this);
}

void TspSkinColorDialog::SetCtrlSkinData(TspSkinData* Value) {
    FCtrlSkinData = Value;
    if (Value) Value->FreeNotification(this);
}

void TspSkinColorDialog::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    // Two separate tests, because one skin may serve as both and then both pointers must be
    // cleared.
    if (AComponent == FSkinData) FSkinData = nullptr;
    if (AComponent == FCtrlSkinData) FCtrlSkinData = nullptr;
}

bool TspSkinColorDialog::Execute() {
    // The window and its controls live only for this call, so the results are read before W goes
    // out of scope. Any answer other than mrOk leaves the dialog's fields untouched.
    TspColorDialogWindow W(this);
    if (W.Form()->ShowModal() != mrOk) return false;
    Color = W.Preview()->ColorValue();
    CustomColors = W.CustomColorGrid()->CustomColors;
    CustomColorCount = W.CustomColorGrid()->ColorCount;
    return true;
}

// ---- the window -----------------------------------------------------------------------------------

TspColorDialogWindow::TspColorDialogWindow(TspSkinColorDialog* Dialog) : FDialog(Dialog) {
    TspSkinData* Ctrl = Dialog->CtrlSkinData();
    // Without an owner, the form has to be freed by the destructor. The parts created below name
    // the form as their owner and go with it.
    FForm = new TForm(nullptr);
    FForm->SetBorderStyle(bsDialog);
    FForm->SetCaption(Dialog->Caption);
    FForm->Position = poScreenCenter;
    FForm->SetClientWidth(kClientWidth);
    auto* Skin = new TspSkinForm(FForm);
    Skin->Sizeable = false;
    Skin->SetBorderIcons({});
    Skin->SetSkinData(Dialog->SkinData());
    Skin->SetMenusSkinData(Ctrl);
    Skin->SetAlphaBlend(Dialog->AlphaBlend);
    Skin->AlphaBlendAnimation = Dialog->AlphaBlendAnimation;
    Skin->SetAlphaBlendValue(Dialog->AlphaBlendValue);

    FColorGrid = new TspSkinColorGrid(FForm);
    FColorGrid->SetParent(FForm);
    FColorGrid->SetBounds(kMargin, kMargin, kBasicGridWidth, kBasicGridHeight);
    FColorGrid->SetBorderStyle(TspSkinBorderStyle::bvNone);
    FColorGrid->SetRowCount(kBasicGridRows);
    FColorGrid->SetColCount(kBasicGridCols);
    FCustomGrid = new TspSkinCustomColorGrid(FForm);
    FCustomGrid->SetParent(FForm);
    FCustomGrid->SetBounds(kMargin, FColorGrid->BoundsRect().Bottom + kGridGap, kBasicGridWidth,
                           kCustomGridHeight);
    FCustomGrid->CustomColors = Dialog->CustomColors;
    FCustomGrid->ColorCount = Dialog->CustomColorCount;
    const std::pair<TspColorGridBase*, std::pair<const char*, const char*>> Grids[] = {
        {FColorGrid, {"COLORGRID_CAP", "Basic colors"}},
        {FCustomGrid, {"CUSTOMCOLORGRID_CAP", "Custom colors"}}};
    for (auto& [G, Text] : Grids) {
        G->SetCaptionMode(true);
        G->SetTransparentMode(Dialog->GroupBoxTransparentMode);
        G->SkinDataName = "groupbox";
        G->SetSkinData(Ctrl);
        G->SetCaption(SkinResText(Ctrl, Text.first, Text.second));
    }
    FColorGrid->OnChange = [this](TObject* S) { ColorGridChange(S); };
    FCustomGrid->OnChange = [this](TObject* S) { CustomColorGridChange(S); };

    const int PaletteLeft = FColorGrid->BoundsRect().Right + kMargin;
    auto* Host = new TspEmptyControl(FForm);
    Host->SetParent(FForm);
    Host->SetBounds(PaletteLeft, kMargin, kPaletteSize, kPaletteSize);
    FPalette = new TImage(FForm);
    FPalette->SetParent(Host);
    // The picture fills its host from (0, 0), so mouse coordinates are also the pixel coordinates
    // that PaletteZoneAt and RingHueAt expect.
    FPalette->SetBounds(0, 0, kPaletteSize, kPaletteSize);
    FPalette->OnMouseDown = [this](TObject* S, TMouseButton B, TShiftState Sh, int X, int Y) {
        PaletteMouseDown(S, B, Sh, X, Y);
    };
    FPalette->OnMouseMove = [this](TObject* S, TShiftState Sh, int X, int Y) {
        PaletteMouseMove(S, Sh, X, Y);
    };
    FPalette->OnMouseUp = [this](TObject* S, TMouseButton B, TShiftState Sh, int X, int Y) {
        PaletteMouseUp(S, B, Sh, X, Y);
    };

    // R, G, B in the first column of edits, H, S, L in the second, row by row.
    const int Maxima[6] = {kMaxByte, kMaxByte, kMaxByte, kMaxHue, kMaxPercent, kMaxPercent};
    const int TrackWidths[6] = {kRGBTrackWidth, kRGBTrackWidth, kRGBTrackWidth,
                                kHueTrackWidth, kSLTrackWidth,  kSLTrackWidth};
    // The left edge of each column's edits, fixed by its first row so that labels of different
    // widths below do not shift the boxes.
    int EditLeft[2] = {0, 0};
    for (int I = 0; I < 6; ++I) {
        const int Column = I / 3, Row = I % 3;
        auto* L = new TspSkinStdLabel(FForm);
        L->SetParent(FForm);
        L->SetDefaultFont(Dialog->DefaultLabelFont());
        L->UseSkinFont = Dialog->UseSkinFont;
        L->SetSkinData(Ctrl);
        L->SetCaption(kLabelTexts[I]);
        L->SetAutoSize(true);
        auto* E = new TspSkinTrackEdit(FForm);
        E->SetParent(FForm);
        const int EditTop = Row == 0 ? FColorGrid->BoundsRect().Bottom + kEditGap
                                     : FEdits[I - 1]->BoundsRect().Bottom + kEditGap;
        const int LabelLeft = Column == 0 ? PaletteLeft : FEdits[0]->BoundsRect().Right + kMargin;
        L->SetBounds(LabelLeft, EditTop + 2, L->Width(), L->Height());
        if (Row == 0) EditLeft[Column] = L->BoundsRect().Right + kMargin;
        E->SetBounds(EditLeft[Column], EditTop, kEditWidth, kEditHeight);
        E->PopupKind = tbpLeft;
        E->TrackBarWidth = TrackWidths[I];
        E->SetMinValue(0);
        E->SetMaxValue(Maxima[I]);
        E->SetValue(0);
        E->SetJumpWhenClick(true);
        E->SetSkinData(Ctrl);
        // Attached after the initial values are set: an event during the loop would reach
        // ShowColor while the preview and some edits are still null.
        E->OnChange = [this, Column](TObject* S) {
            if (Column == 0)
                RGBEditChange(S);
            else
                HSLEditChange(S);
        };
        FLabels[static_cast<std::size_t>(I)] = L;
        FEdits[static_cast<std::size_t>(I)] = E;
    }

    FPreview = new TspColorViewer(FForm);
    FPreview->SetParent(FForm);
    const int PreviewLeft = FEdits[3]->BoundsRect().Right + kMargin;
    const int PreviewSide = PaletteLeft + kPaletteSize - PreviewLeft;
    FPreview->SetBounds(PreviewLeft, kMargin + kPaletteSize + kGridGap, PreviewSide, PreviewSide);

    const int ButtonTop = FEdits[5]->BoundsRect().Bottom + kButtonGap;
    auto MakeButton = [&](int X, int W, const char* Res, const char* Text) {
        auto* B = new TspSkinButton(FForm);
        B->SetParent(FForm);
        B->SetDefaultFont(Dialog->DefaultButtonFont());
        B->UseSkinFont = Dialog->UseSkinFont;
        B->SetDefaultHeight(kButtonHeight);
        B->SkinDataName = Dialog->ButtonSkinDataName;
        B->SetSkinData(Ctrl);
        B->SetBounds(X, ButtonTop, W, kButtonHeight);
        B->SetCaption(SkinResText(Ctrl, Res, Text));
        return B;
    };
    FOK = MakeButton(kMargin, kButtonWidth, "MSG_BTN_OK", "OK");
    FOK->ModalResult = mrOk;
    FOK->SetDefault(true);
    FCancel = MakeButton(kCancelLeft, kButtonWidth, "MSG_BTN_CANCEL", "Cancel");
    FCancel->ModalResult = mrCancel;
    FCancel->Cancel = true;
    FAdd = MakeButton(PaletteLeft, kPaletteSize, "ADDCUSTOMCOLORBUTTON_CAP", "Add to Custom Colors");
    FAdd->OnClick = [this](TObject* S) { AddCustomColorButtonClick(S); };
    FForm->SetClientHeight(FAdd->BoundsRect().Bottom + kGridGap);

    // InitPalette comes first because ShowColor redraws the palette from FBackground. Source None
    // makes ShowColor skip no part, so the starting colour reaches them together.
    InitPalette();
    ShowColor(ColorToRGBBytes(Dialog->Color), TSource::None);
}

TspColorDialogWindow::~TspColorDialogWindow() {
    delete FForm;
}

std::string TspColorDialogWindow::LabelText(int Index) const {
    return FLabels[static_cast<std::size_t>(Index)]->Caption();
}

// ---- keeping the parts in step --------------------------------------------------------------------

TRGB TspColorDialogWindow::EditsRGB() const {
    return {static_cast<std::uint8_t>(FEdits[0]->Value()), static_cast<std::uint8_t>(FEdits[1]->Value()),
            static_cast<std::uint8_t>(FEdits[2]->Value())};
}

// Whole degrees and percents. The third value is brightness, unlike the lightness in the palette's
// square: pure red has brightness 100 but lightness 0.5.
THSB TspColorDialogWindow::EditsHSB() const {
    return {FEdits[3]->Value(), FEdits[4]->Value(), FEdits[5]->Value()};
}

// First is 0 for the RGB edits and 3 for the HSB ones. FSyncing must be set by the caller;
// otherwise the first SetValue could raise a change event that reads a half-written triple.
void TspColorDialogWindow::SetEdits(int First, const int (&Values)[3]) {
    for (int I = 0; I < 3; ++I)
        FEdits[static_cast<std::size_t>(First + I)]->SetValue(Values[I]);
}

void TspColorDialogWindow::ShowColor(TRGB C, TSource From) {
    // Writing the other parts fires their own change events; those return here at once.
    if (FSyncing) return;
    FSyncing = true;
    const TColor Color = RGBBytesToColor(C);
    FPreview->SetColorValue(Color);
    // The source part is skipped because the way through RGB bytes loses information. H 200, S 0
    // and B 50 make a grey, which has no hue, so writing it back would wipe out the 200 the user
    // entered.
    if (From != TSource::RGBEdits) SetEdits(0, {C.R, C.G, C.B});
    if (From != TSource::HSBEdits) {
        const THSB H = RGBToHSB(C);
        SetEdits(3, {H.H, H.S, H.B});
    }
    // As the source, the palette has already been stored and drawn by PaletteAction; SetRGB here
    // would lose the hue of a grey.
    if (From != TSource::Palette) {
        FPaletteColor.SetRGB(C);
        DrawPalette();
    }
    if (From != TSource::Grid) FColorGrid->SetColorValue(Color);
    FSyncing = false;
}

void TspColorDialogWindow::ColorGridChange(TObject*) {
    ShowColor(ColorToRGBBytes(FColorGrid->ColorValue()), TSource::Grid);
}

void TspColorDialogWindow::CustomColorGridChange(TObject*) {
    // The basic grid frames the colour too when it is one of its own.
    ShowColor(ColorToRGBBytes(FCustomGrid->ColorValue()), TSource::None);
}

void TspColorDialogWindow::RGBEditChange(TObject*) {
    ShowColor(EditsRGB(), TSource::RGBEdits);
}

void TspColorDialogWindow::HSLEditChange(TObject*) {
    ShowColor(HSBToRGB(EditsHSB()), TSource::HSBEdits);
}

void TspColorDialogWindow::AddCustomColorButtonClick(TObject*) {
    FCustomGrid->AddColor(FPreview->ColorValue());
}

// ---- the palette ----------------------------------------------------------------------------------

void TspColorDialogWindow::InitPalette() {
    FBackground = std::make_unique<TBitmap>();
    FBackground->SetPixelFormat(pf32bit);
    FBackground->SetSize(kPaletteSize, kPaletteSize);
    TspSkinData* Ctrl = FDialog->CtrlSkinData();
    TCanvas* C = FBackground->Canvas();
    if (Ctrl && !Ctrl->Empty && Ctrl->GetControlIndex("panel") != -1) {
        GetParentImage(FPalette->Parent(), C);
    } else {
        C->Pen()->SetColor(clBtnFace);
        C->Brush()->SetColor(clBtnFace);
        C->FillRect(TRect(0, 0, kPaletteSize, kPaletteSize));
    }
    // Tests 195 x 195 = 38025 points, but just once per window, since the ring does not depend on
    // the chosen colour. Points outside the ring keep the background.
    for (int Y = 0; Y < kPaletteSize; ++Y)
        for (int X = 0; X < kPaletteSize; ++X)
            if (PaletteZoneAt(X, Y) == TspPaletteZone::Ring)
                PutPixel(FBackground.get(), X, Y, HSLToRGB({RingHueAt(X, Y), 1.0, kRingLightness}));
    // PutPixel writes 32-bit pixels straight into this bitmap, so its format and size are fixed
    // before the first DrawPalette.
    FPalette->Picture()->Bitmap()->SetPixelFormat(pf32bit);
    FPalette->Picture()->Bitmap()->SetSize(kPaletteSize, kPaletteSize);
    DrawPalette();
}

void TspColorDialogWindow::DrawPalette() {
    TBitmap* B = FPalette->Picture()->Bitmap();
    // Starting from the stored background removes the previous cursors, so the XOR drawing needs
    // no erase step.
    B->Canvas()->Draw(0, 0, FBackground.get());
    const double Hue = FPaletteColor.HSL().H;
    // Both ends are inclusive: column 44 gives saturation 0 and column 150 gives 106 / 106 = 1.
    // Row 44 is black and row 150 white.
    for (int Y = kSquareLeft; Y <= kSquareRight; ++Y)
        for (int X = kSquareLeft; X <= kSquareRight; ++X)
            PutPixel(B, X, Y,
                     HSLToRGB({Hue, static_cast<double>(X - kSquareLeft) / kSquareSpan,
                               static_cast<double>(Y - kSquareLeft) / kSquareSpan}));
    // The two cursors: white in XOR, so they show on every colour.
    TCanvas* C = B->Canvas();
    C->Pen()->SetColor(clWhite);
    C->Pen()->SetMode(pmXor);
    C->Brush()->SetStyle(bsClear);
    const THSL H = FPaletteColor.HSL();
    const TPoint Square(RoundEven(kSquareLeft + kSquareSpan * H.S),
                        RoundEven(kSquareLeft + kSquareSpan * H.L));
    const TPoint Ring = RingPointOf(H.H);
    for (TPoint P : {Square, Ring})
        C->Ellipse(P.X - kPaletteCursorRadius, P.Y - kPaletteCursorRadius, P.X + kPaletteCursorRadius,
                   P.Y + kPaletteCursorRadius);
    C->Pen()->SetMode(pmCopy);
    FPalette->Invalidate();
}

// Applies a mouse position to the zone chosen at mouse-down, not the one now under the pointer, so
// a drag may leave the ring or the square and still count. The ring uses the angle alone; the
// square clamps to its edges, so X 400 counts as 150 and gives saturation 255. Colours are
// compared as bytes, and a move that changes none of them returns without the costly redraw.
void TspColorDialogWindow::PaletteAction(int X, int Y) {
    const THSLBytes Old = FPaletteColor.Bytes();
    THSLBytes New = Old;
    if (FZone == TspPaletteZone::Ring) {
        New.H = ByteOf(RingHueAt(X, Y));
        if (New.H == Old.H) return;
    } else if (FZone == TspPaletteZone::Square) {
        New.S =
            ByteOf(static_cast<double>(std::clamp(X, kSquareLeft, kSquareRight) - kSquareLeft) / kSquareSpan);
        New.L =
            ByteOf(static_cast<double>(std::clamp(Y, kSquareLeft, kSquareRight) - kSquareLeft) / kSquareSpan);
        if (New == Old) return;
    } else {
        return;
    }
    // The order matters: DrawPalette reads FPaletteColor, and ShowColor with source Palette leaves
    // the palette alone.
    FPaletteColor.SetHSLBytes(New);
    DrawPalette();
    ShowColor(FPaletteColor.RGB(), TSource::Palette);
}

void TspColorDialogWindow::PaletteMouseDown(TObject*, TMouseButton Button, TShiftState, int X, int Y) {
    if (Button != mbLeft) return;
    // A press in the gap stores None, and dragging from there into the ring picks nothing.
    FZone = PaletteZoneAt(X, Y);
    PaletteAction(X, Y);
}

void TspColorDialogWindow::PaletteMouseMove(TObject*, TShiftState Shift, int X, int Y) {
    if (Shift.Contains(ssLeft)) PaletteAction(X, Y);
}

void TspColorDialogWindow::PaletteMouseUp(TObject*, TMouseButton Button, TShiftState, int X, int Y) {
    // The release point is applied while the zone still holds; once it is None, PaletteAction
    // ignores the position.
    if (Button == mbLeft) PaletteAction(X, Y);
    FZone = TspPaletteZone::None;
}

// Control bars and cool bars.
#include "platform/gui/ControlBar.h"

#include "platform/gdi/Color.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Text.h"
#include "platform/win/Windows.h"

#include <algorithm>
#include <vector>

using namespace win;

namespace {
// A grip: two raised lines across a band, vertical ones on a horizontal bar.
void DrawGripLines(HDC DC, const TRect& R, bool Across) {
    // Each line is a raised box 2 pixels thick, and the second starts where the first ends. With
    // Across false and R.Left 10 they cover 11 to 13 and 13 to 15.
    for (int I = 0; I < 2; ++I) {
        RECT L = Across ? RECT{R.Left, R.Top + 1 + 2 * I, R.Right, R.Top + 3 + 2 * I}
                        : RECT{R.Left + 1 + 2 * I, R.Top, R.Left + 3 + 2 * I, R.Bottom};
        DrawEdge(DC, &L, BDR_RAISEDINNER, BF_RECT);
    }
}
} // namespace

// ---- TCustomControlBar

TCustomControlBar::TCustomControlBar(TComponent* AOwner)
    : TCustomControl(AOwner), FPicture(std::make_unique<TPicture>()) {
    FWidth = 100;
    FHeight = 50;
    ControlStyle = TControlStyle{csAcceptsControls, csCaptureMouse, csClickEvents, csDoubleClicks, csOpaque};
    DoubleBuffered = true;
    // SetPicture copies into this same TPicture through Assign, so the handler stays in place for
    // the bar's whole life.
    FPicture->OnChange = [this](TObject*) { Invalidate(); };
}

TCustomControlBar::~TCustomControlBar() = default;

void TCustomControlBar::CreateParams(TCreateParams& Params) {
    TCustomControl::CreateParams(Params);
    // Every kind but bkNone gives the same sunken edge. The style is read only when the window is
    // made, which is why SetBevelKind recreates it.
    if (FBevelKind != bkNone) Params.ExStyle |= WS_EX_CLIENTEDGE;
}

void TCustomControlBar::SetRowSize(int Value) {
    // Sizes below 1 are refused because AlignControls divides by FRowSize.
    if (Value == FRowSize || Value < 1) return;
    FRowSize = Value;
    Realign();
}

void TCustomControlBar::SetRowSnap(bool Value) {
    FRowSnap = Value;
    Realign();
}

void TCustomControlBar::SetBevelKind(TBevelKind Value) {
    if (Value == FBevelKind) return;
    FBevelKind = Value;
    RecreateWnd();
}

TRect TCustomControlBar::BandRect(TControl* Control) {
    // A control at (11, 2) sized 100 by 22 has the band (0, 0, 113, 26), which fills exactly one
    // row of the default size.
    TRect R = Control->BoundsRect();
    return TRect(R.Left - kGripWidth, R.Top - kBandFrame, R.Right + kBandFrame, R.Bottom + kBandFrame);
}

// Bands keep their row (by the top of their band) and their order in it; a band never overlaps the
// one before it in its row.
void TCustomControlBar::AlignControls(TControl* AControl, TRect& Rect) {
    // Hidden children take no room and keep their bounds.
    std::vector<TControl*> Bands;
    for (int I = 0; I < ControlCount(); ++I)
        if (Controls(I)->Visible()) Bands.push_back(Controls(I));
    // Rounds the band's top to the nearest row. With rows of 26, a control at Top 14 gives 25 / 26
    // = row 0 and one at Top 15 gives 26 / 26 = row 1. Bands above the bar count as row 0.
    auto RowOf = [&](TControl* C) { return std::max(0, (C->Top() - kBandFrame + FRowSize / 2) / FRowSize); };
    // The sort is stable, so controls with the same row and Left keep their z-order.
    std::stable_sort(Bands.begin(), Bands.end(), [&](TControl* A, TControl* B) {
        int Ra = RowOf(A), Rb = RowOf(B);
        return Ra != Rb ? Ra < Rb : A->Left() < B->Left();
    });
    int Row = -1;
    int X = 0;
    for (TControl* C : Bands) {
        // A snapped control computes to the same row again on the next pass, so repeated passes do
        // not make bands drift.
        int R = RowOf(C);
        if (R != Row) {
            Row = R;
            X = 0;
        }
        // X is the right edge of the band before, and the grip must fit after it. If the first
        // control is 100 wide and lands at 11, X becomes 113 and the next control cannot start
        // before 124.
        int Left = std::max(C->Left(), X + kGripWidth);
        int Top = FRowSnap ? Row * FRowSize + kBandFrame : C->Top();
        if (Left != C->Left() || Top != C->Top()) C->SetBounds(Left, Top, C->Width(), C->Height());
        // The bounds are read back from the control because SetBounds is virtual and may settle on
        // a size other than the one asked for.
        X = C->Left() + C->Width() + kBandFrame;
    }
    (void)AControl;
    (void)Rect;
}

void TCustomControlBar::Paint() {
    TCanvas* C = Canvas();
    TRect R = ClientRect();
    C->Brush()->SetColor(Color());
    C->FillRect(R);
    // An empty picture must be kept out of the loops: a step of zero would never end them.
    if (TGraphic* G = FPicture->Graphic(); G && G->Width() > 0 && G->Height() > 0)
        for (int Y = 0; Y < R.Bottom; Y += G->Height())
            for (int X = 0; X < R.Right; X += G->Width())
                C->Draw(X, Y, G);
    for (int I = 0; I < ControlCount(); ++I)
        if (Controls(I)->Visible()) PaintControlFrame(C, Controls(I), BandRect(Controls(I)));
    // Runs last, so the handler draws over the background and the band frames.
    if (OnPaint) OnPaint(this);
}

void TCustomControlBar::PaintControlFrame(TCanvas* Canvas, TControl*, const TRect& ARect) {
    RECT R = ARect;
    HDC DC = Canvas->Handle();
    DrawEdge(DC, &R, BDR_RAISEDINNER, BF_RECT);
    // The grip is 5 pixels wide, set 3 pixels into the 11-pixel column, which leaves 3 pixels
    // before the control.
    DrawGripLines(DC, TRect(ARect.Left + 3, ARect.Top + 3, ARect.Left + 8, ARect.Bottom - 3), false);
}

// ---- TCoolBand and TCoolBands

TCoolBand::TCoolBand(TCollection* Collection) : TCollectionItem(Collection) {
    // The cast is unchecked: a band may only be made in a TCoolBands, or with no collection at
    // all.
    if (auto* Bands = static_cast<TCoolBands*>(Collection)) {
        // Must come before Changed, since the layout that follows skips every band not yet in
        // FReady.
        Bands->FReady.insert(this);
        Changed(false);
    }
}

TCoolBand::~TCoolBand() {
    // Leaves FReady before the members go, so a layout run while the base class takes the item out
    // of the collection does not touch it.
    if (auto* Bands = static_cast<TCoolBands*>(Collection())) Bands->FReady.erase(this);
    if (FControl && CoolBar()) FControl->RemoveFreeNotification(CoolBar());
}

TCoolBar* TCoolBand::CoolBar() const {
    auto* Bands = static_cast<TCoolBands*>(Collection());
    return Bands ? Bands->CoolBar() : nullptr;
}

void TCoolBand::SetControl(TWinControl* Value) {
    if (Value == FControl) return;
    TCoolBar* Bar = CoolBar();
    // The old control only loses its link to the band; it stays a child of the bar at its last
    // place.
    if (FControl && Bar) FControl->RemoveFreeNotification(Bar);
    FControl = Value;
    if (FControl && Bar) {
        // A control sits in one band only.
        if (TCoolBand* Other = Bar->Bands()->FindBand(FControl); Other && Other != this)
            Other->FControl = nullptr;
        // Lets TCoolBar::Notification clear FControl when the control is destroyed first.
        FControl->FreeNotification(Bar);
        if (FControl->Parent() != Bar) FControl->SetParent(Bar);
    }
    Changed(false);
}

void TCoolBand::SetText(const std::string& Value) {
    FText = Value;
    Changed(false);
}
void TCoolBand::SetImageIndex(int Value) {
    // A negative index means no image: CaptionSize then keeps no room for one and PaintWindow
    // draws none.
    FImageIndex = Value;
    Changed(false);
}
void TCoolBand::SetFixedSize(bool Value) {
    // A fixed band has no grip, so CaptionSize gives it 9 pixels less.
    FFixedSize = Value;
    Changed(false);
}
void TCoolBand::SetVisible(bool Value) {
    FVisible = Value;
    // The layout passes over a hidden band without moving its control, so the control has to be
    // hidden with it.
    if (FControl) FControl->SetVisible(Value);
    Changed(false);
}
void TCoolBand::SetBreak(bool Value) {
    FBreak = Value;
    Changed(false);
}

TCoolBands::TCoolBands(TCoolBar* CoolBar) : TCollection(ItemClass<TCoolBand>()), FCoolBar(CoolBar) {}

TCoolBands::~TCoolBands() {
    // The bands go while the collection is still whole; the bar is not laid out meanwhile.
    FDestroying = true;
    // Left to the base destructor, the bands would be freed after FReady is gone, and each band's
    // destructor erases itself from that set.
    Clear();
}

TCoolBand* TCoolBands::FindBand(TControl* Control) const {
    // Returns the first match in collection order. A null Control matches the first ready band
    // that holds none.
    for (int I = 0; I < Count(); ++I)
        if (Ready(I) && Items(I)->Control() == Control) return Items(I);
    return nullptr;
}

void TCoolBands::Update(TCollectionItem*) {
    if (FDestroying) return;
    // The whole bar is laid out whichever band changed, because the bands after it depend on its
    // size. The repaint is needed too, as grips, images and captions are drawn by the bar and not
    // by the controls.
    FCoolBar->Realign();
    FCoolBar->Invalidate();
}

// ---- TCoolBar

TCoolBar::TCoolBar(TComponent* AOwner) : TWinControl(AOwner), FBands(std::make_unique<TCoolBands>(this)) {
    FWidth = 150;
    FHeight = 75;
    ControlStyle = TControlStyle{csAcceptsControls, csCaptureMouse, csClickEvents, csDoubleClicks};
    SetParentColor(false);
    SetColor(clBtnFace);
}

TCoolBar::~TCoolBar() {
    // With FControl cleared, the band destructors leave the controls alone; these are still the
    // bar's children and are not freed here.
    for (int I = 0; I < FBands->Count(); ++I)
        FBands->Items(I)->FControl = nullptr;
    // reset empties the pointer before it deletes the bands, so Notification tests FBands before
    // using it.
    FBands.reset();
}

void TCoolBar::SetImages(TCustomImageList* Value) {
    // The list is not owned. Dropping the old notification before asking for the new one also
    // keeps setting the same list again correct.
    if (FImages) FImages->RemoveFreeNotification(this);
    FImages = Value;
    if (FImages) FImages->FreeNotification(this);
    Realign();
    Invalidate();
}
void TCoolBar::SetShowText(bool Value) {
    FShowText = Value;
    Realign();
    Invalidate();
}
void TCoolBar::SetVertical(bool Value) {
    FVertical = Value;
    Realign();
    Invalidate();
}
void TCoolBar::SetFixedOrder(bool Value) {
    FFixedOrder = Value;
    Realign();
    Invalidate();
}

void TCoolBar::Notification(TComponent* AComponent, TOperation Operation) {
    TWinControl::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (AComponent == FImages) FImages = nullptr;
    for (int I = 0; FBands && I < FBands->Count(); ++I)
        if (FBands->Items(I)->FControl == AComponent) {
            // Cleared before Realign, which would otherwise call SetBounds on a control that is
            // being destroyed. The loop goes on, so no band keeps the pointer.
            FBands->Items(I)->FControl = nullptr;
            Realign();
        }
}

namespace {
// Kept at 4.71 and later: the grip's extra room.
constexpr int kGripExtra = 5;
// Used by TCoolBar only; inside TCustomControlBar the class's own kGripWidth of 11 hides it.
constexpr int kGripWidth = 4;
constexpr int kCaptionPadding = 4;
constexpr int kImageGap = 2;

TSize TextSize(TFont* Font, const std::string& S) {
    // Measuring in a memory DC works before the bar has a window.
    HDC DC = CreateCompatibleDC(nullptr);
    HGDIOBJ Old = SelectObject(DC, ToObject(Font->Handle()));
    SIZE Sz{};
    GetTextExtentPoint32(DC, S.c_str(), static_cast<int>(S.size()), &Sz);
    TEXTMETRIC Tm{};
    GetTextMetrics(DC, &Tm);
    SelectObject(DC, Old);
    DeleteDC(DC);
    // The height comes from the font, so it is the same for every text.
    return TSize{Sz.cx, Tm.tmHeight};
}
} // namespace

// Adds up what PaintWindow later draws before the control. Caption 40 wide, image 16 wide and a
// grip on a horizontal bar give 40 + 2 + 16 + 4 + 9 = 71; a band with only a grip gives 9.
int TCoolBar::CaptionSize(TCoolBand* Band) {
    if (!Band || !Band->Visible()) return 0;
    int Size = 0;
    bool Counted = false;
    std::string Caption = FShowText ? Band->Text() : "";
    if (!Caption.empty()) {
        TSize S = TextSize(Font(), Caption);
        Size = FVertical ? S.cy : S.cx;
        Counted = true;
    }
    if (Band->ImageIndex() >= 0) {
        if (Counted) Size += kImageGap;
        if (FImages) {
            Size += FVertical ? FImages->Height() : FImages->Width();
            Counted = true;
        } else if (!Counted) {
            // An image index without an image list still gets the padding as its room, but only
            // when there is no caption.
            Size += kCaptionPadding;
        }
    }
    if (Counted) Size += kCaptionPadding;
    // Under FixedOrder the band with ID 0 has no grip. PaintWindow repeats this test, and the two
    // must stay the same.
    if ((!FFixedOrder || Band->ID() > 0) && !Band->FixedSize()) Size += kGripWidth + kGripExtra;
    return Size;
}

// Bands run along the bar in collection order; each row is as thick as its thickest control plus a
// margin on either side, and a band is its caption room followed by its control.
void TCoolBar::AlignControls(TControl*, TRect&) {
    int Along = 0;
    int RowStart = 0;
    int RowThickness = 0;
    bool First = true;
    for (int I = 0; I < FBands->Count(); ++I) {
        // Has to come before any member of the band is read.
        if (!FBands->Ready(I)) continue;
        TCoolBand* B = FBands->Items(I);
        TWinControl* C = B->Control();
        // A hidden or empty band takes no room, and its Break starts no row.
        if (!B->Visible() || !C) continue;
        if (!First && B->Break()) {
            // With a first row of 22-high controls the row is 26 thick, so controls in the second
            // row get Top 28. Rows start only at a Break; a long row runs on past the bar's edge.
            RowStart += RowThickness;
            Along = 0;
            RowThickness = 0;
        }
        First = false;
        int Cap = CaptionSize(B);
        if (FVertical) {
            C->SetBounds(RowStart + kBandMargin, Along + Cap, C->Width(), C->Height());
            Along += Cap + C->Height();
            RowThickness = std::max(RowThickness, C->Width() + 2 * kBandMargin);
        } else {
            C->SetBounds(Along + Cap, RowStart + kBandMargin, C->Width(), C->Height());
            Along += Cap + C->Width();
            RowThickness = std::max(RowThickness, C->Height() + 2 * kBandMargin);
        }
    }
}

void TCoolBar::PaintWindow(HDC DC) {
    RECT Client{};
    win::GetClientRect(WindowHandle(), &Client);
    FillRect(DC, &Client, GetSysColorBrush(COLOR_BTNFACE));
    TCanvas Canvas;
    Canvas.SetHandle(DC);
    Canvas.SetFont(Font());
    Canvas.Brush()->SetStyle(bsClear);
    for (int I = 0; I < FBands->Count(); ++I) {
        if (!FBands->Ready(I)) continue;
        TCoolBand* B = FBands->Items(I);
        TWinControl* C = B->Control();
        if (!B->Visible() || !C) continue;
        int Cap = CaptionSize(B);
        TRect Ctl = C->BoundsRect();
        // Works back from where the control is now to the start of its band. A control at Left 71
        // with a caption size of 71 gives S = 0, the grip from 1, a 16-wide image from 7 and the
        // text from 24.
        int S = (FVertical ? Ctl.Top : Ctl.Left) - Cap;
        TRect Grip =
            FVertical ? TRect(Ctl.Left, S + 1, Ctl.Right, S + 5) : TRect(S + 1, Ctl.Top, S + 5, Ctl.Bottom);
        if ((!FFixedOrder || B->ID() > 0) && !B->FixedSize()) DrawGripLines(DC, Grip, FVertical);
        int Pos = (FVertical ? Grip.Bottom : Grip.Right) + 2;
        // CaptionSize keeps room for an index past the end of the list too, but nothing is drawn
        // there.
        if (FImages && B->ImageIndex() >= 0 && B->ImageIndex() < FImages->Count()) {
            if (FVertical) {
                FImages->Draw(&Canvas, Grip.Left + Grip.Width() / 2 - FImages->Width() / 2, Pos,
                              B->ImageIndex());
                Pos += FImages->Height() + 1;
            } else {
                FImages->Draw(&Canvas, Pos, Grip.Top + Grip.Height() / 2 - FImages->Height() / 2,
                              B->ImageIndex());
                Pos += FImages->Width() + 1;
            }
        }
        if (FShowText && !B->Text().empty()) {
            RECT T = FVertical ? RECT{Ctl.Left, Pos, Ctl.Right, Ctl.Top}
                               : RECT{Pos, Ctl.Top, Ctl.Left, Ctl.Bottom};
            SetBkMode(DC, TRANSPARENT);
            SetTextColor(DC, GetSysColor(COLOR_BTNTEXT));
            HGDIOBJ Old = SelectObject(DC, ToObject(Font()->Handle()));
            // DT_NOPREFIX draws an ampersand as itself, which matches TextSize, where it is
            // measured like any other character.
            DrawText(DC, B->Text().c_str(), static_cast<int>(B->Text().size()), &T,
                     DT_SINGLELINE | DT_VCENTER | (FVertical ? DT_CENTER : DT_LEFT) | DT_NOPREFIX);
            SelectObject(DC, Old);
        }
    }
    // The DC belongs to the caller, so the canvas lets go of it before it is destroyed.
    Canvas.SetHandle(nullptr);
}

/*
 * Puts a skin's splitter face on two kinds of splitter: the class library's own, and one that
 * resizes its neighbour live while the mouse moves. TspSplitterLook copies the description out of
 * the skin, and both skinned classes read it again before each painting, falling back to a plain
 * face when it cannot draw. In the live splitter MouseDown finds the neighbour, works out the
 * limits and borrows the focused control's key handler. MouseMove then applies sizes, and MouseUp
 * or Escape ends the drag through StopSizing, which gives the handler back. A non-null FControl is
 * what marks a drag as running.
 */
#include "skin/controls/SkinSplitter.h"

#include "platform/gdi/Graphics.h"
#include "platform/gui/Forms.h"
#include "platform/win/Keys.h"
#include "skin/form/SkinnedClasses.h"
#include "skin/model/SkinControlData.h"
#include "skin/model/SkinDataComponent.h"
#include "skin/model/SkinImage.h"

#include <algorithm>

namespace {
constexpr int kCustomSplitterWidth = 3;
constexpr int kCustomSplitterHeight = 100;

// For these two the bar lies flat and its thickness is its height. Any other alignment, alNone
// included, is treated as an upright bar.
bool Across(TAlign Align) {
    return Align == alTop || Align == alBottom;
}
} // namespace

// ---- the face ----------------------------------------------------------------------------------

void TspSplitterLook::Read(TspSkinData* Skin, const std::string& Name) {
    *this = TspSplitterLook{};
    Index = !Skin || Skin->Empty ? -1 : Skin->GetControlIndex(Name);
    if (Index == -1) return;
    const auto* D =
        dynamic_cast<const TspDataSkinSplitterControl*>(Skin->CtrlList[static_cast<size_t>(Index)].get());
    // A description of another kind leaves Described false, so the splitter keeps its default
    // thickness and plain face.
    if (!D) return;
    Described = true;
    SkinRect = D->SkinRect;
    LTPoint = D->LTPoint;
    RTPoint = D->RTPoint;
    LBPoint = D->LBPoint;
    StretchEffect = D->StretchEffect;
    GripperRect = D->GripperRect;
    GripperTransparent = D->GripperTransparent;
    GripperTransparentColor = D->GripperTransparentColor;
    // Picture is borrowed from the skin, not owned. An index out of range leaves it null, and
    // Paint then returns false.
    if (D->PictureIndex >= 0 && D->PictureIndex < static_cast<int>(Skin->ActivePictures.size()))
        Picture = Skin->ActivePictures[static_cast<size_t>(D->PictureIndex)].get();
}

int TspSplitterLook::Thickness(TAlign Align, int Default) const {
    if (!Described) return Default;
    return Across(Align) ? SkinRect.Height() : SkinRect.Width();
}

// False means nothing was drawn and the caller has to paint the bar itself.
bool TspSplitterLook::Paint(TCanvas* C, TAlign Align, int W, int H) const {
    // A description without a picture draws nothing from the skin.
    if (!Described || !Picture || Align == alNone || Align == alClient) return false;
    TBitmap B;
    B.SetPixelFormat(pf24bit);
    // Only the length follows the control; the thickness stays that of SkinRect. The first and
    // last arguments are the end pieces: with a SkinRect 100 wide, LTPoint.X 10 and RTPoint.X 90,
    // each end is 10 wide.
    if (Across(Align))
        CreateHSkinImage(LTPoint.X, SkinRect.Width() - RTPoint.X, &B, Picture, SkinRect, W, SkinRect.Height(),
                         StretchEffect);
    else
        CreateVSkinImage(LTPoint.Y, SkinRect.Height() - LBPoint.Y, &B, Picture, SkinRect, SkinRect.Width(), H,
                         StretchEffect);
    if (!IsNullRect(GripperRect)) {
        TBitmap G;
        G.SetPixelFormat(pf24bit);
        G.SetSize(GripperRect.Width(), GripperRect.Height());
        G.Canvas()->CopyRect(TRect{0, 0, G.Width(), G.Height()}, Picture->Canvas(), GripperRect);
        if (GripperTransparent) {
            G.SetTransparent(true);
            // tmFixed takes the description's colour as the transparent one, instead of a colour
            // picked from the bitmap.
            G.SetTransparentMode(tmFixed);
            G.SetTransparentColor(GripperTransparentColor);
        }
        // Centres the gripper: on a bar 200 long, one 20 long starts at 100 - 10 = 90.
        B.Canvas()->Draw(B.Width() / 2 - G.Width() / 2, B.Height() / 2 - G.Height() / 2, &G);
    }
    C->Draw(0, 0, &B);
    return true;
}

// ---- the class library's splitter with the face ------------------------------------------------

TspSkinSplitter::TspSkinSplitter(TComponent* AOwner) : TSplitter(AOwner) {
    ControlStyle.Include(csOpaque);
}

void TspSkinSplitter::SetSkinData(TspSkinData* Value) {
    if (FSkinData != Value) {
        if (FSkinData) RemoveFreeNotification(FSkinData);
        FSkinData = Value;
        // Asks the skin to report its own destruction, which Notification relies on to drop the
        // pointer.
        if (Value) FreeNotification(Value);
    }
    // Runs even for the same skin, so setting it again picks up changed contents.
    ChangeSkinData();
}

void TspSkinSplitter::Notification(TComponent* AComponent, TOperation Operation) {
    TSplitter::Notification(AComponent, Operation);
    // A freed skin is forgotten: the face must never read its pictures again.
    if (Operation == opRemove && AComponent == FSkinData) {
        FSkinData = nullptr;
        FLook = TspSplitterLook{};
    }
}

void TspSkinSplitter::ChangeSkinData() {
    FLook.Read(FSkinData, SkinDataName);
    const int Size = FTransparent ? DefaultSize : FLook.Thickness(Align(), DefaultSize);
    if (Across(Align()))
        SetHeight(Size);
    else
        SetWidth(Size);
    Repaint();
}

void TspSkinSplitter::SetTransparent(bool Value) {
    if (FTransparent == Value) return;
    FTransparent = Value;
    if (Value)
        ControlStyle.Exclude(csOpaque);
    else
        ControlStyle.Include(csOpaque);
    Repaint();
}

void TspSkinSplitter::Paint() {
    if (FTransparent || Width() < 1 || Height() < 1) return;
    // Read afresh because FLook holds a bare pointer to a picture that the skin owns.
    FLook.Read(FSkinData, SkinDataName);
    if (!FLook.Paint(Canvas(), Align(), Width(), Height())) TSplitter::Paint();
}

// ---- the live-resizing splitter ----------------------------------------------------------------

TspCustomSplitter::TspCustomSplitter(TComponent* AOwner) : TspSkinControl(AOwner) {
    SkinDataName = "vsplitter";
    SetBounds(0, 0, kCustomSplitterWidth, kCustomSplitterHeight);
    SetAlign(alLeft);
    SetCursor(crHSplit);
    // The bar is only a few pixels wide, so without capture the pointer would leave it at once and
    // the drag would lose its moves and its release.
    ControlStyle.Include(csCaptureMouse);
}

void TspCustomSplitter::Dispatch(TMessage& Message) {
    // The face covers the whole bar: erasing first would only flicker.
    if (Message.Msg == win::WM_ERASEBKGND) {
        Message.Result = 1;
        return;
    }
    TspSkinControl::Dispatch(Message);
}

void TspCustomSplitter::RequestAlign() {
    TspSkinControl::RequestAlign();
    // Only the two standard split cursors are swapped; a cursor chosen by the user stays.
    if (Cursor() == crHSplit || Cursor() == crVSplit) SetCursor(Vertical() ? crHSplit : crVSplit);
}

TControl* TspCustomSplitter::FindControl() const {
    return splitter::FindTarget(this);
}

bool TspCustomSplitter::CanResize(int& NewSize) {
    bool Accept = true;
    if (OnCanResize) OnCanResize(this, NewSize, Accept);
    return Accept;
}

bool TspCustomSplitter::DoCanResize(int& NewSize) {
    const bool Result = CanResize(NewSize);
    // Snapping comes after the handler, so it also applies to a size the handler changed. With
    // FMinSize 30 and AutoSnap on, 30 becomes 0 and the neighbour collapses.
    if (Result && NewSize <= FMinSize && AutoSnap) NewSize = 0;
    return Result;
}

void TspCustomSplitter::CalcSplitSize(int X, int Y, int& NewSize, int& Split) const {
    NewSize = splitter::CalcSize(Align(), FControl, FDownPos, X, Y, FMinSize, FMaxSize, Split);
}

void TspCustomSplitter::UpdateControlSize() {
    // Skips steps that change nothing, so OnMoved fires here once per applied size and not once
    // per mouse message.
    if (FNewSize == FOldSize || !FControl) return;
    splitter::Apply(Align(), FControl, FNewSize);
    Repaint();
    if (OnMoved) OnMoved(this);
    FOldSize = FNewSize;
}

void TspCustomSplitter::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TspSkinControl::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft) return;
    FControl = FindControl();
    if (!FControl) return;
    FDownPos = {X, Y};
    // A new drag compares against nothing: its first step is applied even at the last drag's size.
    FOldSize = -1;
    TWinControl* P = Parent();
    const bool V = Vertical();
    // In a parent 500 wide with FMinSize 30, this starts at 470. A left panel of 100, this bar of
    // 3 and a right panel of 80 bring it to 287, and adding the panel being sized back gives 387,
    // which leaves exactly 30 free.
    FMaxSize = (V ? P->ClientWidth() : P->ClientHeight()) - FMinSize;
    // Hidden controls take no room on either axis.
    for (int I = 0; I < P->ControlCount(); ++I) {
        TControl* C = P->Controls(I);
        if (!C->Visible()) continue;
        if (V && (C->Align() == alLeft || C->Align() == alRight)) FMaxSize -= C->Width();
        if (!V && (C->Align() == alTop || C->Align() == alBottom)) FMaxSize -= C->Height();
    }
    FMaxSize += V ? FControl->Width() : FControl->Height();
    // Gives FNewSize a value from this drag, so a release without any move does not apply the
    // previous drag's size.
    CalcSplitSize(X, Y, FNewSize, FSplit);
    if (TCustomForm* Form = GetParentForm(this)) {
        if (TWinControl* Active = Form->ActiveControl()) {
            FActiveControl = Active;
            // Saved before it is replaced, so that FocusKeyDown can pass keys on and StopSizing
            // can restore it.
            FOldKeyDown = Active->OnKeyDown;
            Active->OnKeyDown = [this](TObject* Sender, win::WORD& Key, TShiftState S) {
                FocusKeyDown(Sender, Key, S);
            };
        }
    }
}

void TspCustomSplitter::MouseMove(TShiftState Shift, int X, int Y) {
    TspSkinControl::MouseMove(Shift, X, Y);
    // After Escape FControl is null, so further moves are ignored although the button is still
    // held.
    if (!FControl || !Shift.Contains(ssLeft)) return;
    int NewSize = 0, Split = 0;
    CalcSplitSize(X, Y, NewSize, Split);
    // A refused size leaves the neighbour at the last accepted one.
    if (!DoCanResize(NewSize)) return;
    FNewSize = NewSize;
    FSplit = Split;
    UpdateControlSize();
}

void TspCustomSplitter::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TspSkinControl::MouseUp(Button, Shift, X, Y);
    if (!FControl) return;
    UpdateControlSize();
    StopSizing();
}

void TspCustomSplitter::FocusKeyDown(TObject* Sender, win::WORD& Key, TShiftState Shift) {
    // Escape ends the drag but does not undo it: the size reached so far stays. Other keys go on
    // to the borrowed handler.
    if (Key == win::VK_ESCAPE)
        StopSizing();
    else if (FOldKeyDown)
        FOldKeyDown(Sender, Key, Shift);
}

void TspCustomSplitter::StopSizing() {
    if (FControl) {
        FControl = nullptr;
        if (FActiveControl) {
            FActiveControl->OnKeyDown = FOldKeyDown;
            FActiveControl = nullptr;
            FOldKeyDown = nullptr;
        }
    }
    // Fired last, when the drag state is already cleared, and also when the size did not change.
    if (OnMoved) OnMoved(this);
}

// ---- the face on the live-resizing splitter ----------------------------------------------------

TspSkinSplitterEx::TspSkinSplitterEx(TComponent* AOwner) : TspCustomSplitter(AOwner) {}

void TspSkinSplitterEx::ChangeSkinData() {
    GetSkinData();
    FLook.Read(SkinData(), SkinDataName);
    const int Size = FLook.Thickness(Align(), DefaultSize);
    if (Across(Align()))
        SetHeight(Size);
    else
        SetWidth(Size);
    Repaint();
}

void TspSkinSplitterEx::Paint() {
    if (Width() < 1 || Height() < 1) return;
    FLook.Read(SkinData(), SkinDataName);
    if (FLook.Paint(Canvas(), Align(), Width(), Height())) return;
    // WM_ERASEBKGND is swallowed by the base class, so without this fill an unskinned bar would
    // keep old pixels.
    Canvas()->Brush()->SetColor(clBtnFace);
    Canvas()->FillRect(ClientRect());
}

void InstallSkinSplitters() {
    // Only the class library's splitter is registered here, not TspSkinSplitterEx.
    TspSkinnedClasses::Register<TspSkinSplitter>(TspSkinnedClass::Splitter);
}

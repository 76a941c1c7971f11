/*
 * Keeps a form's placement in a registry or ini store, and separately cuts a form's window to the
 * outline of a picture. TRzFormState takes over its owner form's OnCreate, OnShow and OnClose once
 * loading ends; creation checks for a saved state, showing restores it and closing saves it, each
 * then calling the handler it replaced. Saving and restoring meet only through the section
 * GetSection names, so a form renamed in between loses its state. TRzFormShape builds its window
 * region the first time the form is shown.
 */
#include "rz/controls/RzFormState.h"

#include "platform/core/IniFiles.h"
#include "platform/core/Registry.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiObject.h"
#include "platform/gdi/Region.h"
#include "platform/win/Input.h"
#include "platform/win/System.h"
#include "platform/win/WindowApi.h"

namespace {

constexpr const char* kSectionSuffix = "FormState";
constexpr const char* kNoStoreRestore = "Cannot restore Form State--No TRzRegIniFile component specified";
constexpr const char* kNoStoreSave = "Cannot save Form State--No TRzRegIniFile component specified";
constexpr const char* kErrorCaption = "Error";

void ShowError(const std::string& Text) {
    Application->MessageBox(Text, kErrorCaption, win::MB_OK | win::MB_ICONHAND);
}

} // namespace

// ---- TRzFormState ----

TRzFormState::TRzFormState(TComponent* AOwner) : TComponent(AOwner) {
    // Made while its form loads, it is part of what the form reads, and is told when that is done.
    if (AOwner && AOwner->ComponentState().Contains(csLoading)) BeginLoading();
}

TRzFormState::~TRzFormState() {
    // The chained handlers capture this component, so the form must get its own back first. In the
    // designer none were chained.
    if (!ComponentState().Contains(csDesigning)) UnchainEvents();
}

TCustomForm* TRzFormState::OwnerForm() const {
    return dynamic_cast<TCustomForm*>(Owner());
}

bool TRzFormState::Sizeable(TCustomForm* Form) const {
    return Form->BorderStyle() == bsSizeable || Form->BorderStyle() == bsSizeToolWin;
}

void TRzFormState::Loaded() {
    // Loaded runs only for a component read with its form (or built inside the form's loading),
    // which is when the form's events are taken over.
    TComponent::Loaded();
    if (!ComponentState().Contains(csDesigning)) ChainEvents();
}

void TRzFormState::ChainEvents() {
    TCustomForm* form = OwnerForm();
    // Chaining twice would save this component's own handlers as the form's, and each would then
    // call itself without end.
    if (!form || FChained) return;
    FSavedOnCreate = form->OnCreate;
    FSavedOnShow = form->OnShow;
    FSavedOnClose = form->OnClose;
    form->OnCreate = [this](TObject* S) { FormCreateHandler(S); };
    form->OnShow = [this](TObject* S) { FormShowHandler(S); };
    form->OnClose = [this](TObject* S, TCloseAction& A) { FormCloseHandler(S, A); };
    FChained = true;
}

void TRzFormState::UnchainEvents() {
    TCustomForm* form = OwnerForm();
    if (!form || !FChained) return;
    // Puts back what was saved at chaining time, so a handler given to the form since then is
    // lost.
    form->OnCreate = FSavedOnCreate;
    form->OnShow = FSavedOnShow;
    form->OnClose = FSavedOnClose;
    FChained = false;
}

void TRzFormState::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FRegIniFile) FRegIniFile = nullptr;
}

void TRzFormState::SetRegIniFile(TRzRegIniFile* Value) {
    if (Value == FRegIniFile) return;
    if (FRegIniFile) FRegIniFile->RemoveFreeNotification(this);
    FRegIniFile = Value;
    if (Value) Value->FreeNotification(this);
}

// An explicit Section wins. Otherwise a form named Main gives MainFormState, an unnamed form uses
// its class name, and without an owner form only the suffix is left.
std::string TRzFormState::GetSection() {
    if (!Section.empty()) return Section;
    if (TCustomForm* form = OwnerForm())
        return (form->Name().empty() ? form->ClassName() : form->Name()) + kSectionSuffix;
    return kSectionSuffix;
}

// Right and Bottom are exclusive: on a monitor spanning 0 to 1920, x 1919 is inside and 1920 is
// not.
bool TRzFormState::ValidMonitorAtPoint(int X, int Y) {
    for (int i = 0; i < Screen->MonitorCount(); ++i) {
        const TRect r = Screen->Monitors(i)->BoundsRect();
        if (X >= r.Left && X < r.Right && Y >= r.Top && Y < r.Bottom) return true;
    }
    return false;
}

// With a saved state, poDesigned stops the form's own positioning, such as centring, from
// competing with the placement that OnShow restores. It has to be set before the form is shown.
void TRzFormState::FormCreateHandler(TObject* Sender) {
    if (!FRegIniFile)
        ShowError(kNoStoreRestore);
    else if (TCustomForm* form = OwnerForm(); form && FRegIniFile->ReadBool(GetSection(), "Saved", false))
        form->Position = poDesigned;
    if (FSavedOnCreate) FSavedOnCreate(Sender);
}

void TRzFormState::FormShowHandler(TObject* Sender) {
    // Restoring comes first, so the form's own OnShow handler sees the final placement.
    RestoreState();
    if (FSavedOnShow) FSavedOnShow(Sender);
}

void TRzFormState::FormCloseHandler(TObject* Sender, TCloseAction& Action) {
    // The state is saved before the form's handler runs, whatever that handler then does with
    // Action.
    SaveState();
    if (FSavedOnClose) FSavedOnClose(Sender, Action);
}

void TRzFormState::SaveState() {
    // Without a store OnSaveState is not raised either, whereas a failed write is reported and
    // still reaches it.
    if (!FRegIniFile) {
        ShowError(kNoStoreSave);
        return;
    }
    if (TCustomForm* form = OwnerForm()) {
        win::WINDOWPLACEMENT placement;
        win::GetWindowPlacement(form->Handle(), &placement);
        const std::string section = GetSection();
        // This is the rectangle the window has when neither maximized nor minimized, so a form
        // closed maximized still keeps its normal size.
        const win::RECT& normal = placement.rcNormalPosition;
        try {
            FRegIniFile->WriteBool(section, "Maximized", win::IsZoomed(form->Handle()));
            FRegIniFile->WriteInteger(section, "Left", normal.left);
            FRegIniFile->WriteInteger(section, "Top", normal.top);
            if (Sizeable(form)) {
                FRegIniFile->WriteInteger(section, "Right", normal.right);
                FRegIniFile->WriteInteger(section, "Bottom", normal.bottom);
            }
            // Written last, so a first save that fails midway leaves no mark and FormCreateHandler
            // does not take it for a saved state.
            FRegIniFile->WriteBool(section, "Saved", true);
        } catch (const ERegistryException& e) {
            ShowError(e.Message);
        } catch (const EIniFileException& e) {
            ShowError(e.Message);
        }
    }
    if (OnSaveState) OnSaveState(this);
}

void TRzFormState::RestoreState() {
    if (!FRegIniFile) {
        ShowError(kNoStoreRestore);
        return;
    }
    if (TCustomForm* form = OwnerForm()) {
        const std::string section = GetSection();
        const int left = FRegIniFile->ReadInteger(section, "Left", form->Left());
        const int top = FRegIniFile->ReadInteger(section, "Top", form->Top());
        // The current size supplies the defaults: Left 100 and a width of 640 give Right 740. A
        // form that cannot be resized keeps these values, as SaveState stores no Right or Bottom
        // for it.
        int right = left + form->Width(), bottom = top + form->Height();
        if (Sizeable(form)) {
            right = FRegIniFile->ReadInteger(section, "Right", right);
            bottom = FRegIniFile->ReadInteger(section, "Bottom", bottom);
        }
        win::WINDOWPLACEMENT placement;
        win::GetWindowPlacement(form->Handle(), &placement);
        win::RECT normal{left, top, right, bottom};
        // Only the top left corner is tested. If its monitor is gone, the form moves to the origin
        // at the same size: 2000, 100, 2640, 580 becomes 0, 0, 640, 480.
        if (!ValidMonitorAtPoint(left, top)) normal = {0, 0, right - left, bottom - top};
        placement.rcNormalPosition = normal;
        win::SetWindowPlacement(form->Handle(), &placement);
        // Maximizing comes after the normal rectangle is set, so that un-maximizing returns to it.
        if (FRegIniFile->ReadBool(section, "Maximized", false)) form->SetWindowState(wsMaximized);
    }
    if (OnRestoreState) OnRestoreState(this);
}

// ---- TRzFormShape ----

TRzFormShape::TRzFormShape(TComponent* AOwner) : TImage(AOwner) {
    SetAlign(alClient);
    SetTransparent(true);
    if (ComponentState().Contains(csDesigning)) return;
    auto* form = dynamic_cast<TForm*>(AOwner);
    if (!form) throw EInvalidCast("Invalid class typecast");
    form->SetBorderStyle(bsNone);
    // Takes the form's OnShow without keeping an earlier handler; OnFormShow is raised in its
    // place.
    form->OnShow = [this](TObject* S) { FormShowHandler(S); };
}

void TRzFormShape::FormShowHandler(TObject*) {
    InitRegion();
    if (OnFormShow) OnFormShow(this);
}

void TRzFormShape::InitRegion() {
    // The region is made once, so a picture changed after the first showing does not reshape the
    // window.
    if (FRegionMade) return;
    auto* form = dynamic_cast<TCustomForm*>(Owner());
    if (!form) return;
    TBitmap bitmap;
    bitmap.SetPixelFormat(pf24bit);
    bitmap.SetSize(Picture()->Width(), Picture()->Height());
    if (auto* source = dynamic_cast<TBitmap*>(Picture()->Graphic())) {
        // Pixels that a transparent Draw leaves out keep this fill, so they hold the transparent
        // colour and not an arbitrary one.
        bitmap.Canvas()->Brush()->SetColor(source->TransparentColor());
        bitmap.Canvas()->FillRect(Rect(0, 0, bitmap.Width(), bitmap.Height()));
    }
    if (Picture()->Graphic()) bitmap.Canvas()->Draw(0, 0, Picture()->Graphic());
    // The window owns the region from here on.
    win::SetWindowRgn(form->Handle(), GetRegionFromBitmap(&bitmap), win::TRUE);
    FRegionMade = true;
}

// Joins one-pixel-high rectangles, one for each run of pixels that differ from the key colour. In
// a row 6 wide with pixels 2, 3 and 5 opaque, the runs are 2 to 4 and 5 to 6, ends exclusive. The
// result is null if every pixel has the key colour, which leaves the window without a region.
win::HRGN TRzFormShape::GetRegionFromBitmap(TBitmap* Bitmap) {
    constexpr TColor kRgbMask = 0xFFFFFF;
    const TColor key = Bitmap->TransparentColor() & kRgbMask;
    win::HRGN region = nullptr;
    const int w = Bitmap->Width();
    for (int y = 0; y < Bitmap->Height(); ++y) {
        int x = 0;
        while (x < w) {
            while (x < w && (Bitmap->Canvas()->Pixels(x, y) & kRgbMask) == key)
                ++x;
            const int start = x;
            while (x < w && (Bitmap->Canvas()->Pixels(x, y) & kRgbMask) != key)
                ++x;
            // A run that reaches the right edge ends at the width, keeping the last column.
            if (x == start) continue;
            win::HRGN run = win::CreateRectRgn(start, y, x, y + 1);
            if (!region) {
                region = run;
            } else {
                // CombineRgn copies the run into region, so the run must be deleted. The first run
                // becomes region itself and is kept.
                win::CombineRgn(region, region, run, win::RGN_OR);
                win::DeleteObject(win::ToObject(run));
            }
        }
    }
    return region;
}

void TRzFormShape::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TImage::MouseDown(Button, Shift, X, Y);
    if (!AllowFormDrag) return;
    auto* form = dynamic_cast<TCustomForm*>(Owner());
    if (!form) return;
    // The button press gave the image the mouse capture, which must be released before the system
    // command can follow the mouse.
    win::ReleaseCapture();
    win::SendMessage(form->Handle(), win::WM_SYSCOMMAND, kMoveByCaption, 0);
}

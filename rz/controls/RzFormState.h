#pragma once
// Two form components: one that saves the form's placement (position, size of a sizeable form,
// maximised state) when it closes and restores it when it is shown, and one that cuts the form's
// window out of a picture and lets the user drag the form by it.
#include "platform/gui/Forms.h"
#include "platform/gui/Image.h"
#include "platform/win/Geometry.h"
#include "rz/base/RzRegIniFile.h"

#include <string>

class TRzFormState : public TComponent {
public:
    explicit TRzFormState(TComponent* AOwner);
    ~TRzFormState() override;

    void Loaded() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

    void SaveState();
    void RestoreState();
    // Section when set, else the form's name (or class name) followed by "FormState".
    std::string GetSection();
    // True when a monitor of the screen contains the point.
    bool ValidMonitorAtPoint(int X, int Y);

    TRzRegIniFile* RegIniFile() const { return FRegIniFile; }
    void SetRegIniFile(TRzRegIniFile* Value);
    std::string Section;
    TNotifyEvent OnSaveState;
    TNotifyEvent OnRestoreState;

protected:
    void ChainEvents();
    void UnchainEvents();
    void FormCreateHandler(TObject* Sender);
    void FormShowHandler(TObject* Sender);
    void FormCloseHandler(TObject* Sender, TCloseAction& Action);

private:
    TCustomForm* OwnerForm() const;
    bool Sizeable(TCustomForm* Form) const;

    TRzRegIniFile* FRegIniFile = nullptr;
    bool FChained = false;
    TNotifyEvent FSavedOnCreate;
    TNotifyEvent FSavedOnShow;
    TCloseEvent FSavedOnClose;
};

// The window-menu command that starts the move loop as if the caption had been pressed.
constexpr win::WPARAM kMoveByCaption = win::SC_MOVE + win::HTCAPTION;

class TRzFormShape : public TImage {
public:
    explicit TRzFormShape(TComponent* AOwner);

    // A region of every pixel whose colour is not the bitmap's transparent colour, row runs joined;
    // null for a bitmap without such pixels. The caller owns it.
    virtual win::HRGN GetRegionFromBitmap(TBitmap* Bitmap);
    void InitRegion();
    void RecreateRegion() { FRegionMade = false; }

    bool AllowFormDrag = true;
    TNotifyEvent OnFormShow;

protected:
    void FormShowHandler(TObject* Sender);
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;

private:
    bool FRegionMade = false;
};

#pragma once
// The native header control with its sections and the empty area right of them painted from a skin's
// push-button description (or a flat framed look without one), its own hover and pressed tracking,
// and an event for a click on a section. Widths, resizing and reordering stay the native control's.

#include "platform/gdi/Font.h"
#include "platform/gui/ListViews.h"
#include "skin/bases/SkinClient.h"
#include "skin/model/SkinControlData.h"

#include <functional>
#include <memory>
#include <string>

class TspSkinData;
class TspSkinHeaderControl;

using TspCustomDrawSkinSectionEvent =
    std::function<void(TspSkinHeaderControl* HeaderControl, THeaderSection* Section, const TRect& Rect,
                       bool Active, bool Pressed, TCanvas* Cnvs)>;

class TspSkinHeaderControl : public THeaderControl, public TspSkinClient {
public:
    explicit TspSkinHeaderControl(TComponent* AOwner);
    ~TspSkinHeaderControl() override;

    TspSkinData* SkinData() const override { return FSkinData; }
    // Re-reads the look only for a skin data that holds a skin.
    void SetSkinData(TspSkinData* Value) override;
    void ChangeSkinData() override;
    std::string SkinDataName = "resizebutton";
    TFont* DefaultFont() const { return FDefaultFont.get(); }
    void SetDefaultFont(TFont* Value);
    int DefaultHeight() const { return FDefaultHeight; }
    void SetDefaultHeight(int Value);
    bool UseSkinFont = true;
    TSectionNotifyEvent OnSkinSectionClick;
    TspCustomDrawSkinSectionEvent OnDrawSkinSection;

    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
    // The rectangle of the section shown at display position Index.
    TRect GetSkinItemRect(int Index);
    TRect DrawSkinSection(TCanvas* Canvas, int Index, bool Active, bool Pressed);
    void DrawSkinSectionR(TCanvas* Canvas, THeaderSection* Section, bool Active, bool Pressed,
                          const TRect& R);
    int ActiveIndex() const { return FActiveIndex; }
    bool Described() const { return FIndex != -1 && FPicture; }

protected:
    void CreateWnd() override;
    void DrawSection(THeaderSection* Section, const TRect& Rect, bool Pressed) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void WndProc(TMessage& Message) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void CancelPress() override;

private:
    void GetSkinData();
    // A three-slice look has a fixed height: its picture's.
    bool ThreeSlice() const { return Described() && FData.LBPoint.X == 0 && FData.LBPoint.Y == 0; }
    void PaintWindow(win::HDC DC);
    void TestActive(int X, int Y);
    bool HitOnDivider(int X, int Y);
    int DisplayToItem(int Index);

    TspSkinData* FSkinData = nullptr;
    std::unique_ptr<TFont> FDefaultFont;
    int FDefaultHeight = 0;
    int FIndex = -1;
    TspDataSkinButtonControl FData{""};
    TBitmap* FPicture = nullptr;
    int FActiveIndex = -1;
    int FOldActiveIndex = -1;
    bool FPressed = false;
    bool FOnDivider = false;
    bool FResizing = false;
    bool FReorder = false;
};

// Registers the header control with the form component's skin walk.
void InstallSkinHeaderControls();

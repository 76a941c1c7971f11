#pragma once
// The toolbar: a panel that lines its controls up in rows (or columns) in an order of its own that
// survives streaming, wraps them, sizes itself to its rows, sets its tool buttons' size and caption
// layout from one text-options choice, and saves and restores which controls show and in what order.
// The spacer is the gap between groups of buttons.

#include "platform/core/Filer.h"
#include "rz/base/RzRegIniFile.h"
#include "rz/base/RzToolButton.h"
#include "rz/controls/RzPanel.h"

#include <memory>
#include <string>
#include <vector>

enum TRzToolbarTextOptions { ttoNoTextLabels, ttoShowTextLabels, ttoSelectiveTextOnRight, ttoCustom };

class TRzSpacer : public TGraphicControl {
public:
    static constexpr int kDefaultWidth = 8;
    static constexpr int kDefaultHeight = 25;

    explicit TRzSpacer(TComponent* AOwner);
    bool Grooved() const { return FGrooved; }
    void SetGrooved(bool Value);
    TOrientation Orientation() const { return FOrientation; }
    // Swaps width and height (not while the form is read).
    void SetOrientation(TOrientation Value);

protected:
    void Paint() override;

private:
    bool FGrooved = false;
    TOrientation FOrientation = orHorizontal;
};

// One control of the toolbar and its name (the name alone while the form is read).
class TRzToolbarControl : public TObject {
public:
    TControl* Control = nullptr;
    std::string Name;
    virtual void AssignElements(TRzToolbarControl*) {}
};

// The toolbar's controls in display order.
class TRzToolbarControlList {
public:
    int Count() const { return static_cast<int>(FItems.size()); }
    TRzToolbarControl* Items(int Index) const { return FItems.at(Index).get(); }
    int IndexOf(TControl* Control) const;
    // Case-insensitive, first match; -1 when absent.
    int IndexOfName(const std::string& Name) const;
    virtual std::unique_ptr<TRzToolbarControl> CreateToolbarControl();
    // The existing index, or the new entry's.
    int AddControl(TControl* Control);
    int AddControlName(const std::string& Name);
    // The removed entry's index, -1 when absent.
    int RemoveControl(TControl* Control);
    int RemoveControlName(const std::string& Name);
    // Raises the platform's list index error for an index out of range.
    void Move(int CurIndex, int NewIndex);
    void ReadControls(TReader* Reader);
    void WriteControls(TWriter* Writer);
    // Puts the controls named by the stream in order (see the toolbar's Loaded).
    void ControlsAreLoaded(TComponent* Owner, TWinControl* Toolbar);
    virtual ~TRzToolbarControlList() = default;

private:
    std::vector<std::unique_ptr<TRzToolbarControl>> FItems;
    std::unique_ptr<std::vector<std::string>> FLoadedNames;
};

// The texts of the customisation dialog. Untouched texts are not stored, so they keep following the
// built-in ones.
class TRzCustomizeCaptions : public TPersistent {
public:
    enum TIndex {
        ciTitle = 1,
        ciHint,
        ciClose,
        ciMoveUp,
        ciMoveDown,
        ciTextOptions,
        ciNoTextLabels,
        ciShowTextLabels,
        ciSelectiveTextOnRight,
        ciCount = ciSelectiveTextOnRight
    };
    TRzCustomizeCaptions();
    const std::string& Caption(TIndex Index) const { return FCaptions[Index - 1]; }
    void SetCaption(TIndex Index, const std::string& Value);
    void Assign(TPersistent* Source) override;
    void DefineProperties(TFiler* Filer) override;

private:
    std::string FCaptions[ciCount];
    bool FStoreCaptions = false;
};

class TRzToolbar : public TRzCustomPanel, public IRzToolbarSettings {
public:
    static constexpr int kDefaultSize = 32;
    static constexpr int kDefaultRowHeight = 25;
    static constexpr int kDefaultMargin = 4;
    static constexpr int kDefaultTopMargin = 2;
    static constexpr int kDefaultButtonSize = 25;
    // Tool buttons taller than this lay their captions out under the image.
    static constexpr int kCaptionBelowHeight = 30;
    static constexpr const char* kHiddenPrefix = "##";

    explicit TRzToolbar(TComponent* AOwner);
    ~TRzToolbar() override;

    bool AutoResize() const { return FAutoResize; }
    virtual void SetAutoResize(bool Value);
    bool AutoStyle() const { return FAutoStyle; }
    void SetAutoStyle(bool Value) { FAutoStyle = Value; }
    TBitmap* Background() { return FBackground.get(); }
    virtual void SetBackground(TBitmap* Value);
    TButtonLayout ButtonLayout() const override { return FButtonLayout; }
    virtual void SetButtonLayout(TButtonLayout Value);
    int ButtonWidth() const override { return FButtonWidth; }
    virtual void SetButtonWidth(int Value);
    int ButtonHeight() const override { return FButtonHeight; }
    virtual void SetButtonHeight(int Value);
    bool ShowButtonCaptions() const override { return FShowButtonCaptions; }
    virtual void SetShowButtonCaptions(bool Value);
    TRzCustomizeCaptions* CustomizeCaptions() { return FCustomizeCaptions.get(); }
    virtual void SetCustomizeCaptions(TRzCustomizeCaptions* Value) { FCustomizeCaptions->Assign(Value); }
    TCustomImageList* Images() const { return FImages; }
    TCustomImageList* ToolbarImages() const override { return FImages; }
    virtual void SetImages(TCustomImageList* Value);
    int Margin() const { return FMargin; }
    virtual void SetMargin(int Value);
    int TopMargin() const { return FTopMargin; }
    virtual void SetTopMargin(int Value);
    TOrientation Orientation() const { return FOrientation; }
    virtual void SetOrientation(TOrientation Value);
    int RowHeight() const { return FRowHeight; }
    virtual void SetRowHeight(int Value);
    TRzRegIniFile* RegIniFile() const { return FRegIniFile; }
    virtual void SetRegIniFile(TRzRegIniFile* Value);
    bool ShowDivider() const { return FShowDivider; }
    virtual void SetShowDivider(bool Value);
    TRzToolbarTextOptions TextOptions() const { return FTextOptions; }
    virtual void SetTextOptions(TRzToolbarTextOptions Value);
    bool WrapControls() const { return FWrapControls; }
    virtual void SetWrapControls(bool Value);
    // With AutoStyle the borders follow the side; with AutoResize the toolbar starts 32 pixels thick.
    virtual void SetAlign(TAlign Value);
    TNotifyEvent OnVisibleChanged;

    TRzToolbarControlList* ToolbarControls() { return FToolbarControls.get(); }
    // Opens the customisation dialog, with the text-options choice when ShowTextOptions.
    void Customize(bool ShowTextOptions = true);
    void SaveLayout();
    void RestoreLayout();
    virtual void PositionControls();
    // Sets the tool buttons' size and caption visibility and the row thickness to match.
    virtual void UpdateButtonSize(int W, int H, bool ShowCaptions);

    void SetBorderInner(TFrameStyleEx Value) override;
    void SetBorderOuter(TFrameStyleEx Value) override;
    void SetBorderSides(TSides Value) override;
    void SetParent(TWinControl* AParent) override;
    void Loaded() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void DefineProperties(TFiler* Filer) override;
    void Dispatch(TMessage& Message) override;

protected:
    virtual int CalculateRowHeight(int Row) { return FRowHeight; }
    virtual void PositionControl(TControl* Control, int Row, int Thickness, int& Position);
    virtual void AdjustStyle(TAlign Value);
    // A toolbar on a page scroller or a platform toolbar never sizes itself.
    virtual void CheckAutoResize(bool& Value);
    virtual void VisibleChanged();
    void AlignControls(TControl* AControl, TRect& Rect) override;
    void Paint() override;
    void DrawCaption(const TRect&) override {}

private:
    void Notify(win::UINT Msg);
    void ResizeTo(int W, int H);
    void ButtonSettingChanged();
    TRzRegIniFile* RequireRegIniFile();

    std::unique_ptr<TRzToolbarControlList> FToolbarControls;
    std::unique_ptr<TBitmap> FBackground;
    std::unique_ptr<TRzCustomizeCaptions> FCustomizeCaptions;
    std::unique_ptr<TChangeLink> FImageChangeLink;
    TCustomImageList* FImages = nullptr;
    TRzRegIniFile* FRegIniFile = nullptr;
    bool FAutoResize = true;
    bool FAutoStyle = true;
    bool FWrapControls = true;
    bool FShowDivider = true;
    bool FShowButtonCaptions = false;
    TButtonLayout FButtonLayout = blGlyphLeft;
    int FButtonWidth = kDefaultButtonSize;
    int FButtonHeight = kDefaultButtonSize;
    int FMargin = kDefaultMargin;
    int FTopMargin = kDefaultTopMargin;
    int FRowHeight = kDefaultRowHeight;
    TOrientation FOrientation = orHorizontal;
    TRzToolbarTextOptions FTextOptions = ttoNoTextLabels;
    bool FSettingTextOptions = false;
};

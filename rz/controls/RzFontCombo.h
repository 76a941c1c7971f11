#pragma once
// The font combo box and font list box: the installed font families with a picture of their kind,
// shown by name, as a sample or both, the fonts chosen lately repeated at the top, and a floating
// panel that previews the font under the mouse.

#include "platform/gui/Edits.h"
#include "platform/gui/ExtCtrls.h"
#include "rz/controls/RzComboBox.h"
#include "rz/controls/RzLstBox.h"

#include <memory>
#include <string>

enum TRzFontDevice { fdScreen, fdPrinter };
enum TRzFontType { ftAll, ftTrueType, ftFixedPitch, ftPrinter };
enum TRzShowStyle { ssFontName, ssFontSample, ssFontNameAndSample, ssFontPreview };

// The font controls' private message: the preview panel asks its owner to hide it.
constexpr win::UINT CM_HIDEPREVIEWPANEL = 0xB3ED;

// The floating panel with a sample of a font.
class TRzPreviewFontPanel : public TCustomPanel {
public:
    static constexpr int kDefaultWidth = 260;
    static constexpr int kDefaultHeight = 65;
    static constexpr int kDefaultFontSize = 36;

    // Owned by the font control, so it goes with it; its parent is Parent (normally the form).
    TRzPreviewFontPanel(TWinControl* Control, TComponent* Parent);
    void Dispatch(TMessage& Message) override;

protected:
    void CreateParams(TCreateParams& Params) override;
    void Paint() override;

private:
    TWinControl* FControl;
};

// What both font controls share: the settings, the filling of the list, the rows' painting, the
// preview and the recent fonts. Each control owns one.
class TRzFontListCore {
public:
    // The most recent fonts kept at the top; the oldest goes when one more comes.
    static constexpr int kMaxMRUFonts = 10;
    static constexpr int kMaxFaceName = 32;
    static constexpr int kNameMargin = 24;
    // A preview edit's text longer than this shows only its beginning.
    static constexpr int kPreviewEditChars = 10;

    TRzFontListCore(TWinControl* Control, TComponent* PanelOwner);

    TRzFontDevice FontDevice = fdScreen;
    TRzFontType FontType = ftAll;
    bool ShowSymbolFonts = true;
    TRzShowStyle ShowStyle = ssFontName;
    int FontSize = 8;
    TFontStyles FontStyle;
    bool MaintainMRUFonts = true;
    // Set through the font control, which asks to be told when the edit goes.
    TCustomEdit* PreviewEdit() const { return FPreviewEdit; }
    std::string PreviewText;
    int MRUCount = -1;

    TRzPreviewFontPanel* Panel() const { return FPanel; }
    bool PreviewShown() const { return FShown; }
    // Fills Items with the families the settings allow; raises what the printer raises for fdPrinter.
    void LoadFonts(TStrings* Items);
    void UpdatePreviewText();
    void ShowPreviewPanel(int DropWidth);
    void HidePreviewPanel();
    // The selected item to the top of the recent fonts; returns the index to select.
    int AddToMRU(TStrings* Items, int Selected);
    void DrawRow(TCanvas* C, TStrings* Items, int Index, const TRect& R, TOwnerDrawState State, TColor Back,
                 bool Enabled, bool Clip);
    TFont* SelectedFont() { return FSelectedFont.get(); }

private:
    template <class TBase> friend class TRzFontControl;
    void DrawKind(TCanvas* C, std::uintptr_t Pitch, const TRect& R, TColor Back);
    TCustomEdit* FPreviewEdit = nullptr;
    TWinControl* FControl;
    TRzPreviewFontPanel* FPanel;
    bool FShown = false;
    std::unique_ptr<TFont> FSelectedFont;
};

// The settings and the list's life that both font controls share, over the base they stand on.
template <class TBase> class TRzFontControl : public TBase {
public:
    TRzFontControl(TComponent* AOwner, bool MaintainMRUFonts);

    TRzFontListCore& Fonts() { return FCore; }
    void SetFontDevice(TRzFontDevice Value);
    void SetFontType(TRzFontType Value);
    void SetShowSymbolFonts(bool Value);
    void SetShowStyle(TRzShowStyle Value);
    std::string FontName();
    // A name that is not listed leaves nothing selected.
    void SetFontName(const std::string& Value);
    // The chosen family at FontSize and FontStyle; null when nothing is selected.
    virtual TFont* GetSelectedFont();
    virtual void SetSelectedFont(TFont* Value);
    // The edit whose text the preview shows; forgotten when the edit goes, whoever owns it.
    TCustomEdit* PreviewEdit() const { return FCore.PreviewEdit(); }
    virtual void SetPreviewEdit(TCustomEdit* Value);
    // The preview panel's font size and its size.
    int PreviewFontSize() const;
    virtual void SetPreviewFontSize(int Value);
    int PreviewHeight() const;
    virtual void SetPreviewHeight(int Value);
    int PreviewWidth() const;
    virtual void SetPreviewWidth(int Value);

    void Dispatch(TMessage& Message) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

protected:
    void CreateWnd() override;
    void DestroyWnd() override;
    void DrawItem(int Index, const TRect& Rect, TOwnerDrawState State) override;
    // The names are clipped to their rows (the combo box) or not (the list box).
    virtual bool ClipNames() const = 0;
    TRzFontListCore FCore;

private:
    std::string FSavedName;
};

class TRzFontComboBox : public TRzFontControl<TRzCustomComboBox> {
public:
    static constexpr int kDefaultDropDownCount = 14;
    explicit TRzFontComboBox(TComponent* AOwner);

protected:
    void DropDown() override;
    void CloseUp() override;
    bool ClipNames() const override { return true; }
};

class TRzFontListBox : public TRzFontControl<TRzCustomListBox> {
public:
    explicit TRzFontListBox(TComponent* AOwner);
    void AddFontToMRUList();

protected:
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    bool ClipNames() const override { return false; }
};

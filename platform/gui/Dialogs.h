// The platform's standard dialogs: opening files, browsing for a folder and choosing a colour. Each
// is a modal form built from the class library's own widgets.
#pragma once

#include "platform/core/Strings.h"
#include "platform/gui/Forms.h"

#include <memory>
#include <string>

class TCommonDialog : public TComponent {
public:
    explicit TCommonDialog(TComponent* AOwner);
    // Shows the dialog modally; true when the user confirmed it.
    virtual bool Execute() = 0;
    TNotifyEvent OnShow;
    TNotifyEvent OnClose;

protected:
    // Runs the dialog's form modally with OnShow and OnClose around it; true on mrOk.
    bool RunModal(TCustomForm* Form);
};

enum TOpenOption {
    ofReadOnly,
    ofOverwritePrompt,
    ofHideReadOnly,
    ofNoChangeDir,
    ofShowHelp,
    ofNoValidate,
    ofAllowMultiSelect,
    ofExtensionDifferent,
    ofPathMustExist,
    ofFileMustExist,
    ofCreatePrompt,
    ofShareAware,
    ofNoReadOnlyReturn,
    ofNoTestFileCreate,
    ofNoNetworkButton,
    ofNoLongNames,
    ofOldStyleDialog,
    ofNoDereferenceLinks,
    ofEnableIncludeNotify,
    ofEnableSizing,
    ofDontAddToRecent,
    ofForceShowHidden
};
using TOpenOptions = TSet<TOpenOption>;

class TOpenDialog : public TCommonDialog {
public:
    explicit TOpenDialog(TComponent* AOwner);
    ~TOpenDialog() override;

    // "Description|pattern;pattern|Description|pattern..."
    std::string Filter;
    // 1-based index of the filter shown first; after Execute the one the user left chosen.
    int FilterIndex = 1;
    std::string InitialDir;
    // Added to a typed file name that has no extension.
    std::string DefaultExt;
    // The window caption; empty: "Open".
    std::string Title;
    TOpenOptions Options{ofHideReadOnly, ofEnableSizing};
    // The first chosen file (a full path).
    std::string FileName;
    // Every chosen file, full paths in the order the user selected them.
    TStrings* Files() { return FFiles.get(); }

    bool Execute() override;

private:
    std::unique_ptr<TStringList> FFiles;
};

enum TColorDialogOption { cdFullOpen, cdPreventFullOpen, cdShowHelp, cdSolidColor, cdAnyColor };
using TColorDialogOptions = TSet<TColorDialogOption>;

class TColorDialog : public TCommonDialog {
public:
    explicit TColorDialog(TComponent* AOwner);
    ~TColorDialog() override;

    TColor Color = clBlack;
    // Sixteen "ColorA=RRGGBB".."ColorP=RRGGBB" lines: six hexadecimal digits of a colour value.
    // Lines that are missing or unreadable leave their slot white.
    TStrings* CustomColors() { return FCustomColors.get(); }
    void SetCustomColors(TStrings* Value) { FCustomColors->Assign(Value); }
    TColorDialogOptions Options;

    bool Execute() override;

private:
    std::unique_ptr<TStringList> FCustomColors;
};

// The folder browser over the whole file system (or below Root when it is given). Caption is the
// window caption; Directory selects a folder first when it names one and holds the chosen folder
// when the function answers true.
bool SelectDirectory(const std::string& Caption, const std::string& Root, std::string& Directory);

#pragma once
// The colour combo box: a default entry, the sixteen standard colours, the system colours and a
// custom entry that opens the colour dialog, each drawn as a swatch with its (translatable) name; the
// dialog's custom colours can be kept in an INI file or the registry.

#include "platform/gui/Dialogs.h"
#include "rz/base/RzRegIniFile.h"
#include "rz/controls/RzComboBox.h"

#include <array>
#include <memory>
#include <string>

class TRzColorComboBox;

struct TRzColorItem {
    const char* Name;
    TColor Color;
};

extern const TRzColorItem DefaultColorItem;
extern const std::array<TRzColorItem, 16> StdColorItems;
extern const std::array<TRzColorItem, 25> SysColorItems;
extern const TRzColorItem CustomColorItem;

// The texts of the colour combo box's items; renaming one renames its item.
class TRzColorNames : public TPersistent {
public:
    static constexpr int kStdCount = 16;
    static constexpr int kSysCount = 25;

    TRzColorNames();
    void Assign(TPersistent* Source) override;

    const std::string& Default() const { return FDefault; }
    void SetDefault(const std::string& Value);
    const std::string& StdName(int Index) const { return FStd.at(static_cast<size_t>(Index)); }
    void SetStdName(int Index, const std::string& Value);
    const std::string& SysName(int Index) const { return FSys.at(static_cast<size_t>(Index)); }
    void SetSysName(int Index, const std::string& Value);
    const std::string& Custom() const { return FCustom; }
    void SetCustom(const std::string& Value);
    // By the property's name ("Red", "DkShadow3D", "Custom"...); false for a name it lacks.
    bool SetByName(const std::string& Property, const std::string& Value);

    bool ShowDefaultColor = true;
    bool ShowSysColors = true;
    bool ShowCustomColor = true;

private:
    friend class TRzColorComboBox;
    void Rename(int Item, const std::string& Text);
    TRzColorComboBox* FComboBox = nullptr;
    std::string FDefault;
    std::array<std::string, kStdCount> FStd;
    std::array<std::string, kSysCount> FSys;
    std::string FCustom;
};

class TRzColorComboBox : public TRzCustomComboBox {
public:
    // The margin that holds the swatch when names show.
    static constexpr int kSwatchMargin = 24;

    explicit TRzColorComboBox(TComponent* AOwner);
    ~TRzColorComboBox() override;

    TRzColorNames* ColorNames() { return &FColorNames; }
    virtual void SetColorNames(TRzColorNames* Value) { FColorNames.Assign(Value); }
    TColor DefaultColor() const { return FDefaultColor; }
    virtual void SetDefaultColor(TColor Value);
    TColor CustomColor() const { return FCustomColor; }
    virtual void SetCustomColor(TColor Value);
    TStrings* CustomColors() { return FCustomColors.get(); }
    virtual void SetCustomColors(TStrings* Value);
    TColorDialogOptions ColorDlgOptions = {cdFullOpen};
    TRzRegIniFile* RegIniFile() const { return FRegIniFile; }
    virtual void SetRegIniFile(TRzRegIniFile* Value);
    bool ShowColorNames() const { return FShowColorNames; }
    virtual void SetShowColorNames(bool Value);
    bool ShowDefaultColor() const { return FColorNames.ShowDefaultColor; }
    virtual void SetShowDefaultColor(bool Value);
    bool ShowSysColors() const { return FColorNames.ShowSysColors; }
    virtual void SetShowSysColors(bool Value);
    bool ShowCustomColor() const { return FColorNames.ShowCustomColor; }
    virtual void SetShowCustomColor(bool Value);
    virtual TColor GetSelectedColor();
    virtual void SetSelectedColor(TColor Value);
    virtual TColor GetColorFromItem(int Index);

    // Exception without a RegIniFile. A stored value that is no hexadecimal number loads as white.
    void LoadCustomColors(const std::string& Section);
    void SaveCustomColors(const std::string& Section);
    // Every value as six hexadecimal digits of its low 24 bits.
    virtual void FixupCustomColors();

    void Dispatch(TMessage& Message) override;
    void Loaded() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void SetFrameVisible(bool Value) override;

protected:
    friend class TRzColorNames;
    void CreateWnd() override;
    void DestroyWnd() override;
    void DrawItem(int Index, const TRect& Rect, TOwnerDrawState State) override;
    void CloseUp() override;
    // The colour dialog the custom entry opens; true when the user confirmed.
    virtual bool ExecuteColorDialog(TColor& Color);

private:
    void AddColor(const TRzColorItem& Item);
    bool IsCustomItem(int Index);
    TRzColorNames FColorNames;
    std::unique_ptr<TRzColorNames> FSavedNames;
    bool FNamesChanged = false;
    int FSavedIndex = 0;
    bool FSelectionCancelled = false;
    TColor FDefaultColor = clBlack;
    TColor FCustomColor = clBlack;
    std::unique_ptr<TStringList> FCustomColors;
    TRzRegIniFile* FRegIniFile = nullptr;
    bool FShowColorNames = true;
};

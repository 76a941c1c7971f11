// "More Settings": the free codec options of a video profile in a key/value grid, the keys shown
// under the display names of PropertyNameMap.dat beside the executable. OK writes the rows back
// into the two lists it was given (under their internal keys); Cancel, Esc and the frame leave them.
#pragma once

#include "app/base/BaseForm.h"

#include <string>
#include <vector>

class TRzPanel;
class TspSkinButton;
class TspSkinForm;
class TspSkinPanel;
class TStringList;
class TValueListEditor;

// One entry of the name map: a codec option's internal key and the name the grid shows for it.
struct TPropertyNameMapItem {
    std::string Name;
    std::string DisplayName;
};

class TProfileAdvancedSettingsForm : public TBaseForm {
public:
    explicit TProfileAdvancedSettingsForm(TComponent* AOwner);

    // Fills the grid from the pairs (name i belongs to value i) and keeps the lists for OK.
    void SetParamLists(TStringList* Names, TStringList* Values);
    void LoadNameMap();
    const std::vector<TPropertyNameMapItem>& NameMap() const { return FItems; }

    void FormShow(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void FormKeyDown(TObject* Sender, win::WORD& Key, TShiftState Shift);
    void btnOkClick(TObject* Sender);

    TspSkinForm* DSF = nullptr;
    TRzPanel* RzPanel1 = nullptr;
    TValueListEditor* ValueListEditor = nullptr;
    TspSkinPanel* BtnPanel = nullptr;
    TspSkinButton* btnOk = nullptr;
    TspSkinButton* btnCancel = nullptr;

    static constexpr const char* NameMapFile = "PropertyNameMap.dat";
    static constexpr const char* NameMapSection = "NameMap";
    static constexpr int FormWidth = 384;
    static constexpr int FormHeight = 275;
    static constexpr int ButtonPanelHeight = 52;
    static constexpr int ButtonWidth = 90;
    static constexpr int ButtonHeight = 33;
    static constexpr int KeyColumnWidth = 150;
    static constexpr int ValueColumnWidth = 222;
    static constexpr TColor TitleColour = 15461355;

private:
    std::vector<TPropertyNameMapItem> FItems;
    TStringList* FNames = nullptr;
    TStringList* FValues = nullptr;
};

/*
 * Builds a modal dialog that edits a pair of parallel lists, parameter names and their values, as
 * rows of a two-column grid. The constructor loads a map from internal to display names,
 * SetParamLists then turns the caller's lists into rows, and OK translates the rows back into
 * those same lists. The form keeps only pointers to the lists, so they must stay alive while it is
 * open. Cancel and Escape leave them unchanged.
 */
#include "output/profiles/ProfileAdvancedSettingsFrm.h"

#include "app/base/AppSkins.h"
#include "platform/core/Files.h"
#include "platform/core/IniFiles.h"
#include "platform/gui/ValEdit.h"
#include "platform/win/Keys.h"
#include "rz/controls/RzPanel.h"
#include "skin/controls/SkinButton.h"
#include "skin/controls/SkinPanel.h"
#include "skin/form/SkinForm.h"

namespace {

constexpr int kButtonGap = 12;

} // namespace

TProfileAdvancedSettingsForm::TProfileAdvancedSettingsForm(TComponent* AOwner) : TBaseForm(AOwner) {
    SetName("ProfileAdvancedSettingsForm");
    SetCaption("More Settings");
    SetWidth(FormWidth);
    SetHeight(FormHeight);
    Position = poDesktopCenter;
    SetBorderIcons({});
    // Lets the form see Escape before the grid's cell editor, which would otherwise receive the
    // key.
    KeyPreview = true;
    DSF = new TspSkinForm(this);
    DSF->SetName("DSF");
    DSF->Sizeable = false;
    DSF->SetBorderIcons({TspBorderIcon::biSystemMenu});

    BtnPanel = new TspSkinPanel(this);
    BtnPanel->SetName("BtnPanel");
    BtnPanel->SkinDataName = "panel";
    BtnPanel->SetParent(this);
    BtnPanel->SetAlign(alBottom);
    BtnPanel->SetHeight(ButtonPanelHeight);
    // Right is the distance from the panel's right edge to the button's right edge, so larger
    // numbers place a button further left.
    auto Button = [this](const char* Name, const char* Caption, int Right, TModalResult Result) {
        auto* B = new TspSkinButton(this);
        B->SetName(Name);
        B->SkinDataName = "MyButton";
        B->SetParent(BtnPanel);
        B->SetBounds(BtnPanel->ClientWidth() - Right - ButtonWidth, (ButtonPanelHeight - ButtonHeight) / 2,
                     ButtonWidth, ButtonHeight);
        B->SetAnchors({akRight, akTop});
        B->SetCaption(Caption);
        B->ModalResult = Result;
        return B;
    };
    // Two gaps of 12 plus one button width: Cancel sits 12 from the edge, and OK ends 12 before
    // Cancel.
    btnOk = Button("btnOk", "OK", 2 * kButtonGap + ButtonWidth, mrOk);
    btnOk->OnClick = [this](TObject* S) { btnOkClick(S); };
    btnCancel = Button("btnCancel", "Cancel", kButtonGap, mrCancel);
    btnCancel->Cancel = true;

    RzPanel1 = new TRzPanel(this);
    RzPanel1->SetName("RzPanel1");
    RzPanel1->SetParent(this);
    RzPanel1->SetAlign(alClient);
    RzPanel1->SetBorderOuter(fsFlat);
    ValueListEditor = new TValueListEditor(this);
    ValueListEditor->SetName("ValueListEditor");
    ValueListEditor->SetParent(RzPanel1);
    ValueListEditor->SetAlign(alClient);
    ValueListEditor->TitleCaptions()->Clear();
    ValueListEditor->TitleCaptions()->Add("Properties");
    ValueListEditor->TitleCaptions()->Add("Values");
    ValueListEditor->SetColWidths(0, KeyColumnWidth);
    ValueListEditor->SetColWidths(1, ValueColumnWidth);
    ValueListEditor->SetFixedColor(TitleColour);
    ValueListEditor->SetKeyOptions({keyEdit, keyAdd, keyDelete});
    ValueListEditor->SetOptions({goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goColSizing,
                                 goEditing, goTabs, goAlwaysShowEditor, goThumbTracking});
    ValueListEditor->SetScrollBars(ssVertical);

    AssignAppSkins(this);
    OnShow = [this](TObject* S) { FormShow(S); };
    OnClose = [this](TObject* S, TCloseAction& A) { FormClose(S, A); };
    OnKeyDown = [this](TObject* S, win::WORD& K, TShiftState Sh) { FormKeyDown(S, K, Sh); };
    // Loaded here so that the map is ready when SetParamLists looks names up.
    LoadNameMap();
}

void TProfileAdvancedSettingsForm::LoadNameMap() {
    FItems.clear();
    const std::string Path = ExecutableFolder() + NameMapFile;
    // Without the map file the map stays empty, and names are shown and saved untranslated.
    if (!FileExists(Path)) return;
    TIniFile Map(Path);
    TStringList Keys;
    Map.ReadSection(NameMapSection, &Keys);
    for (int I = 0; I < Keys.Count(); ++I)
        FItems.push_back({Keys.Get(I), Map.ReadString(NameMapSection, Keys.Get(I), "")});
}

// If either list is null the grid stays empty and OK does nothing. Rows are appended, so a second
// call would add to those already there.
void TProfileAdvancedSettingsForm::SetParamLists(TStringList* Names, TStringList* Values) {
    FNames = Names;
    FValues = Values;
    if (!Names || !Values) return;
    for (int I = 0; I < Names->Count(); ++I) {
        std::string Shown = Names->Get(I);
        for (const TPropertyNameMapItem& Item : FItems)
            if (Item.Name == Shown) {
                Shown = Item.DisplayName;
                break;
            }
        // A name without a matching value gets an empty cell. If it is still empty on OK, the
        // parameter is dropped.
        ValueListEditor->InsertRow(Shown, I < Values->Count() ? Values->Get(I) : "", true);
    }
}

void TProfileAdvancedSettingsForm::btnOkClick(TObject*) {
    if (!FNames || !FValues) return;
    FNames->Clear();
    FValues->Clear();
    // Row 0 holds the column titles, so data starts at row 1.
    for (int Row = 1; Row < ValueListEditor->RowCount(); ++Row) {
        std::string Key = ValueListEditor->Cells(0, Row);
        const std::string Value = ValueListEditor->Cells(1, Row);
        // Turns a display name back into its internal name. The first match wins, so display names
        // should be unique; a key typed by the user that is not in the map is kept as typed.
        for (const TPropertyNameMapItem& Item : FItems)
            if (Item.DisplayName == Key) {
                Key = Item.Name;
                break;
            }
        // Skips the whole row if either cell is empty, so the two lists keep equal length and
        // matching positions.
        if (Key.empty() || Value.empty()) continue;
        FNames->Add(Key);
        FValues->Add(Value);
    }
}

void TProfileAdvancedSettingsForm::FormShow(TObject*) {
    ShowShadow();
}

// Takes away the shadow that FormShow put up.
void TProfileAdvancedSettingsForm::FormClose(TObject*, TCloseAction&) {
    HideShadow();
}

void TProfileAdvancedSettingsForm::FormKeyDown(TObject*, win::WORD& Key, TShiftState) {
    if (Key == win::VK_ESCAPE) SetModalResult(mrCancel);
}

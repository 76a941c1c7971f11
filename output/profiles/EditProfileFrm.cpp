/*
 * Edits the video profiles of a profile manager, with one tab sheet for each format. Choosing a
 * sheet lists that format's profiles, and choosing an entry shows it in the page's controls.
 * Saving goes the other way: BuildFromPage makes a fresh profile from the controls and
 * SaveReplacing writes it and swaps it into the manager. FShownOnPage holds what the page gave
 * back right after showing; ConfirmPendingChanges compares the page with it before the editor
 * moves on. List entries are bare pointers, so profiles taken out of the manager wait in FReleased
 * until the list is cleared.
 */
#include "output/profiles/EditProfileFrm.h"

#include "app/Myshelllib.h"
#include "app/base/AppProfiles.h"
#include "app/base/AppSkins.h"
#include "output/profiles/ProfileAdvancedSettingsFrm.h"
#include "output/profiles/ProfilePages.h"
#include "platform/core/Strings.h"
#include "platform/win/Keys.h"
#include "skin/boxes/SkinComboBox.h"
#include "skin/boxes/SkinEdit.h"
#include "skin/controls/SkinButton.h"
#include "skin/controls/SkinLabel.h"
#include "skin/controls/SkinPanel.h"
#include "skin/extra/SkinPageControl.h"
#include "skin/form/SkinForm.h"
#include "skin/menus/SkinPopupMenu.h"

#include <cstdio>

namespace {

constexpr const char* kAppTitle = "Vantlor";
constexpr unsigned kQuestionFlags = 68; // information icon, Yes and No
constexpr unsigned kErrorFlags = 16;    // error icon, OK
constexpr int kYes = 6;
constexpr int kInfoPanelHeight = 64;
constexpr int kButtonPanelHeight = 48;
constexpr int kButtonWidth = 80;
constexpr int kButtonHeight = 25;
constexpr int kButtonGap = 8;
constexpr char kEsc = 27;

// One setting for the whole program. The constructor reads it once, so a later SetSources reaches
// only editors made afterwards.
TEditProfileForm::Sources GSources;

// The sheets in page order with their format codes.
struct TSheet {
    // Pointers to members let one loop make the sheets and panels and still store each in its own
    // named field.
    TspSkinTabSheet* TEditProfileForm::*Sheet;
    TspSkinPanel* TEditProfileForm::*Panel;
    const char* Name;
    const char* Caption;
    std::uint8_t Format;
    const char* PanelName;
};
// Lookups go by format code or sheet and not by position, so moving a row just moves its tab. A
// new format needs a row here, a panel builder call, and cases in ShowProfile and BuildFromPage.
const TSheet kSheets[8] = {
    {&TEditProfileForm::tsAVI, &TEditProfileForm::AVIPanel, "tsAVI", "AVI", kFormatCodeAVI, "AVIPanel"},
    {&TEditProfileForm::tsWMV, &TEditProfileForm::WMVPanel, "tsWMV", "WMV", kFormatCodeWMV, "WMVPanel"},
    {&TEditProfileForm::tsReal, &TEditProfileForm::RealPanel, "tsReal", "RM/RMVB", kFormatCodeReal,
     "RealPanel"},
    {&TEditProfileForm::tsMP4, &TEditProfileForm::MP4Panel, "tsMP4", "MP4", kFormatCodeMP4, "MP4Panel"},
    {&TEditProfileForm::tsMPEG, &TEditProfileForm::MPEGPanel, "tsMPEG", "MPEG1/2", kFormatCodeMPEG,
     "MPEGPanel"},
    {&TEditProfileForm::tsMOV, &TEditProfileForm::MOVPanel, "tsMOV", "MOV", kFormatCodeMOV, "MOVPanel"},
    {&TEditProfileForm::ts3GP, &TEditProfileForm::My3GPPanel, "ts3GP", "3GP", kFormatCode3GP, "My3GPPanel"},
    {&TEditProfileForm::tsFLV, &TEditProfileForm::FLVPanel, "tsFLV", "FLV", kFormatCodeFLV, "FLVPanel"},
};

// Puts Name in for each %s. Name itself is not scanned, so a profile called "50%s" comes out
// unchanged. At the last character P[1] is the terminating zero, so looking ahead stays inside the
// string.
std::string Format(const char* Pattern, const std::string& Name) {
    std::string Out;
    for (const char* P = Pattern; *P; ++P) {
        if (P[0] == '%' && P[1] == 's') {
            Out += Name;
            ++P;
        } else {
            Out += *P;
        }
    }
    return Out;
}

} // namespace

void TEditProfileForm::SetSources(const Sources& Value) {
    GSources = Value;
}

TEditProfileForm::TEditProfileForm(TComponent* AOwner) : TBaseForm(AOwner) {
    SetName("EditProfileForm");
    SetCaption(std::string(kAppTitle) + " - " + "Profile Editor");
    SetWidth(FormWidth);
    SetHeight(FormHeight);
    Position = poDesktopCenter;
    KeyPreview = true;
    // A manager given through SetSources wins over the application's. The result can be null,
    // which the methods below test for.
    FManager = GSources.Manager ? GSources.Manager : AppProfileManager();
    DSF = new TspSkinForm(this);
    DSF->SetName("DSF");
    DSF->Sizeable = false;
    CreateEditorControls();
    {
        MyCursor Busy(crHourGlass);
        // Both lists must exist before pcFormatsChange, which can lead to ShowProfile, and that
        // clears them.
        FParamNames = std::make_unique<TStringList>();
        FParamValues = std::make_unique<TStringList>();
        pcFormatsChange(pcFormats);
        InitPages();
        // Runs after InitPages, which puts starting values into the controls; the selected profile
        // has to be shown over them.
        FillProfileList();
        struct {
            TStrings* From;
            TspSkinComboBox* To;
        } Lists[3] = {{GSources.SystemProfiles, cbSystemProfile},
                      {GSources.WMVAudioFormats, cbWMVAudioFormat},
                      {GSources.RealAudioFormats, cbRealAudioFormat}};
        for (auto& L : Lists) {
            // A source that was not given leaves its box with the empty text InitPages set.
            if (!L.From) continue;
            for (int I = 0; I < L.From->Count(); ++I)
                L.To->Items()->Add(L.From->Get(I));
            if (L.To->Items()->Count() > 0) L.To->SetItemIndex(0);
        }
    }
    AssignAppSkins(this);
    // Turned on once the controls are filled: while it is false ConfirmPendingChanges returns at
    // once, so the set-up above raises no questions.
    FWatchChanges = true;
    OnShow = [this](TObject* S) { FormShow(S); };
    OnClose = [this](TObject* S, TCloseAction& A) { FormClose(S, A); };
    OnCloseQuery = [this](TObject* S, bool& CanClose) { FormCloseQuery(S, CanClose); };
    OnKeyPress = [this](TObject* S, char& K) { FormKeyPress(S, K); };
}

TEditProfileForm::~TEditProfileForm() {
    // An owner being destroyed may delete the editor outright (the output settings dialog does):
    // what the editor owns, its form skinning above all, still goes while the form is whole.
    DestroyComponents();
}

void TEditProfileForm::CreateEditorControls() {
    ButtonPanel = new TspSkinPanel(this);
    ButtonPanel->SetName("ButtonPanel");
    ButtonPanel->SkinDataName = "panel";
    ButtonPanel->SetParent(this);
    ButtonPanel->SetAlign(alBottom);
    ButtonPanel->SetHeight(kButtonPanelHeight);
    auto Button = [this](const char* Name, const char* Caption, int Left, TNotifyEvent Click) {
        auto* B = new TspSkinButton(this);
        B->SetName(Name);
        B->SkinDataName = "button";
        B->SetParent(ButtonPanel);
        B->SetBounds(Left, (kButtonPanelHeight - kButtonHeight) / 2, kButtonWidth, kButtonHeight);
        B->SetCaption(Caption);
        B->OnClick = std::move(Click);
        return B;
    };
    int Left = kButtonGap;
    // One row for each button. The click handler captures the method pointer by value, because the
    // row is gone long before the button is pressed.
    for (auto [Target, Name, Caption, Click] :
         {std::tuple{&btnNew, "btnNew", "&New", &TEditProfileForm::btnNewClick},
          std::tuple{&btnSave, "btnSave", "&Save", &TEditProfileForm::btnSaveClick},
          std::tuple{&btnSaveAs, "btnSaveAs", "&Copy", &TEditProfileForm::btnSaveAsClick},
          std::tuple{&btnDeleteProfile, "btnDeleteProfile", "&Delete",
                     &TEditProfileForm::btnDeleteProfileClick}}) {
        *Target = Button(Name, Caption, Left, [this, Click](TObject* S) { (this->*Click)(S); });
        Left += kButtonWidth + kButtonGap;
    }
    btnClose = Button("btnClose", "Close", ButtonPanel->ClientWidth() - kButtonWidth - kButtonGap,
                      [this](TObject* S) { btnCloseClick(S); });
    btnClose->SetAnchors({akRight, akTop});

    pcFormats = new TspSkinPageControl(this);
    pcFormats->SetName("pcFormats");
    pcFormats->SkinDataName = "tab";
    pcFormats->SetParent(this);
    pcFormats->SetAlign(alClient);
    for (const TSheet& S : kSheets) {
        auto* Sheet = new TspSkinTabSheet(this);
        Sheet->SetName(S.Name);
        Sheet->SetPageControl(pcFormats);
        Sheet->SetCaption(S.Caption);
        this->*S.Sheet = Sheet;
        // Gets no parent here; the page's own Create method puts it on its sheet, as
        // CreateAVIPanel does.
        auto* Panel = new TspSkinPanel(this);
        Panel->SetName(S.PanelName);
        Panel->SkinDataName = "panel";
        Panel->SetAlign(alClient);
        this->*S.Panel = Panel;
    }
    CreateAVIPanel(tsAVI);
    CreateWMVPanel(tsWMV);
    CreateRealPanel(tsReal);
    CreateMP4Panel(tsMP4);
    CreateMPEGPanel(tsMPEG);
    CreateMOVPanel(tsMOV);
    Create3GPPanel(ts3GP);
    CreateFLVPanel(tsFLV);
    pcFormats->SetActivePage(tsAVI);
    // Bound after the first page is set, so that pcFormatsChange cannot run before the info panel
    // and the profile list below exist.
    pcFormats->OnChange = [this](TObject* S) { pcFormatsChange(S); };

    ProfileInfoPanel = new TspSkinPanel(this);
    ProfileInfoPanel->SetName("ProfileInfoPanel");
    ProfileInfoPanel->SkinDataName = "panel";
    ProfileInfoPanel->SetAlign(alTop);
    ProfileInfoPanel->SetHeight(kInfoPanelHeight);
    // One info panel serves all the sheets. It starts on the AVI sheet, and pcFormatsChange moves
    // it to whichever page becomes active.
    ProfileInfoPanel->SetParent(tsAVI);
    profile_pages::TProfilePageBuilder B(this, ProfileInfoPanel);
    cbProfiles = B.Combo("cbProfiles", "Profiles:", 0, 0);
    cbProfiles->SetWidth(B.RightEdge() - B.ControlLeft(0));
    cbProfiles->OnChange = [this](TObject* S) { cbProfilesChange(S); };
    B.Label("Profile Name:", 0, 1);
    edtName = new TspSkinEdit(this);
    edtName->SetName("edtName");
    edtName->SkinDataName = "edit";
    edtName->SetParent(ProfileInfoPanel);
    edtName->SetBounds(B.ControlLeft(0), B.RowTop(1), cbProfiles->Width(), 21);

    NewPopupMenu = new TspSkinPopupMenu(this);
    NewPopupMenu->SetName("NewPopupMenu");
    for (auto [Target, Name, Caption, Click] :
         {std::tuple{&mnuNewAVIProfile, "mnuNewAVIProfile", "New AVI Profile",
                     &TEditProfileForm::mnuNewAVIProfileClick},
          std::tuple{&mnuNewWMVProfile, "mnuNewWMVProfile", "New WMV Profile",
                     &TEditProfileForm::mnuNewWMVProfileClick},
          std::tuple{&mnuNewRealProfile, "mnuNewRealProfile", "New RealVideo Profile",
                     &TEditProfileForm::mnuNewRealProfileClick},
          std::tuple{&mnuNewMP4Profile, "mnuNewMP4Profile", "New MP4 Profile",
                     &TEditProfileForm::mnuNewMP4ProfileClick},
          std::tuple{&mnuNewMPEGProfile, "mnuNewMPEGProfile", "New MPEG Profile",
                     &TEditProfileForm::mnuNewMPEGProfileClick},
          std::tuple{&mnuNew3GPProfile, "mnuNew3GPProfile", "New 3GP Profile",
                     &TEditProfileForm::mnuNew3GPProfileClick},
          std::tuple{&mnuNewMOVProfile, "mnuNewMOVProfile", "New MOV Profile",
                     &TEditProfileForm::mnuNewMOVProfileClick},
          std::tuple{&mnuNewFLVProfile, "mnuNewFLVProfile", "New FLV Profile",
                     &TEditProfileForm::mnuNewFLVProfileClick}}) {
        auto* I = new TMenuItem(NewPopupMenu->Items());
        I->SetName(Name);
        I->SetCaption(Caption);
        I->OnClick = [this, Click](TObject* S) { (this->*Click)(S); };
        NewPopupMenu->Items()->Add(I);
        *Target = I;
    }
}

void TEditProfileForm::InitPages() {
    for (TspSkinPanel* P : {My3GPPanel, AVIPanel, MPEGPanel, MP4Panel, WMVPanel, RealPanel})
        P->SetVisible(false);
    ApplyFrameSize(cbMPEGFrameSize, edtMPEGWidth, edtMPEGHeight, profile_pages::MPEGSizes());
    ApplyFrameSize(cbMP4FrameSize, edtMP4Width, edtMP4Height, profile_pages::MP4Sizes());
    ApplyFrameSize(cbWMVFrameSize, edtWMVWidth, edtWMVHeight, profile_pages::AVISizes());
    ApplyFrameSize(cbRealFrameSize, edtRealWidth, edtRealHeight, profile_pages::AVISizes());
    ApplyFrameSize(cbAVIFrameSize, edtAVIWidth, edtAVIHeight, profile_pages::AVISizes());
    ApplyFrameSize(cbMOVFrameSize, edtMOVWidth, edtMOVHeight, profile_pages::MP4Sizes());
    ApplyFrameSize(cbFLVFrameSize, edtFLVWidth, edtFLVHeight, profile_pages::MP4Sizes());
    rbMPEGUseCBR->SetChecked(true);
    rbAVIUseCBR->SetChecked(true);
    rbMP4UseCBR->SetChecked(true);
    rbRealUseCBR->SetChecked(true);
    // Follows the CBR checks above, because UpdateTrio is handed the VBR boxes whose state those
    // checks settle.
    UpdateTrio(rbMPEGUseVBR, edtMPEGVideoVBRMaxBitrate, edtMPEGVideoVBRMinBitrate);
    UpdateTrio(rbAVIUseVBR, edtAVIVideoVBRMaxBitrate, edtAVIVideoVBRMinBitrate);
    UpdateTrio(rbMP4UseVBR, edtMP4VideoVBRMaxBitrate, edtMP4VideoVBRMinBitrate);
    UpdateAVIAudio();
    UpdateReal();
    UpdateWMV();
    // Until a vendor list fills them these boxes read empty, so a fill never stores a stray text.
    for (TspSkinComboBox* C : {cbSystemProfile, cbWMVAudioFormat, cbRealAudioFormat})
        C->SetText("");
}

// ---- pages and sheets

TspSkinTabSheet* TEditProfileForm::SheetOf(std::uint8_t Format) const {
    for (const TSheet& S : kSheets)
        if (S.Format == Format) return this->*S.Sheet;
    return nullptr;
}

// Compares the active page with the stored sheets; when none matches, AVI is the answer.
std::uint8_t TEditProfileForm::ActiveFormat() const {
    for (const TSheet& S : kSheets)
        if (this->*S.Sheet == pcFormats->ActivePage()) return S.Format;
    return kFormatCodeAVI;
}

void TEditProfileForm::ShowNothing() {
    edtName->SetText(EmptyName);
    HideAllPanels();
}

void TEditProfileForm::ShowProfile(TVideoProfile* Profile) {
    FParamNames->Clear();
    FParamValues->Clear();
    // Dropped before the early returns, so no snapshot of an earlier profile remains.
    // ConfirmPendingChanges takes a missing one as nothing to save.
    FShownOnPage.reset();
    if (!Profile) return ShowNothing();
    // The code decides the cast, so a profile's FormatCode must agree with its class; static_cast
    // does not check it.
    switch (Profile->FormatCode) {
    case kFormatCode3GP:
        Show3GPProfile(static_cast<T3GPProfile*>(Profile));
        break;
    case kFormatCodeAVI:
        ShowAVIProfile(static_cast<TAVIProfile*>(Profile));
        break;
    case kFormatCodeMPEG:
        ShowMPEGProfile(static_cast<TMPEGProfile*>(Profile));
        break;
    case kFormatCodeMP4:
        ShowMP4Profile(static_cast<TMP4Profile*>(Profile));
        break;
    case kFormatCodeWMV:
        ShowWMVProfile(static_cast<TWMVProfile*>(Profile));
        break;
    case kFormatCodeReal:
        ShowRealProfile(static_cast<TRealProfile*>(Profile));
        break;
    case kFormatCodeMOV:
        ShowMOVProfile(static_cast<TMOVProfile*>(Profile));
        break;
    case kFormatCodeFLV:
        ShowFLVProfile(static_cast<TFLVProfile*>(Profile));
        break;
    default:
        return ShowNothing();
    }
    // A refill of the list on the way showed another profile; only this one's pairs stay.
    FParamNames->Clear();
    FParamValues->Clear();
    // Names and values are parallel lists. The shorter one sets the count, so an entry without its
    // partner is left out.
    const int N = std::min(Profile->AdditionalParamNames->Count(), Profile->AdditionalParamValues->Count());
    for (int I = 0; I < N; ++I) {
        FParamNames->Add(Profile->AdditionalParamNames->Get(I));
        FParamValues->Add(Profile->AdditionalParamValues->Get(I));
    }
    // Read back from the controls, not copied from Profile, and taken last so that the pairs are
    // already in place.
    FShownOnPage = BuildFromPage(Profile->FormatCode);
}

// Starts from a nameless profile of the format's class and lets the page's Fill method write the
// controls into it. The controls must belong to Format, whichever page is active. An unknown
// format gives null, which ConfirmPendingChanges takes as nothing to save.
std::unique_ptr<TVideoProfile> TEditProfileForm::BuildFromPage(std::uint8_t Format) {
    std::unique_ptr<TVideoProfile> P;
    switch (Format) {
    case kFormatCode3GP: {
        auto T = std::make_unique<T3GPProfile>("", "");
        Fill3GPProfile(T.get());
        P = std::move(T);
        break;
    }
    case kFormatCodeAVI: {
        auto T = std::make_unique<TAVIProfile>("", "");
        FillAVIProfile(T.get());
        P = std::move(T);
        break;
    }
    case kFormatCodeMPEG: {
        auto T = std::make_unique<TMPEGProfile>("", "");
        FillMPEGProfile(T.get());
        P = std::move(T);
        break;
    }
    case kFormatCodeMP4: {
        auto T = std::make_unique<TMP4Profile>("", "");
        FillMP4Profile(T.get());
        P = std::move(T);
        break;
    }
    case kFormatCodeWMV: {
        auto T = std::make_unique<TWMVProfile>("", "");
        FillWMVProfile(T.get());
        P = std::move(T);
        break;
    }
    case kFormatCodeReal: {
        auto T = std::make_unique<TRealProfile>("", "");
        FillRealProfile(T.get());
        P = std::move(T);
        break;
    }
    case kFormatCodeMOV: {
        auto T = std::make_unique<TMOVProfile>("", "");
        FillMOVProfile(T.get());
        P = std::move(T);
        break;
    }
    case kFormatCodeFLV: {
        auto T = std::make_unique<TFLVProfile>("", "");
        FillFLVProfile(T.get());
        P = std::move(T);
        break;
    }
    }
    return P;
}

// ---- the list

void TEditProfileForm::pcFormatsChange(TObject*) {
    // The new page is already active, but FCurrentFormat still names the page being left, and that
    // is the one ConfirmPendingChanges reads. It must therefore run before the code is updated
    // below.
    if (FWatchChanges) ConfirmPendingChanges();
    const std::uint8_t Code = ActiveFormat();
    ProfileInfoPanel->SetParent(pcFormats->ActivePage());
    ProfileInfoPanel->SetAlign(alTop);
    // A change event for the same format leaves the list and its selection alone.
    if (Code != FCurrentFormat) {
        FCurrentFormat = Code;
        FillProfileList();
    }
}

void TEditProfileForm::FillProfileList() {
    // Showing a profile further down can lead back here; the flag makes such a nested call do
    // nothing while the list is half built.
    if (FFillingProfiles) return;
    FFillingProfiles = true;
    // Tells cbProfilesChange that the positions it noted no longer hold.
    FListRefilled = true;
    // Taken off so that clearing and selecting do not run cbProfilesChange, and put back at the
    // end.
    const TNotifyEvent Handler = cbProfiles->OnChange;
    cbProfiles->OnChange = nullptr;
    // Must come before FReleased is cleared, since the old entries may still point to profiles
    // kept there.
    cbProfiles->Items()->Clear();
    // Nothing shows the profiles the manager let go any more.
    FReleased.clear();
    const std::uint8_t Code = ActiveFormat();
    if (FManager)
        for (int I = 0; I < FManager->GetCount(); ++I) {
            TVideoProfile* P = FManager->GetProfile(I);
            // The entry carries its profile as an object, because with other formats left out a
            // list position differs from the manager's index.
            if (P->FormatCode == Code) cbProfiles->Items()->AddObject(P->ProfileName, P);
        }
    if (cbProfiles->Items()->Count() > 0) {
        const int Index = SelectProfileByName(FLastProfileNames[Code]);
        ShowProfile(static_cast<TVideoProfile*>(cbProfiles->Items()->Objects(Index)));
        FCurrentIndex = Index;
    } else {
        cbProfiles->Items()->Add(NoProfileText);
        cbProfiles->SetItemIndex(0);
        // The placeholder entry has no profile behind it; -1 keeps ConfirmPendingChanges and
        // btnSaveAsClick from treating it as one.
        FCurrentIndex = -1;
        ShowProfile(nullptr);
    }
    cbProfiles->OnChange = Handler;
    FFillingProfiles = false;
}

int TEditProfileForm::SelectProfileByName(const std::string& Name) {
    // Entry 0 is the fallback for an empty name or one no longer listed, so the list must hold at
    // least one entry. Of several equal names the first is selected.
    int Index = 0;
    if (!Name.empty())
        for (int I = 0; I < cbProfiles->Items()->Count(); ++I)
            if (cbProfiles->Items()->Get(I) == Name) {
                Index = I;
                break;
            }
    cbProfiles->SetItemIndex(Index);
    return Index;
}

void TEditProfileForm::StoreLastProfileName(const std::string& Name) {
    // Kept by format, so that a tab finds its own last profile again when the user returns to it.
    FLastProfileNames[ActiveFormat()] = Name;
}

void TEditProfileForm::cbProfilesChange(TObject*) {
    // The choice is noted before the question, because a save inside ConfirmPendingChanges
    // rebuilds the list and moves the selection.
    const int Chosen = cbProfiles->ItemIndex();
    TObject* ChosenProfile = Chosen >= 0 ? cbProfiles->Items()->Objects(Chosen) : nullptr;
    const std::string ChosenName = cbProfiles->Text();
    // FillProfileList sets this again, so a true value after the question means that the list was
    // rebuilt meanwhile.
    FListRefilled = false;
    ConfirmPendingChanges();
    if (FListRefilled) {
        // A save refilled the list: pick the chosen profile again in the new list.
        const TNotifyEvent Handler = cbProfiles->OnChange;
        cbProfiles->OnChange = nullptr;
        // Looked up by object first and by name second: the save may have overwritten the very
        // profile the user chose, and then its object is gone from the list while a new one bears
        // its name.
        int Index = ChosenProfile ? cbProfiles->Items()->IndexOfObject(ChosenProfile) : -1;
        if (Index >= 0)
            cbProfiles->SetItemIndex(Index);
        else
            SelectProfileByName(ChosenName);
        cbProfiles->OnChange = Handler;
    }
    // Read afresh, since the number noted above may belong to the old list.
    const int Index = cbProfiles->ItemIndex();
    ShowProfile(Index >= 0 ? static_cast<TVideoProfile*>(cbProfiles->Items()->Objects(Index)) : nullptr);
    // Moved only now: ConfirmPendingChanges above still needed the position of the profile being
    // left.
    FCurrentIndex = Index;
    StoreLastProfileName(cbProfiles->Text());
}

// ---- saving

bool TEditProfileForm::AskYes(const std::string& Text) {
    // Any answer other than Yes counts as No.
    return ShowMessageBox(Text, kAppTitle, kQuestionFlags) == kYes;
}

void TEditProfileForm::ReportSaveFailure(const std::string& Name) {
    ShowMessageBox(Format("The profile \"%s\" could not be saved.", Name), kAppTitle, kErrorFlags);
}

// Compares addresses without looking into Profile, so a pointer the manager has let go simply
// gives -1, as does a missing manager.
int TEditProfileForm::ManagerIndexOf(const TVideoProfile* Profile) const {
    if (!FManager) return -1;
    for (int I = 0; I < FManager->GetCount(); ++I)
        if (FManager->GetProfile(I) == Profile) return I;
    return -1;
}

// Goes through the manager's whole list whatever the format, so an AVI and a WMV profile of one
// name count as equals. Except leaves out the profile being edited, which would otherwise clash
// with itself.
std::vector<TVideoProfile*> TEditProfileForm::EntriesNamed(const std::string& Name,
                                                           const TVideoProfile* Except) const {
    std::vector<TVideoProfile*> Found;
    if (FManager)
        for (int I = 0; I < FManager->GetCount(); ++I)
            if (FManager->GetProfile(I) != Except && FManager->GetProfile(I)->ProfileName == Name)
                Found.push_back(FManager->GetProfile(I));
    return Found;
}

// Compares entry by entry, so the same options in another order count as a change.
bool TEditProfileForm::PairsDiffer(const TVideoProfile* Profile) const {
    auto Same = [](const TStringList* A, const TStringList* B) {
        if (A->Count() != B->Count()) return false;
        for (int I = 0; I < A->Count(); ++I)
            if (A->Get(I) != B->Get(I)) return false;
        return true;
    };
    return !Same(Profile->AdditionalParamNames.get(), FParamNames.get()) ||
           !Same(Profile->AdditionalParamValues.get(), FParamValues.get());
}

// Writes first and touches the manager only after the file is saved, so a failure leaves manager
// and list as they were. Built is used up either way. Renaming A to B and agreeing to overwrite
// writes into B's file, then takes both old profiles out of the manager and deletes A's file.
bool TEditProfileForm::SaveReplacing(std::unique_ptr<TVideoProfile> Built, TVideoProfile* Current,
                                     const std::vector<TVideoProfile*>& Replaced) {
    // The file written takes the place of an overwritten profile's file, else of the current one's.
    Built->FileName = !Replaced.empty() ? Replaced.front()->FileName : Current ? Current->FileName : "";
    if (!FManager || !Built->Save("")) {
        ReportSaveFailure(Built->ProfileName);
        return false;
    }
    std::vector<TVideoProfile*> Gone(Replaced);
    if (Current) Gone.push_back(Current);
    for (TVideoProfile* Old : Gone) {
        const int Index = ManagerIndexOf(Old);
        // A profile the manager does not hold is passed over, its file included.
        if (Index < 0) continue;
        // When the names are equal the new profile has just been written there, and deleting the
        // file would lose it.
        if (Old->FileName != Built->FileName) Old->DeleteProfileFile();
        Old->FileName.clear(); // its file is gone or is now the new profile's
        FManager->DeleteProfile(Index);
        // The list still points to the old profile, so it is kept until FillProfileList has
        // cleared the entries.
        FReleased.emplace_back(Old);
    }
    // Noted before the refill below, which selects by this name and so lands on the saved profile.
    FLastProfileNames[Built->FormatCode] = Built->ProfileName;
    // The manager takes the profile over and Built is null from here on, so its fields have to be
    // read before.
    FManager->AddProfile(Built.release());
    // The list must not go on showing what the manager let go.
    FillProfileList();
    return true;
}

// Returns true when there was nothing to save or the save succeeded, and false after a No or a
// failed save. btnDeleteProfileClick stops on false; the other callers here go on regardless.
bool TEditProfileForm::ConfirmPendingChanges() {
    // Only the editor the user sees asks: the one the output settings dialog hides never does.
    if (!FWatchChanges || !Visible()) return true;
    std::unique_ptr<TVideoProfile> Built = BuildFromPage(FCurrentFormat);
    if (!Built) return true;
    if (FNewProfilePending) {
        // Cleared before asking, so that a No ends the offer and the next call does not repeat it.
        FNewProfilePending = false;
        if (!AskYes(Format("Do You Want To Save Profile:\n%s?", Built->ProfileName))) return false;
        // A new profile has no entry of its own yet, so no profile is excepted.
        std::vector<TVideoProfile*> Same = EntriesNamed(Built->ProfileName, nullptr);
        if (!Same.empty() &&
            !AskYes(
                Format("There is already a Profile having the same name of %s,\nDo you want to overwrite it?",
                       Built->ProfileName)))
            return false;
        // Without a current profile, the one a copy was made from stays in the manager with its
        // file, unless the user agreed to overwrite it.
        return SaveReplacing(std::move(Built), nullptr, Same);
    }
    // The placeholder or a position outside the list means that no stored profile is being edited.
    if (FCurrentIndex < 0 || FCurrentIndex >= cbProfiles->Items()->Count()) return true;
    auto* Current = static_cast<TVideoProfile*>(cbProfiles->Items()->Objects(FCurrentIndex));
    // Compared with what the page gave right after showing it, so that values the page cannot hold
    // as stored (a quality without VBR, limits without VBR) do not count as changes.
    if (!Current || !FShownOnPage || (FShownOnPage->Equals(Built.get()) && !PairsDiffer(FShownOnPage.get())))
        return true;
    if (!AskYes(Format("Profile:%s\n has been modified ,Do you want to save it?", Built->ProfileName)))
        return false;
    // With no entry in the manager there is nothing to replace, so this is reported as a failed
    // save before any file is written.
    if (ManagerIndexOf(Current) < 0) {
        ReportSaveFailure(Built->ProfileName);
        return false;
    }
    // A rename onto another profile's name overwrites that profile only when the user agrees.
    std::vector<TVideoProfile*> Same = EntriesNamed(Built->ProfileName, Current);
    if (!Same.empty() &&
        !AskYes(Format("There is already a Profile having the same name of %s,\nDo you want to overwrite it?",
                       Built->ProfileName)))
        return false;
    return SaveReplacing(std::move(Built), Current, Same);
}

// ---- the buttons

void TEditProfileForm::NewProfile(std::unique_ptr<TVideoProfile> Profile) {
    // The answer is not used: after a No the edits are dropped and the new profile is shown all
    // the same.
    ConfirmPendingChanges();
    // Set after the question above, which would otherwise take the old page for the new profile
    // and clear the flag.
    FNewProfilePending = true;
    // Profile just supplies the starting values and is destroyed on return; a later save builds
    // from the page.
    ShowProfile(Profile.get());
    // A new profile starts without codec options.
    FParamNames->Clear();
    FParamValues->Clear();
    if (edtName->CanFocus()) edtName->SetFocus();
}

void TEditProfileForm::btnNewClick(TObject*) {
    // The menu opens at the mouse pointer, also when the button was pressed from the keyboard.
    win::POINT P{};
    win::GetCursorPos(&P);
    NewPopupMenu->Popup(P.x, P.y);
}

void TEditProfileForm::mnuNewAVIProfileClick(TObject*) {
    NewProfile(std::make_unique<TAVIProfile>("New AVI Profile", ""));
}
void TEditProfileForm::mnuNewWMVProfileClick(TObject*) {
    NewProfile(std::make_unique<TWMVProfile>("New WMV Profile", ""));
}
void TEditProfileForm::mnuNewRealProfileClick(TObject*) {
    NewProfile(std::make_unique<TRealProfile>("New Real Profile", ""));
}
void TEditProfileForm::mnuNewMP4ProfileClick(TObject*) {
    NewProfile(std::make_unique<TMP4Profile>("New MP4 Profile", ""));
}
void TEditProfileForm::mnuNewMPEGProfileClick(TObject*) {
    NewProfile(std::make_unique<TMPEGProfile>("New MPEG Profile", ""));
}
void TEditProfileForm::mnuNew3GPProfileClick(TObject*) {
    NewProfile(std::make_unique<T3GPProfile>("New 3GP Profile", ""));
}
void TEditProfileForm::mnuNewMOVProfileClick(TObject*) {
    NewProfile(std::make_unique<TMOVProfile>("New MOV Profile", ""));
}
void TEditProfileForm::mnuNewFLVProfileClick(TObject*) {
    NewProfile(std::make_unique<TFLVProfile>("New FLV Profile", ""));
}

void TEditProfileForm::btnSaveClick(TObject*) {
    // Saving is the same question as on leaving a profile, so nothing is written without a Yes.
    // The refill below then shows a stored profile again, which after a No replaces the edits on
    // the page.
    ConfirmPendingChanges();
    StoreLastProfileName(edtName->Text());
    FillProfileList();
}

void TEditProfileForm::btnSaveAsClick(TObject*) {
    ConfirmPendingChanges();
    if (FCurrentIndex == -1) return;
    // Nothing is written yet. The page counts as a new profile from here, so "Movie" becomes
    // "Movie - Copy" and the next ConfirmPendingChanges asks whether to save it.
    FNewProfilePending = true;
    edtName->SetText(edtName->Text() + " - Copy");
}

void TEditProfileForm::btnDeleteProfileClick(TObject*) {
    // Stops after a No or a failed save, so that a profile is not deleted while edits are
    // unsettled.
    if (!ConfirmPendingChanges() || !FManager) return;
    const std::string Name = edtName->Text();
    int Chosen = -1;
    // A name can occur more than once, so the matches are offered in the manager's order until a
    // Yes ends the loop.
    for (int I = 0; I < FManager->GetCount() && Chosen < 0; ++I)
        if (FManager->GetProfile(I)->ProfileName == Name &&
            AskYes(Format("Do you want delete profile:\n%s?", FManager->GetProfile(I)->ProfileName)))
            Chosen = I;
    if (Chosen < 0) return;
    // Fetched before DeleteProfile, after which the index means another profile. FReleased then
    // keeps the object, because the list still points to it.
    TVideoProfile* Gone = FManager->GetProfile(Chosen);
    FManager->DeleteProfile(Chosen);
    FReleased.emplace_back(Gone);
    int Next = Chosen;
    // Deleting the last entry steps back by one: of 5 profiles with index 4 deleted, 4 remain and
    // Next becomes 3. With none left it is -1 and nothing is shown.
    if (Next >= FManager->GetCount()) Next = FManager->GetCount() - 1;
    ShowProfile(Next >= 0 ? FManager->GetProfile(Next) : nullptr);
    FillProfileList();
}

void TEditProfileForm::btnCloseClick(TObject*) {
    Close();
}

void TEditProfileForm::btnAVIVideoCodecConfigClick(TObject*) {
    // The dialog is handed the editor's own lists and not the profile's, so PairsDiffer can find a
    // change made to them. It is freed on return although the editor is named as its owner.
    auto Dialog = std::make_unique<TProfileAdvancedSettingsForm>(this);
    Dialog->SetParamLists(FParamNames.get(), FParamValues.get());
    Dialog->ShowModal();
}

void TEditProfileForm::FormKeyPress(TObject*, char& Key) {
    // KeyPreview, set in the constructor, lets the form see the key before the focused control
    // does.
    if (Key == kEsc) SetModalResult(mrCancel);
}

void TEditProfileForm::FormShow(TObject*) {
    ShowShadow();
}

void TEditProfileForm::FormClose(TObject*, TCloseAction&) {
    HideShadow();
}

void TEditProfileForm::FormCloseQuery(TObject*, bool&) {
    // Unsaved changes are offered for saving before the editor goes; the editor closes either way.
    ConfirmPendingChanges();
}

/*
 * Shows a modal dialog for picking existing or new file names and hands the result back to the
 * dialog component. Execute builds a form whose constructor reads the component's options, filter
 * and start folder, and ShowFolder refills the list whenever the folder or the patterns change. A
 * selection is written into the name field as text, and Accept works from that text, so typed and
 * picked names take the same path. Accept fills Chosen before it sets mrOk, and Execute copies
 * Chosen to the component only after an accepted run.
 */
#include "platform/gui/DialogList.h"
#include "platform/gui/Dialogs.h"
#include "platform/gui/DialogsInternal.h"
#include "platform/gui/Edits.h"
#include "platform/gui/ListCtrls.h"

#include "platform/win/System.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

using namespace win;
namespace fs = std::filesystem;

namespace {
constexpr const char* kOpenTitle = "Open";
constexpr int kClientWidth = 480;
constexpr int kClientHeight = 330;
constexpr int kMargin = 8;
constexpr int kButtonWidth = 80;
constexpr int kButtonHeight = 24;
constexpr int kFieldLeft = 100;

// One line of the type list. Its position in FFilters equals its position in the combo box, so one
// index serves both.
struct TFilterEntry {
    std::string Description;
    std::vector<std::string> Patterns;
};

// Keeps empty parts: "a||b" gives "a", "" and "b". The result has at least one part, even for
// empty text.
std::vector<std::string> Split(const std::string& S, char Separator) {
    std::vector<std::string> Parts;
    size_t Start = 0;
    for (;;) {
        size_t End = S.find(Separator, Start);
        Parts.push_back(S.substr(Start, End == std::string::npos ? std::string::npos : End - Start));
        if (End == std::string::npos) return Parts;
        Start = End + 1;
    }
}

std::string Trim(const std::string& S) {
    size_t B = S.find_first_not_of(" \t");
    if (B == std::string::npos) return {};
    return S.substr(B, S.find_last_not_of(" \t") - B + 1);
}

// Pairs of description and patterns; a description without its pattern part is dropped.
std::vector<TFilterEntry> ParseFilter(const std::string& Filter) {
    // "Text|*.txt;*.log|All|*.*" splits into four parts and gives two entries, the first with two
    // patterns. With "Text|*.txt|All" the loop stops at I = 2, because 3 < 3 fails.
    std::vector<TFilterEntry> Entries;
    if (Filter.empty()) return Entries;
    std::vector<std::string> Parts = Split(Filter, '|');
    for (size_t I = 0; I + 1 < Parts.size(); I += 2) {
        TFilterEntry E{Parts[I], {}};
        for (const std::string& P : Split(Parts[I + 1], ';'))
            if (!Trim(P).empty()) E.Patterns.push_back(Trim(P));
        Entries.push_back(std::move(E));
    }
    return Entries;
}

bool HasWildcard(const std::string& S) {
    return S.find_first_of("*?") != std::string::npos;
}

// '*' any run, '?' one character, letters without regard to case. "*.*" takes names without a dot
// too, as users of such filters expect.
bool MatchesPattern(const std::string& Name, const std::string& Pattern) {
    if (Pattern == "*.*") return true;
    // StarP remembers the last '*' and StarN where its run ends in the name. On a mismatch the run
    // grows by one character and matching resumes after the star. For "a.b.c" against "*.c", ".b"
    // fails at 'b', the run grows to "a.b", and ".c" then matches to the end.
    size_t N = 0, P = 0, StarP = std::string::npos, StarN = 0;
    auto Same = [](char A, char B) {
        // The cast is needed because tolower is undefined for negative char values other than EOF,
        // which bytes above 127 can be.
        return std::tolower(static_cast<unsigned char>(A)) == std::tolower(static_cast<unsigned char>(B));
    };
    while (N < Name.size()) {
        if (P < Pattern.size() && (Pattern[P] == '?' || (Pattern[P] != '*' && Same(Pattern[P], Name[N])))) {
            ++N;
            ++P;
        } else if (P < Pattern.size() && Pattern[P] == '*') {
            // The star first takes an empty run, so N stays where it is. An earlier star need not
            // be kept, as lengthening the latest one is enough.
            StarP = P++;
            StarN = N;
        } else if (StarP != std::string::npos) {
            P = StarP + 1;
            N = ++StarN;
        } else {
            return false;
        }
    }
    // Stars left over at the end match an empty run, so "abc" still matches "abc*".
    while (P < Pattern.size() && Pattern[P] == '*')
        ++P;
    return P == Pattern.size();
}

// Gives std::sort the strict ordering it requires. Names that differ only in case count as equal,
// so their relative order is not fixed.
bool LessNoCase(const TDialogListItem& A, const TDialogListItem& B) {
    return std::lexicographical_compare(
        A.Text.begin(), A.Text.end(), B.Text.begin(), B.Text.end(), [](char X, char Y) {
            return std::tolower(static_cast<unsigned char>(X)) < std::tolower(static_cast<unsigned char>(Y));
        });
}

// The names typed in the name field: "a" "b" quoted for several, else the text as it stands.
std::vector<std::string> ParseNames(const std::string& Text) {
    std::vector<std::string> Names;
    if (Text.find('"') == std::string::npos) {
        if (!Trim(Text).empty()) Names.push_back(Trim(Text));
        return Names;
    }
    size_t Pos = 0;
    // Text outside the quotes is skipped, an empty pair adds no name, and a quote without a
    // partner ends the scan with the names found so far.
    while ((Pos = Text.find('"', Pos)) != std::string::npos) {
        size_t End = Text.find('"', Pos + 1);
        if (End == std::string::npos) break;
        if (End > Pos + 1) Names.push_back(Text.substr(Pos + 1, End - Pos - 1));
        Pos = End + 1;
    }
    return Names;
}

class TOpenDialogForm : public TForm {
public:
    explicit TOpenDialogForm(TOpenDialog& Dialog);
    // Full paths, filled by Accept only when every name has passed its checks.
    std::vector<std::string> Chosen;
    // Counts from 0 here, while the component's own FilterIndex counts from 1; the constructor and
    // Execute convert between them.
    int FilterIndex = 0;

private:
    void ShowFolder(const fs::path& Folder);
    void SelectionChanged();
    void OpenItem(int Index);
    void Accept();
    void Complain(const std::string& Text);

    TOpenDialog& FDialog;
    std::vector<TFilterEntry> FFilters;
    // The patterns in force: those of the chosen type, or ones typed in the name field.
    std::vector<std::string> FPatterns;
    fs::path FFolder;
    TEdit* FFolderEdit;
    TDialogList* FFileList;
    TEdit* FNameEdit;
    TComboBox* FTypeList;
};

TOpenDialogForm::TOpenDialogForm(TOpenDialog& Dialog) : TForm(nullptr), FDialog(Dialog) {
    gui_detail::SetupDialogForm(this, Dialog.Title.empty() ? kOpenTitle : Dialog.Title);
    const int ButtonLeft = kClientWidth - kMargin - kButtonWidth;
    gui_detail::AddDialogLabel(this, "Look in:", kMargin, 12);
    FFolderEdit = new TEdit(this);
    FFolderEdit->SetName("FolderEdit");
    // Runs from 70 to 384, which leaves one margin before the buttons at 392.
    FFolderEdit->SetBounds(kFieldLeft - 30, 8, ButtonLeft - kFieldLeft + 30 - kMargin, 22);
    FFolderEdit->SetReadOnly(true);
    FFolderEdit->SetParent(this);
    TButton* Up = gui_detail::AddDialogButton(this, "UpButton", "Up",
                                              Bounds(ButtonLeft, 7, kButtonWidth, kButtonHeight), mrNone);
    // At a root, parent_path returns the root itself, so the button just lists it again.
    Up->OnClick = [this](TObject*) { ShowFolder(FFolder.parent_path()); };

    FFileList = new TDialogList(this);
    FFileList->SetName("FileList");
    FFileList->SetBounds(kMargin, 38, kClientWidth - 2 * kMargin, 200);
    FFileList->MultiSelect = Dialog.Options.Contains(ofAllowMultiSelect);
    FFileList->OnChange = [this](TObject*) { SelectionChanged(); };
    FFileList->OnOpen = [this](int Index) { OpenItem(Index); };
    FFileList->SetParent(this);

    gui_detail::AddDialogLabel(this, "File name:", kMargin, 252);
    FNameEdit = new TEdit(this);
    FNameEdit->SetName("FileNameEdit");
    FNameEdit->SetBounds(kFieldLeft, 248, ButtonLeft - kFieldLeft - kMargin, 22);
    FNameEdit->SetParent(this);
    TButton* Open = gui_detail::AddDialogButton(this, "OpenButton", "Open",
                                                Bounds(ButtonLeft, 247, kButtonWidth, kButtonHeight), mrNone);
    Open->SetDefault(true);
    Open->OnClick = [this](TObject*) { Accept(); };

    gui_detail::AddDialogLabel(this, "Files of type:", kMargin, 282);
    FTypeList = new TComboBox(this);
    FTypeList->SetName("TypeList");
    FTypeList->SetStyle(csDropDownList);
    FTypeList->SetBounds(kFieldLeft, 278, ButtonLeft - kFieldLeft - kMargin, 22);
    FTypeList->SetParent(this);
    TButton* Cancel = gui_detail::AddDialogButton(
        this, "CancelButton", "Cancel", Bounds(ButtonLeft, 279, kButtonWidth, kButtonHeight), mrCancel);
    Cancel->Cancel = true;

    FFilters = ParseFilter(Dialog.Filter);
    for (const TFilterEntry& E : FFilters)
        FTypeList->Items()->Add(E.Description);
    // With three filters, a component value of 5 is clamped to 3 and becomes 2 here; 0 is raised
    // to 1 and becomes 0. The empty case is tested first because clamp needs a range whose low end
    // is not above its high end.
    FilterIndex =
        FFilters.empty() ? 0 : std::clamp(Dialog.FilterIndex, 1, static_cast<int>(FFilters.size())) - 1;
    // Without a filter, "*" lets every name through.
    FPatterns = FFilters.empty() ? std::vector<std::string>{"*"} : FFilters[FilterIndex].Patterns;
    if (!FFilters.empty()) FTypeList->SetItemIndex(FilterIndex);
    FTypeList->OnSelect = [this](TObject*) {
        if (FTypeList->ItemIndex() < 0 || FTypeList->ItemIndex() == FilterIndex) return;
        FilterIndex = FTypeList->ItemIndex();
        FPatterns = FFilters[FilterIndex].Patterns;
        ShowFolder(FFolder);
    };

    std::error_code Ec;
    fs::path Start = fs::current_path(Ec);
    // InitialDir wins, then the folder of FileName, then the current directory. A bare name such
    // as "a.txt" has an empty parent path, which is no directory, so the current one stays.
    if (!Dialog.InitialDir.empty() && fs::is_directory(Dialog.InitialDir, Ec))
        Start = Dialog.InitialDir;
    else if (!Dialog.FileName.empty() && fs::is_directory(fs::path(Dialog.FileName).parent_path(), Ec))
        Start = fs::path(Dialog.FileName).parent_path();
    ShowFolder(Start);
    if (!Dialog.FileName.empty()) FNameEdit->SetText(fs::path(Dialog.FileName).filename().string());
    SetActiveControl(FNameEdit);
    gui_detail::SizeDialogForm(this, kClientWidth, kClientHeight);
}

void TOpenDialogForm::ShowFolder(const fs::path& Folder) {
    std::error_code Ec;
    // Resolves links and ".." so that the Up button works on a real parent; if that fails, the
    // folder is used as given.
    fs::path Canonical = fs::weakly_canonical(Folder, Ec);
    FFolder = Ec ? Folder : Canonical;
    FFolderEdit->SetText(FFolder.string());
    bool ShowHidden = FDialog.Options.Contains(ofForceShowHidden);
    std::vector<TDialogListItem> Folders, Files;
    // The error_code forms keep a bad folder from throwing: an unreadable one gives an empty list,
    // and an error midway keeps the entries read so far.
    for (fs::directory_iterator It(FFolder, fs::directory_options::skip_permission_denied, Ec), End;
         !Ec && It != End; It.increment(Ec)) {
        std::string Name = It->path().filename().string();
        if (!ShowHidden && !Name.empty() && Name[0] == '.') continue;
        // Kept apart from Ec, so one entry whose type can't be read doesn't end the loop.
        std::error_code TypeEc;
        if (It->is_directory(TypeEc)) {
            // Folders bypass the patterns, otherwise "*.txt" would leave no way to go deeper.
            Folders.push_back({Name, It->path().string(), TDialogGlyph::Folder});
        } else if (std::any_of(FPatterns.begin(), FPatterns.end(),
                               [&](const std::string& P) { return MatchesPattern(Name, P); })) {
            Files.push_back({Name, It->path().string(), TDialogGlyph::File});
        }
    }
    std::sort(Folders.begin(), Folders.end(), LessNoCase);
    std::sort(Files.begin(), Files.end(), LessNoCase);
    // Each group is sorted by itself first, so folders stay above files.
    Folders.insert(Folders.end(), Files.begin(), Files.end());
    FFileList->SetItems(std::move(Folders));
}

void TOpenDialogForm::SelectionChanged() {
    std::vector<std::string> Names;
    for (int I : FFileList->Selection())
        if (FFileList->Items()[I].Glyph == TDialogGlyph::File) Names.push_back(FFileList->Items()[I].Text);
    // Selecting only folders leaves the typed name alone.
    if (Names.empty()) return;
    if (Names.size() == 1) return FNameEdit->SetText(Names[0]);
    // Two files become "a.txt" "b.txt" in quotes, the form ParseNames takes apart again.
    std::string Text;
    for (const std::string& N : Names)
        Text += (Text.empty() ? "\"" : " \"") + N + "\"";
    FNameEdit->SetText(Text);
}

void TOpenDialogForm::OpenItem(int Index) {
    const TDialogListItem& Item = FFileList->Items()[Index];
    if (Item.Glyph == TDialogGlyph::Folder) return ShowFolder(Item.Path);
    FNameEdit->SetText(Item.Text);
    Accept();
}

void TOpenDialogForm::Complain(const std::string& Text) {
    if (Application) Application->MessageBox(Text, Caption(), MB_OK | MB_ICONEXCLAMATION);
}

// Every return before the end leaves the modal result unset, so the dialog stays open.
void TOpenDialogForm::Accept() {
    // Enter on a folder in the list opens the folder.
    const std::vector<int>& Sel = FFileList->Selection();
    if (FFileList->Focused() && Sel.size() == 1 && FFileList->Items()[Sel[0]].Glyph == TDialogGlyph::Folder)
        return ShowFolder(FFileList->Items()[Sel[0]].Path);
    std::vector<std::string> Names = ParseNames(FNameEdit->Text());
    // Also guards resize(1) below, which would otherwise create an empty name.
    if (Names.empty()) return;
    if (!FDialog.Options.Contains(ofAllowMultiSelect)) Names.resize(1);
    std::error_code Ec;
    if (Names.size() == 1) {
        // A typed pattern filters the list; a typed folder opens it.
        if (HasWildcard(Names[0])) {
            FPatterns = Split(Names[0], ';');
            return ShowFolder(FFolder);
        }
        // An absolute name replaces FFolder in this join, so full paths can be typed too.
        fs::path P = FFolder / Names[0];
        if (fs::is_directory(P, Ec)) {
            FNameEdit->SetText("");
            return ShowFolder(P);
        }
    }
    std::vector<std::string> Paths;
    for (const std::string& Name : Names) {
        fs::path P = FFolder / Name;
        // With DefaultExt "txt", "notes" becomes "notes.txt", unless a file named just "notes"
        // exists.
        if (!FDialog.DefaultExt.empty() && !P.has_extension() && !fs::is_regular_file(P, Ec))
            P += "." + FDialog.DefaultExt;
        bool MustExist = FDialog.Options.Contains(ofFileMustExist);
        if ((MustExist || FDialog.Options.Contains(ofPathMustExist)) &&
            !fs::is_directory(P.parent_path(), Ec))
            return Complain(P.string() + "\nPath does not exist.\nCheck the path and try again.");
        if (MustExist && !fs::is_regular_file(P, Ec))
            return Complain(P.string() + "\nFile not found.\nCheck the file name and try again.");
        Paths.push_back(P.lexically_normal().string());
    }
    Chosen = std::move(Paths);
    SetModalResult(mrOk);
}
} // namespace

TOpenDialog::TOpenDialog(TComponent* AOwner)
    : TCommonDialog(AOwner), FFiles(std::make_unique<TStringList>()) {}

TOpenDialog::~TOpenDialog() = default;

bool TOpenDialog::Execute() {
    gui_detail::TDialogFormPtr<TOpenDialogForm> Form(new TOpenDialogForm(*this));
    bool Ok = RunModal(Form.get());
    if (Ok) {
        FFiles->Clear();
        for (const std::string& P : Form->Chosen)
            FFiles->Add(P);
        // front() needs a non-empty list, which holds because Accept returns early when there are
        // no names.
        FileName = Form->Chosen.front();
        FilterIndex = Form->FilterIndex + 1;
    }
    return Ok;
}

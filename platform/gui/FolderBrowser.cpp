/*
 * Lets the user pick a folder below a root in a modal dialog. The tree is kept as a flat list of
 * rows: a folder's subfolders follow it directly, one level deeper, and are there only while it is
 * expanded. Expand reads them from disk on opening and removes the whole branch on closing, and
 * Reveal uses it to open the way down to a given folder. SelectDirectory makes the form, reveals
 * the starting folder, runs the dialog and hands the chosen path back.
 */
#include "platform/gui/DialogList.h"
#include "platform/gui/Dialogs.h"
#include "platform/gui/DialogsInternal.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

using namespace win;
namespace fs = std::filesystem;

namespace {
constexpr int kClientWidth = 320;
constexpr int kClientHeight = 360;
constexpr int kMargin = 8;
constexpr int kButtonWidth = 80;
constexpr int kButtonHeight = 24;

bool Hidden(const fs::path& P) {
    std::string Name = P.filename().string();
    return !Name.empty() && Name[0] == '.';
}

// The shown subfolders of a folder, by name; unreadable folders have none.
std::vector<fs::path> Subfolders(const fs::path& Folder) {
    std::vector<fs::path> Found;
    std::error_code Ec;
    // The error codes keep the walk from throwing: a folder that cannot be opened gives an empty
    // list, and a failure midway keeps what was found so far.
    for (fs::directory_iterator It(Folder, fs::directory_options::skip_permission_denied, Ec), End;
         !Ec && It != End; It.increment(Ec)) {
        // A code of its own, so an entry whose type cannot be read is skipped without ending the
        // loop.
        std::error_code TypeEc;
        if (It->is_directory(TypeEc) && !Hidden(It->path())) Found.push_back(It->path());
    }
    std::sort(Found.begin(), Found.end());
    return Found;
}

// Stops at the first match, since it runs for every row made: opening a folder also looks into
// each of its subfolders.
bool HasSubfolders(const fs::path& Folder) {
    std::error_code Ec;
    for (fs::directory_iterator It(Folder, fs::directory_options::skip_permission_denied, Ec), End;
         !Ec && It != End; It.increment(Ec)) {
        std::error_code TypeEc;
        if (It->is_directory(TypeEc) && !Hidden(It->path())) return true;
    }
    return false;
}

TDialogListItem FolderRow(const fs::path& P, int Level) {
    // A root such as "/" has no file name, so its whole path is shown.
    std::string Name = P.has_filename() ? P.filename().string() : P.string();
    return {Name, P.string(), TDialogGlyph::Folder, Level, HasSubfolders(P)};
}

class TFolderBrowserForm : public TForm {
public:
    TFolderBrowserForm(const std::string& Caption, const fs::path& Root);
    // Opens the rows down to Folder and selects it; false when it is not below the root.
    bool Reveal(const fs::path& Folder);
    std::string Chosen() const;

private:
    void Expand(int Index, bool Value);
    TDialogList* FTree;
};

TFolderBrowserForm::TFolderBrowserForm(const std::string& Caption, const fs::path& Root) : TForm(nullptr) {
    gui_detail::SetupDialogForm(this, Caption);
    FTree = new TDialogList(this);
    FTree->SetName("FolderTree");
    FTree->ShowButtons = true;
    // The list ends at 8 + 312 = 320, one margin above the buttons, whose top is 328.
    FTree->SetBounds(kMargin, kMargin, kClientWidth - 2 * kMargin,
                     kClientHeight - 3 * kMargin - kButtonHeight);
    FTree->OnExpand = [this](int Index, bool Value) { Expand(Index, Value); };
    FTree->OnOpen = [this](int Index) { Expand(Index, !FTree->Items()[Index].Expanded); };
    FTree->SetParent(this);
    const int Top = kClientHeight - kMargin - kButtonHeight;
    TButton* Ok = gui_detail::AddDialogButton(
        this, "OkButton", "OK",
        Bounds(kClientWidth - 2 * (kMargin + kButtonWidth), Top, kButtonWidth, kButtonHeight), mrNone);
    Ok->SetDefault(true);
    // Without a chosen folder OK does nothing.
    Ok->OnClick = [this](TObject*) {
        if (FTree->ItemIndex() >= 0) SetModalResult(mrOk);
    };
    TButton* Cancel = gui_detail::AddDialogButton(
        this, "CancelButton", "Cancel",
        Bounds(kClientWidth - kMargin - kButtonWidth, Top, kButtonWidth, kButtonHeight), mrCancel);
    Cancel->Cancel = true;
    FTree->SetItems({FolderRow(Root, 0)});
    // Needs the root row set just before, as Expand works on a row already in the list.
    Expand(0, true);
    SetActiveControl(FTree);
    gui_detail::SizeDialogForm(this, kClientWidth, kClientHeight);
}

void TFolderBrowserForm::Expand(int Index, bool Value) {
    const TDialogListItem& Item = FTree->Items()[Index];
    // Repeated requests stop here; without this, opening an open folder would insert its rows
    // twice.
    if (Item.Expanded == Value || !Item.HasChildren) return;
    // Taken before the rows change: inserting or deleting may move them, so Item is not read after
    // that.
    int Level = Item.Level;
    if (Value) {
        std::vector<TDialogListItem> Rows;
        for (const fs::path& P : Subfolders(Item.Path))
            Rows.push_back(FolderRow(P, Level + 1));
        FTree->InsertItems(Index + 1, std::move(Rows));
    } else {
        // The branch runs to the next row that is not deeper. With levels 0 1 2 2 1, closing row 1
        // gives End = 4 and deletes 2 rows.
        int End = Index + 1;
        while (End < FTree->Count() && FTree->Items()[End].Level > Level)
            ++End;
        FTree->DeleteItems(Index + 1, End - Index - 1);
    }
    FTree->SetExpanded(Index, Value);
}

bool TFolderBrowserForm::Reveal(const fs::path& Folder) {
    int Index = 0;
    fs::path Root = FTree->Items()[0].Path;
    // Compares the paths as text only, without looking at the disk, so both must be spelled the
    // same way; SelectDirectory resolves them before.
    fs::path Relative = Folder.lexically_relative(Root);
    if (Relative.empty() || *Relative.begin() == "..") return false;
    for (const fs::path& Part : Relative) {
        // A relative path of "." is the root itself, so row 0 is selected.
        if (Part == ".") break;
        Expand(Index, true);
        int Level = FTree->Items()[Index].Level;
        int Found = -1;
        // Searches only the branch of Index, and only its direct children, as a deeper folder may
        // bear the same name.
        for (int I = Index + 1; I < FTree->Count() && FTree->Items()[I].Level > Level; ++I)
            if (FTree->Items()[I].Level == Level + 1 && FTree->Items()[I].Text == Part.string()) Found = I;
        // A hidden folder on the way has no row and ends the search. Rows opened so far stay open
        // and the selection is left alone.
        if (Found < 0) return false;
        Index = Found;
    }
    FTree->SetItemIndex(Index);
    return true;
}

std::string TFolderBrowserForm::Chosen() const {
    return FTree->ItemIndex() < 0 ? std::string() : FTree->Items()[FTree->ItemIndex()].Path;
}
} // namespace

bool SelectDirectory(const std::string& Caption, const std::string& Root, std::string& Directory) {
    std::error_code Ec;
    fs::path Top = Root.empty() ? fs::path("/") : fs::weakly_canonical(Root, Ec);
    // If the root cannot be resolved, it is used as it was given.
    if (Ec) Top = Root;
    gui_detail::TDialogFormPtr<TFolderBrowserForm> Form(new TFolderBrowserForm(Caption, Top));
    if (!Directory.empty() && fs::is_directory(Directory, Ec))
        Form->Reveal(fs::weakly_canonical(Directory, Ec));
    bool Ok = Form->ShowModal() == mrOk;
    // After Cancel, Directory keeps the caller's value.
    if (Ok) Directory = Form->Chosen();
    return Ok;
}

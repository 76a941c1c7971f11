#pragma once
// A skinned report list with its two attached bars, set up as the main window's lists are: shared by
// the list tests, the application-form tests and the benchmark.

#include "skin/controls/SkinListView.h"
#include "skin/controls/SkinScrollBar.h"
#include "tests/skin/controls/TitleListColumns.h"

#include <cstddef>

namespace title_list {

constexpr int kBarThickness = 19;

struct TBarredList {
    TspSkinListView* List = nullptr;
    TspSkinScrollBar* V = nullptr;
    TspSkinScrollBar* H = nullptr;
};

// An owner-drawn report list filling Parent, its vertical bar at the right and its horizontal one at
// the bottom, with Columns and a "toolbutton" header; Skin (none for the built-in looks) on all three.
template <std::size_t N>
TBarredList MakeBarredList(TWinControl* Parent, TComponent* Owner, TspSkinData* Skin,
                           const TColumnSpec (&Columns)[N]) {
    TBarredList B;
    B.V = new TspSkinScrollBar(Owner);
    B.V->SetKind(sbVertical);
    B.V->SkinDataName = "vscrollbar";
    B.V->SetWidth(kBarThickness);
    B.V->SetAlign(alRight);
    B.V->SetParent(Parent);
    B.V->SetSkinData(Skin);
    B.H = new TspSkinScrollBar(Owner);
    B.H->SkinDataName = "hscrollbar";
    B.H->SetHeight(kBarThickness);
    B.H->SetAlign(alBottom);
    B.H->SetParent(Parent);
    B.H->SetSkinData(Skin);
    TspSkinListView* L = B.List = new TspSkinListView(Owner);
    L->SetViewStyle(vsReport);
    L->SetOwnerDraw(true);
    L->HeaderSkinDataName = "toolbutton";
    L->SetAlign(alClient);
    L->SetParent(Parent);
    L->HandleNeeded();
    L->SetVScrollBar(B.V);
    L->SetHScrollBar(B.H);
    L->SetSkinData(Skin);
    for (const TColumnSpec& S : Columns) {
        TListColumn* C = L->Columns()->Add();
        C->SetCaption(S.Caption);
        C->SetWidth(S.Width);
        C->SetAlignment(S.Alignment);
    }
    return B;
}

// What the title list sets beyond the clip list: several rows at once, whole rows, no editing, and
// the selection kept in sight while the list has no focus.
inline void SetUpAsTitleList(TspSkinListView* L) {
    L->SetMultiSelect(true);
    L->SetReadOnly(true);
    L->SetRowSelect(true);
    L->SetHideSelection(false);
}

} // namespace title_list

// A demo form with a report list view (small images, selected rows, a scrolled list), a header
// control with images and the old header, saved as a picture of the headless screen to be looked at.
#include "platform/gui/ListViews.h"
#include "tests/support/TestPaths.h"

#include "platform/core/Stream.h"
#include "platform/gdi/Codec.h"
#include "platform/gdi/Color.h"
#include "platform/win/Windows.h"
#include "platform/win/backends/headless/HeadlessSession.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

using namespace win;

template <class T> T* Place(TComponent* Owner, TWinControl* Parent, TRect R, TAlign A = alNone) {
    auto* C = new T(Owner);
    C->SetBoundsRect(R);
    C->SetAlign(A);
    C->SetParent(Parent);
    return C;
}

// Three 16x16 pictures on a fuchsia key: a red disc, a green square, a blue bar.
void FillImages(TImageList* List) {
    TBitmap B;
    B.SetSize(16, 16);
    TCanvas* C = B.Canvas();
    const TColor Colours[] = {clRed, clLime, clBlue};
    for (int I = 0; I < 3; ++I) {
        C->Brush()->SetColor(clFuchsia);
        C->FillRect(Rect(0, 0, 16, 16));
        C->Pen()->SetColor(clBlack);
        C->Brush()->SetColor(Colours[I]);
        if (I == 0) C->Ellipse(2, 2, 14, 14);
        if (I == 1) C->Rectangle(3, 3, 13, 13);
        if (I == 2) C->Rectangle(2, 6, 14, 10);
        List->AddMasked(&B, clFuchsia);
    }
}

TEST(ListViewDemo, ReportListHeaderControlAndOldHeader) {
    backend::HeadlessSession Session;
    TApplication App(nullptr);
    App.Initialize();
    auto* Form = new TForm(&App);
    Form->SetBounds(20, 20, 460, 300);
    Form->SetCaption("Lists and headers");
    Form->SetColor(clBtnFace);
    auto* Images = new TImageList(Form);
    FillImages(Images);

    auto* Sections = Place<THeaderControl>(Form, Form, Bounds(0, 0, 10, 20), alTop);
    Sections->SetImages(Images);
    const char* Names[] = {"Title", "Length", "Format"};
    for (int I = 0; I < 3; ++I) {
        THeaderSection* S = Sections->Sections()->Add();
        S->SetText(Names[I]);
        S->SetWidth(110);
        S->SetImageIndex(I);
        S->SetAlignment(I == 1 ? taCenter : taLeftJustify);
    }
    auto* Old = Place<THeader>(Form, Form, Bounds(0, 0, 10, 20), alBottom);
    Old->Sections()->Add("Old header");
    Old->Sections()->Add("section widths");
    Old->Sections()->Add("rest");
    Old->SetSectionWidth(0, 120);
    Old->SetSectionWidth(1, 140);

    auto* List = Place<TListView>(Form, Form, Bounds(0, 0, 10, 10), alClient);
    List->SetViewStyle(vsReport);
    List->SetSmallImages(Images);
    List->SetMultiSelect(true);
    List->SetRowSelect(true);
    List->SetHideSelection(false);
    const char* Columns[] = {"Source", "Duration", "Target", "Status", "Size"};
    const int Widths[] = {120, 70, 70, 80, 70};
    for (int I = 0; I < 5; ++I) {
        TListColumn* C = List->Columns()->Add();
        C->SetCaption(Columns[I]);
        C->SetWidth(Widths[I]);
        C->SetAlignment(I == 1 ? taCenter : I == 4 ? taRightJustify : taLeftJustify);
    }
    for (int I = 0; I < 40; ++I) {
        TListItem* It = List->Items()->Add();
        It->SetCaption("Title " + std::to_string(I + 1));
        It->SetImageIndex(I % 3);
        It->SubItems()->Add("0:" + std::to_string(10 + I) + ":00");
        It->SubItems()->Add(I % 2 ? "MP3" : "WAV");
        It->SubItems()->Add("Ready");
        It->SubItems()->Add(std::to_string(100 + I * 13) + " MB");
    }
    Form->Show();
    // The children were aligned before the form had its frame; fit them to the client area now.
    Form->Realign();
    ProcessPendingMessages();
    List->Items()->Item(2)->SetSelected(true);
    List->Items()->Item(3)->SetSelected(true);
    List->Items()->Item(3)->SetFocused(true);
    List->SetFocus();
    ProcessPendingMessages();

    auto& Display = Session.Display();
    // A selected row shows the highlight across the whole row.
    TRect Row = List->Items()->Item(2)->DisplayRect(drBounds);
    TPoint In = List->ClientToScreen(TPoint(Row.Right - 20, Row.Top + 2));
    EXPECT_EQ(gdi::PixelRGB(Display.PixelAt(In.X, In.Y)),
              gdi::PixelRGB(gdi::PixelFromColorRef(GetSysColor(COLOR_HIGHLIGHT))));

    const std::string Shot = testing_support::BinaryDir() + "/gui-listview-demo.png";
    std::remove(Shot.c_str());
    ASSERT_TRUE(Display.SaveScreenPng(Shot));
    TFileStream File(Shot, fmOpenRead);
    EXPECT_TRUE(gdi::ReadPng(File));
}

} // namespace

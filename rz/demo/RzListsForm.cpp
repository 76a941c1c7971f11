/*
 * Builds a borderless form that shows the library's list boxes and combo boxes filled with sample
 * rows. Controls are created through one placing helper and filled directly afterwards, and the
 * order of the calls decides the order of rows and groups. The picture combo draws on an image
 * list made here from three coloured squares. The returned pointers are for access only; the form
 * owns what they refer to.
 */
#include "rz/demo/RzListsForm.h"

namespace {

constexpr int kImageSize = 16;

template <class T> T* Place(TWinControl* Parent, TRect Bounds) {
    auto* C = new T(Parent);
    C->SetBoundsRect(Bounds);
    C->SetParent(Parent);
    return C;
}

// A square of Color with a darker rim: the image combo's pictures.
void AddSquare(TImageList* Images, TColor Color) {
    // The whole 16 by 16 square is painted black first, then the area from 1 to 15 in Color, which
    // leaves a rim one pixel wide.
    TBitmap B;
    B.SetSize(kImageSize, kImageSize);
    B.Canvas()->Brush()->SetColor(clBlack);
    B.Canvas()->FillRect(TRect(0, 0, kImageSize, kImageSize));
    B.Canvas()->Brush()->SetColor(Color);
    B.Canvas()->FillRect(TRect(1, 1, kImageSize - 1, kImageSize - 1));
    Images->Add(&B, nullptr);
}

} // namespace

TRzListsDemo BuildRzListsForm(TComponent* Owner) {
    TRzListsDemo D;
    D.Form = new TForm(Owner);
    D.Form->SetCaption("Lists");
    D.Form->SetBorderStyle(bsNone);
    // Without a border the outer bounds equal the client area, so the client constants can be used
    // directly.
    D.Form->SetBounds(0, 0, kRzListsClientWidth, kRzListsClientHeight);

    D.Groups = Place<TRzListBox>(D.Form, Rect(10, 10, 180, 150));
    D.Groups->SetFrameVisible(true);
    D.Groups->SetShowGroups(true);
    D.Groups->AddGroup("Audio");
    for (const char* S : {"Track 1 - an opening much too long to read", "Track 2", "Track 3"})
        D.Groups->Add(S);
    D.Groups->AddGroup("Video");
    D.Groups->Add("Main feature");

    D.Checks = Place<TRzCheckList>(D.Form, Rect(190, 10, 370, 150));
    D.Checks->AddGroup("Output");
    D.Checks->AddEx("Unchecked", false, true);
    D.Checks->AddEx("Checked", true, true);
    // Add returns the new row's index, which is passed on at once. The flags of AddEx can only say
    // checked or unchecked, so the grayed state is set separately.
    D.Checks->SetItemState(D.Checks->Add("Grayed"), cbGrayed);
    D.Checks->AddEx("Disabled", true, false);
    D.Checks->AddEx("Disabled, unchecked", false, false);

    D.Table = Place<TRzTabbedListBox>(D.Form, Rect(380, 10, 550, 150));
    D.Table->SetTabStopsMode(tsmAutomatic);
    // A tab character separates the columns; the heading is added as an ordinary first row.
    for (const char* S : {"Title\tLength", "Intro\t1:05", "Chapter one\t12:40", "Credits\t3:12"})
        D.Table->Add(S);

    D.Colors = Place<TRzColorComboBox>(D.Form, Rect(10, 170, 180, 192));
    D.Fonts = Place<TRzFontComboBox>(D.Form, Rect(190, 170, 370, 192));
    D.Recent = Place<TRzMRUComboBox>(D.Form, Rect(380, 170, 550, 192));
    for (const char* S : {"C:\\Music", "C:\\Video", "D:\\"})
        D.Recent->Items()->Add(S);
    D.Recent->SetText("C:\\Music");

    // Pictures are numbered in the order they are added: red 0, green 1, blue 2. The items below
    // refer to those numbers, so reordering the colours changes which square an item shows.
    D.Images = new TImageList(D.Form, kImageSize, kImageSize);
    for (TColor C : {clRed, clGreen, clBlue})
        AddSquare(D.Images, C);
    D.Pictures = Place<TRzImageComboBox>(D.Form, Rect(10, 210, 180, 234));
    D.Pictures->SetImages(D.Images);
    D.Pictures->AddItem("Disc", 0, 0);
    D.Pictures->AddItem("Title 1", 1, 1);
    D.Pictures->AddItem("Chapter 1", 2, 2);
    return D;
}

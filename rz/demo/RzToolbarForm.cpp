/*
 * Builds a borderless form with a toolbar above a row of ordinary buttons. Tile pictures are drawn
 * into an image list first, and the tool buttons then refer to them by index. One popup menu of
 * sample names serves both the drop-down tool button and the menu button below. The form owns the
 * components created here except the menu items, which belong to the menu.
 */
#include "rz/demo/RzToolbarForm.h"

#include "rz/base/RzColors.h"

namespace {

constexpr int kImageSize = 16;

// A rounded tile of Color with a white bar across: the toolbar's pictures.
void AddTile(TImageList* Images, TColor Color) {
    // Fuchsia is the transparent colour: the corners outside the rounded tile keep it, and
    // AddMasked masks it out. A tile that was itself fuchsia would vanish.
    TBitmap B;
    B.SetSize(kImageSize, kImageSize);
    TCanvas* C = B.Canvas();
    C->Brush()->SetColor(clFuchsia);
    C->FillRect(TRect(0, 0, kImageSize, kImageSize));
    C->Brush()->SetColor(Color);
    C->Pen()->SetColor(DarkerColor(Color, 60));
    C->RoundRect(1, 1, kImageSize - 1, kImageSize - 1, 4, 4);
    C->Brush()->SetColor(clWhite);
    // The bar covers rows 7 and 8, as the bottom edge of a filled rectangle is not included, and
    // stays 4 pixels clear of either side.
    C->FillRect(TRect(4, 7, kImageSize - 4, 9));
    Images->AddMasked(&B, clFuchsia);
}

} // namespace

TRzToolbarDemo BuildRzToolbarForm(TComponent* Owner) {
    TRzToolbarDemo D;
    D.Form = new TForm(Owner);
    D.Form->SetCaption("Toolbar");
    D.Form->SetBorderStyle(bsNone);
    D.Form->SetBounds(0, 0, kRzToolbarClientWidth, kRzToolbarClientHeight);

    D.Images = new TImageList(D.Form);
    D.Images->SetSize(kImageSize, kImageSize);
    for (TColor C : {clOlive, clNavy, clGray, clTeal})
        AddTile(D.Images, C);

    D.Toolbar = new TRzToolbar(D.Form);
    D.Toolbar->SetName("DemoToolbar");
    D.Toolbar->SetParent(D.Form);
    D.Toolbar->SetImages(D.Images);
    D.Toolbar->SetTextOptions(ttoSelectiveTextOnRight);
    // The form owns the button while the toolbar is its visual parent. Image must match the order
    // of the tiles above, so 0 is the olive one and 3 the teal one.
    auto Button = [&D](const char* Name, const char* Caption, int Image) {
        auto* B = new TRzToolButton(D.Form);
        B->SetName(Name);
        B->SetCaption(Caption);
        B->SetImageIndex(Image);
        B->SetParent(D.Toolbar);
        return B;
    };
    Button("BtnOpen", "Open", 0);
    Button("BtnSave", "Save", 1);
    auto* Gap = new TRzSpacer(D.Form);
    Gap->SetName("Spacer1");
    Gap->SetGrooved(true);
    Gap->SetParent(D.Toolbar);
    Button("BtnPrint", "Print", 2);
    D.Recent = Button("BtnRecent", "Recent", 3);
    D.Recent->SetToolStyle(tsDropDown);
    D.RecentMenu = new TPopupMenu(D.Form);
    for (const char* S : {"concert.vob", "lecture.vob", "trailer.vob"}) {
        // The menu owns its items, so they are freed together with it.
        auto* I = new TMenuItem(D.RecentMenu);
        I->SetCaption(S);
        D.RecentMenu->Items()->Add(I);
    }
    D.Recent->SetDropDownMenu(D.RecentMenu);

    auto* Ok = new TRzBitBtn(D.Form);
    Ok->SetBounds(10, 60, 90, 27);
    Ok->SetParent(D.Form);
    Ok->SetKind(bkOK);
    auto* Close = new TRzBitBtn(D.Form);
    Close->SetBounds(110, 60, 90, 27);
    Close->SetParent(D.Form);
    Close->SetKind(bkClose);
    auto* More = new TRzMenuButton(D.Form);
    More->SetBounds(210, 60, 110, 27);
    More->SetParent(D.Form);
    More->SetCaption("More");
    // This is the same menu object as the Recent button's, so a change to its items shows in both
    // places.
    More->SetDropDownMenu(D.RecentMenu);
    return D;
}

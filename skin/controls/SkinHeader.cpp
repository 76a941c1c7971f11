// The skinned list view's column header: the native "SysHeader32" child is caught when it is created,
// its window procedure replaced, and every section, the pressed one and the empty rest painted from a
// skinned button description (or the built-in flat look without one).

#include "skin/controls/SkinListView.h"

#include "skin/controls/SkinHeaderLook.h"

#include "skin/model/SPUtils.h"
#include "skin/model/SkinDataComponent.h"
#include "skin/model/SkinImage.h"
#include "skin/model/SkinText.h"

#include "platform/gui/NativeHeader.h"
#include "platform/win/Windows.h"

#include <algorithm>
#include <cstring>
#include <vector>

using namespace win;

// ---- taking the header over ------------------------------------------------------------------------

void TspSkinCustomListView::TakeOverHeader(HWND Child) {
    if (!Child || !FHeaderInstance) return;
    char Name[kHeaderClassNameMax + 1] = {};
    GetClassName(Child, Name, kHeaderClassNameMax);
    if (std::strcmp(Name, WC_HEADER) != 0 || !ShowColumnHeaders()) return;
    // Must come before the procedure is read below: if Child is already the taken header,
    // GetWindowLongPtr would return FHeaderInstance itself, and passing messages on to it would
    // recurse without end.
    ReleaseHeader();
    FHeader = Child;
    FOldHeaderProc = reinterpret_cast<WNDPROC>(GetWindowLongPtr(Child, GWLP_WNDPROC));
    SetWindowLongPtr(Child, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(FHeaderInstance));
}

// Gives the header its own procedure back and forgets it.
void TspSkinCustomListView::ReleaseHeader() {
    if (FHeader && FOldHeaderProc && IsWindow(FHeader))
        SetWindowLongPtr(FHeader, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(FOldHeaderProc));
    FHeader = nullptr;
    FOldHeaderProc = nullptr;
    FPressedSection = -1;
    FSectionPressed = false;
    FDividerDrag = false;
}

void TspSkinCustomListView::InvalidateHeader(bool Erase) {
    if (FHeader) InvalidateRect(FHeader, nullptr, Erase ? TRUE : FALSE);
}

// Stands in for the header's window procedure. Position, paint and erase messages end here; the
// others go to the old procedure first and then to HeaderMouse, so the press tracking sees the
// header as the native code left it.
LRESULT TspSkinCustomListView::HeaderWndProc(HWND Wnd, UINT Msg, WPARAM W, LPARAM L) {
    switch (Msg) {
    case WM_WINDOWPOSCHANGING:
        if (auto* Pos = reinterpret_cast<WINDOWPOS*>(L)) Pos->cx += kHeaderExtraWidth;
        return 0;
    case WM_PAINT:
        PaintHeader(reinterpret_cast<HDC>(W));
        return 0;
    case WM_ERASEBKGND:
        // Says the background is done: PaintHeader covers the sections and the rest itself, so
        // erasing first would only flicker.
        return 1;
    default:
        break;
    }
    // Copied because ReleaseHeader below clears FOldHeaderProc, while WM_NCDESTROY must still
    // reach the old procedure.
    const WNDPROC Old = FOldHeaderProc;
    // A header being destroyed is let go first, so that its handle is never used again.
    if (Msg == WM_NCDESTROY && Wnd == FHeader) ReleaseHeader();
    const LRESULT Result = Old ? CallWindowProc(Old, Wnd, Msg, W, L) : DefWindowProc(Wnd, Msg, W, L);
    // Fails after WM_NCDESTROY, since ReleaseHeader has set FHeader to null, so HeaderMouse can
    // use FHeader unchecked.
    if (Wnd == FHeader) HeaderMouse(Msg, L);
    return Result;
}

void TspSkinCustomListView::HeaderMouse(UINT Msg, LPARAM L) {
    switch (Msg) {
    case WM_LBUTTONDOWN: {
        // The casts to short keep the sign: a low word of 0xFFFB means x = -5, not 65531.
        const POINT P{static_cast<short>(LOWORD(L)), static_cast<short>(HIWORD(L))};
        FPressedSection = -1;
        for (int I = 0; I < Columns()->Count(); ++I) {
            const TRect R = GetHeaderSectionRect(I);
            // Right and bottom edges are outside, so with sections 0..100 and 100..180 a press at
            // x = 100 belongs to the second alone.
            if (P.x >= R.Left && P.x < R.Right && P.y >= R.Top && P.y < R.Bottom) {
                FPressedSection = I;
                break;
            }
        }
        HDHITTESTINFO Info;
        Info.pt = P;
        SendMessage(FHeader, HDM_HITTEST, 0, reinterpret_cast<LPARAM>(&Info));
        const bool OnDivider = (Info.flags & HHT_ONDIVIDER) != 0;
        // A press on a divider keeps FPressedSection but not FSectionPressed; PaintHeader wants
        // both, so the section stays up while it is being resized.
        FSectionPressed = !OnDivider;
        FDividerDrag = OnDivider;
        RedrawWindow(FHeader, nullptr, nullptr, RDW_INVALIDATE);
        break;
    }
    case WM_LBUTTONUP:
    case WM_CANCELMODE:
    case WM_CAPTURECHANGED:
        // Released, or the press ended by another taking over: the section comes up.
        if (!FSectionPressed && FPressedSection == -1 && !FDividerDrag) break;
        FSectionPressed = false;
        FDividerDrag = false;
        FPressedSection = -1;
        RedrawWindow(FHeader, nullptr, nullptr, RDW_INVALIDATE);
        break;
    case WM_MOUSEMOVE:
        if (FDividerDrag) RedrawWindow(FHeader, nullptr, nullptr, RDW_INVALIDATE);
        break;
    default:
        break;
    }
}

// Index is a display position, counted from the left. With FullDrag the native order array turns
// it into an item index: for the order {2, 0, 1}, position 0 gives item 2. No header or a failed
// query yields an empty rectangle, which no click can hit.
TRect TspSkinCustomListView::GetHeaderSectionRect(int Index) {
    if (!FHeader) return TRect{};
    int Item = Index;
    if (FullDrag()) {
        const int Count = static_cast<int>(SendMessage(FHeader, HDM_GETITEMCOUNT, 0, 0));
        if (Index >= 0 && Index < Count) {
            std::vector<int> Order(static_cast<size_t>(Count));
            SendMessage(FHeader, HDM_GETORDERARRAY, Count, reinterpret_cast<LPARAM>(Order.data()));
            Item = Order[static_cast<size_t>(Index)];
        }
    }
    RECT R{};
    if (!SendMessage(FHeader, HDM_GETITEMRECT, Item, reinterpret_cast<LPARAM>(&R))) return TRect{};
    return TRect{R.left, R.top, R.right, R.bottom};
}

// ---- the header's look -----------------------------------------------------------------------------

void TspSkinCustomListView::HGetSkinData() {
    // Set first, so that each early return below leaves the header unskinned. FHeaderData then
    // keeps its old content and must not be read while FHeaderIndex is -1.
    FHeaderIndex = -1;
    if (!FSD || FSD->Empty) return;
    const int I = FSD->GetControlIndex(HeaderSkinDataName);
    if (I < 0) return;
    auto* D = dynamic_cast<TspDataSkinButtonControl*>(FSD->CtrlList[static_cast<size_t>(I)].get());
    if (!D) return;
    FHeaderIndex = I;
    FHeaderData.Assign(*D);
    if (IsNullRect(FHeaderData.ActiveSkinRect)) FHeaderData.ActiveSkinRect = FHeaderData.SkinRect;
    // Comes after the line above, so a description with just SkinRect ends up using it for the
    // pressed look too.
    if (IsNullRect(FHeaderData.DownSkinRect)) FHeaderData.DownSkinRect = FHeaderData.ActiveSkinRect;
}

// Reads the skin anew on each paint, draws the sections by display position, then fills from the
// rightmost edge to the end of the client area.
void TspSkinCustomListView::PaintHeader(HDC DC) {
    if (!FHeader) return;
    HGetSkinData();
    PAINTSTRUCT Ps{};
    // A DC handed in belongs to whoever handed it in: it is drawn into and left alone.
    const bool Own = DC == nullptr;
    if (Own) DC = BeginPaint(FHeader, &Ps);
    TCanvas Cnvs;
    Cnvs.SetHandle(DC);
    const int Count = static_cast<int>(SendMessage(FHeader, HDM_GETITEMCOUNT, 0, 0));
    int Right = 0;
    for (int I = 0; I < Count; ++I) {
        const TRect R = GetHeaderSectionRect(I);
        TListColumn* Column = I < Columns()->Count() ? Columns()->Items(I) : nullptr;
        DrawHeaderSection(&Cnvs, Column, R, I == FPressedSection && FSectionPressed, false);
        Right = std::max(Right, R.Right);
    }
    RECT Client{};
    win::GetClientRect(FHeader, &Client);
    // One pixel wider than the client area, which puts the right frame line of the flat look out
    // of sight: in a client 300 wide it falls on x = 300, past the last visible column 299.
    const TRect Rest{Right, 0, Client.right + 1, Client.bottom};
    if (!IsNullRect(Rest)) PaintHeaderRest(&Cnvs, Rest);
    Cnvs.SetHandle(nullptr);
    if (Own) EndPaint(FHeader, &Ps);
}

// Composes without a right end, as the area runs on past the window's edge. No skin or a picture
// index out of range gives the flat look.
void TspSkinCustomListView::PaintHeaderRest(TCanvas* Cnvs, const TRect& R) {
    TBitmap* Picture = FHeaderIndex != -1 ? HeaderPicture(FSD, FHeaderData.PictureIndex) : nullptr;
    if (!Picture) {
        FramedFill(Cnvs, R, clBtnShadow, clBtnFace);
        return;
    }
    TBitmap B;
    ComposeHeaderPicture(&B, Picture, FHeaderData, FHeaderData.SkinRect, R.Width(), R.Height(), true);
    Cnvs->Draw(R.Left, R.Top, &B);
}

// Sets the font as well as the background, since the caption or the event handler draws on the
// same canvas next. Hot matters in the flat look alone.
void TspSkinCustomListView::DrawHeaderBackground(TBitmap* B, bool Pressed, bool Hot) {
    TCanvas* C = B->Canvas();
    const TRect R{0, 0, B->Width(), B->Height()};
    TBitmap* Picture = FHeaderIndex != -1 ? HeaderPicture(FSD, FHeaderData.PictureIndex) : nullptr;
    C->Font()->Assign(Font());
    if (!Picture) {
        if (Pressed)
            FramedFill(C, R, kHeaderDownFrame, kHeaderDownFill);
        else if (Hot)
            FramedFill(C, R, kHeaderDownFrame, kHeaderHotFill);
        else
            FramedFill(C, R, clBtnShadow, clBtnFace);
        C->Font()->SetColor(clBtnText);
        return;
    }
    C->Font()->SetColor(Pressed ? FHeaderData.DownFontColor : FHeaderData.FontColor);
    ComposeHeaderPicture(B, Picture, FHeaderData, Pressed ? FHeaderData.DownSkinRect : FHeaderData.SkinRect,
                         R.Width(), R.Height(), false);
}

// Builds the section off-screen and copies it in one step to avoid flicker. An event handler
// replaces the caption and image, not the background, and gets a rectangle starting at 0, 0. A
// null Column without a handler leaves the plain background.
void TspSkinCustomListView::DrawHeaderSection(TCanvas* Cnvs, TListColumn* Column, const TRect& R,
                                              bool Pressed, bool Hot) {
    if (IsNullRect(R)) return;
    TBitmap B;
    B.SetSize(R.Width(), R.Height());
    DrawHeaderBackground(&B, Pressed, Hot);
    const TRect Own{0, 0, R.Width(), R.Height()};
    if (OnDrawHeaderSection)
        OnDrawHeaderSection(B.Canvas(), Column, Pressed, Own);
    else if (Column)
        DrawHeaderContent(B.Canvas(), Column, Own);
    Cnvs->Draw(R.Left, R.Top, &B);
}

// The caption and image inside the section, cut with "..." when too wide; a caption that had to be
// cut beside an image starts at the left whatever the column's alignment.
void TspSkinCustomListView::DrawHeaderContent(TCanvas* C, TListColumn* Column, const TRect& Section) {
    TRect R = Section;
    R.Left += kHeaderSectionInset;
    R.Right -= kHeaderSectionInset;
    C->Brush()->SetStyle(bsClear);
    std::string Text = Column->Caption();
    TCustomImageList* Images = SmallImages();
    const int Image = Column->ImageIndex();
    int TextX = R.Left;
    if (Images && Image >= 0 && Image < Images->Count()) {
        const int IW = Images->Width();
        const std::string Whole = Text;
        CorrectTextbyWidth(C, Text, R.Width() - IW - kHeaderImageSpacing);
        const bool Cut = Text != Whole;
        const int TW = C->TextWidth(Text);
        int IX = R.Left;
        if (!Cut && Column->Alignment() == taRightJustify)
            IX = R.Right - TW - IW - kHeaderImageSpacing;
        else if (!Cut && Column->Alignment() == taCenter)
            IX = R.Left + R.Width() / 2 - (TW + IW + kHeaderImageSpacing) / 2;
        Images->Draw(C, IX, R.Top + R.Height() / 2 - Images->Height() / 2, Image);
        TextX = IX + IW + kHeaderImageSpacing;
    } else {
        CorrectTextbyWidth(C, Text, R.Width());
        // With R from 5 to 95 and a caption 40 wide, right alignment gives x = 95 - 40 = 55 and
        // centring 5 + 45 - 20 = 30.
        const int TW = C->TextWidth(Text);
        if (Column->Alignment() == taRightJustify)
            TextX = R.Right - TW;
        else if (Column->Alignment() == taCenter)
            TextX = R.Left + R.Width() / 2 - TW / 2;
    }
    const int TextY = R.Top + R.Height() / 2 - C->TextHeight(Text) / 2;
    C->TextRect(R, TextX, TextY, Text);
}

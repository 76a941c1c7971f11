/*
 * Paints a native header from a button description of the skin and tracks on its own which section
 * the mouse is over or holds down. GetSkinData refreshes FIndex, FData and FPicture before sizing
 * and drawing; Described and ThreeSlice read what it left. Painting goes from PaintWindow through
 * DrawSkinSection to DrawSkinSectionR, which builds a section off-screen, and TestActive takes the
 * same route to redraw just the sections whose hover changed. The mouse methods share
 * FActiveIndex, FPressed, FOnDivider, FResizing and FReorder, and a section click is raised from
 * MouseUp alone.
 */
#include "skin/controls/SkinHeaderControl.h"

#include "platform/gui/Messages.h"
#include "platform/gui/NativeHeader.h"
#include "platform/win/Paint.h"
#include "platform/win/Windows.h"
#include "skin/controls/SkinHeaderLook.h"
#include "skin/form/SkinForm.h"
#include "skin/form/SkinnedClasses.h"
#include "skin/model/ResourceStrData.h"
#include "skin/model/SPUtils.h"
#include "skin/model/SkinDataComponent.h"
#include "skin/model/SkinText.h"

#include <algorithm>
#include <vector>

using namespace win;

namespace {
constexpr const char* kDefaultFontName = "Arial";
constexpr int kHeaderDefaultFontHeight = 14;
constexpr int kDefaultInset = 2;
} // namespace

TspSkinHeaderControl::TspSkinHeaderControl(TComponent* AOwner)
    : THeaderControl(AOwner), FDefaultFont(std::make_unique<TFont>()) {
    FDefaultFont->SetName(kDefaultFontName);
    FDefaultFont->SetHeight(kHeaderDefaultFontHeight);
}

TspSkinHeaderControl::~TspSkinHeaderControl() = default;

// The skin is not owned; the free notification lets Notification drop the pointer in time.
// Assigning the same skin again skips that exchange but still re-reads the look.
void TspSkinHeaderControl::SetSkinData(TspSkinData* Value) {
    if (FSkinData != Value) {
        if (FSkinData) RemoveFreeNotification(FSkinData);
        FSkinData = Value;
        if (Value) FreeNotification(Value);
    }
    if (FSkinData && !FSkinData->Empty && !ComponentState().Contains(csDesigning)) ChangeSkinData();
}

void TspSkinHeaderControl::Notification(TComponent* AComponent, TOperation Operation) {
    THeaderControl::Notification(AComponent, Operation);
    // A freed skin is forgotten: nothing may be drawn from its pictures later.
    if (Operation == opRemove && AComponent == FSkinData) {
        FSkinData = nullptr;
        FIndex = -1;
        FPicture = nullptr;
    }
}

// Refreshes FIndex, FData and FPicture from the skin. FPicture is cleared first, so a description
// of another type or a picture index out of range makes Described false even though FIndex was
// found.
void TspSkinHeaderControl::GetSkinData() {
    FPicture = nullptr;
    FIndex = !FSkinData || FSkinData->Empty ? -1 : FSkinData->GetControlIndex(SkinDataName);
    if (FIndex == -1) return;
    const auto* D =
        dynamic_cast<const TspDataSkinButtonControl*>(FSkinData->CtrlList[static_cast<size_t>(FIndex)].get());
    if (!D) return;
    FData.Assign(*D);
    if (IsNullRect(FData.ActiveSkinRect)) FData.ActiveSkinRect = FData.SkinRect;
    // DownSkinRect falls back on ActiveSkinRect, which has itself been filled from SkinRect by
    // now; the order of the two lines matters.
    if (IsNullRect(FData.DownSkinRect)) FData.DownSkinRect = FData.ActiveSkinRect;
    FPicture = HeaderPicture(FSkinData, D->PictureIndex);
}

// A three-slice look sets the height to its SkinRect's, no look sets FDefaultHeight unless that is
// 0, and a nine-slice look keeps the current height.
void TspSkinHeaderControl::ChangeSkinData() {
    GetSkinData();
    if (ThreeSlice())
        SetHeight(FData.SkinRect.Height());
    else if (!Described() && FDefaultHeight != 0)
        SetHeight(FDefaultHeight);
    Invalidate();
}

void TspSkinHeaderControl::SetDefaultFont(TFont* Value) {
    FDefaultFont->Assign(Value);
    GetSkinData();
    if (!Described()) Font()->Assign(Value);
}

void TspSkinHeaderControl::SetDefaultHeight(int Value) {
    FDefaultHeight = Value;
    GetSkinData();
    if (!Described() && Value > 0) SetHeight(Value);
}

// Applies the height rule of ChangeSkinData to outside resizing: with a three-slice SkinRect 22
// high, a request for 40 ends as 22. A request for the present height passes as it is.
void TspSkinHeaderControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    GetSkinData();
    if (AHeight != Height()) {
        if (ThreeSlice())
            AHeight = FData.SkinRect.Height();
        else if (!Described() && FDefaultHeight != 0)
            AHeight = FDefaultHeight;
    }
    THeaderControl::SetBounds(ALeft, ATop, AWidth, AHeight);
}

void TspSkinHeaderControl::CreateWnd() {
    THeaderControl::CreateWnd();
    // Runs after the base has made the window, and again whenever it is recreated, so that the
    // sections are owner-drawn and reach DrawSection.
    for (int I = 0; I < Sections()->Count(); ++I)
        Sections()->Items(I)->SetStyle(hsOwnerDraw);
}

// Turns a display position into a section index: for the order {1, 2, 0}, position 2 gives 0.
// Without drag reordering or a window, and for an index out of range, the index comes back
// unchanged.
int TspSkinHeaderControl::DisplayToItem(int Index) {
    if (!DragReorder() || !HandleAllocated()) return Index;
    const int Count = Sections()->Count();
    if (Index < 0 || Index >= Count) return Index;
    std::vector<int> Order(static_cast<size_t>(Count));
    SendMessage(Handle(), HDM_GETORDERARRAY, static_cast<WPARAM>(Count),
                reinterpret_cast<LPARAM>(Order.data()));
    return Order[static_cast<size_t>(Index)];
}

TRect TspSkinHeaderControl::GetSkinItemRect(int Index) {
    // Starts as zeros, so with no window or a failed query the rectangle is empty and
    // DrawSkinSectionR draws nothing.
    RECT R{};
    if (HandleAllocated())
        SendMessage(Handle(), HDM_GETITEMRECT, static_cast<WPARAM>(DisplayToItem(Index)),
                    reinterpret_cast<LPARAM>(&R));
    return TRect{R.left, R.top, R.right, R.bottom};
}

TRect TspSkinHeaderControl::DrawSkinSection(TCanvas* Canvas, int Index, bool Active, bool Pressed) {
    const TRect R = GetSkinItemRect(Index);
    DrawSkinSectionR(Canvas, Sections()->Items(Index), Active, Pressed, R);
    return R;
}

void TspSkinHeaderControl::DrawSkinSectionR(TCanvas* Canvas, THeaderSection* Section, bool Active,
                                            bool Pressed, const TRect& R) {
    GetSkinData();
    if (R.Width() <= 0 || R.Height() <= 0) return;
    const bool Skinned = Described();
    TBitmap B;
    B.SetPixelFormat(pf24bit);
    // A three-slice bitmap takes the picture's own height, so the strip is not stretched
    // vertically.
    B.SetSize(R.Width(), Skinned && ThreeSlice() ? FData.SkinRect.Height() : R.Height());
    TCanvas* C = B.Canvas();
    const TRect Whole{0, 0, B.Width(), B.Height()};
    TRect Content{kDefaultInset, kDefaultInset, B.Width() - kDefaultInset, B.Height() - kDefaultInset};
    if (!Skinned) {
        if (Pressed || Active)
            FramedFill(C, Whole, kHeaderDownFrame, Pressed ? kHeaderDownFill : kHeaderHotFill);
        else
            FramedFill(C, Whole, clBtnShadow, clBtnFace);
        C->Font()->Assign(FDefaultFont.get());
    } else {
        if (UseSkinFont) {
            C->Font()->SetName(FData.FontName);
            C->Font()->SetHeight(FData.FontHeight);
            C->Font()->SetStyle(FData.FontStyle);
            C->Font()->SetCharSet(FDefaultFont->CharSet());
        } else {
            C->Font()->Assign(FDefaultFont.get());
        }
        // Pressed wins over Active when both are given, here and for the font colour.
        const TRect& Look = Pressed ? FData.DownSkinRect : Active ? FData.ActiveSkinRect : FData.SkinRect;
        C->Font()->SetColor(Pressed ? FData.DownFontColor : Active ? FData.ActiveFontColor : FData.FontColor);
        ComposeHeaderPicture(&B, FPicture, FData, Look, B.Width(), B.Height(), false);
        const TRect& Cl = FData.ClientRect;
        // Keeps the picture's right and bottom margins at the new size: with SkinRect 50 wide,
        // Cl.Right 45 and a bitmap 120 wide, the content ends at 120 - (50 - 45) = 115.
        Content = TRect{Cl.Left, Cl.Top, B.Width() - (FData.SkinRect.Width() - Cl.Right),
                        B.Height() - (FData.SkinRect.Height() - Cl.Bottom)};
    }
    if (FSkinData && FSkinData->ResourceStrData())
        C->Font()->SetCharSet(FSkinData->ResourceStrData()->CharSet);
    else
        C->Font()->SetCharSet(FDefaultFont->CharSet());
    if (OnDrawSkinSection) {
        OnDrawSkinSection(this, Section, Content, Active, Pressed, C);
    } else if (Section) {
        C->Brush()->SetStyle(bsClear);
        std::string Text = Section->Text();
        const int Image = Section->ImageIndex();
        int X = Content.Left;
        if (Images() && Image >= 0 && Image < Images()->Count()) {
            const int IW = Images()->Width();
            const std::string Whole = Text;
            CorrectTextbyWidth(C, Text, Content.Width() - IW - kHeaderImageSpacing);
            const int TW = C->TextWidth(Text);
            // A cut caption starts at the left whatever the alignment.
            if (Text == Whole && Section->Alignment() == taRightJustify)
                X = Content.Right - TW - IW - kHeaderImageSpacing;
            else if (Text == Whole && Section->Alignment() == taCenter)
                X = Content.Left + Content.Width() / 2 - (TW + IW + kHeaderImageSpacing) / 2;
            Images()->Draw(C, X, Content.Top + Content.Height() / 2 - Images()->Height() / 2, Image);
            X += IW + kHeaderImageSpacing;
        } else {
            CorrectTextbyWidth(C, Text, Content.Width());
            const int TW = C->TextWidth(Text);
            if (Section->Alignment() == taRightJustify)
                X = Content.Right - TW - kHeaderImageSpacing;
            else if (Section->Alignment() == taCenter)
                X = Content.Left + Content.Width() / 2 - TW / 2;
        }
        const int Y = Content.Top + Content.Height() / 2 - C->TextHeight(Text) / 2;
        C->TextRect(Content, X, Y, Text);
    }
    Canvas->Draw(R.Left, R.Top, &B);
}

void TspSkinHeaderControl::DrawSection(THeaderSection* Section, const TRect& Rect, bool Pressed) {
    THeaderControl::DrawSection(Section, Rect, Pressed);
    THeaderSection* Drawn = Section;
    if (DragReorder() && HandleAllocated()) {
        // The section shown at the requested section's place in the display order.
        const int Count = Sections()->Count();
        std::vector<int> Order(static_cast<size_t>(Count));
        SendMessage(Handle(), HDM_GETORDERARRAY, static_cast<WPARAM>(Count),
                    reinterpret_cast<LPARAM>(Order.data()));
        const auto It = std::find(Order.begin(), Order.end(), Section->Index());
        if (It != Order.end()) Drawn = Sections()->Items(static_cast<int>(It - Order.begin()));
    }
    DrawSkinSectionR(Canvas(), Drawn, false, Pressed, Rect);
}

void TspSkinHeaderControl::PaintWindow(HDC DC) {
    GetSkinData();
    if (!HandleAllocated() || Width() <= 0 || Height() <= 0) return;
    // Saved before the canvas selects its objects into the DC and restored after it has let go, so
    // the DC goes back as it came.
    const int Saved = SaveDC(DC);
    Canvas()->SetHandle(DC);
    int Right = 0;
    for (int I = 0; I < Sections()->Count(); ++I) {
        // Only the section under the mouse can look hot or pressed; FPressed decides which, so the
        // two never occur together.
        const bool Here = I == FActiveIndex;
        Right = std::max(Right, DrawSkinSection(Canvas(), I, Here && !FPressed, Here && FPressed).Right);
    }
    // Covers the area right of the last section, one pixel beyond the control so that the flat
    // look's right frame line stays out of sight.
    const TRect Empty{Right, 0, Width() + 1, Height()};
    if (Empty.Width() > 0 && Empty.Height() > 0) {
        if (!Described()) {
            FramedFill(Canvas(), Empty, clBtnShadow, clBtnFace);
        } else {
            TBitmap B;
            B.SetPixelFormat(pf24bit);
            ComposeHeaderPicture(&B, FPicture, FData, FData.SkinRect, Empty.Width(),
                                 ThreeSlice() ? FData.SkinRect.Height() : Empty.Height(), true);
            Canvas()->Draw(Empty.Left, Empty.Top, &B);
        }
    }
    Canvas()->SetHandle(nullptr);
    RestoreDC(DC, Saved);
}

// Finds the section under the mouse and redraws at once the one left and the one entered, without
// waiting for a paint message. FOldActiveIndex holds the index from before the call. Nothing is
// drawn if the index is unchanged or a reorder is under way.
void TspSkinHeaderControl::TestActive(int X, int Y) {
    FOldActiveIndex = FActiveIndex;
    FActiveIndex = -1;
    for (int I = 0; I < Sections()->Count(); ++I) {
        const TRect R = GetSkinItemRect(I);
        if (X >= R.Left && X < R.Right && Y >= R.Top && Y < R.Bottom) {
            FActiveIndex = I;
            break;
        }
    }
    if (FActiveIndex == FOldActiveIndex || FReorder || !HandleAllocated()) return;
    const HDC DC = GetDC(Handle());
    Canvas()->SetHandle(DC);
    if (FOldActiveIndex != -1) DrawSkinSection(Canvas(), FOldActiveIndex, false, false);
    if (FActiveIndex != -1) DrawSkinSection(Canvas(), FActiveIndex, !FPressed, FPressed);
    Canvas()->SetHandle(nullptr);
    ReleaseDC(Handle(), DC);
}

bool TspSkinHeaderControl::HitOnDivider(int X, int Y) {
    if (!HandleAllocated()) return false;
    HDHITTESTINFO Info;
    Info.pt = POINT{X, Y};
    SendMessage(Handle(), HDM_HITTEST, 0, reinterpret_cast<LPARAM>(&Info));
    // The flag must match exactly: the divider of a zero-width section is reported as
    // HHT_ONDIVOPEN and does not count here.
    return Info.flags == HHT_ONDIVIDER;
}

void TspSkinHeaderControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    // Kept until MouseUp, which raises no section click for a press that began on a divider.
    FOnDivider = HitOnDivider(X, Y);
    if (Button == mbLeft && !FOnDivider && Style() == hsButtons) {
        FPressed = true;
        Invalidate();
    }
    FResizing = Button == mbLeft && FOnDivider;
    THeaderControl::MouseDown(Button, Shift, X, Y);
}

void TspSkinHeaderControl::MouseMove(TShiftState Shift, int X, int Y) {
    THeaderControl::MouseMove(Shift, X, Y);
    // Any move with the button held counts as reordering when DragReorder is on. That stops hover
    // drawing here and the section click in MouseUp.
    FReorder = FPressed && DragReorder();
    if (!ComponentState().Contains(csDesigning) && !FReorder) TestActive(X, Y);
    if (FResizing) Invalidate();
}

void TspSkinHeaderControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    THeaderControl::MouseUp(Button, Shift, X, Y);
    // Remembered before the reset: the click test needs it, while TestActive must find FReorder
    // false to draw.
    const bool Reordered = FReorder;
    FReorder = false;
    FResizing = false;
    // Makes TestActive start afresh, so FActiveIndex then names the section under the release
    // point, which is the one the click reports.
    FActiveIndex = FOldActiveIndex = -1;
    if (Button != mbLeft || ComponentState().Contains(csDesigning) || Style() != hsButtons) return;
    TestActive(X, Y);
    Invalidate();
    FPressed = false;
    if (FActiveIndex != -1 && !FOnDivider && !Reordered && OnSkinSectionClick)
        OnSkinSectionClick(this, Sections()->Items(FActiveIndex));
}

void TspSkinHeaderControl::CancelPress() {
    // No section click; the header's own sizing or dragging ended with the capture.
    const bool Held = FPressed || FResizing || FReorder;
    FPressed = FReorder = FResizing = false;
    FActiveIndex = FOldActiveIndex = -1;
    if (Held) Invalidate();
}

void TspSkinHeaderControl::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case WM_PAINT:
        PaintIntoDC(Handle(), Message.WParam, [this](HDC DC) { PaintWindow(DC); });
        Message.Result = 0;
        return;
    case WM_ERASEBKGND:
        Message.Result = 1;
        return;
    case CM_SENCPAINT:
        // No skinned frame: nothing to paint.
        Message.Result = kSENCPaintReply;
        return;
    case CM_MOUSEENTER:
        if (!ComponentState().Contains(csDesigning) && !FPressed) Invalidate();
        break;
    case CM_MOUSELEAVE:
        if (!ComponentState().Contains(csDesigning)) {
            // FPressed is left alone: a held press goes on until MouseUp or CancelPress ends it.
            FActiveIndex = FOldActiveIndex = -1;
            if (!FPressed) Invalidate();
        }
        break;
    default:
        break;
    }
    THeaderControl::WndProc(Message);
}

void InstallSkinHeaderControls() {
    TspSkinnedClasses::Register<TspSkinHeaderControl>(TspSkinnedClass::HeaderControl);
}

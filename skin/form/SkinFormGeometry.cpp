// The frame at the form's size: the skin describes its frame on one picture of W0 x H0 pixels, cut by
// four corner points into fixed corners and stretchable bands; everything here maps that description to
// the form's current W x H.
#include "skin/form/SkinForm.h"
#include "skin/form/SkinFrameAnimateObject.h"

#include "platform/gdi/Region.h"
#include "platform/win/Geometry.h"
#include "platform/win/System.h"
#include "skin/model/SPUtils.h"
#include "skin/model/SPUtilsControls.h"
#include "skin/model/SkinDataComponent.h"
#include "skin/model/SkinImage.h"
#include "skin/model/SkinRegion.h"

#include <algorithm>

using namespace win;

namespace {

// Turns positions on the skin picture into positions on a form of another size, and derives from
// them the object layout, the size limits, the window region and the mask hit test. CalcRects has
// to run first after a change of size or skin, because CalcRealObjectRect reads the shift from
// NewRBPoint. CalcAllRealObjectRect then places the objects and packs the caption buttons.
// CreateNewRegion stretches the mask into four band bitmaps around NewMaskRectArea, and PtInMask
// later looks points up in those same bitmaps, so region and hit test agree.
TPoint MovePoint(TPoint P, int DX, int DY) {
    return TPoint{P.X + DX, P.Y + DY};
}

} // namespace

// DX and DY are the form's growth over the picture, negative for a smaller form. Right-hand points
// move by DX, lower ones by DY, and spanning rectangles stretch. A 300 x 200 picture on a 500 x
// 350 form gives 200 and 150, so a right-bottom point (280, 180) becomes (480, 330).
void TspSkinForm::CalcRects() {
    if (!FSkinData || FSkinData->Empty) return;
    if (FFormWidth == 0) RecordSize();
    TspSkinData& S = *FSkinData;
    int W0 = S.Picture ? S.Picture->Width() : 0;
    int H0 = S.Picture ? S.Picture->Height() : 0;
    int DX = FFormWidth - W0;
    int DY = FFormHeight - H0;
    NewLTPoint = S.LTPoint;
    NewRTPoint = MovePoint(S.RTPoint, DX, 0);
    NewLBPoint = MovePoint(S.LBPoint, 0, DY);
    NewRBPoint = MovePoint(S.RBPoint, DX, DY);
    NewClRect = TRect{S.ClientRect.Left, S.ClientRect.Top, S.ClientRect.Right + DX, S.ClientRect.Bottom + DY};
    // A null rectangle means the skin has no such part. It must stay null, since
    // CalcAllRealObjectRect tests for that when it picks the button row.
    NewCaptionRect = S.CaptionRect;
    if (!IsNullRect(NewCaptionRect)) NewCaptionRect.Right += DX;
    NewButtonsRect = S.ButtonsRect;
    // A button area that starts in the picture's right half keeps its distance from the right
    // edge; any other stays where it is.
    if (!IsNullRect(NewButtonsRect) && NewButtonsRect.Left > W0 / 2)
        NewButtonsRect = Moved(NewButtonsRect, DX, 0);
    ButtonsOffset = S.ButtonsOffset;
    ButtonsInLeft = S.ButtonsInLeft;
    NewHitTestLTPoint = S.HitTestLTPoint;
    NewHitTestRTPoint = MovePoint(S.HitTestRTPoint, DX, 0);
    NewHitTestLBPoint = MovePoint(S.HitTestLBPoint, 0, DY);
    NewHitTestRBPoint = MovePoint(S.HitTestRBPoint, DX, DY);
    NewMaskRectArea =
        TRect{S.MaskRectArea.Left, S.MaskRectArea.Top, S.MaskRectArea.Right + DX, S.MaskRectArea.Bottom + DY};
    // Has to follow the assignment of NewRBPoint, from which the mapping takes its shift.
    NewIconRect = CalcRealObjectRect(S.IconRect);
    NewMainMenuRect = S.MainMenuRect;
    if (CanScale()) {
        NewMainMenuRect.Right += DX;
        // A menu that starts in the left-bottom corner area belongs to the lower edge and moves
        // down with it.
        TRect LB{0, S.LBPoint.Y, S.LBPoint.X, H0};
        if (PointInRect(LB, TPoint{S.MainMenuRect.Left, S.MainMenuRect.Top}) &&
            S.MainMenuRect.Left < LB.Right && S.MainMenuRect.Top < LB.Bottom)
            NewMainMenuRect = Moved(NewMainMenuRect, 0, DY);
    }
}

// A rectangle inside one corner area moves with that corner at its own size; one that reaches from
// one area into another stretches between them. With a 300-pixel picture, a right-top area from
// 260 and DX 200, a button at 270 to 290 lands at 470 to 490. Without a picture the rectangle
// comes back unchanged.
TRect TspSkinForm::CalcRealObjectRect(TRect R) const {
    if (!FSkinData || !FSkinData->Picture) return R;
    const TspSkinData& S = *FSkinData;
    int W0 = S.Picture->Width();
    int H0 = S.Picture->Height();
    int DX = NewRBPoint.X - S.RBPoint.X;
    int DY = NewRBPoint.Y - S.RBPoint.Y;
    TRect LT{0, 0, S.LTPoint.X, S.LTPoint.Y};
    TRect RT{S.RTPoint.X, 0, W0, S.RTPoint.Y};
    TRect LB{0, S.LBPoint.Y, S.LBPoint.X, H0};
    TRect RB{S.RBPoint.X, S.RBPoint.Y, W0, H0};
    // Corner points all at (0, 0) describe a picture without bands: the right-bottom area would span
    // the whole picture and push every object by the size change, so nothing is mapped.
    bool NoCorners = EqPoints(S.LTPoint, TPoint{}) && EqPoints(S.RTPoint, TPoint{}) &&
                     EqPoints(S.LBPoint, TPoint{}) && EqPoints(S.RBPoint, TPoint{});
    if (NoCorners || (IsNullRect(LT) && IsNullRect(RT) && IsNullRect(LB) && IsNullRect(RB))) return R;
    if (RectInRect(R, LT)) return R;
    if (RectInRect(R, RT)) return Moved(R, DX, 0);
    if (RectInRect(R, LB)) return Moved(R, 0, DY);
    if (RectInRect(R, RB)) return Moved(R, DX, DY);
    // A point in an area with the area's right and bottom edges excluded.
    auto In = [](const TRect& A, TPoint P) {
        return A.Left <= P.X && P.X < A.Right && A.Top <= P.Y && P.Y < A.Bottom;
    };
    // From here the two opposite corners of R choose the case. A caption from 10 to 290 that
    // starts in the left-top area and ends in the right-top one becomes 10 to 490 when DX is 200.
    // A rectangle that fits no case keeps its picture position.
    TPoint P1{R.Left, R.Top};
    TPoint P2{R.Right, R.Bottom};
    if (In(LT, P1) && In(RB, P2)) return TRect{R.Left, R.Top, R.Right + DX, R.Bottom + DY};
    if (In(LT, P1) && In(RT, P2)) return TRect{R.Left, R.Top, R.Right + DX, R.Bottom};
    if (In(LB, P1) && In(RB, P2)) return Moved(TRect{R.Left, R.Top, R.Right + DX, R.Bottom}, 0, DY);
    if (In(LT, P1) && In(LB, P2)) return TRect{R.Left, R.Top, R.Right, R.Bottom + DY};
    if (In(RT, P1) && In(RB, P2)) return TRect{R.Left + DX, R.Top, R.Right + DX, R.Bottom + DY};
    return R;
}

namespace {

// A caption button the layout places: a standard button, or a button-style animation, that is shown
// and drawn from a picture of its own; Command is its window command.
bool IsLayoutButton(const TspActiveSkinObject* O, TStdCommand& Command) {
    if (!O->Visible || !O->SkinRectInAPicture) return false;
    if (const auto* B = dynamic_cast<const TspSkinStdButtonObject*>(O)) {
        Command = B->Command;
        return true;
    }
    if (const auto* A = dynamic_cast<const TspSkinAnimateObject*>(O); A && A->ButtonStyle) {
        Command = A->Command;
        return true;
    }
    return false;
}

} // namespace

// Returns the first match in list order, or null when the button is absent or hidden. The object
// still belongs to ObjectList.
TspActiveSkinObject* TspSkinForm::LayoutButton(TStdCommand Command) const {
    TStdCommand C{};
    for (const auto& O : ObjectList)
        if (IsLayoutButton(O.get(), C) && C == Command) return O.get();
    return nullptr;
}

// Every object first gets its corner-mapped place; on a non-client frame the caption buttons are
// then placed again as a packed row.
void TspSkinForm::CalcAllRealObjectRect() {
    for (auto& O : ObjectList)
        O->ObjectRect = CalcRealObjectRect(O->SkinRect);
    // NewHitTest ignores a null grip, so clearing it keeps the previous skin's grip from
    // answering.
    if (FSkinInUse && FSkinData && !IsNullRect(FSkinData->SizeGripArea))
        SizeGripRect = CalcRealObjectRect(FSkinData->SizeGripArea);
    else
        SizeGripRect = TRect{};
    if (!FSupportNCArea) return;
    // A button area of the skin's own leaves the caption object alone; when the buttons share the
    // caption's row, the caption object is cut back to make room.
    bool RowIsButtons = !IsNullRect(NewButtonsRect);
    TRect Row;
    if (RowIsButtons)
        Row = NewButtonsRect;
    else if (!IsNullRect(NewCaptionRect))
        Row = NewCaptionRect;
    else
        return;
    int Y = Row.Top;
    auto* Caption = FirstCaption();
    auto* SysMenuButton = LayoutButton(cmSysMenu);
    auto Size = [this, SysMenuButton](TspActiveSkinObject* B, int& W, int& H) {
        W = RectWidth(B->SkinRect);
        H = RectHeight(B->SkinRect);
        if (B == SysMenuButton && FShowIcon) GetIconSize(W, H);
    };
    // The row's order is fixed by command, not by the object list. Buttons with cmDefault follow
    // in list order, furthest from the starting edge.
    std::vector<TspActiveSkinObject*> Order;
    for (TStdCommand C : {cmClose, cmMaximize, cmMinimize, cmRollUp, cmMinimizeToTray})
        if (auto* B = LayoutButton(C)) Order.push_back(B);
    TStdCommand Command{};
    for (const auto& O : ObjectList)
        if (IsLayoutButton(O.get(), Command) && Command == cmDefault) Order.push_back(O.get());
    if (!ButtonsInLeft) {
        // With the right edge at 490, 20-pixel buttons and an offset of 2, the first gets 470 to
        // 490 and the second 448 to 468, leaving X at 446. Adding the offset back ends the caption
        // at 448, where the last button starts.
        int X = Row.Right;
        for (auto* B : Order) {
            int W, H;
            Size(B, W, H);
            B->ObjectRect = TRect{X - W, Y, X, Y + H};
            X -= W + ButtonsOffset;
        }
        if (!RowIsButtons && Caption) Caption->ObjectRect.Right = X + ButtonsOffset;
        if (auto* B = SysMenuButton) {
            int W, H;
            Size(B, W, H);
            int L = NewCaptionRect.Left;
            int T = NewCaptionRect.Top + RectHeight(NewCaptionRect) / 2 - H / 2;
            B->ObjectRect = TRect{L, T, L + W, T + H};
            if (Caption) Caption->ObjectRect.Left = L + W;
        }
    } else {
        // In a left-hand row the system menu button comes last; with a separate button area it
        // keeps its corner-mapped place.
        if (!RowIsButtons)
            if (SysMenuButton) Order.push_back(SysMenuButton);
        int X = Row.Left;
        for (auto* B : Order) {
            int W, H;
            Size(B, W, H);
            B->ObjectRect = TRect{X, Y, X + W, Y + H};
            X += W + ButtonsOffset;
        }
        if (!RowIsButtons && Caption) Caption->ObjectRect.Left = X + ButtonsOffset;
    }
}

// If the two points share a coordinate, there is no band to stretch in that direction and the skin
// counts as fixed in size.
bool TspSkinForm::CanScale() const {
    if (!FSkinData) return false;
    return FSkinData->RBPoint.X != FSkinData->LTPoint.X && FSkinData->RBPoint.Y != FSkinData->LTPoint.Y;
}

int TspSkinForm::SkinMinWidth() {
    const int W0 = FSkinData->Picture->Width();
    // The skin's least width never takes the form past the work area.
    return FSkinData->FormMinWidth > 0 ? std::min(FSkinData->FormMinWidth, GetMaxWidth()) : W0;
}

int TspSkinForm::FrameMinHeight() {
    if (FSkinInUse && FSkinData && FSkinData->Picture) {
        // The picture's rows above and below its client part; of a client part that leaves the picture
        // only the rows inside it count.
        const int H0 = FSkinData->Picture->Height();
        const TRect& C = FSkinData->ClientRect;
        // With a picture 200 high and a client part from 30 to 190, the frame needs 200 - 160 = 40
        // rows. A client bottom of 210 would count as 200.
        return H0 - std::max(0, std::min(C.Bottom, H0) - std::max(C.Top, 0));
    }
    return GetDefCaptionHeight() + 2 * kDefBorder;
}

// On a non-client frame the larger of the skin's and the form's minimum wins, except that a
// minimized form ignores MinWidth. A 300-pixel picture with FormMinWidth 150 gives 200 for
// MinWidth 200, and 150 for MinWidth 0.
int TspSkinForm::GetMinWidth() {
    bool Minimized = WindowState == wsMinimized;
    if (FSupportNCArea) {
        if (!FSkinInUse || !FSkinData || !FSkinData->Picture) return MinWidth > 0 ? MinWidth : kDefMinWidth;
        int W0 = FSkinData->Picture->Width();
        if (W0 < MinWidth && !Minimized) return MinWidth;
        if (FSkinData->FormMinWidth > 0) {
            const int SkinMin = SkinMinWidth();
            return SkinMin >= MinWidth || Minimized ? SkinMin : MinWidth;
        }
        return W0;
    }
    if (!FSkinInUse || !FSkinData->Picture) return 0;
    int W0 = FSkinData->Picture->Width();
    // Here MinWidth can only lower the limit: a 300-pixel picture gives 200 for MinWidth 200, but
    // 300 for MinWidth 400.
    return MinWidth == 0 ? W0 : std::min(W0, MinWidth);
}

int TspSkinForm::GetMinHeight() {
    bool Minimized = WindowState == wsMinimized;
    if (FSupportNCArea) {
        const int H = FrameMinHeight();
        // A rolled-up or minimized form may shrink below MinHeight, down to the rows of the frame
        // alone.
        return H >= MinHeight || RollUpState || Minimized ? H : MinHeight;
    }
    if (!FSkinInUse || !FSkinData->Picture) return 0;
    int H0 = FSkinData->Picture->Height();
    return MinHeight == 0 ? H0 : std::min(H0, MinHeight);
}

bool TspSkinForm::FrameFits(int W, int H) {
    // The least size the form asks for (MinWidth, MinHeight) is the desktop's to keep; one that keeps it
    // not (another program's resize, a manager that ignores it) leaves the frame laid out at the size the
    // window has, its caption and its buttons on it, wherever the skin's picture can carry it.
    if (!FSupportNCArea || !FSkinInUse || !FSkinData || !FSkinData->Picture)
        return W >= GetMinWidth() && H >= GetMinHeight();
    return W >= SkinMinWidth() && H >= FrameMinHeight();
}

// MaxWidth 0 means no limit of the form's own, and a larger value than the monitor offers is cut
// to it. Before the window exists, the primary monitor stands in.
int TspSkinForm::GetMaxWidth() {
    TRect R = FForm->HandleAllocated() ? GetMonitorWorkArea(FForm->Handle(), !MaximizeOnFullScreen)
                                       : GetPrimaryMonitorWorkArea(!MaximizeOnFullScreen);
    int W = RectWidth(R);
    return MaxWidth != 0 && MaxWidth < W ? MaxWidth : W;
}

int TspSkinForm::GetMaxHeight() {
    TRect R = FForm->HandleAllocated() ? GetMonitorWorkArea(FForm->Handle(), !MaximizeOnFullScreen)
                                       : GetPrimaryMonitorWorkArea(!MaximizeOnFullScreen);
    int H = RectHeight(R);
    return MaxHeight != 0 && MaxHeight < H ? MaxHeight : H;
}

int TspSkinForm::GetRealHeight() const {
    return RollUpState ? FOldHeight : FFormHeight;
}

// A scalable skin only enlarges a client area smaller than its picture, and leaves the size alone
// once both minimums are set. A fixed skin forces the picture's size and switches Sizeable off,
// which also ends the sizing hit codes.
void TspSkinForm::CheckSize() {
    if (!FSkinData || !FSkinData->Picture) return;
    int W0 = FSkinData->Picture->Width();
    int H0 = FSkinData->Picture->Height();
    if (CanScale()) {
        if (MinWidth != 0 && MinHeight != 0) return;
        if (FForm->ClientWidth() < W0) FForm->SetClientWidth(W0);
        if (FForm->ClientHeight() < H0) FForm->SetClientHeight(H0);
    } else {
        FForm->SetClientWidth(W0);
        FForm->SetClientHeight(H0);
        Sizeable = false;
    }
}

// The frame's margins stay as wide as on the picture, whatever the window's size. With a picture
// 300 wide, a client right of 290 and a window from 100 to 600, the client area ends at 590. A
// window too small for its margins gets an empty client area, not an inverted one.
TRect TspSkinForm::NCClientRect(TRect R) {
    CalcRects();
    TRect C;
    if (CanNCSupport() && FSkinInUse && FSkinData->Picture) {
        const TspSkinData& S = *FSkinData;
        int W0 = S.Picture->Width();
        int H0 = S.Picture->Height();
        C = TRect{R.Left + S.ClientRect.Left, R.Top + S.ClientRect.Top, R.Right - (W0 - S.ClientRect.Right),
                  R.Bottom - (H0 - S.ClientRect.Bottom)};
    } else {
        C = TRect{R.Left + kDefBorder, R.Top + GetDefCaptionHeight() + kDefBorder, R.Right - kDefBorder,
                  R.Bottom - kDefBorder};
    }
    if (C.Right < C.Left) C.Right = C.Left;
    if (C.Bottom < C.Top) C.Bottom = C.Top;
    return C;
}

// Takes ownership of Rgn on both paths, so callers must neither delete nor use it afterwards. Null
// removes the region. FRgn only remembers the handle and is not freed here.
void TspSkinForm::SetRegion(HRGN Rgn, bool Redraw) {
    if (!FForm->HandleAllocated()) {
        if (Rgn) DeleteObject(ToObject(Rgn));
        return;
    }
    // The window takes the region over and frees the one it replaces.
    SetWindowRgn(FForm->Handle(), Rgn, Redraw ? TRUE : FALSE);
    FRgn = Rgn;
}

// Recalc chooses between a mask stretched to the form and the mask picture used at its own size.
// Without a skin or mask the region is the plain window rectangle, as it is for a maximized MDI
// child.
void TspSkinForm::CreateNewRegion(bool Recalc) {
    if (!FSkinnableForm || (FSupportNCArea && FForm->BorderStyle() == bsNone)) {
        if (FRgn) SetRegion(nullptr, true);
        return;
    }
    if (FFormWidth == 0) RecordSize();
    bool HasMask = FSkinData && FSkinData->MaskPicture && !FSkinData->MaskPicture->Empty();
    if (!FSkinInUse || !HasMask || (IsMDIChild() && WindowState == wsMaximized)) {
        if (!FSkinInUse)
            for (auto* B : {FTopMask.get(), FBottomMask.get(), FLeftMask.get(), FRightMask.get()})
                B->SetSize(0, 0);
        SetRegion(CreateRectRgn(0, 0, FFormWidth, FFormHeight), true);
        return;
    }
    const TspSkinData& S = *FSkinData;
    if (Recalc) {
        // A band the new skin or size lacks is left alone by the mask builder: the one of the previous
        // skin or size would otherwise be merged into the region and read by the hit test.
        for (auto* B : {FTopMask.get(), FBottomMask.get(), FLeftMask.get(), FRightMask.get()})
            B->SetSize(0, 0);
        CreateSkinMask(S.LTPoint, S.RTPoint, S.LBPoint, S.RBPoint, S.MaskRectArea, NewLTPoint, NewRTPoint,
                       NewLBPoint, NewRBPoint, NewMaskRectArea, S.MaskPicture.get(), FTopMask.get(),
                       FLeftMask.get(), FRightMask.get(), FBottomMask.get(), FFormWidth, FFormHeight);
        // A form smaller than the skin's fixed parts inverts the rectangle, which the region would
        // otherwise take with its corners swapped.
        const TRect& M = NewMaskRectArea;
        HRGN Rgn = M.Left < M.Right && M.Top < M.Bottom ? CreateRectRgn(M.Left, M.Top, M.Right, M.Bottom)
                                                        : CreateRectRgn(0, 0, 0, 0);
        // Turns one band bitmap into a region at X, Y and adds it to Rgn. CombineRgn copies the
        // shape, so Band is freed here. A band that fails to convert is left out and the rest
        // still applies.
        auto AddBand = [&](TBitmap* B, int X, int Y, bool Present) {
            if (!Present) return;
            std::unique_ptr<std::uint8_t[]> Data;
            int Size = CreateRgnFromBmp(B, X, Y, Data);
            if (Size <= 0) return;
            HRGN Band = ExtCreateRegion(nullptr, static_cast<DWORD>(Size),
                                        reinterpret_cast<const RGNDATA*>(Data.get()));
            if (!Band) return;
            CombineRgn(Rgn, Rgn, Band, RGN_OR);
            DeleteObject(ToObject(Band));
        };
        // These offsets are the ones PtInMask subtracts again; the two must change together.
        AddBand(FTopMask.get(), 0, 0, FTopMask->Height() > 0);
        AddBand(FBottomMask.get(), 0, NewMaskRectArea.Bottom, FBottomMask->Height() > 0);
        AddBand(FLeftMask.get(), 0, NewMaskRectArea.Top, FLeftMask->Width() > 0);
        AddBand(FRightMask.get(), NewMaskRectArea.Right, NewMaskRectArea.Top, FRightMask->Width() > 0);
        SetRegion(Rgn, true);
        return;
    }
    std::unique_ptr<std::uint8_t[]> Data;
    int Size = CreateRgnFromBmp(S.MaskPicture.get(), 0, 0, Data);
    HRGN Rgn = Size > 0 ? ExtCreateRegion(nullptr, static_cast<DWORD>(Size),
                                          reinterpret_cast<const RGNDATA*>(Data.get()))
                        : nullptr;
    RECT Box{};
    // A mask with no black pixel gives an empty region: the old one stays and the new one is freed.
    if (Rgn && GetRgnBox(Rgn, &Box) != NULLREGION)
        SetRegion(Rgn, true);
    else if (Rgn)
        DeleteObject(ToObject(Rgn));
}

bool TspSkinForm::HasRollUpPicture() const {
    return FSkinData && FSkinData->RollUpPicture && !FSkinData->RollUpPicture->Empty();
}

void TspSkinForm::SetRollUpFormRegion() {
    TBitmap* Mask = FSkinData ? FSkinData->RollUpMaskPicture.get() : nullptr;
    if (!Mask || Mask->Empty()) {
        if (FRgn) SetRegion(nullptr, true);
        return;
    }
    const TspSkinData& S = *FSkinData;
    TBitmap Wide;
    TBitmap* Source = Mask;
    // The parts outside the two points keep their width. A 300-pixel mask with points at 50 and
    // 250 on a 500-pixel form keeps 50 at each end and fills 400 between.
    if (S.RollUpLeftPoint.X < S.RollUpRightPoint.X) {
        CreateHSkinImage(S.RollUpLeftPoint.X, Mask->Width() - S.RollUpRightPoint.X, &Wide, Mask,
                         TRect{0, 0, Mask->Width(), Mask->Height()}, FForm->Width(), Mask->Height(), true);
        Source = &Wide;
    }
    std::unique_ptr<std::uint8_t[]> Data;
    int Size = CreateRgnFromBmp(Source, 0, 0, Data);
    HRGN Rgn = Size > 0 ? ExtCreateRegion(nullptr, static_cast<DWORD>(Size),
                                          reinterpret_cast<const RGNDATA*>(Data.get()))
                        : nullptr;
    // An empty region would leave nothing of the window visible, so the previous one stays.
    RECT Box{};
    if (Rgn && GetRgnBox(Rgn, &Box) != NULLREGION)
        SetRegion(Rgn, true);
    else if (Rgn)
        DeleteObject(ToObject(Rgn));
}

// Undoes the placement of the bands. With a mask area from (20, 30) to (480, 330), the point (485,
// 100) reads pixel (5, 70) of the right band. Black is inside.
bool TspSkinForm::PtInMask(TPoint P) const {
    const TRect& M = NewMaskRectArea;
    if (M.Left <= P.X && P.X < M.Right && M.Top <= P.Y && P.Y < M.Bottom) return true;
    auto Black = [](TBitmap* B, int X, int Y) {
        // A band emptied by CreateNewRegion has no pixels, so points there count as outside.
        if (X < 0 || Y < 0 || X >= B->Width() || Y >= B->Height()) return false;
        return (B->Canvas()->Pixels(X, Y) & 0xFFFFFF) == 0;
    };
    if (P.Y < M.Top) return Black(FTopMask.get(), P.X, P.Y);
    if (P.Y < M.Bottom) {
        // The middle has been answered above, so a point past M.Left in these rows lies to the
        // right of it.
        if (P.X > M.Left) return Black(FRightMask.get(), P.X - M.Right, P.Y - M.Top);
        return Black(FLeftMask.get(), P.X, P.Y - M.Top);
    }
    return Black(FBottomMask.get(), P.X, P.Y - M.Bottom);
}

// The result is in picture coordinates, not mapped to the form. Of several areas with one name the
// last counts; an unknown name gives a zero rectangle.
TRect TspSkinForm::GetAreaRect(const std::string& Name) const {
    TRect R{};
    if (!FSkinData || FSkinData->Empty) return R;
    for (const auto& A : FSkinData->AreaList)
        if (A->IDName == Name) R = A->AreaRect;
    return R;
}

void TspSkinForm::LinkControlToArea(const std::string& Name, TControl* Control) {
    if (!FSkinData) return;
    int I = FSkinData->GetAreaIndex(Name);
    if (I < 0) return;
    // An alignment would compete with the bounds that ControlsToAreas sets.
    Control->SetAlign(alNone);
    // The control may be freed while linked: Notification then unlinks it.
    Control->FreeNotification(this);
    FAreaControls.push_back(TLinkedControl{Control, FSkinData->AreaList[static_cast<size_t>(I)]->AreaRect});
}

void TspSkinForm::UnLinkControlFromArea(TControl* Control) {
    auto It = std::find_if(FAreaControls.begin(), FAreaControls.end(),
                           [&](const TLinkedControl& L) { return L.Control == Control; });
    if (It != FAreaControls.end()) FAreaControls.erase(It);
}

// Needs the shift from CalcRects to be current. A fixed skin uses the picture position directly,
// and Realign fits child controls to the new bounds.
void TspSkinForm::ControlsToAreas() {
    for (const auto& L : FAreaControls) {
        TRect R = CanScale() ? CalcRealObjectRect(L.AreaRect) : L.AreaRect;
        L.Control->SetBoundsRect(R);
        if (auto* W = dynamic_cast<TWinControl*>(L.Control)) W->Realign();
    }
}

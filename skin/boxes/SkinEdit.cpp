/*
 * An edit control whose frame, background and optional button are painted from a skin description,
 * or with plain colours when there is none. GetSkinData copies the description into fields,
 * CalcRects turns these into text and button rectangles for the current size, and the painting and
 * hit-testing code reads both, so the two run first in that order. The frame and button lie in the
 * non-client area that WM_NCCALCSIZE reserves, while the text area is filled on WM_ERASEBKGND.
 * Dispatch ties this together: it handles paint and button messages itself, and reacts to focus,
 * hover, font and size changes after the inherited handling.
 */
#include "skin/boxes/SkinEdit.h"

#include "skin/bases/SkinToolBarSeam.h"
#include "skin/boxes/SkinStepButtons.h"

#include "platform/gdi/DC.h"
#include "platform/gdi/Graphics.h"
#include "platform/gui/ImgList.h"
#include "platform/gui/Messages.h"
#include "platform/win/Paint.h"
#include "skin/controls/SkinBarParts.h"
#include "skin/model/ResourceStrData.h"
#include "skin/model/SPUtils.h"
#include "skin/model/SPUtilsControls.h"
#include "skin/model/SkinDataComponent.h"
#include "skin/model/SkinImage.h"
#include "skin/model/SkinListData.h"
#include "skin/model/SpEffectBmp.h"

#include <algorithm>

namespace {

constexpr int kEditDefaultHeight = 20;
// The built-in frame: a shadow line and a face line on every side.
constexpr int kFrame = 2;
// The height CalcEditHeight adds to the text without a description.
constexpr int kDefaultVMargins = 4;
constexpr const char* kFontName = "Arial";
constexpr int kFontHeight = 14;
// Where disabled text starts, as the field's left margin places typed text.
constexpr int kDisabledTextIndent = 2;
// Frame requests of the skinning core, and their answers.
constexpr unsigned kFramePaintRequest = 45513;
constexpr win::LRESULT kFramePaintAnswer = 12851;
constexpr unsigned kFramePaintRequest2 = 48203;
constexpr win::LPARAM kFramePaintAnswer2 = 16802;

} // namespace

TspSkinCustomEdit::TspSkinCustomEdit(TComponent* AOwner)
    : TspCustomEdit(AOwner), FDefaultFont(std::make_unique<TFont>()) {
    ControlStyle.Include(csOpaque);
    SetAutoSize(false);
    SetHeight(kEditDefaultHeight);
    SetBorderStyle(bsNone);
    SetEditTransparent(true);
    Font()->SetName(kFontName);
    Font()->SetHeight(kFontHeight);
    Font()->SetStyle(TFontStyles{});
    Font()->SetColor(clBlack);
    FDefaultFont->Assign(Font());
    // Installed after the first Assign, so construction does not trigger it. Later edits to the
    // default font reach the control's font only while no skin description applies.
    FDefaultFont->OnChange = [this](TObject*) {
        if (!Skinned()) Font()->Assign(FDefaultFont.get());
    };
}

TspSkinCustomEdit::~TspSkinCustomEdit() {
    // The handler captures this, so it is detached before the members it uses are destroyed.
    FDefaultFont->OnChange = nullptr;
}

// ---- properties ------------------------------------------------------------------------------------

void TspSkinCustomEdit::SetSkinData(TspSkinData* Value) {
    // The old skin component must drop its link to this control before the pointer is replaced.
    // Notification relies on the new link to clear FSkinData when that component goes away.
    if (FSkinData) FSkinData->RemoveFreeNotification(this);
    FSkinData = Value;
    if (FSkinData) FSkinData->FreeNotification(this);
    if (FSkinData && !FSkinData->Empty && !ComponentState().Contains(csDesigning)) ChangeSkinData();
}

void TspSkinCustomEdit::Notification(TComponent* AComponent, TOperation Operation) {
    TspCustomEdit::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FSkinData) FSkinData = nullptr;
    if (Operation == opRemove && AComponent == FImages) FImages = nullptr;
}

void TspSkinCustomEdit::SetDefaultFont(TFont* Value) {
    FDefaultFont->Assign(Value);
}

void TspSkinCustomEdit::SetDefaultColor(TColor Value) {
    FDefaultColor = Value;
    // Refreshes the description first, since the test below depends on whether one applies now. A
    // skinned edit keeps the colour for later and needs no repaint.
    GetSkinData();
    if (!Skinned()) {
        InvalidateNC();
        Invalidate();
    }
}

void TspSkinCustomEdit::SetDefaultWidth(int Value) {
    FDefaultWidth = Value;
    GetSkinData();
    if (Value > 0 && !Skinned()) SetWidth(Value);
}

void TspSkinCustomEdit::SetDefaultHeight(int Value) {
    FDefaultHeight = Value;
    GetSkinData();
    // An explicit height is taken only without a skin and with UseSkinFont set. In the other cases
    // the height is worked out again from the font and the description.
    if (Value > 0 && !Skinned() && UseSkinFont)
        SetHeight(Value);
    else
        AdjustEditHeight();
}

void TspSkinCustomEdit::SetButtonMode(bool Value) {
    FButtonMode = Value;
    // Switching in the designer also selects the matching description name. During loading the
    // name is left alone, so the streamed SkinDataName is not overwritten.
    if (ComponentState().Contains(csDesigning) && !ComponentState().Contains(csLoading))
        SkinDataName = Value ? kspButtonEditName : kspEditName;
    // The button takes its width from the non-client area, so the window is recreated to have its
    // client area calculated anew.
    RecreateWnd();
}

void TspSkinCustomEdit::SetAlphaBlend(bool Value) {
    if (FAlphaBlend == Value) return;
    FAlphaBlend = Value;
    InvalidateNC();
    Invalidate();
}

void TspSkinCustomEdit::SetAlphaBlendValue(std::uint8_t Value) {
    // The value is kept even while blending is off, ready for SetAlphaBlend(true). Only a repaint
    // would be pointless then.
    FAlphaBlendValue = Value;
    if (!FAlphaBlend) return;
    InvalidateNC();
    Invalidate();
}

void TspSkinCustomEdit::CreateParams(TCreateParams& Params) {
    TspCustomEdit::CreateParams(Params);
    // The skinned frame paints what lies under the text itself.
    Params.ExStyle &= ~win::WS_EX_TRANSPARENT;
    // The border is painted by PaintFrame inside the margins set on WM_NCCALCSIZE, so a system
    // border would add a second one.
    Params.Style &= ~win::WS_BORDER;
}

void TspSkinCustomEdit::Loaded() {
    TspCustomEdit::Loaded();
    if (FSkinData && FSkinData->ResourceStrData()) Font()->SetCharSet(FSkinData->ResourceStrData()->CharSet);
}

// ---- skin --------------------------------------------------------------------------------------------

void TspSkinCustomEdit::GetSkinData() {
    // Cleared before the early returns, so a missing skin, an unknown name or a description of the
    // wrong kind all end as unskinned. The remaining fields then keep their previous values and
    // must be read only when Skinned() holds.
    FControlIndex = -1;
    FPicture = nullptr;
    if (!FSkinData || FSkinData->Empty) return;
    const int I = FSkinData->GetControlIndex(SkinDataName);
    if (I == -1) return;
    // A description of another kind counts as none.
    const auto* D =
        dynamic_cast<const TspDataSkinEditControl*>(FSkinData->CtrlList[static_cast<size_t>(I)].get());
    if (!D) return;
    FControlIndex = I;
    // An index outside the picture list leaves FPicture null although the description still
    // counts. The painting code therefore tests FPicture as well as Skinned() and falls back to
    // plain colours.
    if (D->PictureIndex >= 0 && D->PictureIndex < static_cast<int>(FSkinData->ActivePictures.size()))
        FPicture = FSkinData->ActivePictures[static_cast<size_t>(D->PictureIndex)].get();
    FSkinRect = D->SkinRect;
    FActiveSkinRect = IsNullRect(D->ActiveSkinRect) ? D->SkinRect : D->ActiveSkinRect;
    FLeftWidth = D->LTPoint.X;
    // RTPoint.X is where the right end piece begins: with a skin 100 wide and RTPoint.X at 80, the
    // right piece is 20 wide.
    FRightWidth = D->SkinRect.Width() - D->RTPoint.X;
    FClRect = D->ClientRect;
    FFontName = D->FontName;
    FFontStyle = D->FontStyle;
    FFontHeight = D->FontHeight;
    FFontColor = D->FontColor;
    FDisabledFontColor = D->DisabledFontColor;
    FActiveFontColor = D->ActiveFontColor;
    FSkinButtonRect = D->ButtonRect;
    FActiveButtonRect = D->ActiveButtonRect;
    // A description without a pressed picture shows the hot one while the button is down.
    FDownButtonRect = IsNullRect(D->DownButtonRect) ? D->ActiveButtonRect : D->DownButtonRect;
    FUnEnabledButtonRect = D->UnEnabledButtonRect;
    FStretchEffect = D->StretchEffect;
}

TFontCharset TspSkinCustomEdit::SkinCharSet() const {
    if (FSkinData && FSkinData->ResourceStrData()) return FSkinData->ResourceStrData()->CharSet;
    return FDefaultFont->CharSet();
}

void TspSkinCustomEdit::ChangeSkinData() {
    // The fields are reloaded first because the font, height and colour below come from them.
    // Without a description the default font is restored, and a default width or height of 0 or
    // less leaves the current size alone.
    GetSkinData();
    if (!Skinned()) {
        Font()->Assign(FDefaultFont.get());
        if (FDefaultWidth > 0) SetWidth(FDefaultWidth);
        if (FDefaultHeight > 0) SetHeight(FDefaultHeight);
    } else if (UseSkinFont) {
        Font()->SetName(FFontName);
        Font()->SetStyle(FFontStyle);
        Font()->SetHeight(FFontHeight);
        SetHeight(SkinHeight());
    } else {
        Font()->Assign(FDefaultFont.get());
    }
    // Set after the font was assigned, because Assign would bring back the default font's own
    // character set.
    Font()->SetCharSet(SkinCharSet());
    RecreateWnd();
    UpdateFontColor();
    // Without the skin font the height depends on the text, so it is calculated only once the
    // final font is in place.
    if (!UseSkinFont) AdjustEditHeight();
    AdjustTextRect(true);
    InvalidateNC();
    Invalidate();
}

TColor TspSkinCustomEdit::StateFontColor() const {
    auto* Self = const_cast<TspSkinCustomEdit*>(this);
    // Without a description, only the enabled state matters. With one, disabled takes precedence,
    // and hover or focus selects the active colour.
    if (!Skinned()) return Self->Enabled() ? FDefaultFont->Color() : clGrayText;
    if (!Self->Enabled()) return FDisabledFontColor;
    return FMouseIn || Self->Focused() ? FActiveFontColor : FFontColor;
}

void TspSkinCustomEdit::UpdateFontColor() {
    const TColor C = StateFontColor();
    if (Font()->Color() != C) Font()->SetColor(C);
}

// ---- layout ----------------------------------------------------------------------------------------

int TspSkinCustomEdit::FontTextHeight() {
    // The screen DC lets the font be measured before the edit has a window. The old font is
    // selected back before the DC is released.
    win::HDC DC = win::GetDC(nullptr);
    win::HGDIOBJ Old = win::SelectObject(DC, win::ToObject(Font()->Handle()));
    win::TEXTMETRIC Tm{};
    win::GetTextMetrics(DC, &Tm);
    win::SelectObject(DC, Old);
    win::ReleaseDC(nullptr, DC);
    return static_cast<int>(Tm.tmHeight);
}

int TspSkinCustomEdit::CalcEditHeight() {
    GetSkinData();
    const int Text = FontTextHeight();
    // The skin's vertical margins are added to the text height: text 16, skin height 24 and a
    // client rectangle 18 high give 16 + 24 - 18 = 22. Without a description the same text gives
    // 16 + 4 = 20.
    return Skinned() ? Text + SkinHeight() - FClRect.Height() : Text + kDefaultVMargins;
}

void TspSkinCustomEdit::AdjustEditHeight() {
    SetHeight(CalcEditHeight());
}

void TspSkinCustomEdit::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    GetSkinData();
    // A size change does not get the height it asked for: the skin's height is used with the skin
    // font, the calculated one without it. Only an unskinned edit with UseSkinFont set keeps the
    // caller's height. A plain move changes nothing here.
    if ((AWidth != Width() || AHeight != Height()) && (Skinned() || !UseSkinFont))
        AHeight = UseSkinFont ? SkinHeight() : CalcEditHeight();
    // Centring needs the final height, so it comes after the height has been replaced.
    if (Align() != alNone) ATop = CentredTopInToolBar(Parent(), ATop, AHeight);
    TspCustomEdit::SetBounds(ALeft, ATop, AWidth, AHeight);
    Invalidate();
    InvalidateNC();
}

// Both rectangles are in window coordinates, with 0,0 at the outer corner of the frame, and not in
// client coordinates. They must agree with the margins taken on WM_NCCALCSIZE, or the text area
// and the frame would overlap or leave a gap.
void TspSkinCustomEdit::CalcRects() {
    const int W = Width(), H = Height();
    if (!Skinned()) {
        // The button is a square as wide as the edit is high: at 120 by 20 it spans 100 to 120,
        // and the text runs from 2 to 98.
        FButtonRect = FButtonMode ? TRect{W - H, 0, W, H} : TRect{};
        const int X = FButtonMode ? FButtonRect.Left : W;
        FTextRect = TRect{kFrame, kFrame, X - kFrame, H - kFrame};
        return;
    }
    // The right margin stays as wide as in the skin: with a skin 100 wide, a client right of 90
    // and an edit 150 wide, the text ends at 150 + 90 - 100 = 140.
    FTextRect = TRect{FClRect.Left, FClRect.Top, W + FClRect.Right - SkinWidth(), FClRect.Bottom};
    FButtonRect = FSkinButtonRect;
    // A button that starts within the right end piece moves with the right edge. With the skin 100
    // wide, a right piece of 20 and a button at 82, an edit 150 wide puts it at 132. A button
    // further left keeps its place.
    if (FButtonRect.Left >= SkinWidth() - FRightWidth)
        FButtonRect = TRect{FButtonRect.Left + W - SkinWidth(), FButtonRect.Top,
                            FButtonRect.Right + W - SkinWidth(), FButtonRect.Bottom};
    if (!UseSkinFont) {
        // Only the bottoms move by the height difference, so the top margin stays as the skin has
        // it and the button grows or shrinks with the edit.
        const int DH = H - SkinHeight();
        FTextRect.Bottom += DH;
        FButtonRect.Bottom += DH;
    }
}

// ---- painting --------------------------------------------------------------------------------------

void TspSkinCustomEdit::InvalidateNC() {
    // WM_NCPAINT with 1 asks for the entire frame. Being sent and not posted, it repaints before
    // this call returns, so state must be changed beforehand.
    if (Parent() && HandleAllocated()) SendMessage(Handle(), win::WM_NCPAINT, 1, 0);
}

void TspSkinCustomEdit::Invalidate() {
    if (!Parent() || !HandleAllocated()) return;
    // The erase flag matters because the field background is painted on WM_ERASEBKGND, not on
    // WM_PAINT.
    win::RedrawWindow(Handle(), nullptr, nullptr, win::RDW_ERASE | win::RDW_INVALIDATE);
}

void TspSkinCustomEdit::DrawDefaultFrame(TCanvas* C) {
    const int W = Width(), H = Height();
    // The field and its two border lines stop where the button begins. The width comes from
    // FButtonRect, so CalcRects must have run.
    const int B = FButtonMode ? FButtonRect.Width() : 0;
    C->Brush()->SetColor(FDefaultColor);
    C->FillRect(TRect{0, 0, W - B, H});
    C->Brush()->SetColor(clBtnShadow);
    C->FrameRect(TRect{0, 0, W - B, H});
    C->Brush()->SetColor(clBtnFace);
    C->FrameRect(TRect{1, 1, W - B - 1, H - 1});
    if (!FButtonMode) return;
    // The pressed look needs both flags: moving off a held button shows it normal again.
    const spbars::TPartLook Look = FButtonDown && FButtonHot ? spbars::TPartLook::Pressed
                                   : FButtonHot              ? spbars::TPartLook::Hot
                                                             : spbars::TPartLook::Normal;
    spbars::DrawPart(C, FButtonRect, Look);
}

void TspSkinCustomEdit::DrawSkinnedFrame(TCanvas* C) {
    TBitmap B;
    B.SetPixelFormat(pf24bit);
    const bool Active = FMouseIn || Focused();
    CreateHSkinImage(FLeftWidth, FRightWidth, &B, FPicture, Active ? FActiveSkinRect : FSkinRect, Width(),
                     Height(), FStretchEffect);
    C->Draw(0, 0, &B);
    if (!FButtonMode) return;
    TRect Pic{};
    // A disabled button without a picture of its own goes on to the tests below. If no state
    // matches, Pic stays empty and the button remains as the frame image shows it.
    if (!Enabled() && !IsNullRect(FUnEnabledButtonRect))
        Pic = FUnEnabledButtonRect;
    else if (FButtonDown && FButtonHot)
        Pic = FDownButtonRect;
    else if (FButtonHot)
        Pic = FActiveButtonRect;
    if (!IsNullRect(Pic)) C->CopyRect(FButtonRect, FPicture->Canvas(), Pic);
}

void TspSkinCustomEdit::DrawStretchedFrame(TCanvas* C) {
    TBitmap B;
    B.SetPixelFormat(pf24bit);
    // Here the whole skin picture is stretched to the edit's size, since the height follows the
    // font and may differ from the skin's.
    B.SetSize(Width(), Height());
    const bool Active = FMouseIn || Focused();
    CreateStretchImage(&B, FPicture, Active ? FActiveSkinRect : FSkinRect, FClRect, false);
    C->Draw(0, 0, &B);
    if (!FButtonMode) return;
    const TStepLook Look = FButtonDown && FButtonHot ? TStepLook::Pressed
                           : FButtonHot              ? TStepLook::Hot
                                                     : TStepLook::Normal;
    // No arrow: the button of an edit shows its face only.
    DrawResizeButton(C, FSkinData, FindButtonData(FSkinData, "editbutton", "resizebutton"), FButtonRect, Look,
                     0);
}

// R is the area of this control that B covers, and B must have the same size. The result is
// written back into B, so the caller blends before drawing B to the screen.
void TspSkinCustomEdit::BlendWithParent(TBitmap* B, const TRect& R) {
    if (!FAlphaBlend || !Parent()) return;
    TBitmap Under;
    Under.SetPixelFormat(pf24bit);
    Under.SetSize(B->Width(), B->Height());
    GetParentImageRect(this, R, Under.Canvas());
    TspEffectBmp Own(B->Handle());
    const TspEffectBmp Behind(Under.Handle());
    // The weight given to the parent's image is the complement of the alpha value: 255 gives 0,
    // and 200 gives about 0.22.
    Own.Morph(Behind, 1.0 - FAlphaBlendValue / 255.0);
    Own.Draw(B->Canvas()->Handle(), 0, 0);
}

void TspSkinCustomEdit::DrawSkinEdit(TCanvas* C) {
    if (Width() <= 0 || Height() <= 0) return;
    GetSkinData();
    CalcRects();
    // The frame is composed and blended off screen and reaches the canvas in one draw, so the
    // steps in between are not seen.
    TBitmap B;
    B.SetPixelFormat(pf24bit);
    B.SetSize(Width(), Height());
    if (!Skinned() || !FPicture)
        DrawDefaultFrame(B.Canvas());
    else if (UseSkinFont)
        DrawSkinnedFrame(B.Canvas());
    else
        DrawStretchedFrame(B.Canvas());
    BlendWithParent(&B, TRect{0, 0, Width(), Height()});
    C->Draw(0, 0, &B);
}

void TspSkinCustomEdit::DrawEditBackGround(TCanvas* C) {
    GetSkinData();
    CalcRects();
    // The bitmap covers just the text area and is drawn at 0,0, because the erase DC starts at the
    // client corner, which is the text area's corner in the window.
    const int W = FTextRect.Width(), H = FTextRect.Height();
    if (W <= 0 || H <= 0) return;
    TBitmap B;
    B.SetPixelFormat(pf24bit);
    B.SetSize(W, H);
    if (!Skinned() || !FPicture) {
        B.Canvas()->Brush()->SetColor(FDefaultColor);
        B.Canvas()->FillRect(TRect{0, 0, W, H});
    } else {
        const TRect& S = FMouseIn || Focused() ? FActiveSkinRect : FSkinRect;
        // Takes the part of the skin picture that lies under the text, in the same state as the
        // frame, so background and frame join without a visible edge.
        const TRect Piece{S.Left + FClRect.Left, S.Top + FClRect.Top, S.Left + FClRect.Right,
                          S.Top + FClRect.Bottom};
        TBitmap P;
        P.SetPixelFormat(pf24bit);
        // The end pieces are shortened by what the client rectangle cuts off. With a left piece of
        // 10 and a client left of 4, 6 remain; with a client right of 90, a right piece of 20 and
        // a skin 100 wide, 10 remain. An end piece wholly outside the text area counts as 0.
        CreateHSkinImage(std::max(0, FLeftWidth - FClRect.Left),
                         std::max(0, FClRect.Right + FRightWidth - SkinWidth()), &P, FPicture, Piece, W, H,
                         FStretchEffect);
        if (UseSkinFont)
            B.Canvas()->Draw(0, 0, &P);
        else
            B.Canvas()->StretchDraw(TRect{0, 0, W, H}, &P);
    }
    BlendWithParent(&B, FTextRect);
    C->Draw(0, 0, &B);
}

void TspSkinCustomEdit::PaintFrame(win::HDC DC, bool ExcludeText) {
    GetSkinData();
    CalcRects();
    // Saving and restoring the DC removes the clip exclusion again. The canvas only borrows the
    // handle, so it lets go of it before the caller's DC is restored.
    const int Saved = win::SaveDC(DC);
    if (ExcludeText)
        win::ExcludeClipRect(DC, FTextRect.Left, FTextRect.Top, FTextRect.Right, FTextRect.Bottom);
    TCanvas C;
    C.SetHandle(DC);
    DrawSkinEdit(&C);
    C.SetHandle(nullptr);
    win::RestoreDC(DC, Saved);
}

void TspSkinCustomEdit::PaintDisabledText(win::HDC DC) {
    GetSkinData();
    TCanvas C;
    C.SetHandle(DC);
    if (Skinned() && UseSkinFont) {
        C.Font()->SetName(FFontName);
        C.Font()->SetHeight(FFontHeight);
        C.Font()->SetStyle(FFontStyle);
    } else {
        C.Font()->Assign(FDefaultFont.get());
    }
    C.Font()->SetColor(Skinned() ? FDisabledFontColor : clGrayText);
    C.Font()->SetCharSet(SkinCharSet());
    // A clear brush keeps the text from painting over the skinned background already drawn by the
    // erase.
    C.Brush()->SetStyle(bsClear);
    // A password edit shows as many mask characters as the text string has elements, so its
    // content stays hidden when disabled too.
    const std::string T = PasswordChar() ? std::string(Text().size(), PasswordChar()) : Text();
    const TRect R = GetClientRect();
    const int W = C.TextWidth(T);
    // In a client area 100 wide with text 40 wide, right alignment starts at 100 - 40 - 1 = 59 and
    // centring at 50 - 20 = 30.
    int X = R.Left + kDisabledTextIndent;
    if (Alignment() == taRightJustify)
        X = R.Right - W - 1;
    else if (Alignment() == taCenter)
        X = R.Left + R.Width() / 2 - W / 2;
    C.TextOut(X, R.Top, T);
    C.SetHandle(nullptr);
}

// ---- the button part -------------------------------------------------------------------------------

void TspSkinCustomEdit::NcHitTest(TMessage& Message) {
    // Images are asked first, so one that claims the point takes precedence over the button and
    // frame.
    if (ImageHitTest(Message)) return;
    if (!FButtonMode || ComponentState().Contains(csDesigning)) {
        TspCustomEdit::Dispatch(Message);
        return;
    }
    GetSkinData();
    TPoint P = ScreenToClient(TPoint(win::GET_X_LPARAM(Message.LParam), win::GET_Y_LPARAM(Message.LParam)));
    // ScreenToClient measures from the text area's corner, while the rectangles are measured from
    // the window's. Adding the left and top margins converts between them: unskinned, client point
    // 103,5 becomes 105,7.
    P = Skinned() ? TPoint(P.X + FClRect.Left, P.Y + FClRect.Top) : TPoint(P.X + kFrame, P.Y + kFrame);
    CalcRects();
    if (spbars::Contains(FButtonRect, P.X, P.Y))
        Message.Result = kEditHitButton;
    else if (!spbars::Contains(FTextRect, P.X, P.Y))
        Message.Result = kEditHitFrame;
    else
        TspCustomEdit::Dispatch(Message);
}

void TspSkinCustomEdit::SetButtonHot(bool Value) {
    // Mouse moves arrive constantly, so the frame is repainted only when the state really changes.
    if (FButtonHot == Value) return;
    FButtonHot = Value;
    InvalidateNC();
}

// ---- messages --------------------------------------------------------------------------------------

void TspSkinCustomEdit::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case win::WM_NCCALCSIZE: {
        GetSkinData();
        // The rectangle comes in as the window's bounds and leaves as the client area. With a
        // button, the right margin is the button's width plus the frame, matching CalcRects.
        auto* R = reinterpret_cast<win::RECT*>(Message.LParam);
        if (!R) return;
        if (!Skinned()) {
            R->left += kFrame;
            R->top += kFrame;
            R->bottom -= kFrame;
            R->right -= FButtonMode ? Height() + kFrame : kFrame;
        } else {
            R->left += FClRect.Left;
            R->top += FClRect.Top;
            R->right -= SkinWidth() - FClRect.Right;
            R->bottom -= SkinHeight() - FClRect.Bottom;
        }
        // A window smaller than its margins would give an inverted rectangle: unskinned with a
        // button, 15 wide and 20 high, right would be 15 - 22 = -7, so it is raised to left, 2.
        if (R->right < R->left) R->right = R->left;
        if (R->bottom < R->top) R->bottom = R->top;
        Message.Result = 0;
        return;
    }
    case win::WM_NCPAINT: {
        win::HDC DC = win::GetWindowDC(Handle());
        // The text area is excluded because the client area is painted separately, and drawing the
        // frame over it would wipe out the text.
        PaintFrame(DC, true);
        win::ReleaseDC(Handle(), DC);
        Message.Result = 0;
        return;
    }
    case win::WM_ERASEBKGND: {
        TCanvas C;
        C.SetHandle(reinterpret_cast<win::HDC>(Message.WParam));
        DrawEditBackGround(&C);
        DrawButtonImages(&C);
        C.SetHandle(nullptr);
        // A nonzero result tells Windows that the background is done, so it does not erase again
        // with a brush.
        Message.Result = 1;
        return;
    }
    case win::WM_NCHITTEST:
        NcHitTest(Message);
        return;
    case win::WM_PAINT:
        if (!Enabled()) {
            // The window would draw disabled text in the system's grey; the skin names its own.
            win::PaintIntoDC(Handle(), Message.WParam, [this](win::HDC DC) { PaintDisabledText(DC); });
            Message.Result = 0;
            return;
        }
        break;
    case win::WM_NCMOUSEMOVE:
        // The window layer tracks enter and leave on client moves; over the frame the pointer is on
        // the edit all the same.
        CheckMouseControl();
        SetButtonHot(Message.WParam == kEditHitButton);
        break;
    case win::WM_MOUSEMOVE:
        // A client move means the pointer is over the text area, so the button can no longer be
        // hot.
        SetButtonHot(false);
        break;
    case win::WM_NCLBUTTONDOWN:
    case win::WM_NCLBUTTONDBLCLK:
        if (ImageMouse(Message)) return;
        if (Message.WParam == kEditHitButton) {
            // The press is only recorded here and the message goes no further. The click itself
            // waits for the release.
            FButtonDown = true;
            InvalidateNC();
            return;
        }
        // The frame is no window-system part: a press on it does nothing.
        if (Message.WParam == kEditHitFrame) return;
        break;
    case win::WM_NCLBUTTONUP:
        if (ImageMouse(Message)) return;
        if (Message.WParam == kEditHitButton) {
            // Only a release that ends a press on the button clicks it.
            const bool Pressed = FButtonDown;
            // The button is released and repainted before the handler runs, so it does not look
            // pressed while the handler works. Focus is taken first as well, so the handler finds
            // the edit focused if it can be.
            FButtonDown = false;
            InvalidateNC();
            if (!Pressed) return;
            if (!Focused() && CanFocus()) SetFocus();
            if (OnButtonClick) OnButtonClick(this);
            return;
        }
        if (Message.WParam == kEditHitFrame) return;
        break;
    case kFramePaintRequest:
        // WParam carries the DC to paint into. This request gets the full frame with the text area
        // included, while the second one leaves that area out and is honoured only with the
        // matching LParam.
        PaintFrame(reinterpret_cast<win::HDC>(Message.WParam), false);
        Message.Result = kFramePaintAnswer;
        return;
    case kFramePaintRequest2:
        if (Message.LParam == kFramePaintAnswer2) {
            PaintFrame(reinterpret_cast<win::HDC>(Message.WParam), true);
            Message.Result = kFramePaintAnswer2;
            return;
        }
        break;
    default:
        break;
    }
    // The inherited handling runs first, so the cases below react to a change it has already
    // processed.
    TspCustomEdit::Dispatch(Message);
    switch (Message.Msg) {
    case win::WM_SETFOCUS:
    case win::WM_KILLFOCUS:
        AdjustTextRect(true);
        UpdateFontColor();
        InvalidateNC();
        Invalidate();
        break;
    case win::CM_MOUSEENTER:
        // A message with a nonzero LParam leaves the hover state alone and raises no event.
        if (Message.LParam != 0) break;
        FMouseIn = true;
        // A focused edit already uses the active font colour, so hovering changes only the colour
        // of an unfocused one.
        if (!Focused()) UpdateFontColor();
        if (Skinned() && !Focused()) AdjustTextRect(true);
        InvalidateNC();
        Invalidate();
        if (OnMouseEnter) OnMouseEnter(this);
        break;
    case win::CM_MOUSELEAVE:
        if (Message.LParam != 0) break;
        FMouseIn = false;
        if (!Focused()) UpdateFontColor();
        if (Skinned() && !Focused()) AdjustTextRect(true);
        ClearImageHot();
        FButtonHot = false;
        // Leaving the edit abandons a press: a later release over the button finds the flag
        // cleared and raises no click.
        FButtonDown = false;
        InvalidateNC();
        Invalidate();
        if (OnMouseLeave) OnMouseLeave(this);
        break;
    case win::CM_ENABLEDCHANGED:
        UpdateFontColor();
        InvalidateNC();
        Invalidate();
        break;
    case win::CM_FONTCHANGED:
        // Only an edit that uses its own font follows font changes with its height. While loading,
        // the streamed height is left alone.
        if (!UseSkinFont && !ComponentState().Contains(csLoading)) AdjustEditHeight();
        break;
    case win::WM_SIZE:
        AdjustTextRect(true);
        InvalidateNC();
        break;
    default:
        break;
    }
}

/*
 * Installs draw and measure handlers on the menu items of the controller's owner and paints those
 * items itself. Items arrive by two routes: a scan of the owner once loading ends, and insertion
 * notices, where a component whose type can't be told yet waits in FPending until a message posted
 * to a private window is handled. Both routes end in TakeOver, which records the item in FItems.
 * The extra width MeasureItem asks for makes room for the gutter DrawItem paints, so their sizes
 * must change together. Removal notices drop pointers from both lists, and at run time the
 * destructor takes the handlers off again.
 */
#include "rz/base/RzMenuController.h"

#include "platform/core/OsVersion.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Graphics.h"
#include "platform/gdi/Text.h"
#include "platform/gui/ImgList.h"
#include "platform/win/Windows.h"
#include "rz/base/RzColors.h"
#include "rz/base/RzGraphics.h"
#include "rz/base/RzThemeSrv.h"

#include <algorithm>

using namespace win;

namespace {

constexpr int kTextIndent = 6;
constexpr int kImageOffset = 3;
constexpr int kShortCutRightMargin = 10;
constexpr int kCheckGlyphSize = 16;
// Posted to the controller's window to look at the components inserted meanwhile.
constexpr UINT kTakeOverPending = WM_USER + 1;

// An item on the menu bar itself (not in one of its drop-downs).
bool IsMainMenuBarItem(TMenuItem* Item) {
    // An item without a parent menu gives false: the cast of a null pointer is null, so
    // menu->Items() isn't reached.
    TMenu* menu = Item->GetParentMenu();
    return dynamic_cast<TMainMenu*>(menu) && Item->Parent() == menu->Items();
}

TRect Shrunk(const TRect& R, int By) {
    return {R.Left + By, R.Top + By, R.Right - By, R.Bottom - By};
}

// Text in the canvas font and font colour over what is there.
void CanvasText(TCanvas* Canvas, const std::string& Text, const TRect& R, UINT Flags) {
    // DrawText takes font, colour and background mode from the device context, so the three are
    // set here and put back afterwards for whoever draws next.
    HDC dc = Canvas->Handle();
    HGDIOBJ oldFont = SelectObject(dc, ToObject(Canvas->Font()->Handle()));
    COLORREF oldColor = SetTextColor(dc, static_cast<COLORREF>(ColorToRGB(Canvas->Font()->Color())));
    int oldMode = SetBkMode(dc, TRANSPARENT);
    RECT r = R;
    DrawText(dc, Text.c_str(), static_cast<int>(Text.size()), &r, Flags);
    SetBkMode(dc, oldMode);
    SetTextColor(dc, oldColor);
    SelectObject(dc, oldFont);
}

struct MenuColors {
    TColor Frame, Start, Stop;
};

} // namespace

TRzMenuController::TRzMenuController(TComponent* AOwner) : TComponent(AOwner) {}

TRzMenuController::~TRzMenuController() {
    // The window goes first, so a take-over message still in its queue can't call back into a
    // half-destroyed controller.
    if (FWindow) DeallocateHWnd(FWindow);
    if (ComponentState().Contains(csDesigning)) return;
    // The installed handlers capture this, so they must come off before the object is gone.
    // Release removes the entry it is given, which ends the loop.
    while (!FItems.empty())
        Release(FItems.back());
}

void TRzMenuController::Loaded() {
    TComponent::Loaded();
    // Notification skips insertions while csLoading is set, so items streamed in with the form are
    // picked up here.
    TakeOverAll();
}

void TRzMenuController::TakeOverAll() {
    if (!Owner()) return;
    for (int i = 0; i < Owner()->ComponentCount(); ++i) {
        TComponent* component = Owner()->Components(i);
        if (ComponentState().Contains(csDesigning)) {
            if (auto* menu = dynamic_cast<TMenu*>(component)) menu->OwnerDraw = true;
        } else if (auto* item = dynamic_cast<TMenuItem*>(component)) {
            TakeOver(item);
        }
    }
}

void TRzMenuController::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    // Handled before the loading and owner checks below, since a dead pointer must leave both
    // lists whatever state the controller is in.
    if (Operation == opRemove) {
        // The item is already past its own destructor: it is only forgotten.
        FPending.erase(std::remove(FPending.begin(), FPending.end(), AComponent), FPending.end());
        FItems.erase(std::remove_if(FItems.begin(), FItems.end(),
                                    [&](TMenuItem* I) { return static_cast<TComponent*>(I) == AComponent; }),
                     FItems.end());
        return;
    }
    auto* item = dynamic_cast<TMenuItem*>(AComponent);
    if (ComponentState().Contains(csLoading) || !Owner() || AComponent->Owner() != Owner()) return;
    if (ComponentState().Contains(csDesigning)) {
        if (auto* menu = dynamic_cast<TMenu*>(AComponent)) menu->OwnerDraw = true;
    } else if (item) {
        TakeOver(item);
    } else {
        // One message serves a whole batch: it is posted when the list grows from empty to one
        // entry, and further insertions before it is handled just join the list.
        FPending.push_back(AComponent);
        if (!FWindow)
            FWindow = AllocateHWnd([this](HWND H, UINT Msg, WPARAM W, LPARAM L) -> LRESULT {
                if (Msg != kTakeOverPending) return DefWindowProc(H, Msg, W, L);
                TakeOverPending();
                return 0;
            });
        if (FPending.size() == 1) PostMessage(FWindow, kTakeOverPending, 0, 0);
    }
}

void TRzMenuController::TakeOverPending() {
    // The swap empties FPending before the work starts, so an insertion made during the loop
    // brings the size to 1 again and posts a fresh message.
    std::vector<TComponent*> pending;
    pending.swap(FPending);
    for (TComponent* component : pending)
        if (auto* item = dynamic_cast<TMenuItem*>(component)) TakeOver(item);
}

void TRzMenuController::TakeOver(TMenuItem* Item) {
    if (Item->OnAdvancedDrawItem) return; // the item draws itself
    // Catches an item that is already listed but whose draw handler has been cleared since.
    if (std::find(FItems.begin(), FItems.end(), Item) != FItems.end()) return;
    Item->OnAdvancedDrawItem = [this](TObject* Sender, TCanvas* Canvas, TRect R, TOwnerDrawState State) {
        DrawItem(static_cast<TMenuItem*>(Sender), Canvas, R, State);
    };
    Item->OnMeasureItem = [this](TObject* Sender, TCanvas* Canvas, int& Width, int& Height) {
        MeasureItem(static_cast<TMenuItem*>(Sender), Canvas, Width, Height);
    };
    // Asks for an opRemove notice when the item is freed, so that Notification can drop it from
    // FItems.
    Item->FreeNotification(this);
    FItems.push_back(Item);
}

void TRzMenuController::Release(TMenuItem* Item) {
    auto found = std::find(FItems.begin(), FItems.end(), Item);
    if (found == FItems.end()) return;
    FItems.erase(found);
    Item->OnAdvancedDrawItem = nullptr;
    Item->OnMeasureItem = nullptr;
}

void TRzMenuController::MeasureItem(TMenuItem* Item, TCanvas*, int& Width, int& Height) {
    // Height is replaced, while Width is only added to: a popup item in a menu without images
    // grows from 100 to 131.
    Height = Item->IsLine() ? kSeparatorHeight : kItemHeight;
    TMenu* menu = Item->GetParentMenu();
    if (!IsMainMenuBarItem(Item) && !(menu && menu->Images())) Width += kGutterExtraWidth;
}

void TRzMenuController::DrawItem(TMenuItem* Item, TCanvas* Canvas, TRect Rect, TOwnerDrawState State) {
    // Active themes win over GradientColorDefault; the controller's own frame and gradient colours
    // count only when neither branch applies.
    const bool themed = ThemeAware && ThemeServices()->ThemesEnabled();
    MenuColors colors;
    if (themed) {
        colors.Frame = DarkerColor(clHighlight, 30);
        colors.Stop = ComplementaryColor(clHighlight, 180);
        colors.Start = LighterColor(colors.Stop, 40);
    } else if (GradientColorDefault) {
        colors.Frame = DarkerColor(clHighlight, 30);
        const TColor base = DarkerColor(clBtnFace, 20);
        colors.Start = LighterColor(base, 20);
        colors.Stop = DarkerColor(base, 20);
    } else {
        colors = {FrameColor, GradientColorStart, GradientColorStop};
    }

    const bool mainBar = IsMainMenuBarItem(Item);
    const bool selected = State.Contains(odSelected);
    TRect gutter = Rect;
    gutter.Right = Rect.Left + kGutterWidth;
    TRect textRect = Rect;
    // In a popup the text area starts right of the gutter: with Rect.Left 0 it begins at 24, and
    // kTextIndent later moves the text to 30. Bar items have no gutter and use the full Rect.
    if (!mainBar) textRect.Left = gutter.Right;
    // Set afresh for each item, because the grey used for disabled items isn't put back at the
    // end.
    Canvas->Font()->SetColor(MenuFontColor);
    TMenu* menu = Item->GetParentMenu();
    TCustomImageList* images = menu ? menu->Images() : nullptr;
    // An index outside 0..Count-1 counts as no image.
    const bool hasImage = images && Item->ImageIndex() >= 0 && Item->ImageIndex() < images->Count();

    auto framedGradient = [&](TRect R) {
        Canvas->Brush()->SetColor(colors.Frame);
        Canvas->FrameRect(R);
        R = Shrunk(R, 1);
        PaintGradient(Canvas, R, gdHorizontalEnd, colors.Start, colors.Stop, 1);
    };
    auto checkGlyph = [&](bool Selected) {
        // For a gutter 24 wide and 22 high at (0, 0), the box runs from (1, 1) to (21, 21) and the
        // 16-pixel glyph starts at (4, 3).
        TRect box = gutter;
        box = Shrunk(box, 1);
        box.Right -= 2;
        Canvas->Brush()->SetColor(colors.Frame);
        Canvas->FrameRect(box);
        TRect inside = box;
        inside = Shrunk(inside, 1);
        const TColor dark = DarkerColor(colors.Stop, 40);
        if (Selected) {
            Canvas->Brush()->SetColor(dark);
            Canvas->FillRect(inside);
        } else {
            PaintGradient(Canvas, inside, gdHorizontalEnd, dark, colors.Start, 1);
        }
        // The item's image is drawn over the box later and takes the place of the check glyph.
        if (hasImage) return;
        const TColor oldColor = Canvas->Font()->Color();
        Canvas->Font()->SetColor(clBtnText);
        RECT glyph{gutter.Left + (gutter.Width() - kCheckGlyphSize) / 2,
                   gutter.Top + (gutter.Height() - kCheckGlyphSize) / 2, 0, 0};
        glyph.right = glyph.left + kCheckGlyphSize;
        glyph.bottom = glyph.top + kCheckGlyphSize;
        DrawFrameControl(Canvas->Handle(), &glyph, DFC_MENU,
                         Item->RadioItem() ? DFCS_MENUBULLET : DFCS_MENUCHECK);
        Canvas->Font()->SetColor(oldColor);
    };

    if (mainBar) {
        if (selected || State.Contains(odHotLight)) {
            TRect r = Rect;
            r = Shrunk(r, 1);
            framedGradient(r);
        } else {
            Canvas->Brush()->SetColor(themed ? clMenuBar : clBtnFace);
            Canvas->FillRect(textRect);
            // Newer systems grey the bar's items while the window is inactive.
            if (State.Contains(odInactive)) Canvas->Font()->SetColor(clGrayText);
        }
    } else if (selected && Item->Enabled()) {
        // The gradient covers the gutter as well as the text, so the check box has to be painted
        // after it. A selected but disabled item takes the branch below and looks unselected.
        framedGradient(Rect);
        if (Item->Checked()) checkGlyph(true);
    } else {
        PaintGradient(Canvas, gutter, gdVerticalEnd, clWhite, clBtnFace, 1);
        if (Item->Checked()) checkGlyph(false);
        Canvas->Brush()->SetColor(MenuColor);
        Canvas->FillRect(textRect);
    }
    if (!mainBar) {
        textRect.Left += kTextIndent;
        if (hasImage)
            images->Draw(Canvas, gutter.Left + kImageOffset, gutter.Top + kImageOffset, Item->ImageIndex(),
                         Item->Enabled());
    }

    // A separator ends here, before the font and brush styles are altered, so neither needs
    // restoring. In a row 3 pixels high, Top + 1 is the middle one.
    if (Item->IsLine()) {
        Canvas->Pen()->SetColor(clBtnShadow);
        Canvas->MoveTo(textRect.Left, textRect.Top + 1);
        Canvas->LineTo(textRect.Right, textRect.Top + 1);
        return;
    }
    const TFontStyles oldStyle = Canvas->Font()->Style();
    const TBrushStyle oldBrush = Canvas->Brush()->Style();
    Canvas->Brush()->SetStyle(bsClear);
    if (Item->Default()) Canvas->Font()->SetStyle(oldStyle + fsBold);
    if (!Item->Enabled()) Canvas->Font()->SetColor(clGrayText);
    UINT flags = DT_SINGLELINE | DT_VCENTER | DT_EXPANDTABS | (mainBar ? DT_CENTER : DT_LEFT);
    // Hides the underline of the access key; the & itself is still stripped from the caption.
    if (State.Contains(odNoAccel)) flags |= DT_HIDEPREFIX;
    CanvasText(Canvas, Item->Caption(), textRect, flags);
    if (!mainBar && Item->ShortCut() != scNone) {
        // The shortcut shares the caption's rectangle, font style and colour, but is aligned to
        // the right.
        TRect shortcut = textRect;
        shortcut.Right -= kShortCutRightMargin;
        CanvasText(Canvas, ShortCutToText(Item->ShortCut()), shortcut, DT_SINGLELINE | DT_VCENTER | DT_RIGHT);
    }
    Canvas->Font()->SetStyle(oldStyle);
    Canvas->Brush()->SetStyle(oldBrush);
}

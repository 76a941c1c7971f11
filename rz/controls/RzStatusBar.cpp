/*
 * Draws a status bar in a themed or a classic look, lets its size grip resize the parent form, and
 * can show one caption in place of its child panes. Themed() decides the look for both the
 * painting and the client area, so the two have to change together. Whether the grip is active is
 * cached in FSizeGripActive, which CheckSizeGrip refreshes at window creation, at each paint and
 * when the grip is switched on or off; the mouse handling relies on that cached value. AutoStyle
 * marks a bar that still has the standard borders, and changing a border through this class's
 * setters clears it. Resize keeps the last width so that it can share a change out among the
 * panes.
 */
#include "platform/gui/Forms.h"
#include "platform/gui/Messages.h"
#include "platform/win/Input.h"
#include "platform/win/WindowApi.h"
#include "rz/base/RzColors.h"
#include "rz/base/RzThemeSrv.h"
#include "rz/controls/RzPanel.h"

#include <cmath>

namespace {

// The grip's squares: top-left corners relative to (right, bottom), drawn light, then dark one pixel
// up and left.
constexpr int kGripDots[][2] = {{-5, -12}, {-5, -8}, {-5, -4}, {-9, -8}, {-9, -4}, {-13, -4}};
constexpr int kGripDotSize = 2;

} // namespace

TRzStatusBar::TRzStatusBar(TComponent* AOwner) : TRzCustomPanel(AOwner) {
    SetAlign(alBottom);
    // The inherited setters are named outright because this class's own versions clear AutoStyle
    // when they change a value.
    TRzCustomPanel::SetBorderInner(fsNone);
    TRzCustomPanel::SetBorderOuter(fsNone);
    TRzCustomPanel::SetBorderSides(sdAllSides);
    SetHeight(kDefaultHeight);
    SetBorderWidth(0);
}

TRzStatusBar::~TRzStatusBar() = default;

// Standard borders and height are applied again after loading, but only if no border change has
// cleared AutoStyle.
void TRzStatusBar::Loaded() {
    TRzCustomPanel::Loaded();
    if (AutoStyle) AdjustStyle();
}

void TRzStatusBar::AdjustStyle() {
    // The setters below may clear AutoStyle, so its value is put back at the end; restoring the
    // standard look does not count as a custom one.
    const bool keep = AutoStyle;
    SetBorderInner(fsNone);
    SetBorderOuter(fsNone);
    SetBorderSides(sdAllSides);
    SetHeight(kDefaultHeight);
    SetBorderWidth(0);
    AutoStyle = keep;
}

void TRzStatusBar::SetBorderOuter(TFrameStyleEx Value) {
    // Setting the value it already has is not a customisation, so AutoStyle survives.
    if (Value == BorderOuter()) return;
    TRzCustomPanel::SetBorderOuter(Value);
    AutoStyle = false;
}

void TRzStatusBar::SetBorderInner(TFrameStyleEx Value) {
    if (Value == BorderInner()) return;
    TRzCustomPanel::SetBorderInner(Value);
    AutoStyle = false;
}

void TRzStatusBar::SetBorderSides(TSides Value) {
    if (Value == BorderSides()) return;
    TRzCustomPanel::SetBorderSides(Value);
    AutoStyle = false;
}

bool TRzStatusBar::InGrip(const TPoint& P) {
    const TRect r = SizeGripRect();
    // Right and bottom edges are outside, as usual for rectangles.
    return P.X >= r.Left && P.X < r.Right && P.Y >= r.Top && P.Y < r.Bottom;
}

bool TRzStatusBar::Themed() {
    return ThemeAware() && ThemeServices()->ThemesEnabled();
}

TRect TRzStatusBar::GetClientRect() {
    TRect r = TRzCustomPanel::GetClientRect();
    // Keyed on the same test as the painting: a bar painted the classic way gets the classic client
    // area even where the theme library is present.
    if (!Themed()) {
        // From an inherited area of (0, 0, 200, 19), the classic look gives (0, 2, 200, 20) for a
        // simple bar and (-1, 1, 201, 20) for one with panes. The classic painting takes the extra
        // bottom pixel off again.
        r.Bottom += 1;
        if (FSimpleStatus) {
            r.Top = 2;
        } else {
            r.Top = 1;
            r.Left -= 1;
            r.Right += 1;
        }
    } else if (FSimpleStatus) {
        r.Left += 1;
        r.Top += 1;
        r.Right -= 1;
    }
    return r;
}

void TRzStatusBar::CheckSizeGrip() {
    TCustomForm* form = GetParentForm(this);
    // The grip is active only on a form whose border can be dragged and that is not maximized;
    // without a parent form it is off.
    FSizeGripActive = form && (form->BorderStyle() == bsSizeable || form->BorderStyle() == bsSizeToolWin) &&
                      form->WindowState() != wsMaximized;
}

void TRzStatusBar::CreateWnd() {
    CheckSizeGrip();
    TRzCustomPanel::CreateWnd();
}

void TRzStatusBar::SetShowSizeGrip(bool Value) {
    if (Value == FShowSizeGrip) return;
    FShowSizeGrip = Value;
    CheckSizeGrip();
    Invalidate();
}

void TRzStatusBar::SetSimpleCaption(const std::string& Value) {
    if (Value == FSimpleCaption) return;
    FSimpleCaption = Value;
    Invalidate();
}

void TRzStatusBar::SetSimpleFrameStyle(TFrameStyle Value) {
    if (Value == FSimpleFrameStyle) return;
    FSimpleFrameStyle = Value;
    Invalidate();
}

void TRzStatusBar::SetSimpleStatus(bool Value) {
    if (Value == FSimpleStatus) return;
    FSimpleStatus = Value;
    // Alignment is held back while the children change visibility, so they are laid out once at
    // the end and not after each change.
    DisableAlign();
    for (int i = 0; i < ControlCount(); ++i)
        Controls(i)->SetVisible(!Value);
    EnableAlign();
    Invalidate();
}

void TRzStatusBar::WndProc(TMessage& Message) {
    if (Message.Msg == win::WM_LBUTTONDOWN && FShowSizeGrip && FSizeGripActive) {
        // The coordinates are two signed 16-bit halves. The casts keep the sign, so 0xFFFF becomes
        // -1 and not 65535.
        const TPoint p(static_cast<short>(Message.LParam & 0xFFFF),
                       static_cast<short>((Message.LParam >> 16) & 0xFFFF));
        if (InGrip(p)) {
            // The capture has to be released first, so that the form's own sizing loop can take
            // the mouse. The command then starts that loop as if the form's bottom right corner
            // had been pressed.
            win::ReleaseCapture();
            if (TCustomForm* form = GetParentForm(this))
                win::SendMessage(form->Handle(), win::WM_SYSCOMMAND, win::SC_SIZE + win::WMSZ_BOTTOMRIGHT, 0);
            return;
        }
    }
    if (Message.Msg == win::WM_SETCURSOR && FShowSizeGrip && FSizeGripActive) {
        // This message carries no pointer position, so it is asked for and converted from screen
        // coordinates.
        win::POINT screen{};
        win::GetCursorPos(&screen);
        const TPoint p = ScreenToClient(TPoint(screen.x, screen.y));
        if (InGrip(p)) {
            win::SetCursor(Screen->Cursors(crSizeNWSE));
            Message.Result = 1;
            return;
        }
    }
    TRzCustomPanel::WndProc(Message);
}

void TRzStatusBar::DrawSimpleStatusBorder(TRect R) {
    TCanvas* c = Canvas();
    if (Themed()) {
        ThemeServices()->DrawElement(c->Handle(), ThemeServices()->GetElementDetails(tsPane), R);
        return;
    }
    c->Brush()->SetColor(Color());
    c->FillRect(R);
    if (FSimpleFrameStyle != fsFlat) {
        DrawBorder(c, R, FSimpleFrameStyle);
        return;
    }
    // A flat frame without its corner pixels.
    c->Pen()->SetColor(AdjustColor(FlatColor(), FlatColorAdjustment()));
    // LineTo leaves out its end point. For R = (0, 0, 10, 6) the left line covers y 1 to 4 and the
    // top line x 1 to 8, so the four corners stay in the fill colour.
    c->MoveTo(R.Left, R.Top + 1);
    c->LineTo(R.Left, R.Bottom - 1);
    c->MoveTo(R.Left + 1, R.Top);
    c->LineTo(R.Right - 1, R.Top);
    c->MoveTo(R.Right - 1, R.Top + 1);
    c->LineTo(R.Right - 1, R.Bottom - 1);
    c->MoveTo(R.Left + 1, R.Bottom - 1);
    c->LineTo(R.Right - 1, R.Bottom - 1);
}

void TRzStatusBar::Paint() {
    TCanvas* c = Canvas();
    // The form may have been maximized or given another border since the last check, so the grip's
    // state is refreshed before it is used below.
    CheckSizeGrip();
    if (Themed()) {
        const TRect all = Rect(0, 0, Width(), Height());
        ThemeServices()->DrawElement(c->Handle(), ThemeServices()->GetElementDetails(tsStatusRoot), all);
        if (FSimpleStatus && !FSimpleCaption.empty()) {
            const std::wstring text(FSimpleCaption.begin(), FSimpleCaption.end());
            ThemeServices()->DrawText(c->Handle(), ThemeServices()->GetElementDetails(tsPane), text,
                                      ClientRect(), win::DT_SINGLELINE | win::DT_VCENTER, 0);
        }
    } else {
        TRzCustomPanel::Paint();
        if (FSimpleStatus) {
            TRect r = ClientRect();
            // Takes back the pixel that GetClientRect adds at the bottom for the classic look.
            r.Bottom -= 1;
            DrawSimpleStatusBorder(r);
            r = Rect(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1);
            if (!FSimpleCaption.empty()) {
                c->Font()->Assign(Font());
                c->Brush()->SetColor(Color());
                // The height of "Pp", with a tall letter and a descender, stands in for the
                // caption's own, so the text sits at the same level whatever it says.
                c->TextRect(r, r.Left + 2, r.Top + (r.Height() - c->TextHeight("Pp")) / 2, FSimpleCaption);
            }
        }
    }
    // The grip goes last, over whatever the bar has drawn in that corner.
    if (FShowSizeGrip && FSizeGripActive) DrawSizeGrip();
}

void TRzStatusBar::DrawSizeGrip() {
    TCanvas* c = Canvas();
    TRect r = ClientRect();
    r.Bottom -= 1;
    if (Themed()) {
        const TRect grip(r.Right - kThemedGripWidth, r.Top, r.Right, r.Bottom);
        ThemeServices()->DrawElement(c->Handle(), ThemeServices()->GetElementDetails(tsGripper), grip);
        return;
    }
    // The light squares are all drawn before the dark ones, which overlap them. With right and
    // bottom at 200 and 20, the first entry gives a light square at (195, 8) and a dark one at
    // (194, 7).
    for (int shade = 0; shade < 2; ++shade) {
        const TColor color = shade == 0 ? clBtnHighlight : clBtnShadow;
        c->Pen()->SetColor(color);
        c->Brush()->SetColor(color);
        for (const auto& d : kGripDots) {
            const int x = r.Right + d[0] - shade, y = r.Bottom + d[1] - shade;
            c->Rectangle(x, y, x + kGripDotSize, y + kGripDotSize);
        }
    }
}

void TRzStatusBar::Resize() {
    TRzCustomPanel::Resize();
    // The first resize only records a width to compare with, so the panes keep their initial
    // sizes.
    if (FFirstResize) {
        FFirstResize = false;
        FWidthChange = 0;
        FLastWidth = Width();
    } else {
        FWidthChange = Width() - FLastWidth;
    }
    // The test of FLastWidth also guards the division below.
    if (AutoScalePanes && ControlCount() > 0 && FWidthChange != 0 && FLastWidth > 0) {
        DisableAlign();
        for (int i = 0; i < ControlCount(); ++i) {
            TControl* pane = Controls(i);
            // A pane of 100 in a bar going from 400 to 500 has a share of 0.25 and grows by 25.
            // Each pane is rounded by itself, so the sum may differ from the bar's change by a few
            // pixels.
            const float share = static_cast<float>(pane->Width()) / static_cast<float>(FLastWidth);
            pane->SetWidth(pane->Width() + static_cast<int>(std::nearbyint(FWidthChange * share)));
        }
        EnableAlign();
    }
    // Updated only after the loop, which needs the old width for the shares.
    FLastWidth = Width();
}

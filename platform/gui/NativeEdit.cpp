// The "EDIT" window class. Positions are byte offsets into the UTF-8 text; the caret moves by code
// points and over a CR LF pair as one step. A multi-line edit keeps the layout of its visual lines
// (wrapped unless it scrolls horizontally) and the state of both scroll bars whether they show or not.
#include "platform/gui/NativeEdit.h"
#include "platform/gui/EditReadingOrder.h"
#include "platform/gui/NativeWindowState.h"

#include "platform/gdi/Color.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/Text.h"
#include "platform/win/Geometry.h"
#include "platform/win/Input.h"
#include "platform/win/Paint.h"
#include "platform/win/ScrollBar.h"
#include "platform/win/System.h"
#include "platform/win/WindowApi.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace win {
namespace {

// A visual line as the half-open byte range [Start, End) of Edit::Text, without its break.
// "ab\r\ncd" gives {0, 2} and {4, 6}: bytes 2 and 3 belong to neither range.
struct Line {
    int Start = 0;
    int End = 0; // before the line break, or where the line wraps
};

// The state of one window, made at WM_NCCREATE and erased at WM_NCDESTROY. A message sent to the
// parent or to the edit itself may destroy the window, so a pointer to this must be looked up
// again with Find after such a call.
struct Edit {
    HWND Hwnd = nullptr;
    std::string Text;
    // The fixed end of the selection; Caret is the end that moves. Either may be the greater, and
    // equal values mean that nothing is selected. Both must stay on character boundaries within
    // Text.
    int Anchor = 0;
    int Caret = 0;
    // One level of undo: the text and selection before the last change.
    std::string UndoText;
    int UndoAnchor = 0;
    int UndoCaret = 0;
    bool CanUndo = false;
    // Typed characters that continue the last typed run share one undo step.
    bool Typing = false;
    std::string PendingUtf8; // the bytes of a character still arriving one WM_CHAR at a time
    // Counted in bytes of UTF-8, not in characters.
    int Limit = kEditMaxText;
    bool Modified = false;
    // The mask character, or 0 to show the text itself.
    char Password = 0;
    int LeftMargin = 0;
    int RightMargin = 0;
    // In client coordinates. While FormatSet is false, FormatRect recomputes it from the client
    // area and the margins; once EM_SETRECT has set it, it stays as given.
    RECT Format{};
    bool FormatSet = false;
    // Null stands for the stock GUI font. The handle is the caller's: nothing here deletes it.
    HFONT Font = nullptr;
    // A memory DC that keeps the edit's font selected, so that text can be measured outside
    // painting. OldFont is the object it held at first, put back before the DC is deleted.
    HDC Measure = nullptr;
    HGDIOBJ OldFont = nullptr;
    // Widths of characters outside ASCII, keyed by their UTF-8 bytes packed into one number.
    std::unordered_map<std::uint32_t, int> Widths;
    int AsciiWidths[128]; // -1: not measured yet; the common case without a map look-up
    int LineHeight = 16;
    // In rising order of Start and never empty after Relayout: an empty text still has the line
    // {0, 0}. Much of the code indexes it without a test.
    std::vector<Line> Lines;
    // Width in pixels of the widest line; it sets the horizontal scroll range.
    int MaxWidth = 0;
    // Index in Lines of the top visible row. XOffset is the horizontal counterpart, in pixels.
    int FirstLine = 0;
    int XOffset = 0;
    bool Dragging = false;
    bool Focused = false;
    // The bars the window was made with: only these keep scroll state.
    bool WantVBar = false;
    bool WantHBar = false;
};

auto& Edits() {
    return WindowStates<Edit>();
}

Edit* Find(HWND H) {
    return FindWindowState<Edit>(H);
}

DWORD Style(const Edit& E) {
    // Read from the window on each call, so a style changed later with SetWindowLong, as
    // EM_SETREADONLY does, takes effect without a copy to update.
    return static_cast<DWORD>(GetWindowLong(E.Hwnd, GWL_STYLE));
}
bool Multi(const Edit& E) {
    return Style(E) & ES_MULTILINE;
}
bool ReadOnly(const Edit& E) {
    return Style(E) & ES_READONLY;
}
// A multi-line style without vertical scrolling or Enter is one visible line that takes a formatting
// rectangle: it keeps single-line text.
bool OneLine(const Edit& E) {
    // This decides how text is normalised; layout, keys and scrolling go by Multi instead.
    return !Multi(E) || !(Style(E) & (ES_AUTOVSCROLL | WS_VSCROLL | ES_WANTRETURN));
}
bool Wraps(const Edit& E) {
    // Either horizontal scrolling style turns wrapping off, since lines may then run past the
    // right edge.
    return Multi(E) && !(Style(E) & (ES_AUTOHSCROLL | WS_HSCROLL));
}

// ---- text positions ------------------------------------------------------------------------------
bool IsTrail(char C) {
    // UTF-8 continuation bytes have the form 10xxxxxx. In C3 A9 the first byte masks to C0 and
    // starts a character, the second masks to 80 and continues it.
    return (static_cast<unsigned char>(C) & 0xC0) == 0x80;
}
// The next caret stop after P, which must itself be a boundary. In "a\r\nb" the stop after 1 is 3.
// At or past the end it stays at the size of the text, so callers can step without a range test.
int Next(const std::string& T, int P) {
    int N = static_cast<int>(T.size());
    if (P >= N) return N;
    if (T[static_cast<size_t>(P)] == '\r' && P + 1 < N && T[static_cast<size_t>(P) + 1] == '\n') return P + 2;
    ++P;
    while (P < N && IsTrail(T[static_cast<size_t>(P)]))
        ++P;
    return P;
}
// Mirror of Next: steps back over a CR LF pair at once, otherwise to the byte that starts the
// previous character, and stays at 0 at the start.
int Prev(const std::string& T, int P) {
    if (P <= 0) return 0;
    if (P >= 2 && T[static_cast<size_t>(P) - 1] == '\n' && T[static_cast<size_t>(P) - 2] == '\r')
        return P - 2;
    --P;
    while (P > 0 && IsTrail(T[static_cast<size_t>(P)]))
        --P;
    return P;
}
bool IsWordChar(char C) {
    auto U = static_cast<unsigned char>(C);
    // Each byte of a multi-byte character counts as a word character, so the byte-by-byte word
    // scans cannot stop in the middle of one.
    return U >= 0x80 || std::isalnum(U) || C == '_';
}
bool IsSpace(char C) {
    return C == ' ' || C == '\t';
}
int SelMin(const Edit& E) {
    return std::min(E.Anchor, E.Caret);
}
int SelMax(const Edit& E) {
    return std::max(E.Anchor, E.Caret);
}

// ---- measuring and layout ------------------------------------------------------------------------
void ForgetWidths(Edit& E) {
    // Both caches hold widths for the font selected in Measure, so they must be emptied whenever
    // that font changes.
    E.Widths.clear();
    std::fill(std::begin(E.AsciiWidths), std::end(E.AsciiWidths), -1);
}

void SelectFont(Edit& E) {
    // The DC is made on the first call and reused for later fonts.
    if (!E.Measure) {
        HDC Screen = GetDC(nullptr);
        E.Measure = CreateCompatibleDC(Screen);
        ReleaseDC(nullptr, Screen);
        E.OldFont = nullptr;
    }
    HGDIOBJ F = E.Font ? ToObject(E.Font) : GetStockObject(DEFAULT_GUI_FONT);
    HGDIOBJ Old = SelectObject(E.Measure, F);
    // Only the first object replaced is kept. On later calls Old is the previous font of the edit,
    // which must not take the place of the DC's original one.
    if (!E.OldFont) E.OldFont = Old;
    ForgetWidths(E);
    TEXTMETRIC Tm;
    GetTextMetrics(E.Measure, &Tm);
    // At least 1, because VisibleLines and CharAt divide by it.
    E.LineHeight = std::max(1, static_cast<int>(Tm.tmHeight));
}

int CharWidth(Edit& E, const char* P, int Len) {
    // With a mask set, each character is as wide as the mask, whatever the text holds.
    if (E.Password) {
        P = &E.Password;
        Len = 1;
    }
    // A tab is a fixed eight blanks wide and does not align to tab stops, so its width does not
    // depend on where it stands in the line.
    if (*P == '\t') return 8 * CharWidth(E, " ", 1);
    auto First = static_cast<unsigned char>(*P);
    if (Len == 1 && First < 128) {
        // A reference into the table, so that the measured width is stored for the next call.
        int& W = E.AsciiWidths[First];
        if (W < 0) {
            SIZE Sz{};
            GetTextExtentPoint32(E.Measure, P, 1, &Sz);
            W = Sz.cx;
        }
        return W;
    }
    // Packs up to four bytes, the longest UTF-8 character: C3 A9 becomes 0xC3A9.
    std::uint32_t Key = 0;
    for (int I = 0; I < Len && I < 4; ++I)
        Key = (Key << 8) | static_cast<unsigned char>(P[I]);
    auto It = E.Widths.find(Key);
    if (It != E.Widths.end()) return It->second;
    SIZE Sz{};
    GetTextExtentPoint32(E.Measure, P, Len, &Sz);
    E.Widths.emplace(Key, Sz.cx);
    return Sz.cx;
}

// The pen advance of every character from A to B, one entry per character.
void Advances(Edit& E, int A, int B, std::vector<int>& Out) {
    // The caller's vector is reused from run to run, so the entries of the last run go first.
    Out.clear();
    for (int P = A; P < B;) {
        int Q = Next(E.Text, P);
        Out.push_back(CharWidth(E, E.Text.data() + P, Q - P));
        P = Q;
    }
}

int Span(Edit& E, int A, int B) {
    // Adds the widths in byte order. This gives a column only for text drawn plainly from left to
    // right; other lines go through Reading.
    int W = 0;
    for (int P = A; P < B;) {
        int Q = Next(E.Text, P);
        W += CharWidth(E, E.Text.data() + P, Q - P);
        P = Q;
    }
    return W;
}

// ---- lines in their reading order ---------------------------------------------------------------
bool ReadsRightToLeft(const Edit& E) {
    return (GetWindowLong(E.Hwnd, GWL_EXSTYLE) & WS_EX_RTLREADING) != 0;
}
// Whether bytes [A, B) are laid out in their reading order (a password shows only its mask).
bool InReadingOrder(Edit& E, int A, int B) {
    return !E.Password && NeedsReadingOrder(E.Text, A, B, ReadsRightToLeft(E));
}
ReadingLine Reading(Edit& E, int A, int B) {
    // The layout is worked out anew on each call and not kept, so it cannot go stale after an
    // edit, but repeated calls repeat the work.
    return LayOutReadingLine(E.Measure, E.Text, A, B, ReadsRightToLeft(E));
}
// The width of bytes [A, B) as one line drawn.
int LineWidth(Edit& E, int A, int B) {
    return InReadingOrder(E, A, B) ? Reading(E, A, B).Width() : Span(E, A, B);
}

RECT DefaultFormat(const Edit& E) {
    RECT C;
    GetClientRect(E.Hwnd, &C);
    C.left += E.LeftMargin;
    // Keeps the width from going negative. A client 10 wide with margins of 8 and 8 gives left 8
    // and right 8 rather than 2.
    C.right = std::max(C.left, C.right - E.RightMargin);
    return C;
}

const RECT& FormatRect(Edit& E) {
    // Computed afresh on each call while no rectangle is fixed, so it follows size and margins.
    // The result refers to E.Format and lasts only as long as the edit.
    if (!E.FormatSet) E.Format = DefaultFormat(E);
    return E.Format;
}

int FormatWidth(Edit& E) {
    const RECT& R = FormatRect(E);
    return std::max(0, static_cast<int>(R.right - R.left));
}

int VisibleLines(Edit& E) {
    const RECT& R = FormatRect(E);
    // Whole rows only: a height of 50 with rows of 16 gives 3. The minimum of 1 keeps scrolling
    // and paging meaningful in an edit lower than one row.
    return std::max(1, static_cast<int>(R.bottom - R.top) / E.LineHeight);
}

int BreakLength(const std::string& T, int P) {
    // Zero means that no break starts at P, also at the end of the text. CR LF counts 2, a lone CR
    // or LF 1.
    if (P >= static_cast<int>(T.size())) return 0;
    if (T[static_cast<size_t>(P)] == '\r')
        return P + 1 < static_cast<int>(T.size()) && T[static_cast<size_t>(P) + 1] == '\n' ? 2 : 1;
    return T[static_cast<size_t>(P)] == '\n' ? 1 : 0;
}

// Rebuilds Lines and MaxWidth from the text, style, font and formatting width; call it after a
// change to any of them. Each pass of the outer loop handles the text up to one break. A text
// ending in a break gets an empty last line: "a\r\n" gives {0, 1} and {3, 3}.
void Relayout(Edit& E) {
    E.Lines.clear();
    E.MaxWidth = 0;
    const std::string& T = E.Text;
    int N = static_cast<int>(T.size());
    // A single-line edit has exactly one line, whatever its width.
    if (!Multi(E)) {
        E.Lines.push_back({0, N});
        E.MaxWidth = LineWidth(E, 0, N);
        return;
    }
    bool Wrap = Wraps(E);
    int Width = FormatWidth(E);
    int P = 0;
    while (true) {
        int EndOfLine = P;
        while (EndOfLine < N && !BreakLength(T, EndOfLine))
            ++EndOfLine;
        int Start = P;
        if (Wrap) {
            // Greedy: break after the last blank that fits, else before the first character that
            // does not fit (a line keeps at least one character).
            int W = 0, LastBlank = -1;
            for (int Q = Start; Q < EndOfLine;) {
                int R = Next(T, Q);
                int Cw = CharWidth(E, T.data() + Q, R - Q);
                // Blanks may hang past the right edge and do not cause a wrap themselves. Q >
                // Start lets the first character stay even if it is too wide, so each cut moves
                // forward and the loop ends.
                if (W + Cw > Width && Q > Start && !IsSpace(T[static_cast<size_t>(Q)])) {
                    // With characters 10 wide and a width of 50, "aaa bbb" overflows at the
                    // second-last character's successor, offset 6... the cut falls back to 4,
                    // after the blank, giving {0, 4} and {4, 7}.
                    int Cut = LastBlank > Start ? LastBlank : Q;
                    E.Lines.push_back({Start, Cut});
                    E.MaxWidth = std::max(E.MaxWidth, LineWidth(E, Start, Cut));
                    Start = Cut;
                    W = 0;
                    LastBlank = -1;
                    // Measuring starts again at the cut, since the characters between the cut and
                    // the overflow now belong to the new line.
                    Q = Start;
                    continue;
                }
                W += Cw;
                // The position after the blank, so the blank stays at the end of the upper line.
                if (IsSpace(T[static_cast<size_t>(Q)])) LastBlank = R;
                Q = R;
            }
        }
        // What is left after the last wrap, or the whole stretch when nothing wrapped; for an
        // empty stretch this is an empty line.
        E.Lines.push_back({Start, EndOfLine});
        E.MaxWidth = std::max(E.MaxWidth, LineWidth(E, Start, EndOfLine));
        if (EndOfLine >= N) break;
        P = EndOfLine + BreakLength(T, EndOfLine);
    }
}

int LineOf(const Edit& E, int Pos) {
    // The last line starting at or before Pos: a wrapped line's end belongs to the next line.
    auto It = std::upper_bound(E.Lines.begin(), E.Lines.end(), Pos,
                               [](int P, const Line& L) { return P < L.Start; });
    return std::max(0, static_cast<int>(It - E.Lines.begin()) - 1);
}

int AlignOffset(Edit& E, const Line& L) {
    DWORD S = Style(E);
    // The space left on the line. A line that fills or exceeds the width starts at the left edge,
    // and XOffset alone decides which part shows.
    int Free = FormatWidth(E) - LineWidth(E, L.Start, L.End);
    if (Free <= 0) return 0;
    // A right-to-left window's text starts at the right unless it asks to be centred.
    const bool FromRight = (GetWindowLong(E.Hwnd, GWL_EXSTYLE) & WS_EX_RIGHT) && !(S & ES_CENTER);
    // One pixel stays free for the caret after the last character. Text 80 wide in 100 leaves 20
    // free and starts at 19, so the caret at its end stands at 99, the last column inside.
    if ((S & ES_RIGHT) || FromRight) return Free - 1;
    if (S & ES_CENTER) return Free / 2;
    return 0;
}

// The column of a caret at Pos on line L, from where the line is drawn.
int CaretColumn(Edit& E, const Line& L, int Pos) {
    // A position inside the line's break counts as the line's end, so the caret never stands
    // beyond the text drawn.
    Pos = std::min(Pos, L.End);
    return InReadingOrder(E, L.Start, L.End) ? Reading(E, L.Start, L.End).CaretColumn(Pos)
                                             : Span(E, L.Start, Pos);
}

// Client coordinates of the caret at Pos, with scrolling and alignment applied. The point may lie
// outside the formatting rectangle when Pos is scrolled out of view.
POINT PosOf(Edit& E, int Pos) {
    int I = LineOf(E, Pos);
    const Line& L = E.Lines[static_cast<size_t>(I)];
    const RECT& R = FormatRect(E);
    int X = R.left - E.XOffset + AlignOffset(E, L) + CaretColumn(E, L, Pos);
    int Y = R.top + (I - E.FirstLine) * E.LineHeight;
    return POINT{X, Y};
}

// Inverse of PosOf: the character boundary nearest to a client point. Points above, below or
// beside the text are taken to the nearest row and to that row's start or end, so the result is
// always a valid position.
int CharAt(Edit& E, POINT P, int* LineIndex = nullptr) {
    const RECT& R = FormatRect(E);
    // A point above the rectangle needs its own case: integer division would turn -5 / 16 into 0
    // and hide that it lies above. Row -1 lets a drag there reach the line before the first
    // visible one.
    int Row = P.y < R.top ? -1 : (P.y - R.top) / E.LineHeight;
    int I = std::clamp(E.FirstLine + Row, 0, static_cast<int>(E.Lines.size()) - 1);
    if (LineIndex) *LineIndex = I;
    const Line& L = E.Lines[static_cast<size_t>(I)];
    int X = R.left - E.XOffset + AlignOffset(E, L);
    if (InReadingOrder(E, L.Start, L.End)) return Reading(E, L.Start, L.End).PositionAt(P.x - X);
    for (int Q = L.Start; Q < L.End;) {
        int Nq = Next(E.Text, Q);
        int W = CharWidth(E, E.Text.data() + Q, Nq - Q);
        // The middle of a character divides its two sides. For a character 10 wide, an offset of 4
        // gives the position before it and 5 the position after it.
        if (P.x < X + W / 2) return Q;
        X += W;
        Q = Nq;
    }
    return L.End;
}

// ---- scrolling -----------------------------------------------------------------------------------
void ClampScroll(Edit& E) {
    // Brings both scroll positions back into range after the text, layout or requested position
    // has changed. Needs a current Lines and MaxWidth. With 10 lines and 4 visible, FirstLine ends
    // up between 0 and 6.
    int Lines = static_cast<int>(E.Lines.size());
    E.FirstLine = std::clamp(E.FirstLine, 0, std::max(0, Lines - VisibleLines(E)));
    if (!Multi(E)) E.FirstLine = 0;
    // The extra pixel is the column of a caret after the last character of the widest line.
    E.XOffset = std::clamp(E.XOffset, 0, std::max(0, E.MaxWidth + 1 - FormatWidth(E)));
    if (Wraps(E)) E.XOffset = 0;
}

void UpdateBars(Edit& E) {
    if (!Multi(E)) return;
    SCROLLINFO Si;
    // The bars stay (disabled) when there is nothing to scroll: the state stays readable either way.
    Si.fMask = SIF_ALL | SIF_DISABLENOSCROLL;
    if (E.WantVBar) {
        Si.nMin = 0;
        // The range is inclusive. Ten lines with 4 visible give a maximum of 9 and a page of 4, so
        // the last position is 9 - 4 + 1 = 6, the same bound as in ClampScroll.
        Si.nMax = std::max(0, static_cast<int>(E.Lines.size()) - 1);
        Si.nPage = static_cast<UINT>(VisibleLines(E));
        Si.nPos = E.FirstLine;
        SetScrollInfo(E.Hwnd, SB_VERT, &Si, TRUE);
        // Five lines with 4 visible give 4 >= 4 and enable the bar; four lines give 3 >= 4, which
        // is false, and disable it.
        EnableScrollBar(E.Hwnd, SB_VERT,
                        Si.nMax >= static_cast<int>(Si.nPage) ? ESB_ENABLE_BOTH : ESB_DISABLE_BOTH);
    }
    if (E.WantHBar) {
        Si.nMin = 0;
        // With the page taken off, the last position is MaxWidth + 1 less the page, matching
        // ClampScroll.
        Si.nMax = E.MaxWidth;
        Si.nPage = static_cast<UINT>(FormatWidth(E));
        Si.nPos = E.XOffset;
        SetScrollInfo(E.Hwnd, SB_HORZ, &Si, TRUE);
        EnableScrollBar(E.Hwnd, SB_HORZ,
                        Si.nMax >= static_cast<int>(Si.nPage) ? ESB_ENABLE_BOTH : ESB_DISABLE_BOTH);
    }
}

void PlaceCaret(Edit& E) {
    // The caret is shared with other windows, so an edit without the focus must not move it.
    if (!E.Focused) return;
    POINT P = PosOf(E, E.Caret);
    SetCaretPos(P.x, P.y);
}

void Redraw(Edit& E) {
    InvalidateRect(E.Hwnd, nullptr, TRUE);
}

// The common way to change the scroll position: callers may pass values out of range, which are
// clamped here. If nothing moves, nothing is updated or repainted, so a caller that changed text
// or selection must do that itself.
void ScrollTo(Edit& E, int First, int XOffset) {
    int OldFirst = E.FirstLine, OldX = E.XOffset;
    E.FirstLine = First;
    E.XOffset = XOffset;
    ClampScroll(E);
    if (E.FirstLine == OldFirst && E.XOffset == OldX) return;
    UpdateBars(E);
    PlaceCaret(E);
    Redraw(E);
}

// Scrolls by the least number of rows that shows the caret's line: up to make it the first row or
// down to make it the last.
void ScrollCaretIntoView(Edit& E) {
    int I = LineOf(E, E.Caret);
    int First = E.FirstLine;
    if (I < First) First = I;
    if (I >= First + VisibleLines(E)) First = I - VisibleLines(E) + 1;
    int X = E.XOffset;
    if (!Wraps(E)) {
        const Line& L = E.Lines[static_cast<size_t>(I)];
        int Cx = CaretColumn(E, L, E.Caret);
        int W = FormatWidth(E);
        // Scrolling sideways goes a quarter of the width further than needed, so that typing at
        // the edge does not scroll at each character. With a width of 100, an offset of 0 and the
        // caret at 120, the new offset is 120 - 100 + 1 + 25 = 46, before ClampScroll limits it.
        if (Cx < X) X = std::max(0, Cx - W / 4);
        if (Cx > X + W - 1) X = Cx - W + 1 + W / 4;
    }
    ScrollTo(E, First, X);
}

// After any change of text, size or font: layout, scroll state, bars, caret and a repaint.
void Refresh(Edit& E) {
    // The steps build on each other: the lines must exist before scroll positions can be checked
    // against them or the caret found.
    Relayout(E);
    ClampScroll(E);
    ScrollCaretIntoView(E);
    // Needed even after scrolling, because ScrollTo returns early when the position is unchanged,
    // while the number of lines or the widest line may have changed.
    UpdateBars(E);
    PlaceCaret(E);
    Redraw(E);
}

// ---- notifications -------------------------------------------------------------------------------
// Sends a notification to the parent. False when the edit went away meanwhile.
bool Notify(HWND H, WORD Code) {
    // The parent's handler runs inside SendMessage and may destroy the edit. Looking it up afresh
    // tells the caller whether its Edit pointer can still be used.
    HWND Parent = GetParent(H);
    if (Parent) {
        auto Id = static_cast<int>(GetWindowLong(H, GWL_ID));
        SendMessage(Parent, WM_COMMAND, MAKEWPARAM(Id, Code), reinterpret_cast<LPARAM>(H));
    }
    return Find(H) != nullptr;
}

// ---- editing -------------------------------------------------------------------------------------
void SaveUndo(Edit& E) {
    // Copies the whole text, so this must run before the change it is to undo.
    E.UndoText = E.Text;
    E.UndoAnchor = E.Anchor;
    E.UndoCaret = E.Caret;
    E.CanUndo = true;
}

// Prepares text from outside for storage: each CR, LF or CR LF becomes CR LF, and the case styles
// are applied. "a\nb\rc" becomes "a\r\nb\r\nc". The result may be longer than the input, which is
// why the limit is checked afterwards.
std::string Normalised(const Edit& E, const std::string& S) {
    std::string Out;
    Out.reserve(S.size());
    bool M = !OneLine(E);
    DWORD St = Style(E);
    for (size_t I = 0; I < S.size(); ++I) {
        char C = S[I];
        if (C == '\r' || C == '\n') {
            // One line only: the text ends at its first line break.
            if (!M) break;
            // Skips the LF of a pair, which would otherwise count as a second break.
            if (C == '\r' && I + 1 < S.size() && S[I + 1] == '\n') ++I;
            Out += "\r\n";
            continue;
        }
        // The cast to unsigned char is needed because toupper and tolower are not defined for
        // negative values other than EOF.
        if (St & ES_UPPERCASE) C = static_cast<char>(std::toupper(static_cast<unsigned char>(C)));
        if (St & ES_LOWERCASE) C = static_cast<char>(std::tolower(static_cast<unsigned char>(C)));
        Out += C;
    }
    return Out;
}

// Replaces the selection with S (within the text limit). False when nothing changed.
bool Replace(HWND H, const std::string& Raw, bool Undoable, bool Typed) {
    // The edit must exist: the look-up is not tested. Typing, deleting, clearing and pasting all
    // come through here, and an empty S deletes the selection. After the notifications E may be
    // gone, so it is not used again.
    Edit* E = Find(H);
    std::string S = Normalised(*E, Raw);
    int A = SelMin(*E), B = SelMax(*E);
    // The selected bytes are about to go, so they count as room. With a limit of 10, 8 bytes of
    // text and 3 selected, there is room for 10 - (8 - 3) = 5.
    int Room = E->Limit - (static_cast<int>(E->Text.size()) - (B - A));
    bool Cut = false;
    // Room is negative when EM_LIMITTEXT has set a limit below the present length; it then counts
    // as 0, and deleting still works.
    if (static_cast<int>(S.size()) > std::max(0, Room)) {
        int Keep = std::max(0, Room);
        // Moves the cut back to the start of a character. With room for 4 bytes, "abc" followed by
        // C3 A9 is cut to 3, since byte 4 is a continuation byte.
        while (Keep > 0 && IsTrail(S[static_cast<size_t>(Keep)]))
            --Keep;
        S.resize(static_cast<size_t>(Keep));
        Cut = true;
    }
    if (S.empty() && A == B) {
        // Nothing fitted and nothing was selected: the parent hears of the limit, but the text and
        // the undo state stay as they were.
        if (Cut) Notify(H, EN_MAXTEXT);
        return false;
    }
    // The state is saved only at the start of a typed run. A further character joins the run if
    // the last change was typed too and nothing is selected; then the saved text is still the one
    // from before the run.
    if (Undoable && !(Typed && E->Typing && E->Caret == A && A == B)) SaveUndo(*E);
    E->Typing = Typed;
    E->Text.replace(static_cast<size_t>(A), static_cast<size_t>(B - A), S);
    E->Anchor = E->Caret = A + static_cast<int>(S.size());
    E->Modified = true;
    Refresh(*E);
    // If the parent destroys the edit on the first notification, the second is not sent.
    if (Cut && !Notify(H, EN_MAXTEXT)) return true;
    Notify(H, EN_CHANGE);
    return true;
}

// Takes offsets of any size and clamps them to the text. The two are kept in the order given, so
// Caret may come before Anchor.
void SetSelection(Edit& E, int Anchor, int Caret) {
    int N = static_cast<int>(E.Text.size());
    Anchor = std::clamp(Anchor, 0, N);
    Caret = std::clamp(Caret, 0, N);
    if (Anchor == E.Anchor && Caret == E.Caret) {
        // Even an unchanged selection brings the caret back into view, for instance after the user
        // has scrolled away.
        ScrollCaretIntoView(E);
        return;
    }
    E.Anchor = Anchor;
    E.Caret = Caret;
    // Moving the caret ends the typed run, so the next character starts a new undo step.
    E.Typing = false;
    ScrollCaretIntoView(E);
    // ScrollTo places the caret only when the view moves, so it is done here for the case where it
    // does not.
    PlaceCaret(E);
    Redraw(E);
}

void SetText(HWND H, const char* Text) {
    Edit* E = Find(H);
    // A null pointer gives an empty text.
    E->Text = Normalised(*E, Text ? Text : "");
    if (static_cast<int>(E->Text.size()) > E->Limit) E->Text.resize(static_cast<size_t>(E->Limit));
    E->Anchor = E->Caret = 0;
    // Replacing the whole text from outside is not undoable, and any earlier undo step would
    // belong to the old text.
    E->CanUndo = false;
    E->Typing = false;
    E->Modified = false;
    E->FirstLine = 0;
    E->XOffset = 0;
    Refresh(*E);
    Notify(H, EN_CHANGE);
}

void Undo(HWND H) {
    Edit* E = Find(H);
    // Without a saved step the undo fields hold nothing to restore.
    if (!E->CanUndo) return;
    // Undoing again restores what the undo replaced.
    std::swap(E->Text, E->UndoText);
    std::swap(E->Anchor, E->UndoAnchor);
    std::swap(E->Caret, E->UndoCaret);
    E->Typing = false;
    E->Modified = true;
    // The swapped text has other lines, so the layout must be rebuilt before the caret is placed
    // or painted.
    Refresh(*E);
    Notify(H, EN_CHANGE);
}

// Target of Ctrl+Left: skips blanks backwards, then a whole word, or one other character or line
// break. In "foo bar" 7 leads to 4, and 4 leads to 0.
int WordStart(const std::string& T, int P) {
    while (P > 0 && IsSpace(T[static_cast<size_t>(P) - 1]))
        --P;
    if (P > 0 && IsWordChar(T[static_cast<size_t>(P) - 1]))
        while (P > 0 && IsWordChar(T[static_cast<size_t>(P) - 1]))
            --P;
    else
        P = Prev(T, P);
    return P;
}

// Target of Ctrl+Right: skips a word, or one other character or line break, and then the blanks
// after it. In "foo bar" 0 leads to 4, the start of the next word.
int WordEnd(const std::string& T, int P) {
    int N = static_cast<int>(T.size());
    if (P < N && IsWordChar(T[static_cast<size_t>(P)]))
        while (P < N && IsWordChar(T[static_cast<size_t>(P)]))
            ++P;
    else if (P < N && !IsSpace(T[static_cast<size_t>(P)]))
        P = Next(T, P);
    while (P < N && IsSpace(T[static_cast<size_t>(P)]))
        ++P;
    return P;
}

// ---- keys ----------------------------------------------------------------------------------------
void MoveCaret(HWND H, int To, bool Extend) {
    Edit* E = Find(H);
    // Without Extend the anchor goes along with the caret, which removes the selection.
    SetSelection(*E, Extend ? E->Anchor : To, To);
}

void KeyDown(HWND H, WPARAM Key) {
    Edit* E = Find(H);
    // GetKeyState sets the high bit while a key is down, which makes its result negative.
    bool Shift = GetKeyState(VK_SHIFT) < 0, Ctrl = GetKeyState(VK_CONTROL) < 0;
    bool M = Multi(*E);
    const std::string& T = E->Text;
    int C = E->Caret;
    int I = LineOf(*E, C);
    // Refers into Lines, so it must not be used after anything that lays the text out again.
    const Line& L = E->Lines[static_cast<size_t>(I)];
    // Moves by rows while keeping the caret's present x: the target row's y is combined with that
    // x and CharAt finds the nearest character. No column is remembered between key presses.
    auto Vertical = [&](int Rows) {
        POINT P = PosOf(*E, C);
        P.y += Rows * E->LineHeight;
        // Going past the first or last line stops at that line.
        int Target = std::clamp(I + Rows, 0, static_cast<int>(E->Lines.size()) - 1);
        const RECT& R = FormatRect(*E);
        P.y = R.top + (Target - E->FirstLine) * E->LineHeight;
        // Scroll first so that the target row lies inside the formatting rectangle.
        if (Target < E->FirstLine || Target >= E->FirstLine + VisibleLines(*E)) {
            // Scrolling up makes the target the first row, scrolling down makes it the last.
            // CharAt treats any point above the rectangle as one row up, so a longer jump would
            // miss its target without this.
            int First = Target < E->FirstLine ? Target : Target - VisibleLines(*E) + 1;
            ScrollTo(*E, First, E->XOffset);
            // FirstLine has changed, possibly by less than asked because of clamping, so the row's
            // y is worked out again.
            P.y = R.top + (Target - E->FirstLine) * E->LineHeight;
        }
        MoveCaret(H, CharAt(*E, P), Shift);
    };
    switch (Key) {
    case VK_LEFT:
        MoveCaret(H, Ctrl ? WordStart(T, C) : Prev(T, C), Shift);
        return;
    case VK_RIGHT:
        MoveCaret(H, Ctrl ? WordEnd(T, C) : Next(T, C), Shift);
        return;
    case VK_UP:
        // In a single line Up and Down act as Left and Right.
        if (M)
            Vertical(-1);
        else
            MoveCaret(H, Prev(T, C), Shift);
        return;
    case VK_DOWN:
        if (M)
            Vertical(1);
        else
            MoveCaret(H, Next(T, C), Shift);
        return;
    case VK_PRIOR:
        if (M) Vertical(-VisibleLines(*E));
        return;
    case VK_NEXT:
        if (M) Vertical(VisibleLines(*E));
        return;
    case VK_HOME:
        // Ctrl+Home goes to the start of the text; plain Home goes to the start of the visual
        // line, which may be a wrapped one.
        MoveCaret(H, Ctrl || !M ? 0 : L.Start, Shift);
        return;
    case VK_END:
        MoveCaret(H, Ctrl || !M ? static_cast<int>(T.size()) : L.End, Shift);
        return;
    case VK_DELETE:
        // Shift+Delete is the older key for cutting. It is tested before the read-only check
        // because WM_CUT makes that check itself.
        if (Shift) {
            SendMessage(H, WM_CUT, 0, 0);
            return;
        }
        if (ReadOnly(*E)) return;
        // With nothing selected, the next character is selected so that Replace deletes it. A CR
        // LF goes as one, and at the end of the text the selection stays empty and nothing
        // happens.
        if (E->Anchor == E->Caret) E->Caret = Next(T, C);
        Replace(H, "", true, false);
        return;
    case VK_INSERT:
        // Insert alone does nothing: there is no overwrite mode.
        if (Shift)
            SendMessage(H, WM_PASTE, 0, 0);
        else if (Ctrl)
            SendMessage(H, WM_COPY, 0, 0);
        return;
    default:
        return;
    }
}

void Char(HWND H, WPARAM Ch) {
    Edit* E = Find(H);
    // Ctrl with a letter arrives as the letter's place in the alphabet, so 3, 22, 24 and 26 are C,
    // V, X and Z.
    switch (Ch) {
    // Ctrl+A selects the whole text, in one line or many, read-only or not.
    case 1:
        SendMessage(H, EM_SETSEL, 0, -1);
        return;
    // The clipboard and undo keys become messages to the edit itself, which a subclass may drop.
    case 3:
        SendMessage(H, WM_COPY, 0, 0);
        return;
    case 22:
        SendMessage(H, WM_PASTE, 0, 0);
        return;
    case 24:
        SendMessage(H, WM_CUT, 0, 0);
        return;
    case 26:
        SendMessage(H, WM_UNDO, 0, 0);
        return;
    default:
        break;
    }
    if (ReadOnly(*E)) {
        // Drops a half-received character, so that its bytes cannot join later input once the edit
        // is writable again.
        E->PendingUtf8.clear();
        return;
    }
    if (Ch == VK_BACK) {
        // Selects the previous character for Replace to delete. At the start of the text Prev
        // gives 0 and nothing changes.
        if (E->Anchor == E->Caret) E->Anchor = Prev(E->Text, E->Caret);
        Replace(H, "", true, false);
        return;
    }
    DWORD St = Style(*E);
    // Without ES_WANTRETURN the Enter key inserts nothing, and the test below drops it with the
    // other control characters.
    bool Break = Ch == '\r' && (St & ES_MULTILINE) && (St & ES_WANTRETURN);
    bool Tab = Ch == '\t' && (St & ES_MULTILINE);
    if (Ch < 32 && !Break && !Tab) return;
    auto B = static_cast<char>(Ch);
    if (static_cast<unsigned char>(B) >= 0x80) {
        // UTF-8 arrives a byte at a time: insert once the character is whole.
        if (!IsTrail(B)) E->PendingUtf8.clear();
        E->PendingUtf8 += B;
        auto Lead = static_cast<unsigned char>(E->PendingUtf8[0]);
        // The first byte tells the length. For E2 82 AC it is 3, so the first two bytes only wait
        // and the third triggers the insertion.
        size_t Need = Lead >= 0xF0 ? 4 : Lead >= 0xE0 ? 3 : Lead >= 0xC0 ? 2 : 1;
        if (E->PendingUtf8.size() < Need) return;
        std::string S = std::move(E->PendingUtf8);
        // A moved-from string has no guaranteed content, so it is emptied explicitly before the
        // next character.
        E->PendingUtf8.clear();
        Replace(H, S, true, true);
        return;
    }
    // Backspace has been handled above, so it still works in an edit that takes digits only.
    if ((St & ES_NUMBER) && !std::isdigit(static_cast<unsigned char>(B))) {
        MessageBeep(0);
        return;
    }
    Replace(H, Break ? std::string("\r\n") : std::string(1, B), true, true);
}

// ---- mouse ---------------------------------------------------------------------------------------
void MouseDown(HWND H, LPARAM Pos, bool Double) {
    // Taking the focus sends notifications to the parent, which may destroy the edit; hence the
    // look-up comes after it and is tested.
    if (GetFocus() != H) SetFocus(H);
    Edit* E = Find(H);
    if (!E) return;
    int P = CharAt(*E, LParamToPoint(Pos));
    if (Double) {
        // A word with the blanks after it, or the character under the pointer.
        const std::string& T = E->Text;
        int A = P, B = P;
        // In "foo bar" a double click at 5 moves A back to 4, and WordEnd then carries B from 5 to
        // 7.
        if (P < static_cast<int>(T.size()) && IsWordChar(T[static_cast<size_t>(P)])) {
            while (A > 0 && IsWordChar(T[static_cast<size_t>(A) - 1]))
                --A;
        } else if (P > 0 && IsWordChar(T[static_cast<size_t>(P) - 1])) {
            while (A > 0 && IsWordChar(T[static_cast<size_t>(A) - 1]))
                --A;
            B = A;
        }
        B = WordEnd(T, B);
        SetSelection(*E, A, B);
        return;
    }
    // With Shift held the old anchor stays and the selection grows or shrinks to the click.
    SetSelection(*E, GetKeyState(VK_SHIFT) < 0 ? E->Anchor : P, P);
    E->Dragging = true;
    // Capture keeps the mouse messages coming when the pointer leaves the window, so that a drag
    // can go on there.
    SetCapture(H);
}

// ---- painting ------------------------------------------------------------------------------------
// Asks the parent for the colours: the answer sets the DC's text colour and background mode and
// gives the brush (the stock null brush: nothing is filled).
HBRUSH AskColours(HWND H, HDC DC) {
    // A disabled or read-only edit asks with the message for static controls and gets the dialog
    // face colour by default.
    bool Static = !IsWindowEnabled(H) || (GetWindowLong(H, GWL_STYLE) & ES_READONLY);
    // The defaults are set before asking, so a parent that leaves the DC alone still gets fitting
    // colours.
    SetTextColor(DC, GetSysColor(IsWindowEnabled(H) ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
    SetBkColor(DC, GetSysColor(Static ? COLOR_BTNFACE : COLOR_WINDOW));
    SetBkMode(DC, OPAQUE);
    HWND Parent = GetParent(H);
    HBRUSH B = nullptr;
    if (Parent)
        B = reinterpret_cast<HBRUSH>(SendMessage(Parent, Static ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT,
                                                 reinterpret_cast<WPARAM>(DC), reinterpret_cast<LPARAM>(H)));
    return B ? B : GetSysColorBrush(Static ? COLOR_BTNFACE : COLOR_WINDOW);
}

void FillBackground(HWND H, HDC DC, HBRUSH B) {
    // The null brush means that what lies behind the edit is to show through.
    if (ToObject(B) == GetStockObject(NULL_BRUSH)) return;
    RECT R;
    GetClientRect(H, &R);
    FillRect(DC, &R, B);
}

// Draws bytes [A, B) with the same advances that the layout and hit testing use, so that glyphs,
// caret and clicks agree.
void DrawRun(Edit& E, HDC DC, int X, int Y, int A, int B, std::vector<int>& Dx) {
    if (A >= B) return;
    Advances(E, A, B, Dx);
    if (E.Password) {
        // One mask for each character, not for each byte: Dx has one entry per character, so its
        // size is the count.
        std::string Shown(Dx.size(), E.Password);
        ExtTextOut(DC, X, Y, 0, nullptr, Shown.data(), static_cast<UINT>(Shown.size()), Dx.data());
        return;
    }
    // Tabs show as blanks of their width.
    std::string Shown = E.Text.substr(static_cast<size_t>(A), static_cast<size_t>(B - A));
    // One byte replaces one byte, so Dx still matches; the tab's entry supplies its width.
    std::replace(Shown.begin(), Shown.end(), '\t', ' ');
    ExtTextOut(DC, X, Y, 0, nullptr, Shown.data(), static_cast<UINT>(Shown.size()), Dx.data());
}

// A line in its reading order: drawn whole, then the selected characters' columns again in the
// selection's colours.
void PaintReadingLine(Edit& E, HDC DC, int X, int Y, const Line& L, int S0, int S1) {
    const ReadingLine Shown = Reading(E, L.Start, L.End);
    std::string Text = E.Text.substr(static_cast<size_t>(L.Start), static_cast<size_t>(L.End - L.Start));
    std::replace(Text.begin(), Text.end(), '\t', ' ');
    const UINT Order = ReadsRightToLeft(E) ? ETO_RTLREADING : 0;
    ExtTextOut(DC, X, Y, Order, nullptr, Text.data(), static_cast<UINT>(Text.size()), nullptr);
    // A selection that is continuous in bytes can fall into several separate strips when the line
    // mixes directions, so a list of column ranges is painted.
    const auto Selected = Shown.Columns(std::max(S0, L.Start), std::min(S1, L.End));
    if (Selected.empty()) return;
    const COLORREF OldText = SetTextColor(DC, GetSysColor(COLOR_HIGHLIGHTTEXT));
    const COLORREF OldBk = SetBkColor(DC, GetSysColor(COLOR_HIGHLIGHT));
    for (const auto& C : Selected) {
        // The clip is restored after each strip. Otherwise the next one would be intersected with
        // it, and separate strips would leave nothing to draw.
        const int Saved = SaveDC(DC);
        IntersectClipRect(DC, X + C.first, Y, X + C.second, Y + E.LineHeight);
        RECT Cell{X + C.first, Y, X + C.second, Y + E.LineHeight};
        FillRect(DC, &Cell, GetSysColorBrush(COLOR_HIGHLIGHT));
        // The whole line is drawn again inside the clip, so each glyph keeps the place and shape
        // it had in the first pass.
        ExtTextOut(DC, X, Y, Order, nullptr, Text.data(), static_cast<UINT>(Text.size()), nullptr);
        RestoreDC(DC, Saved);
    }
    SetTextColor(DC, OldText);
    SetBkColor(DC, OldBk);
}

void Paint(HWND H, HDC DC) {
    // Asking the parent comes first, because its handler may destroy the edit; the look-up after
    // it catches that.
    HBRUSH B = AskColours(H, DC);
    Edit* E = Find(H);
    if (!E) return;
    // Disabled text is grey whatever the answer said.
    if (!IsWindowEnabled(H)) SetTextColor(DC, GetSysColor(COLOR_GRAYTEXT));
    FillBackground(H, DC, B);
    // The font and the clip set below last only until the matching RestoreDC.
    int Saved = SaveDC(DC);
    SelectObject(DC, E->Font ? ToObject(E->Font) : GetStockObject(DEFAULT_GUI_FONT));
    const RECT& R = FormatRect(*E);
    IntersectClipRect(DC, R.left, R.top, R.right, R.bottom);
    bool ShowSel = E->Anchor != E->Caret && (E->Focused || (Style(*E) & ES_NOHIDESEL));
    // With no selection to show, both ends are 0 and clamp to each line's start, so the line is
    // drawn as one plain run.
    int S0 = ShowSel ? SelMin(*E) : 0, S1 = ShowSel ? SelMax(*E) : 0;
    std::vector<int> Dx;
    int Rows = VisibleLines(*E) + 1; // a partial last row is drawn clipped
    for (int I = E->FirstLine; I < static_cast<int>(E->Lines.size()) && I < E->FirstLine + Rows; ++I) {
        const Line& L = E->Lines[static_cast<size_t>(I)];
        int X = R.left - E->XOffset + AlignOffset(*E, L);
        int Y = R.top + (I - E->FirstLine) * E->LineHeight;
        if (InReadingOrder(*E, L.Start, L.End)) {
            PaintReadingLine(*E, DC, X, Y, L, S0, S1);
            continue;
        }
        // Cuts the selection to this line, giving three runs. For the line {4, 10} and a selection
        // from 6 to 20 they are 4 to 6 plain, 6 to 10 highlighted and an empty one at 10.
        int A = std::clamp(S0, L.Start, L.End), Bs = std::clamp(S1, L.Start, L.End);
        DrawRun(*E, DC, X, Y, L.Start, A, Dx);
        X += Span(*E, L.Start, A);
        if (A < Bs) {
            COLORREF OldText = SetTextColor(DC, GetSysColor(COLOR_HIGHLIGHTTEXT));
            COLORREF OldBk = SetBkColor(DC, GetSysColor(COLOR_HIGHLIGHT));
            // The parent may have chosen a transparent background; the highlight needs an opaque
            // one to show behind the text.
            int OldMode = SetBkMode(DC, OPAQUE);
            DrawRun(*E, DC, X, Y, A, Bs, Dx);
            SetTextColor(DC, OldText);
            SetBkColor(DC, OldBk);
            SetBkMode(DC, OldMode);
            X += Span(*E, A, Bs);
        }
        DrawRun(*E, DC, X, Y, Bs, L.End, Dx);
    }
    RestoreDC(DC, Saved);
}

// ---- scroll messages -----------------------------------------------------------------------------
void ScrollMessage(HWND H, int Bar, WPARAM W) {
    Edit* E = Find(H);
    if (!Multi(*E)) return;
    bool Vert = Bar == SB_VERT;
    int Pos = Vert ? E->FirstLine : E->XOffset;
    // A horizontal step is the width of an "x", at least one pixel.
    int Line = Vert ? 1 : std::max(1, CharWidth(*E, "x", 1));
    // Paging vertically keeps one row in common: with 10 visible rows it moves by 9.
    int Page = Vert ? std::max(1, VisibleLines(*E) - 1) : std::max(1, FormatWidth(*E));
    switch (LOWORD(W)) {
    case SB_LINEUP:
        Pos -= Line;
        break;
    case SB_LINEDOWN:
        Pos += Line;
        break;
    case SB_PAGEUP:
        Pos -= Page;
        break;
    case SB_PAGEDOWN:
        Pos += Page;
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: {
        // The own bar's drag gives the full position; a message from elsewhere has 16 bits.
        SCROLLINFO Si;
        Si.fMask = SIF_TRACKPOS;
        Pos = HIWORD(W);
        // The full position is taken only while the edit holds the capture, as during a drag of
        // its own bar.
        if ((Vert ? E->WantVBar : E->WantHBar) && GetCapture() == H && GetScrollInfo(H, Bar, &Si))
            Pos = Si.nTrackPos;
        break;
    }
    case SB_TOP:
        Pos = 0;
        break;
    case SB_BOTTOM:
        // Deliberately past the last valid position; ScrollTo clamps it.
        Pos = Vert ? static_cast<int>(E->Lines.size()) : E->MaxWidth;
        break;
    default:
        return;
    }
    if (Vert)
        ScrollTo(*E, Pos, E->XOffset);
    else
        ScrollTo(*E, E->FirstLine, Pos);
}

// ---- the window procedure ------------------------------------------------------------------------
LRESULT EditProc(HWND H, UINT Msg, WPARAM W, LPARAM L) {
    Edit* E = Find(H);
    // The state must exist before any other message can be handled, so it is made at the window's
    // first creation message.
    if (Msg == WM_NCCREATE) {
        auto Made = std::make_unique<Edit>();
        Made->Hwnd = H;
        auto* Cs = reinterpret_cast<CREATESTRUCT*>(L);
        DWORD St = static_cast<DWORD>(Cs->style);
        // Taken from the creation style and kept, so later style changes do not alter which bars
        // are updated.
        Made->WantVBar = St & WS_VSCROLL;
        Made->WantHBar = St & WS_HSCROLL;
        if (St & ES_PASSWORD) Made->Password = '*';
        Edits()[H] = std::move(Made);
        E = Find(H);
        // Must come before the layout, which measures with the DC and font set up here.
        SelectFont(*E);
        E->Text = Normalised(*E, Cs->lpszName ? Cs->lpszName : "");
        Relayout(*E);
        return DefWindowProc(H, Msg, W, L);
    }
    if (!E) return DefWindowProc(H, Msg, W, L);
    switch (Msg) {
    case WM_NCDESTROY: {
        if (E->Measure) {
            // A font should not be left selected in a DC that is being deleted, so the original
            // object goes back in first.
            SelectObject(E->Measure, E->OldFont);
            DeleteDC(E->Measure);
        }
        // E is dangling from here on.
        Edits().erase(H);
        return DefWindowProc(H, Msg, W, L);
    }
    case WM_CREATE:
        Refresh(*E);
        return 0;
    case WM_SIZE:
        if (!E->FormatSet) E->Format = DefaultFormat(*E);
        Refresh(*E);
        return 0;
    case WM_SETTEXT:
        SetText(H, reinterpret_cast<const char*>(L));
        return TRUE;
    case WM_GETTEXT: {
        auto* Buf = reinterpret_cast<char*>(L);
        int Size = static_cast<int>(W);
        if (!Buf || Size <= 0) return 0;
        // The buffer size includes the terminating zero: a size of 5 takes at most 4 bytes of
        // text, and the count returned leaves the zero out.
        int N = std::min(Size - 1, static_cast<int>(E->Text.size()));
        std::copy_n(E->Text.data(), N, Buf);
        Buf[N] = 0;
        return N;
    }
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(E->Text.size());
    case WM_SETFONT:
        E->Font = reinterpret_cast<HFONT>(W);
        SelectFont(*E);
        Refresh(*E);
        // A nonzero lParam asks for the repaint at once rather than with the next paint message.
        if (L) UpdateWindow(H);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(E->Font);
    case WM_GETDLGCODE: {
        LRESULT Code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
        // Lets a multi-line edit receive keys such as Enter and Tab, which a dialog would
        // otherwise use itself.
        if (Multi(*E)) Code |= DLGC_WANTALLKEYS;
        return Code;
    }
    case WM_ERASEBKGND:
        FillBackground(H, reinterpret_cast<HDC>(W), AskColours(H, reinterpret_cast<HDC>(W)));
        return 1;
    case WM_PAINT:
    case WM_PRINTCLIENT:
        // Captures the handle and not E, since Paint looks the edit up again after asking the
        // parent.
        PaintIntoDC(H, W, [H](HDC DC) { Paint(H, DC); });
        return 0;
    case WM_ENABLE:
        Redraw(*E);
        return 0;
    case WM_SETFOCUS:
        // Order matters: PlaceCaret does nothing until Focused is set, the caret must exist before
        // it is moved, and a new caret is hidden until shown. The notification comes last because
        // the edit may not outlive it.
        E->Focused = true;
        CreateCaret(H, nullptr, 1, E->LineHeight);
        PlaceCaret(*E);
        ShowCaret(H);
        Redraw(*E);
        Notify(H, EN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        E->Focused = false;
        // Typing after the focus returns starts a new undo step.
        E->Typing = false;
        DestroyCaret();
        // The selection is hidden without the focus unless ES_NOHIDESEL is set, so a repaint is
        // needed.
        Redraw(*E);
        Notify(H, EN_KILLFOCUS);
        return 0;
    case WM_KEYDOWN:
        KeyDown(H, W);
        return 0;
    case WM_CHAR:
        Char(H, W);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        MouseDown(H, L, Msg == WM_LBUTTONDBLCLK);
        return 0;
    case WM_MOUSEMOVE:
        // The anchor stays where the button went down. A pointer outside the rectangle still gives
        // a position, and showing the caret there scrolls the text.
        if (E->Dragging && GetCapture() == H) MoveCaret(H, CharAt(*E, LParamToPoint(L)), true);
        return 0;
    case WM_LBUTTONUP:
        if (E->Dragging) {
            // Cleared first, because ReleaseCapture itself causes WM_CAPTURECHANGED.
            E->Dragging = false;
            ReleaseCapture();
        }
        return 0;
    case WM_CAPTURECHANGED:
        E->Dragging = false;
        return 0;
    case WM_VSCROLL:
    case WM_HSCROLL:
        ScrollMessage(H, Msg == WM_VSCROLL ? SB_VERT : SB_HORZ, W);
        return 0;
    case WM_MOUSEWHEEL: {
        if (!Multi(*E)) return DefWindowProc(H, Msg, W, L);
        UINT Lines = 3;
        SystemParametersInfo(SPI_GETWHEELSCROLLLINES, 0, &Lines, 0);
        int Notches = GET_WHEEL_DELTA_WPARAM(W) / WHEEL_DELTA;
        // A positive turn scrolls towards the start: a delta of 240 is two notches, which at 3
        // lines each takes 6 off FirstLine.
        ScrollTo(*E, E->FirstLine - Notches * static_cast<int>(Lines), E->XOffset);
        return 0;
    }
    case WM_COPY:
        if (E->Anchor != E->Caret && !E->Password)
            SetClipboardText(E->Text.substr(static_cast<size_t>(SelMin(*E)),
                                            static_cast<size_t>(SelMax(*E) - SelMin(*E))));
        return 0;
    case WM_CUT:
        // A password never leaves the edit.
        if (ReadOnly(*E) || E->Anchor == E->Caret || E->Password) return 0;
        // Sent as messages so that a subclass sees both steps. The first may lead to the edit's
        // destruction, hence the look-up before clearing.
        SendMessage(H, WM_COPY, 0, 0);
        if (Find(H)) SendMessage(H, WM_CLEAR, 0, 0);
        return 0;
    case WM_CLEAR:
        if (!ReadOnly(*E)) Replace(H, "", true, false);
        return 0;
    case WM_PASTE: {
        std::string S;
        if (!ReadOnly(*E) && GetClipboardText(S)) Replace(H, S, true, false);
        return 0;
    }
    case WM_UNDO:
    case EM_UNDO:
        // The result tells the caller whether anything was undone.
        if (ReadOnly(*E) || !E->CanUndo) return FALSE;
        Undo(H);
        return TRUE;
    case EM_CANUNDO:
        return E->CanUndo;
    case EM_EMPTYUNDOBUFFER:
        E->CanUndo = false;
        E->Typing = false;
        return 0;
    case EM_GETSEL: {
        auto A = static_cast<DWORD>(SelMin(*E)), B = static_cast<DWORD>(SelMax(*E));
        if (W) *reinterpret_cast<DWORD*>(W) = A;
        if (L) *reinterpret_cast<DWORD*>(L) = B;
        // The packed result has 16 bits for each end, so larger offsets are held at 0xFFFF; the
        // pointers receive the full values.
        return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(std::min<DWORD>(A, 0xFFFF)),
                                             static_cast<WORD>(std::min<DWORD>(B, 0xFFFF))));
    }
    case EM_SETSEL: {
        // Start -1 removes the selection; end -1 (or past the end) means the end of the text.
        auto Start = static_cast<int>(static_cast<std::int32_t>(W));
        auto End = static_cast<int>(static_cast<std::int32_t>(L));
        int N = static_cast<int>(E->Text.size());
        if (Start == -1) {
            SetSelection(*E, E->Caret, E->Caret);
            return 0;
        }
        if (End < 0 || End > N) End = N;
        // Start becomes the anchor and End the caret, even when End comes first.
        SetSelection(*E, std::clamp(Start, 0, N), End);
        return 0;
    }
    case EM_REPLACESEL:
        // wParam says whether the replacement can be undone.
        Replace(H, L ? reinterpret_cast<const char*>(L) : "", W != 0, false);
        return 0;
    case EM_GETMODIFY:
        return E->Modified;
    case EM_SETMODIFY:
        E->Modified = W != 0;
        return 0;
    case EM_LIMITTEXT:
        // Zero, or a value above the maximum, selects the maximum. Text already longer than the
        // new limit is kept.
        E->Limit = W == 0 || W > static_cast<WPARAM>(kEditMaxText) ? kEditMaxText : static_cast<int>(W);
        return 0;
    case EM_GETLIMITTEXT:
        return E->Limit;
    case EM_SETREADONLY: {
        LONG_PTR St = GetWindowLong(H, GWL_STYLE);
        SetWindowLong(H, GWL_STYLE, W ? (St | ES_READONLY) : (St & ~static_cast<LONG_PTR>(ES_READONLY)));
        Redraw(*E);
        return TRUE;
    }
    case EM_SETPASSWORDCHAR:
        E->Password = static_cast<char>(W);
        ForgetWidths(*E);
        Refresh(*E);
        return 0;
    case EM_GETPASSWORDCHAR:
        return static_cast<unsigned char>(E->Password);
    case EM_SETMARGINS:
        if (W & EC_LEFTMARGIN) E->LeftMargin = LOWORD(static_cast<std::uintptr_t>(L));
        if (W & EC_RIGHTMARGIN) E->RightMargin = HIWORD(static_cast<std::uintptr_t>(L));
        // New margins give up a rectangle set with EM_SETRECT, as the default one is built from
        // the margins.
        E->FormatSet = false;
        Refresh(*E);
        return 0;
    case EM_GETMARGINS:
        return MAKELRESULT(E->LeftMargin, E->RightMargin);
    case EM_GETRECT:
        if (L) *reinterpret_cast<RECT*>(L) = FormatRect(*E);
        return 0;
    case EM_SETRECT:
    case EM_SETRECTNP:
        if (L) {
            E->Format = *reinterpret_cast<const RECT*>(L);
            E->FormatSet = true;
        } else {
            // A null rectangle returns to the default one.
            E->FormatSet = false;
        }
        // Unlike Refresh, this does not scroll to the caret, so the view moves only as far as
        // clamping requires.
        Relayout(*E);
        ClampScroll(*E);
        UpdateBars(*E);
        PlaceCaret(*E);
        if (Msg == EM_SETRECT) Redraw(*E);
        return 0;
    case EM_GETLINECOUNT:
        return static_cast<LRESULT>(E->Lines.size());
    case EM_GETFIRSTVISIBLELINE:
        if (Multi(*E)) return E->FirstLine;
        // A single-line edit has no rows to scroll, so the answer is the first visible character
        // instead of a line.
        return CharAt(*E, POINT{FormatRect(*E).left, FormatRect(*E).top});
    case EM_LINEFROMCHAR: {
        auto P = static_cast<int>(static_cast<std::int32_t>(W));
        // A negative position asks for the line where the selection starts.
        return LineOf(*E, P < 0 ? SelMin(*E) : std::min(P, static_cast<int>(E->Text.size())));
    }
    case EM_LINEINDEX: {
        auto I = static_cast<int>(static_cast<std::int32_t>(W));
        // A negative index asks for the caret's line.
        if (I < 0) I = LineOf(*E, E->Caret);
        if (I >= static_cast<int>(E->Lines.size())) return -1;
        return E->Lines[static_cast<size_t>(I)].Start;
    }
    case EM_LINELENGTH: {
        auto P = static_cast<int>(static_cast<std::int32_t>(W));
        // The argument is a character position, not a line index. The length is in bytes and
        // leaves out the line break.
        const Line& Ln = E->Lines[static_cast<size_t>(LineOf(*E, P < 0 ? E->Caret : P))];
        return Ln.End - Ln.Start;
    }
    case EM_GETLINE: {
        // wParam: the line; lParam: a buffer whose first WORD gives its size. Not terminated.
        auto I = static_cast<int>(W);
        auto* Buf = reinterpret_cast<char*>(L);
        if (!Buf || I < 0 || I >= static_cast<int>(E->Lines.size())) return 0;
        WORD Size = 0;
        // The size must be read before the text overwrites it, and memcpy does so whatever the
        // buffer's alignment.
        std::memcpy(&Size, Buf, sizeof Size);
        const Line& Ln = E->Lines[static_cast<size_t>(I)];
        int N = std::min<int>(Size, Ln.End - Ln.Start);
        std::copy_n(E->Text.data() + Ln.Start, N, Buf);
        return N;
    }
    case EM_LINESCROLL:
        if (!Multi(*E)) return FALSE;
        // lParam counts rows and wParam columns of the width of an "x"; both may be negative.
        ScrollTo(*E, E->FirstLine + static_cast<int>(static_cast<std::intptr_t>(L)),
                 E->XOffset + static_cast<int>(static_cast<std::intptr_t>(W)) * CharWidth(*E, "x", 1));
        return TRUE;
    case EM_SCROLLCARET:
        ScrollCaretIntoView(*E);
        return TRUE;
    case EM_POSFROMCHAR: {
        auto P = static_cast<int>(W);
        // The position just after the last character is allowed and gives the place of a caret at
        // the end.
        if (P < 0 || P > static_cast<int>(E->Text.size())) return -1;
        POINT Pt = PosOf(*E, P);
        return MAKELRESULT(Pt.x, Pt.y);
    }
    case EM_CHARFROMPOS: {
        int Row = 0;
        int P = CharAt(*E, LParamToPoint(L), &Row);
        // The low word holds the character position and the high word the line, which is 0 for a
        // single-line edit.
        return MAKELRESULT(P, Multi(*E) ? Row : 0);
    }
    default:
        return DefWindowProc(H, Msg, W, L);
    }
}

} // namespace

void RegisterEditClass() {
    WNDCLASS Wc;
    // Makes a repeated call harmless: a class that is already registered stays as it is.
    if (GetClassInfo(0, WC_EDIT, &Wc)) return;
    Wc = WNDCLASS{};
    // Without this style the system sends two plain clicks and no WM_LBUTTONDBLCLK, and word
    // selection would not work.
    Wc.style = CS_DBLCLKS;
    Wc.lpfnWndProc = &EditProc;
    Wc.hCursor = LoadCursor(0, IDC_IBEAM);
    Wc.lpszClassName = WC_EDIT;
    RegisterClass(&Wc);
}

} // namespace win

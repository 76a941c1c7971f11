// TCustomMemo: a multi-line "EDIT" window with its lines as a string list, and TCustomRichEdit.
#include "platform/gui/Edits.h"

#include <algorithm>
#include <vector>

using namespace win;

namespace {

// SplitLines, GetCount and Insert step over or compare this by a literal 2, so its length and
// those numbers must change together.
constexpr const char* kCrLf = "\r\n";

// The lines of a memo's text; a final line break makes no empty last line.
std::vector<std::string> SplitLines(const std::string& Text) {
    std::vector<std::string> Out;
    size_t P = 0;
    // "a\r\n\r\n" gives "a" at 0, then an empty line at 3, and stops at P = 5, the end. Empty text
    // gives no lines at all, while a lone "\r\n" gives one empty line.
    while (P < Text.size()) {
        size_t Q = Text.find(kCrLf, P);
        if (Q == std::string::npos) {
            Out.push_back(Text.substr(P));
            break;
        }
        Out.push_back(Text.substr(P, Q - P));
        P = Q + 2;
    }
    return Out;
}

// Each line gets its break, the last one too, so SplitLines returns the same list as long as no
// line holds a CR LF itself.
std::string JoinLines(const std::vector<std::string>& Lines) {
    std::string Out;
    for (const std::string& L : Lines)
        Out += L + kCrLf;
    return Out;
}

// Line breaks of any kind as CR LF.
std::string WithCrLf(const std::string& S) {
    std::string Out;
    for (size_t I = 0; I < S.size(); ++I) {
        if (S[I] == '\r' || S[I] == '\n') {
            // A CR LF pair is taken as one break. Without this skip the LF would be met again and
            // the break doubled.
            if (S[I] == '\r' && I + 1 < S.size() && S[I + 1] == '\n') ++I;
            Out += kCrLf;
        } else {
            Out += S[I];
        }
    }
    return Out;
}

} // namespace

// The memo's lines, read from and written to its text.
class TMemoStrings : public TStrings {
public:
    explicit TMemoStrings(TCustomMemo* Memo) : FMemo(Memo) {}
    // Nothing is cached: the text is fetched and split on each call, so the strings cannot go
    // stale when the user types, but a loop over all lines splits the text once per line.
    std::string Get(int Index) const override {
        std::vector<std::string> L = SplitLines(FMemo->Text());
        if (Index < 0 || Index >= static_cast<int>(L.size())) Error(Index);
        return L[static_cast<size_t>(Index)];
    }
    int GetCount() const override {
        // Counts without building the lines, and must agree with SplitLines: "a\r\nb" has one
        // break and an open last line, so 2; "a\r\nb\r\n" has two breaks and nothing after them,
        // also 2.
        std::string T = FMemo->Text();
        int Breaks = 0;
        for (size_t P = T.find(kCrLf); P != std::string::npos; P = T.find(kCrLf, P + 2))
            ++Breaks;
        bool EndsWithBreak = T.size() >= 2 && T.compare(T.size() - 2, 2, kCrLf) == 0;
        return Breaks + (!T.empty() && !EndsWithBreak ? 1 : 0);
    }
    void Put(int Index, const std::string& S) override {
        std::vector<std::string> L = SplitLines(FMemo->Text());
        if (Index < 0 || Index >= static_cast<int>(L.size())) Error(Index);
        // S goes in as it is. One that holds a CR LF reads back as several lines, which moves the
        // indexes after it.
        L[static_cast<size_t>(Index)] = S;
        Store(L);
    }
    void Insert(int Index, const std::string& S) override {
        std::string T = FMemo->Text();
        // Appending, the common case, leaves the lines before as they are.
        if (Index == GetCount()) {
            bool EndsWithBreak = T.size() >= 2 && T.compare(T.size() - 2, 2, kCrLf) == 0;
            // An open last line is closed first, or S would be glued to it: "a" with "b" appended
            // becomes "a\r\nb\r\n".
            if (!T.empty() && !EndsWithBreak) T += kCrLf;
            FMemo->SetText(T + S + kCrLf);
            return;
        }
        std::vector<std::string> L = SplitLines(T);
        if (Index < 0 || Index > static_cast<int>(L.size())) Error(Index);
        L.insert(L.begin() + Index, S);
        Store(L);
    }
    void Delete(int Index) override {
        std::vector<std::string> L = SplitLines(FMemo->Text());
        if (Index < 0 || Index >= static_cast<int>(L.size())) Error(Index);
        L.erase(L.begin() + Index);
        Store(L);
    }
    void Clear() override { FMemo->SetText(""); }
    std::string Text() const override { return FMemo->Text(); }
    void SetText(const std::string& Value) override { FMemo->SetText(WithCrLf(Value)); }

private:
    // Callers index right after their range test with no return between, so this must leave by the
    // exception.
    [[noreturn]] static void Error(int Index) {
        throw EStringListError("List index out of bounds (" + std::to_string(Index) + ")");
    }
    void Store(const std::vector<std::string>& L) {
        // Lines written one by one end with a line break, as a memo's lines do.
        std::string T = JoinLines(L);
        FMemo->SetText(T);
    }
    // Not owned. The memo holds this object in FLines, so the pointer stays good for as long as
    // the strings exist.
    TCustomMemo* FMemo;
};

// The strings get the memo while it is still being built, which works because their constructor
// only stores the pointer.
TCustomMemo::TCustomMemo(TComponent* AOwner)
    : TCustomEdit(AOwner), FLines(std::make_unique<TMemoStrings>(this)) {
    SetBounds(Left(), Top(), 185, 89);
    AutoSelect = false;
}

TCustomMemo::~TCustomMemo() = default;

void TCustomMemo::CreateParams(TCreateParams& Params) {
    TCustomEdit::CreateParams(Params);
    // A multi-line edit wraps its words when it has no ES_AUTOHSCROLL, so the base style's flag is
    // cleared here and set again only when WordWrap is off.
    Params.Style = (Params.Style & ~ES_AUTOHSCROLL) | ES_MULTILINE | ES_AUTOVSCROLL;
    if (!FWordWrap) Params.Style |= ES_AUTOHSCROLL;
    if (FWantReturns) Params.Style |= ES_WANTRETURN;
    if (FScrollBars == ssVertical || FScrollBars == ssBoth) Params.Style |= WS_VSCROLL;
    if (FScrollBars == ssHorizontal || FScrollBars == ssBoth) Params.Style |= WS_HSCROLL;
}

void TCustomMemo::SetScrollBars(TScrollStyle Value) {
    if (Value == FScrollBars) return;
    FScrollBars = Value;
    // The scroll bar styles are read in CreateParams, so a new value shows only in a window made
    // again. The test above spares that work when nothing changes.
    RecreateWnd();
}

void TCustomMemo::SetWordWrap(bool Value) {
    if (Value == FWordWrap) return;
    FWordWrap = Value;
    RecreateWnd();
}

void TCustomMemo::SetWantReturns(bool Value) {
    if (Value == FWantReturns) return;
    FWantReturns = Value;
    RecreateWnd();
}

TPoint TCustomMemo::CaretPos() {
    DWORD Start = 0, End = 0;
    SendMessage(Handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&Start), reinterpret_cast<LPARAM>(&End));
    auto Line = static_cast<int>(SendMessage(FHandle, EM_LINEFROMCHAR, End, 0));
    auto LineStart = static_cast<int>(SendMessage(FHandle, EM_LINEINDEX, static_cast<WPARAM>(Line), 0));
    return TPoint(static_cast<int>(End) - LineStart, Line);
}

void TCustomMemo::SetCaretPos(const TPoint& Value) {
    auto Start = static_cast<int>(SendMessage(Handle(), EM_LINEINDEX, static_cast<WPARAM>(Value.Y), 0));
    // EM_LINEINDEX answers -1 for a line past the last one; the caret then stays where it is.
    if (Start < 0) return;
    int Length = static_cast<int>(SendMessage(FHandle, EM_LINELENGTH, static_cast<WPARAM>(Start), 0));
    // X is held within the line, so the caret cannot run into the next one: X = 10 on a line of 2
    // characters starting at 4 gives 6.
    int P = Start + std::clamp(Value.X, 0, Length);
    SendMessage(FHandle, EM_SETSEL, static_cast<WPARAM>(P), P);
    // EM_SETSEL does not scroll by itself, so the caret is brought into view separately.
    SendMessage(FHandle, EM_SCROLLCARET, 0, 0);
}

void TCustomMemo::KeyPress(char& Key) {
    // The inherited handling runs first, so the test below judges the key it leaves, which it may
    // have changed.
    TCustomEdit::KeyPress(Key);
    // Tab and Enter not wanted are the dialog's keys, never text.
    if ((Key == '\t' && !WantTabs) || (Key == '\r' && !FWantReturns)) Key = 0;
}

void TCustomMemo::Dispatch(TMessage& Message) {
    if (Message.Msg == WM_GETDLGCODE) {
        // The inherited answer comes first and only the flags for Tab and Enter are corrected in
        // it.
        TCustomEdit::Dispatch(Message);
        if (WantTabs)
            Message.Result |= DLGC_WANTTAB;
        else
            Message.Result &= ~DLGC_WANTTAB;
        // DLGC_WANTALLKEYS would claim Enter as well, and the dialog's default button would never
        // get it.
        if (!FWantReturns) Message.Result &= ~DLGC_WANTALLKEYS;
        return;
    }
    TCustomEdit::Dispatch(Message);
}

// ---- rich edit

TCustomRichEdit::TCustomRichEdit(TComponent* AOwner) : TCustomMemo(AOwner) {}

void TCustomRichEdit::SelectionChange() {
    if (OnSelectionChange) OnSelectionChange(this);
}

void TCustomRichEdit::WndProc(TMessage& Message) {
    TCustomMemo::WndProc(Message);
    // Any message may have moved the caret: keys, the mouse, EM_SETSEL, a text change.
    if (!FHandle || Message.Msg == WM_NCDESTROY || Message.Msg == WM_PAINT) return;
    DWORD Start = 0, End = 0;
    // Asks the window's own procedure directly. SendMessage would come back into this WndProc and
    // repeat the question without end.
    CallWindowProc(FDefWndProc, FHandle, EM_GETSEL, reinterpret_cast<WPARAM>(&Start),
                   reinterpret_cast<LPARAM>(&End));
    if (static_cast<int>(Start) == FLastStart && static_cast<int>(End) == FLastEnd) return;
    // Stored before the report: a handler that sends the window a message enters WndProc again,
    // and with the old values still here it would be told of the same change over and over.
    FLastStart = static_cast<int>(Start);
    FLastEnd = static_cast<int>(End);
    SelectionChange();
}

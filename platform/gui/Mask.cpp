// The edit mask and the masked edit: typing overwrites one position at a time and skips literals.
#include "platform/gui/Mask.h"

#include "platform/core/DateTime.h"
#include "platform/win/Input.h"
#include "platform/win/Keys.h"
#include "platform/win/System.h"

#include <algorithm>
#include <cctype>

using namespace win;

namespace {
// Turns an edit mask into one item per shown position and makes an edit control keep to it.
// TEditMask holds no text of the control: Format builds the shown text from a plain one, Strip
// goes back, and Accept judges single characters. The control leaves the shown text in the window;
// typing, deleting and pasting take a copy, change it and write it back whole through Apply, so
// literals keep their places. DoEnter saves what Escape restores, and leaving a modified field
// checks the required positions.
constexpr const char* kInvalidInput = "Invalid input value.  Use escape key to abandon changes";

// A code added here also needs a case in Accept, whose default takes any character from 32 up, as
// C and c do, and in IsRequired if it must be filled.
bool IsMaskCode(char C) {
    switch (C) {
    case '0':
    case '9':
    case '#':
    case 'L':
    case 'l':
    case 'A':
    case 'a':
    case 'C':
    case 'c':
        return true;
    default:
        return false;
    }
}
} // namespace

// ---- the mask

TEditMask::TEditMask(const std::string& Mask) {
    // The fields end at unescaped semicolons.
    std::vector<std::string> Fields(1);
    // "!99-99;0;*" gives the mask "!99-99", literals left out and '*' as the blank. Semicolons
    // after the second stay in the third field.
    for (size_t I = 0; I < Mask.size(); ++I) {
        // The backslash is kept with its character, so that "\;" does not end the field and the
        // second loop still sees the escape.
        if (Mask[I] == '\\' && I + 1 < Mask.size() && Fields.size() == 1) {
            Fields.back() += Mask.substr(I, 2);
            ++I;
        } else if (Mask[I] == ';' && Fields.size() < 3) {
            Fields.emplace_back();
        } else {
            Fields.back() += Mask[I];
        }
    }
    // A missing or empty field keeps its default; anything but a leading '0' saves the literals.
    if (Fields.size() > 1 && !Fields[1].empty()) FSaveLiterals = Fields[1][0] != '0';
    if (Fields.size() > 2 && !Fields[2].empty()) FBlank = Fields[2][0];
    const std::string& M = Fields[0];
    TCase Case = kNoCase;
    for (size_t I = 0; I < M.size(); ++I) {
        char C = M[I];
        TItem Item;
        if (C == '!') {
            // Counts anywhere in the mask and takes up no position.
            FLeadingBlanks = true;
            continue;
        }
        // Tested before the single signs, or "<>" would be read as lower case and then upper case.
        if (C == '<' && I + 1 < M.size() && M[I + 1] == '>') {
            Case = kNoCase;
            ++I;
            continue;
        }
        if (C == '>' || C == '<') {
            Case = C == '>' ? kUpper : kLower;
            continue;
        }
        // A backslash that ends the mask has nothing to escape and becomes a literal itself.
        if (C == '\\' && I + 1 < M.size()) {
            Item.Char = M[++I];
        } else if (IsMaskCode(C)) {
            Item.Literal = false;
            Item.Char = C;
            Item.Case = Case;
        } else if (C == '/') {
            // The separator is copied now; a later change of it shows only once the mask is parsed
            // again.
            Item.Char = DateSeparator;
        } else if (C == ':') {
            Item.Char = TimeSeparator;
        } else {
            Item.Char = C;
        }
        FItems.push_back(Item);
    }
}

// Positions outside the mask count as literals, so Accept and IsRequired turn them away before
// they index FItems. Loops that skip literals must therefore test Length themselves, or they would
// not end.
bool TEditMask::IsLiteral(int Pos) const {
    return Pos < 0 || Pos >= Length() || FItems[static_cast<size_t>(Pos)].Literal;
}

bool TEditMask::IsRequired(int Pos) const {
    if (IsLiteral(Pos)) return false;
    char Code = FItems[static_cast<size_t>(Pos)].Char;
    return Code == '0' || Code == 'L' || Code == 'A' || Code == 'C';
}

// Required and optional codes take the same characters; they differ only in FirstMissing.
char TEditMask::Accept(int Pos, char C) const {
    if (IsLiteral(Pos)) return 0;
    const TItem& Item = FItems[static_cast<size_t>(Pos)];
    // The character functions are undefined for negative values, which a plain char above 127 may
    // have.
    auto U = static_cast<unsigned char>(C);
    bool Fits = false;
    switch (Item.Char) {
    case '0':
    case '9':
        Fits = std::isdigit(U);
        break;
    case '#':
        Fits = std::isdigit(U) || C == '+' || C == '-';
        break;
    case 'L':
    case 'l':
        Fits = std::isalpha(U);
        break;
    case 'A':
    case 'a':
        Fits = std::isalnum(U);
        break;
    default:
        Fits = U >= 32;
        break;
    }
    if (!Fits) return 0;
    if (Item.Case == kUpper) return static_cast<char>(std::toupper(U));
    if (Item.Case == kLower) return static_cast<char>(std::tolower(U));
    return C;
}

// The result has exactly Length characters, whatever the length of Text. With "!99-99", "1-23" is
// filled from the right and gives "_1-23".
std::string TEditMask::Format(const std::string& Text) const {
    std::string Out(static_cast<size_t>(Length()), FBlank);
    int N = static_cast<int>(Text.size());
    // Walk mask and text together; with leading blanks from the right, so that missing optional
    // characters end up at the start.
    int Step = FLeadingBlanks ? -1 : 1;
    int I = FLeadingBlanks ? Length() - 1 : 0;
    int J = FLeadingBlanks ? N - 1 : 0;
    for (; I >= 0 && I < Length(); I += Step) {
        if (IsLiteral(I)) {
            Out[static_cast<size_t>(I)] = Literal(I);
            // Without saved literals the text holds none; with them, the literal is consumed.
            if (J >= 0 && J < N && Text[static_cast<size_t>(J)] == Literal(I)) J += Step;
            continue;
        }
        if (J < 0 || J >= N) continue;
        // A literal of the text that belongs further on leaves this position empty.
        char C = Text[static_cast<size_t>(J)];
        bool LiteralAhead = false;
        for (int K = I + Step; K >= 0 && K < Length(); K += Step)
            if (IsLiteral(K)) {
                LiteralAhead = C == Literal(K);
                break;
            }
        // With "99-99" and the text "1-23", the '-' does not fit the second digit but is the next
        // literal, so it waits and the result is "1_-23". A '#' position would take the '-'
        // itself.
        if (LiteralAhead && !Accept(I, C)) continue;
        char Taken = Accept(I, C);
        if (Taken) Out[static_cast<size_t>(I)] = Taken;
        // A character that was refused is used up too, and its position stays blank.
        J += Step;
    }
    return Out;
}

// Blanks become spaces rather than vanish, so later characters keep their places: "1_-23" without
// saved literals gives "1 23", which Format turns back into "1_-23" for digit positions.
std::string TEditMask::Strip(const std::string& EditText) const {
    std::string Out;
    for (int I = 0; I < Length() && I < static_cast<int>(EditText.size()); ++I) {
        if (IsLiteral(I) && !FSaveLiterals) continue;
        char C = EditText[static_cast<size_t>(I)];
        Out += !IsLiteral(I) && C == FBlank ? ' ' : C;
    }
    return Out;
}

// A space counts as empty as well, whatever the blank character is, and so does a position past
// the end of the text.
int TEditMask::FirstMissing(const std::string& EditText) const {
    for (int I = 0; I < Length(); ++I)
        if (IsRequired(I) &&
            (I >= static_cast<int>(EditText.size()) || EditText[static_cast<size_t>(I)] == FBlank ||
             EditText[static_cast<size_t>(I)] == ' '))
            return I;
    return -1;
}

// ---- the masked edit

TCustomMaskEdit::TCustomMaskEdit(TComponent* AOwner) : TCustomEdit(AOwner) {}

void TCustomMaskEdit::SetEditMask(const std::string& Value) {
    // Read before FMask changes, because GetText strips the shown text by the mask in force.
    std::string Old = Text();
    FMaskText = Value;
    FMask = TEditMask(Value);
    SetMaxLength(FMask.Length());
    TCustomEdit::SetTextBuf(IsMasked() ? FMask.Format(Old) : Old);
    Perform(CM_TEXTCHANGED, 0, 0);
}

std::string TCustomMaskEdit::EditText() {
    return TCustomEdit::GetText();
}

void TCustomMaskEdit::SetEditText(const std::string& Value) {
    TCustomEdit::SetTextBuf(IsMasked() ? FMask.Format(Value) : Value);
    Perform(CM_TEXTCHANGED, 0, 0);
}

std::string TCustomMaskEdit::GetText() {
    std::string Shown = TCustomEdit::GetText();
    return IsMasked() ? FMask.Strip(Shown) : Shown;
}

void TCustomMaskEdit::SetTextBuf(const std::string& Value) {
    TCustomEdit::SetTextBuf(IsMasked() ? FMask.Format(Value) : Value);
}

// Without a mask nothing is missing. Otherwise the caret goes to the first gap before the error is
// raised.
void TCustomMaskEdit::ValidateEdit() {
    int Missing = FMask.FirstMissing(EditText());
    if (Missing < 0) return;
    if (HandleAllocated()) SendMessage(Handle(), EM_SETSEL, static_cast<WPARAM>(Missing), Missing);
    ValidateError();
}

void TCustomMaskEdit::ValidateError() {
    MessageBeep(0);
    throw EDBEditError(kInvalidInput);
}

// Selects everything and replaces it, which the window can undo (the TRUE), then puts the caret
// back.
void TCustomMaskEdit::Apply(const std::string& Shown, int Caret) {
    HWND H = Handle();
    SendMessage(H, EM_SETSEL, 0, -1);
    SendMessage(H, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(Shown.c_str()));
    SendMessage(H, EM_SETSEL, static_cast<WPARAM>(Caret), Caret);
}

// B is exclusive, and the text never gets shorter.
void TCustomMaskEdit::Blank(std::string& Shown, int A, int B) {
    for (int I = A; I < B && I < static_cast<int>(Shown.size()); ++I)
        if (!FMask.IsLiteral(I)) Shown[static_cast<size_t>(I)] = FMask.Blank();
}

// With "99-99", '2' typed at 1 moves the caret to 3, past the literal. A refused character leaves
// Shown and Caret as they were.
bool TCustomMaskEdit::TypeChar(std::string& Shown, int& Caret, char C) {
    int P = Caret;
    // Typing the literal that comes next just steps over it.
    if (FMask.IsLiteral(P) && P < FMask.Length() && C == FMask.Literal(P)) {
        Caret = P + 1;
        return true;
    }
    while (P < FMask.Length() && FMask.IsLiteral(P))
        ++P;
    if (P >= FMask.Length()) return false;
    char Taken = FMask.Accept(P, C);
    if (!Taken) return false;
    Shown[static_cast<size_t>(P)] = Taken;
    ++P;
    while (P < FMask.Length() && FMask.IsLiteral(P))
        ++P;
    Caret = P;
    return true;
}

void TCustomMaskEdit::KeyDown(WORD& Key, TShiftState Shift) {
    TCustomEdit::KeyDown(Key, Shift);
    if (!IsMasked() || Key == 0) return;
    if (Key == VK_ESCAPE && Modified()) {
        // Abandons the changes since the control got the focus.
        Apply(FOldEditText, 0);
        SetModified(false);
        Key = 0;
        return;
    }
    if (Key == VK_DELETE && !Shift.Contains(ssShift) && !ReadOnly()) {
        std::string Shown = EditText();
        // Without a selection, the one position after the caret is emptied.
        int A = SelStart(), B = A + std::max(1, SelLength());
        Blank(Shown, A, B);
        Apply(Shown, A);
        Key = 0;
    }
}

void TCustomMaskEdit::KeyPress(char& Key) {
    TCustomEdit::KeyPress(Key);
    if (!IsMasked() || Key == 0) return;
    auto U = static_cast<unsigned char>(Key);
    // Control characters other than Backspace (the clipboard keys, Enter, Escape) are the window's.
    if (U < 32 && Key != '\b') return;
    char Typed = Key;
    // The window must not insert the character itself, as that would shift the text against the
    // mask.
    Key = 0;
    if (ReadOnly()) return;
    std::string Shown = EditText();
    int A = SelStart(), B = A + SelLength();
    if (Typed == '\b') {
        // Steps left over literals to an edit position: in "12-34" with the caret at 3, A becomes
        // 1 and the result is "1_-34".
        if (A == B)
            while (A > 0 && FMask.IsLiteral(--A)) {
            }
        Blank(Shown, A, std::max(B, A + 1));
        Apply(Shown, A);
        return;
    }
    Blank(Shown, A, B);
    int Caret = A;
    // Only the copy has been blanked so far, so a refused character leaves the selected text in
    // place.
    if (!TypeChar(Shown, Caret, Typed)) {
        MessageBeep(0);
        return;
    }
    Apply(Shown, Caret);
}

void TCustomMaskEdit::DoEnter() {
    // Saved before the inherited handling, so that changes made there can be abandoned too.
    FOldEditText = EditText();
    TCustomEdit::DoEnter();
}

void TCustomMaskEdit::Dispatch(TMessage& Message) {
    if (IsMasked()) switch (Message.Msg) {
        case WM_PASTE: {
            // Pasted text goes through the mask as if typed; what does not fit is left out.
            std::string Clip;
            if (ReadOnly() || !GetClipboardText(Clip)) return;
            std::string Shown = EditText();
            int A = SelStart();
            Blank(Shown, A, A + SelLength());
            int Caret = A;
            // Pasting "12-34" into an empty "99-99" works although the caret has passed the
            // literal after '2': the '-' is refused and '3' and '4' follow.
            for (char C : Clip)
                TypeChar(Shown, Caret, C);
            Apply(Shown, Caret);
            return;
        }
        case WM_CUT:
        case WM_CLEAR: {
            if (ReadOnly() || SelLength() == 0) return;
            // Copied first, while the selected text is still there.
            if (Message.Msg == WM_CUT) SendMessage(Handle(), WM_COPY, 0, 0);
            std::string Shown = EditText();
            int A = SelStart();
            Blank(Shown, A, A + SelLength());
            Apply(Shown, A);
            return;
        }
        case CM_EXIT:
            // A field that was not changed can be left even with required positions empty.
            if (Modified()) {
                try {
                    ValidateEdit();
                } catch (...) {
                    // The user stays in the field to complete it or press Escape.
                    SetFocus();
                    throw;
                }
            }
            break;
        default:
            break;
        }
    TCustomEdit::Dispatch(Message);
}

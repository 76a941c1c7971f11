/*
 * Turns an edit's text into a link that opens on a left press. Entering the control measures the
 * text, moving over it switches the underline and hand cursor on or off, and a press while that
 * look is on passes the text through URLLinkTarget to the shell. The look therefore decides
 * whether a press opens anything, and the target is worked out from the text as it stands at the
 * press.
 */
#include "skin/boxes/SkinURLEdit.h"

#include "platform/gdi/Graphics.h"
#include "platform/gui/Forms.h"
#include "platform/gui/Messages.h"
#include "platform/sys/Shell.h"
#include "platform/win/Paint.h"

#include <algorithm>
#include <cctype>

namespace {

std::string Lower(std::string S) {
    // The unsigned parameter matters: std::tolower is undefined for negative char values.
    std::transform(S.begin(), S.end(), S.begin(), [](unsigned char C) { return std::tolower(C); });
    return S;
}

bool HasBlankOrControl(const std::string& S) {
    return std::any_of(S.begin(), S.end(), [](unsigned char C) { return C <= ' ' || C == 0x7F; });
}

bool StartsWith(const std::string& S, const std::string& Prefix) {
    return S.compare(0, Prefix.size(), Prefix) == 0;
}

// A host name: letters, digits, dots and hyphens, with a dot inside, up to the first '/', ':' or '?'.
bool IsHostStart(const std::string& S) {
    // The whole string is the host when no delimiter occurs. "example.com:80/x" gives
    // "example.com", while "localhost" fails below for want of a dot.
    const std::string Host = S.substr(0, S.find_first_of("/:?#"));
    if (Host.empty() || Host.front() == '.' || Host.back() == '.' || Host.find('.') == std::string::npos)
        return false;
    return std::all_of(Host.begin(), Host.end(),
                       [](unsigned char C) { return std::isalnum(C) || C == '.' || C == '-'; });
}

} // namespace

std::string URLLinkTarget(const std::string& Text, TspURLLinkType LinkType) {
    if (Text.empty() || HasBlankOrControl(Text)) return "";
    // The lower-case copy serves comparisons only; the result keeps the case the user typed.
    const std::string L = Lower(Text);
    if (LinkType == spltMail) {
        // Seven is the length of "mailto:", which is taken off here and added again below, so it
        // never appears twice.
        const std::string Address = StartsWith(L, "mailto:") ? Text.substr(7) : Text;
        const auto At = Address.find('@');
        if (At == std::string::npos || At == 0 || At + 1 == Address.size()) return "";
        if (Address.find_first_of(":/\\") != std::string::npos) return "";
        return "mailto:" + Address;
    }
    for (const char* Scheme : {"http://", "https://"})
        if (StartsWith(L, Scheme)) return IsHostStart(Text.substr(std::string(Scheme).size())) ? Text : "";
    // No scheme: a bare host name, never a path or another scheme.
    return IsHostStart(Text) && L.find("://") == std::string::npos ? "http://" + Text : "";
}

TspSkinURLEdit::TspSkinURLEdit(TComponent* AOwner) : TspSkinEdit(AOwner) {}

void TspSkinURLEdit::SetLinkLook(bool On) {
    TFontStyles S = Font()->Style();
    if (On)
        S.Include(fsUnderline);
    else
        S.Exclude(fsUnderline);
    Font()->SetStyle(S);
    SetCursor(On ? crHandPoint : crDefault);
    // FOverLink and FLinkLookOff are opposites from construction on; changing one without the
    // other would stop the look from switching.
    FOverLink = On;
    FLinkLookOff = !On;
    Invalidate();
}

void TspSkinURLEdit::Dispatch(TMessage& Message) {
    TspSkinEdit::Dispatch(Message);
    if (Message.Msg == win::CM_MOUSEENTER && Execute) {
        // The text is measured as it stands now; what is typed later counts from the next entry.
        TCanvas C;
        // A screen device context is borrowed for measuring. It must be released, and then
        // detached from the canvas so that the canvas does not go on using it.
        C.SetHandle(win::GetDC(nullptr));
        C.Font()->Assign(Font());
        FTextWidth = C.TextWidth(Text());
        win::ReleaseDC(nullptr, C.Handle());
        C.SetHandle(nullptr);
    } else if (Message.Msg == win::CM_MOUSELEAVE && !FLinkLookOff) {
        SetLinkLook(false);
    }
}

void TspSkinURLEdit::MouseMove(TShiftState Shift, int X, int Y) {
    TspSkinEdit::MouseMove(Shift, X, Y);
    if (!Execute) return;
    // The look is not switched on while the left button is down, as when text is being selected,
    // but it can be switched off then.
    if (InText(X) && FLinkLookOff && !FLeftDown)
        SetLinkLook(true);
    else if (!InText(X) && !FLinkLookOff)
        SetLinkLook(false);
}

void TspSkinURLEdit::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TspSkinEdit::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft) return;
    // Set before the early returns, so the button state is right even when no link opens.
    FLeftDown = true;
    if (!Execute || !FOverLink) return;
    const std::string Target = URLLinkTarget(Text(), LinkType);
    if (Target.empty()) return;
    TCustomForm* Form = GetParentForm(this);
    // A form without a window handle yields nullptr, so asking for an owner window does not create
    // one.
    win::ShellExecute(Form && Form->HandleAllocated() ? Form->Handle() : nullptr, "open", Target.c_str(),
                      nullptr, nullptr, win::SW_SHOWNORMAL);
}

void TspSkinURLEdit::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TspSkinEdit::MouseUp(Button, Shift, X, Y);
    if (Button == mbLeft) FLeftDown = false;
}

// Short cuts: their text, the keys a form hands to its short-cut handler, menus and action lists,
// and the idle-time update of the actions that controls follow.
#include "platform/gui/ActnList.h"
#include "platform/gui/ControlsInternal.h"
#include "platform/gui/Forms.h"
#include "platform/gui/Menus.h"
#include "platform/win/Keys.h"

#include <cctype>

using namespace win;

namespace {

// One modifier as a flag in the short cut and as its prefix in text. Writing and parsing share the
// table, so the two cannot drift apart.
struct TModifier {
    TShortCut Flag;
    const char* Text;
};
// The order the text shows them in.
constexpr TModifier kModifiers[] = {{scShift, "Shift+"}, {scCtrl, "Ctrl+"}, {scAlt, "Alt+"}};

constexpr unsigned kFunctionKeys = 24;
constexpr unsigned kNumPadDigits = 10;

struct TKeyName {
    WORD Key;
    const char* Name;
};
constexpr TKeyName kKeyNames[] = {
    {VK_BACK, "BkSp"},   {VK_TAB, "Tab"},        {VK_RETURN, "Enter"},  {VK_ESCAPE, "Esc"},
    {VK_SPACE, "Space"}, {VK_PRIOR, "PgUp"},     {VK_NEXT, "PgDn"},     {VK_END, "End"},
    {VK_HOME, "Home"},   {VK_LEFT, "Left"},      {VK_UP, "Up"},         {VK_RIGHT, "Right"},
    {VK_DOWN, "Down"},   {VK_INSERT, "Ins"},     {VK_DELETE, "Del"},    {VK_MULTIPLY, "Num *"},
    {VK_ADD, "Num +"},   {VK_SUBTRACT, "Num -"}, {VK_DECIMAL, "Num ."}, {VK_DIVIDE, "Num /"},
};

// The name of a key, or an empty string when it has none. Both directions rest on this:
// ShortCutToText gives up on an empty name, and TextToShortCut searches for the key whose name
// matches. Letters and digits have their character as key code.
std::string KeyName(WORD Key) {
    if ((Key >= 'A' && Key <= 'Z') || (Key >= '0' && Key <= '9'))
        return std::string(1, static_cast<char>(Key));
    if (Key >= VK_F1 && Key < VK_F1 + kFunctionKeys) return "F" + std::to_string(Key - VK_F1 + 1);
    if (Key >= VK_NUMPAD0 && Key < VK_NUMPAD0 + kNumPadDigits)
        return "Num " + std::to_string(Key - VK_NUMPAD0);
    for (const TKeyName& K : kKeyNames)
        if (K.Key == Key) return K.Name;
    return "";
}

// Text that ends before Prefix does is no match. The casts matter because tolower is undefined for
// negative char values.
bool StartsWithNoCase(const std::string& Text, size_t At, const char* Prefix) {
    for (size_t I = 0; Prefix[I]; ++I) {
        if (At + I >= Text.size()) return false;
        if (std::tolower(static_cast<unsigned char>(Text[At + I])) !=
            std::tolower(static_cast<unsigned char>(Prefix[I])))
            return false;
    }
    return true;
}

} // namespace

// The key fills the low byte and the modifiers are flags above it, so ShortCutToKey can take the
// two apart again with a mask.
TShortCut ShortCut(WORD Key, TShiftState Shift) {
    // A key beyond the low byte has no short cut.
    if (Key & 0xFF00) return scNone;
    TShortCut S = Key;
    if (Shift.Contains(ssShift)) S |= scShift;
    if (Shift.Contains(ssCtrl)) S |= scCtrl;
    if (Shift.Contains(ssAlt)) S |= scAlt;
    return S;
}

void ShortCutToKey(TShortCut ShortCut, WORD& Key, TShiftState& Shift) {
    Key = ShortCut & 0xFF;
    Shift = {};
    if (ShortCut & scShift) Shift.Include(ssShift);
    if (ShortCut & scCtrl) Shift.Include(ssCtrl);
    if (ShortCut & scAlt) Shift.Include(ssAlt);
}

std::string ShortCutToText(TShortCut ShortCut) {
    std::string Name = KeyName(ShortCut & 0xFF);
    if (Name.empty()) return "";
    std::string Text;
    for (const TModifier& M : kModifiers)
        if (ShortCut & M.Flag) Text += M.Text;
    return Text + Name;
}

// Modifiers may come in any order and case, and the passes repeat until one finds none. With
// "ctrl+shift+s" the first pass takes "ctrl+", the second "shift+", and the third leaves "s" as
// the key.
TShortCut TextToShortCut(const std::string& Text) {
    TShortCut Flags = 0;
    size_t At = 0;
    for (bool More = true; More;) {
        More = false;
        for (const TModifier& M : kModifiers) {
            if (!StartsWithNoCase(Text, At, M.Text)) continue;
            Flags |= M.Flag;
            At += std::string(M.Text).size();
            More = true;
        }
    }
    // At cannot exceed the length, since each prefix counted was found whole inside Text; substr
    // therefore does not throw.
    std::string Rest = Text.substr(At);
    if (Rest.empty()) return scNone;
    // Comparing the lengths as well makes this a match of the whole name: without it "F12" would
    // be taken for F1.
    for (WORD Key = 1; Key <= 0xFF; ++Key) {
        std::string Name = KeyName(Key);
        if (!Name.empty() && Name.size() == Rest.size() && StartsWithNoCase(Rest, 0, Name.c_str()))
            return Key | Flags;
    }
    return scNone;
}

bool IsAccel(WPARAM VK, const std::string& Str) {
    return gui_detail::IsAccel(VK, Str);
}

// Drops the marker and keeps the character after it: "&Open" becomes "Open" and "A && B" becomes
// "A & B". An ampersand at the very end has nothing to mark and stays.
std::string StripHotkey(const std::string& Str) {
    std::string Out;
    for (size_t I = 0; I < Str.size(); ++I) {
        if (Str[I] == '&' && I + 1 < Str.size()) ++I;
        Out += Str[I];
    }
    return Out;
}

// ---- the keys of a form ---------------------------------------------------------------------------

bool TCustomForm::IsShortCut(TWMKey& Message) {
    bool Handled = false;
    // The form's own handler comes first and can claim the key before any menu or action list sees
    // it.
    if (OnShortCut) OnShortCut(Message, Handled);
    if (Handled) return true;
    // The popup menus of the focused control and the controls around it.
    TControl* From = ActiveControl() ? static_cast<TControl*>(ActiveControl()) : this;
    // Going outwards from the focused control, the nearest menu that knows the key wins.
    for (TControl* C = From; C; C = C->Parent())
        if (TPopupMenu* M = gui_detail::LivePopupMenu(C); M && M->IsShortCut(Message)) return true;
    for (int I = 0; I < ComponentCount(); ++I)
        if (auto* L = dynamic_cast<TCustomActionList*>(Components(I)); L && L->IsShortCut(Message))
            return true;
    return false;
}

void TCustomForm::UpdateActions() {
    if (!Showing()) return;
    InitiateAction();
    // A std::function because the lambda calls itself. It descends only into windowed controls
    // that are showing, so the contents of a hidden page or panel are not updated.
    std::function<void(TWinControl*)> Traverse = [&](TWinControl* Container) {
        for (int I = 0; I < Container->ControlCount(); ++I) {
            TControl* C = Container->Controls(I);
            if (C->ControlStyle.Contains(csActionClient) && C->Visible()) C->InitiateAction();
            if (auto* W = dynamic_cast<TWinControl*>(C); W && W->Showing()) Traverse(W);
        }
    };
    Traverse(this);
}

namespace gui_detail {

// A hidden or disabled container blocks everything inside it, so the whole chain of parents is
// checked. The loop does not run for null, which the last line turns into false.
bool ClickWouldAct(TControl* Control) {
    for (TControl* C = Control; C; C = C->Parent())
        if (!C->Visible() || !C->Enabled()) return false;
    return Control != nullptr;
}

namespace {

// Whether a control a click acts on has Popup as its popup menu: Within and the controls in it.
bool PopupOfLiveControl(TPopupMenu* Popup, TControl* Within) {
    if (!Within->Visible() || !Within->Enabled()) return false;
    if (LivePopupMenu(Within) == Popup) return true;
    if (auto* W = dynamic_cast<TWinControl*>(Within))
        for (int I = 0; I < W->ControlCount(); ++I)
            if (PopupOfLiveControl(Popup, W->Controls(I))) return true;
    return false;
}

} // namespace

// Item must not be null. Every item above it has to be visible and enabled too, since a submenu
// opens only through them; after that the answer depends on where the menu itself hangs.
bool ChoosingWouldAct(TMenuItem* Item) {
    for (TMenuItem* I = Item; I; I = I->Parent())
        if (!I->Visible() || !I->Enabled()) return false;
    TMenu* Menu = Item->GetParentMenu();
    if (!Menu) return false;
    auto* Popup = dynamic_cast<TPopupMenu*>(Menu);
    // Not a popup: it can be used while the form that owns it is visible. An owner that is not a
    // form sets no such condition.
    if (!Popup) {
        auto* Form = dynamic_cast<TCustomForm*>(Menu->Owner());
        return !Form || Form->Visible();
    }
    if (!Screen) return false;
    for (int I = 0; I < Screen->FormCount(); ++I)
        if (PopupOfLiveControl(Popup, Screen->Forms(I))) return true;
    return false;
}

// Only controls and menu items count as followers, and one that could be used now is enough. An
// action followed by a disabled button alone is out of reach; adding an enabled item in a usable
// menu brings it back. With no followers there is nothing to block it, so the answer is true.
bool ShortCutReaches(TBasicAction* Action) {
    bool Followed = false;
    for (int I = 0; I < Action->ClientCount(); ++I) {
        TObject* Client = Action->Clients(I)->Client();
        if (auto* C = dynamic_cast<TControl*>(Client)) {
            Followed = true;
            if (ClickWouldAct(C)) return true;
        } else if (auto* M = dynamic_cast<TMenuItem*>(Client)) {
            Followed = true;
            if (ChoosingWouldAct(M)) return true;
        }
    }
    return !Followed;
}

// Tells whether a key message belongs to a short cut, and runs it if so. A form's answer is final;
// the walk over popup menus serves only controls that have no parent form.
bool IsMenuKey(TWinControl* Control, TMessage& Message) {
    TWMKey Key{Message.Msg, static_cast<WORD>(Message.WParam), Message.LParam, 0};
    if (ShortCut(Key.CharCode, KeyDataToShiftState(Key.KeyData)) == scNone) return false;
    if (TCustomForm* Form = GetParentForm(Control)) return Form->IsShortCut(Key);
    for (TControl* C = Control; C; C = C->Parent())
        if (TPopupMenu* M = LivePopupMenu(C); M && M->IsShortCut(Key)) return true;
    return false;
}

void UpdateFormActions() {
    if (!Screen) return;
    for (int I = 0; I < Screen->FormCount(); ++I)
        Screen->Forms(I)->UpdateActions();
}

} // namespace gui_detail

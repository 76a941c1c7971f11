// Actions, action lists and the links their clients follow them through.
#include "platform/gui/ActnList.h"

#include "platform/gui/ControlsInternal.h"
#include "platform/gui/ImgList.h"

#include <algorithm>

// ---- TBasicAction ----------------------------------------------------------------------------------

TBasicAction::TBasicAction(TComponent* AOwner) : TComponent(AOwner) {}

// Every pass removes one entry and clears that link's FAction, so the loop ends, and a link
// destroyed later doesn't reach back into the freed action.
TBasicAction::~TBasicAction() {
    // The clients keep their links, which now lead nowhere.
    while (!FClients.empty())
        UnRegisterChanges(FClients.back());
}

// The result says whether a handler was there to run, not whether it achieved something.
bool TBasicAction::Execute() {
    if (!OnExecute) return false;
    OnExecute(this);
    return true;
}

bool TBasicAction::Update() {
    if (!OnUpdate) return false;
    OnUpdate(this);
    return true;
}

// Neither a duplicate nor an earlier action is checked for here: TBasicActionLink::SetAction
// leaves the old action first and skips a repeated one.
void TBasicAction::RegisterChanges(TBasicActionLink* Value) {
    Value->FAction = this;
    FClients.push_back(Value);
}

// A link that isn't in the list is left untouched, so its FAction, which may point to another
// action, survives.
void TBasicAction::UnRegisterChanges(TBasicActionLink* Value) {
    auto It = std::find(FClients.begin(), FClients.end(), Value);
    if (It == FClients.end()) return;
    FClients.erase(It);
    Value->FAction = nullptr;
}

void TBasicAction::Change() {
    // The clients heard of the new value through their links' Set... hooks already.
    if (OnChange) OnChange(this);
}

// ---- TContainedAction --------------------------------------------------------------------------------

TContainedAction::TContainedAction(TComponent* AOwner) : TBasicAction(AOwner) {}

// Leaves the list while FActionList still exists; the list drops its pointer and fires its
// OnChange.
TContainedAction::~TContainedAction() {
    SetActionList(nullptr);
}

// The list's handler comes first; if it reports the action as handled, the action's own OnExecute
// doesn't run. Update follows the same order.
bool TContainedAction::Execute() {
    return (FActionList && FActionList->ExecuteAction(this)) || TBasicAction::Execute();
}

bool TContainedAction::Update() {
    return (FActionList && FActionList->UpdateAction(this)) || TBasicAction::Update();
}

// FActionList isn't assigned here: RemoveAction clears it and AddAction sets it, which keeps the
// pointer and the list's contents in step.
void TContainedAction::SetActionList(TCustomActionList* Value) {
    if (Value == FActionList) return;
    if (FActionList) FActionList->RemoveAction(this);
    if (Value) Value->AddAction(this);
}

int TContainedAction::Index() const {
    return FActionList ? FActionList->IndexOf(this) : -1;
}

// ---- TCustomAction ---------------------------------------------------------------------------------

TCustomAction::TCustomAction(TComponent* AOwner) : TContainedAction(AOwner) {}

// Updating first lets an OnUpdate handler switch FEnabled just before it is tested, so a click or
// short cut sees the current state. A disabled action returns false without running a handler.
bool TCustomAction::Execute() {
    Update();
    return FEnabled && TContainedAction::Execute();
}

// The clients hear of a new value while the action still has the old one, so that each can tell
// whether it still follows the action.
template <class T, class F> void TCustomAction::Set(T& Field, const T& Value, F Tell) {
    // An unchanged value tells no one, which also ends the round when a client's reaction sets the
    // same value again after it was stored.
    if (Field == Value) return;
    // Works on a copy because a hook may lead to links being registered or unregistered, which
    // would invalidate an iteration over FClients.
    std::vector<TBasicActionLink*> Clients = FClients;
    for (TBasicActionLink* L : Clients)
        if (auto* A = dynamic_cast<TActionLink*>(L)) Tell(A);
    // Storing comes after the hooks on purpose. When "Open" becomes "Load", a client still showing
    // "Open" equals the old caption and is changed, while one renamed "Browse" differs and keeps
    // its text; stored earlier, the new value would make both look unlinked.
    Field = Value;
    Change();
}

void TCustomAction::SetCaption(const std::string& Value) {
    Set(FCaption, Value, [&](TActionLink* L) { L->SetCaption(Value); });
}

void TCustomAction::SetChecked(bool Value) {
    // Set would return for an equal value as well, but the group loop below would still run.
    if (Value == FChecked) return;
    Set(FChecked, Value, [&](TActionLink* L) { L->SetChecked(Value); });
    // Only checking an action affects its group, and a group index of 0 or less means no group.
    if (!Value || FGroupIndex <= 0 || !ActionList()) return;
    for (int I = 0; I < ActionList()->ActionCount(); ++I) {
        auto* A = dynamic_cast<TCustomAction*>(ActionList()->Actions(I));
        // The nested call stops at the test above because its value is false, so it doesn't sweep
        // the group again. If A is checked in group 3 and B gets checked, B is set first and A
        // cleared after it, so handlers of B's change can see both checked.
        if (A && A != this && A->FGroupIndex == FGroupIndex) A->SetChecked(false);
    }
}

void TCustomAction::SetEnabled(bool Value) {
    Set(FEnabled, Value, [&](TActionLink* L) { L->SetEnabled(Value); });
}

void TCustomAction::SetVisible(bool Value) {
    Set(FVisible, Value, [&](TActionLink* L) { L->SetVisible(Value); });
}

void TCustomAction::SetHint(const std::string& Value) {
    Set(FHint, Value, [&](TActionLink* L) { L->SetHint(Value); });
}

void TCustomAction::SetImageIndex(int Value) {
    Set(FImageIndex, Value, [&](TActionLink* L) { L->SetImageIndex(Value); });
}

void TCustomAction::SetShortCut(TShortCut Value) {
    Set(FShortCut, Value, [&](TActionLink* L) { L->SetShortCut(Value); });
}

// Moving a checked action into a group doesn't uncheck the others there; that happens only in
// SetChecked.
void TCustomAction::SetGroupIndex(int Value) {
    Set(FGroupIndex, Value, [&](TActionLink* L) { L->SetGroupIndex(Value); });
}

void TCustomAction::SetHelpContext(int Value) {
    Set(FHelpContext, Value, [&](TActionLink* L) { L->SetHelpContext(Value); });
}

// ---- TCustomActionList -----------------------------------------------------------------------------

TCustomActionList::TCustomActionList(TComponent* AOwner) : TComponent(AOwner) {}

// The actions aren't freed, they just lose their list. Each removal calls Change, so OnChange can
// still fire while the list is being destroyed.
TCustomActionList::~TCustomActionList() {
    while (!FActions.empty())
        RemoveAction(FActions.back());
}

TContainedAction* TCustomActionList::Actions(int Index) const {
    // The range is tested before the cast to size_t, which would turn a negative index into a huge
    // one.
    if (Index < 0 || Index >= ActionCount()) throw EListError("Action index out of range");
    return FActions[static_cast<size_t>(Index)];
}

// Leaving the previous list first keeps an action in one list at most, and adding it again to its
// own list does nothing, so FActions holds no duplicates.
void TCustomActionList::AddAction(TContainedAction* Action) {
    if (!Action || Action->FActionList == this) return;
    if (Action->FActionList) Action->FActionList->RemoveAction(Action);
    FActions.push_back(Action);
    Action->FActionList = this;
    Change();
}

// An action that isn't in the list returns before it is dereferenced, so a second removal, first
// by the action's destructor and then by Notification, has no effect.
void TCustomActionList::RemoveAction(TContainedAction* Action) {
    auto It = std::find(FActions.begin(), FActions.end(), Action);
    if (It == FActions.end()) return;
    FActions.erase(It);
    Action->FActionList = nullptr;
    Change();
}

int TCustomActionList::IndexOf(const TContainedAction* Action) const {
    auto It = std::find(FActions.begin(), FActions.end(), Action);
    return It == FActions.end() ? -1 : static_cast<int>(It - FActions.begin());
}

void TCustomActionList::SetImages(TCustomImageList* Value) {
    FImages = Value;
    // Asks to be told when the image list is freed; Notification then clears FImages, which would
    // otherwise dangle.
    if (Value) Value->FreeNotification(this);
}

void TCustomActionList::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (AComponent == FImages) FImages = nullptr;
    // An action freed on its own leaves the list.
    if (auto* A = dynamic_cast<TContainedAction*>(AComponent)) RemoveAction(A);
}

// The handler claims the action by setting Handled through the reference. Without a handler it
// stays false and the action falls back to its own event.
bool TCustomActionList::ExecuteAction(TBasicAction* Action) {
    bool Handled = false;
    if (OnExecute) OnExecute(Action, Handled);
    return Handled;
}

bool TCustomActionList::UpdateAction(TBasicAction* Action) {
    bool Handled = false;
    if (OnUpdate) OnUpdate(Action, Handled);
    return Handled;
}

bool TCustomActionList::IsShortCut(TWMKey& Message) {
    TShortCut Key = ShortCut(Message.CharCode, KeyDataToShiftState(Message.KeyData));
    // Actions without a short cut hold scNone, so without this test an empty key would match the
    // first of them.
    if (Key == scNone) return false;
    // Walks a copy, so that changes to the list on the way don't disturb the loop. The first
    // matching action that is reachable decides: its result is returned even when it is false, and
    // later actions with the same key aren't tried.
    for (TContainedAction* A : std::vector<TContainedAction*>(FActions)) {
        auto* C = dynamic_cast<TCustomAction*>(A);
        // An action whose controls and menu items would not act on a click keeps its short cut quiet
        // too, and the key goes on to whoever else takes it.
        if (C && C->ShortCut() == Key && gui_detail::ShortCutReaches(C)) return C->Execute();
    }
    return false;
}

void TCustomActionList::Change() {
    if (OnChange) OnChange(this);
}

// ---- links -----------------------------------------------------------------------------------------

TBasicActionLink::~TBasicActionLink() {
    if (FAction) FAction->UnRegisterChanges(this);
}

// UnRegisterChanges clears FAction and RegisterChanges sets it, so null simply detaches the link.
// The early return keeps the link from being registered twice.
void TBasicActionLink::SetAction(TBasicAction* Value) {
    if (Value == FAction) return;
    if (FAction) FAction->UnRegisterChanges(this);
    if (Value) Value->RegisterChanges(this);
}

bool TBasicActionLink::Execute(TComponent* AComponent) {
    TBasicAction* A = FAction;
    if (!A) return false;
    A->ActionComponent = AComponent;
    // A guard object, so that ActionComponent is cleared when Execute returns and also when a
    // handler throws. It is left alone if the link has meanwhile moved to another action or to
    // none.
    struct Reset {
        TBasicActionLink* Link;
        TBasicAction* Action;
        ~Reset() {
            // The action may be gone once it ran.
            if (Link->FAction == Action) Action->ActionComponent = nullptr;
        }
    } R{this, A};
    return A->Execute();
}

bool TBasicActionLink::Update() {
    return FAction && FAction->Update();
}

// Passes the action as the sender, which the handler set in TControl::SetAction compares with its
// current action.
void TBasicActionLink::Change() {
    if (OnChange) OnChange(FAction);
}

// Null without an action, and also for an action that isn't a TCustomAction and so has no caption,
// state or hint to follow.
TCustomAction* TActionLink::Custom() const {
    return dynamic_cast<TCustomAction*>(Action());
}

// These base tests ask just for a TCustomAction. The overrides further down call them first, so
// that && stops before Custom() is dereferenced when it is null, and then compare the client's
// value with the action's.
bool TActionLink::IsCaptionLinked() {
    return Custom() != nullptr;
}
bool TActionLink::IsCheckedLinked() {
    return Custom() != nullptr;
}
bool TActionLink::IsEnabledLinked() {
    return Custom() != nullptr;
}
bool TActionLink::IsGroupIndexLinked() {
    return Custom() != nullptr;
}
bool TActionLink::IsHelpContextLinked() {
    return Custom() != nullptr;
}
bool TActionLink::IsHintLinked() {
    return Custom() != nullptr;
}
bool TActionLink::IsImageIndexLinked() {
    return Custom() != nullptr;
}
bool TActionLink::IsShortCutLinked() {
    return Custom() != nullptr;
}
bool TActionLink::IsVisibleLinked() {
    return Custom() != nullptr;
}

bool TControlActionLink::IsCaptionLinked() {
    return TActionLink::IsCaptionLinked() && FClient->Caption() == Custom()->Caption();
}
// With a bool, a lost link can come back: a control disabled by hand under an enabled action is
// skipped when the action is disabled, but then both are false, and the next enabling switches the
// control on again.
bool TControlActionLink::IsEnabledLinked() {
    return TActionLink::IsEnabledLinked() && FClient->Enabled() == Custom()->Enabled();
}
bool TControlActionLink::IsHintLinked() {
    return TActionLink::IsHintLinked() && FClient->Hint == Custom()->Hint();
}
bool TControlActionLink::IsVisibleLinked() {
    return TActionLink::IsVisibleLinked() && FClient->Visible() == Custom()->Visible();
}
bool TControlActionLink::IsOnExecuteLinked() {
    // A control with an OnClick of its own runs that instead of the action.
    return TActionLink::IsOnExecuteLinked() && !FClient->OnClick;
}
// Reached from TCustomAction::Set while the action still holds the old caption; the link test
// depends on that.
void TControlActionLink::SetCaption(const std::string& Value) {
    if (IsCaptionLinked()) FClient->SetCaption(Value);
}
void TControlActionLink::SetEnabled(bool Value) {
    if (IsEnabledLinked()) FClient->SetEnabled(Value);
}
void TControlActionLink::SetHint(const std::string& Value) {
    if (IsHintLinked()) FClient->Hint = Value;
}
void TControlActionLink::SetVisible(bool Value) {
    if (IsVisibleLinked()) FClient->SetVisible(Value);
}

// Menu items follow the same rule property by property, so an item with its own caption can still
// take its enabled state and short cut from the action.
bool TMenuActionLink::IsCaptionLinked() {
    return TActionLink::IsCaptionLinked() && FClient->Caption() == Custom()->Caption();
}
bool TMenuActionLink::IsCheckedLinked() {
    return TActionLink::IsCheckedLinked() && FClient->Checked() == Custom()->Checked();
}
bool TMenuActionLink::IsEnabledLinked() {
    return TActionLink::IsEnabledLinked() && FClient->Enabled() == Custom()->Enabled();
}
bool TMenuActionLink::IsGroupIndexLinked() {
    return TActionLink::IsGroupIndexLinked() && FClient->GroupIndex() == Custom()->GroupIndex();
}
bool TMenuActionLink::IsHintLinked() {
    return TActionLink::IsHintLinked() && FClient->Hint() == Custom()->Hint();
}
bool TMenuActionLink::IsImageIndexLinked() {
    return TActionLink::IsImageIndexLinked() && FClient->ImageIndex() == Custom()->ImageIndex();
}
bool TMenuActionLink::IsShortCutLinked() {
    return TActionLink::IsShortCutLinked() && FClient->ShortCut() == Custom()->ShortCut();
}
bool TMenuActionLink::IsVisibleLinked() {
    return TActionLink::IsVisibleLinked() && FClient->Visible() == Custom()->Visible();
}
bool TMenuActionLink::IsOnExecuteLinked() {
    return TActionLink::IsOnExecuteLinked() && !FClient->OnClick;
}
void TMenuActionLink::SetCaption(const std::string& Value) {
    if (IsCaptionLinked()) FClient->SetCaption(Value);
}
// Also called for the other actions of a group when one is checked, so their menu items lose the
// mark, provided an item's mark still agreed with its action.
void TMenuActionLink::SetChecked(bool Value) {
    if (IsCheckedLinked()) FClient->SetChecked(Value);
}
void TMenuActionLink::SetEnabled(bool Value) {
    if (IsEnabledLinked()) FClient->SetEnabled(Value);
}
void TMenuActionLink::SetGroupIndex(int Value) {
    if (IsGroupIndexLinked()) FClient->SetGroupIndex(Value);
}
void TMenuActionLink::SetHint(const std::string& Value) {
    if (IsHintLinked()) FClient->SetHint(Value);
}
void TMenuActionLink::SetImageIndex(int Value) {
    if (IsImageIndexLinked()) FClient->SetImageIndex(Value);
}
void TMenuActionLink::SetShortCut(TShortCut Value) {
    if (IsShortCutLinked()) FClient->SetShortCut(Value);
}
void TMenuActionLink::SetVisible(bool Value) {
    if (IsVisibleLinked()) FClient->SetVisible(Value);
}

// ---- the controls' side ----------------------------------------------------------------------------

TBasicAction* TControl::Action() const {
    return FActionLink ? FActionLink->Action() : nullptr;
}

void TControl::SetAction(TBasicAction* Value) {
    if (!Value) {
        // The link's destructor unregisters it from the action, so no stale client remains there.
        delete FActionLink;
        FActionLink = nullptr;
        ControlStyle.Exclude(csActionClient);
        return;
    }
    ControlStyle.Include(csActionClient);
    // An existing link is reused for the next action; the control owns it until SetAction(nullptr)
    // deletes it.
    if (!FActionLink) FActionLink = GetActionLinkClass()(this);
    FActionLink->SetAction(Value);
    // Capturing the control is bound to the link's life, as the control holds the link. A sender
    // that isn't the current action is ignored; otherwise its values are copied without looking at
    // the control's own.
    FActionLink->OnChange = [this](TObject* Sender) {
        if (Sender && Sender == Action()) ActionChange(Sender, false);
    };
    // Must follow the attachment of the link. An action still being loaded passes true, so values
    // the control already has of its own aren't overwritten.
    ActionChange(Value, Value->ComponentState().Contains(csLoading));
    // Brings the action's destruction to Notification, which then drops the link.
    Value->FreeNotification(this);
}

// Requires a link: FActionLink isn't tested here, in contrast to InitiateAction, so callers check
// first.
void TControl::ExecuteActionLink() {
    FActionLink->Execute(this);
}

void TControl::InitiateAction() {
    if (FActionLink) FActionLink->Update();
}

void TControl::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove) {
        // A freed action has already left the link, which then leads nowhere.
        if (FActionLink && (AComponent == Action() || !Action())) SetAction(nullptr);
        // Forgets a freed popup menu so that the pointer doesn't dangle.
        if (AComponent == static_cast<TComponent*>(PopupMenu)) PopupMenu = nullptr;
    }
}

// With CheckDefaults a property is taken over only where the control still has its default. A
// control named Button1 with the caption "Button1" gets the action's caption, while one reading
// "Save" keeps it; a control already disabled or hidden stays so.
void TControl::ActionChange(TObject* Sender, bool CheckDefaults) {
    auto* A = dynamic_cast<TCustomAction*>(Sender);
    if (!A) return;
    if (!CheckDefaults || Caption().empty() || Caption() == Name()) SetCaption(A->Caption());
    if (!CheckDefaults || Enabled()) SetEnabled(A->Enabled());
    if (!CheckDefaults || Hint.empty()) Hint = A->Hint();
    if (!CheckDefaults || Visible()) SetVisible(A->Visible());
}

TControlActionLinkClass TControl::GetActionLinkClass() {
    return [](TControl* C) { return new TControlActionLink(C); };
}

// The cast holds because SetAction calls the factory with the very control that supplied it, here
// a TWinControl.
TControlActionLinkClass TWinControl::GetActionLinkClass() {
    return [](TControl* C) { return new TWinControlActionLink(static_cast<TWinControl*>(C)); };
}

// The frame objects of the form: made from the skin's descriptions, kept in line with the form's
// properties, stepped by the animation and morph timers, heard through their events and reached by
// name.
#include "platform/gui/Forms.h"
#include "platform/gui/Menus.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/Paint.h"
#include "platform/win/WindowApi.h"
#include "skin/form/SkinForm.h"
#include "skin/form/SkinFrameAnimateObject.h"
#include "skin/form/SkinFrameMainMenuItem.h"
#include "skin/form/SkinFrameValueObjects.h"
#include "skin/model/ResourceStrData.h"
#include "skin/model/SkinDataComponent.h"
#include "skin/model/SkinObjectData.h"

#include <array>

using namespace win;

namespace {

// The name of a hint in the skin's string resources, and the text used when the skin has none. A
// null Key means that the command has no hint.
struct THintText {
    const char* Key;
    const char* Text;
};

// By command; the custom command has none.
constexpr std::array<THintText, 7> kHints{{{"CLOSEBUTTON_HINT", "Close"},
                                           {"MAXBUTTON_HINT", "Maximize"},
                                           {"MINBUTTON_HINT", "Minimize"},
                                           {"MENUBUTTON_HINT", "System menu"},
                                           {nullptr, nullptr},
                                           {"ROLLUPBUTTON_HINT", "Roll Up"},
                                           {"TRAYBUTTON_HINT", "Minimize to Tray"}}};
// Stands apart from the table because it belongs to a state, not to a command: the maximize button
// shows it while the window is maximized.
constexpr THintText kRestoreHint{"RESTORE_HINT", "Restore"};

// Serves the object types whose constructors take the general description; those that need the
// concrete description type are made directly in LoadObjects.
template <class T, class D> std::unique_ptr<TspActiveSkinObject> Make(TspSkinForm* F, const D* Data) {
    return std::make_unique<T>(F, Data);
}

} // namespace

// Takes the objects chosen by Which out of the list and keeps the others in their order. Which
// should judge by the object it is given alone: during the pass, the list entries already visited
// have been moved out and are null.
void TspSkinForm::RemoveObjects(const std::function<bool(const TspActiveSkinObject&)>& Which) {
    std::vector<std::unique_ptr<TspActiveSkinObject>> Kept, Removed;
    // Maps old positions to new ones, with -1 for removed. If the middle one of three objects
    // goes, the map is 0, -1, 1: an active index of 2 becomes 1, and an active index of 1 becomes
    // -1.
    std::vector<int> NewIndex(ObjectList.size(), -1);
    for (std::size_t I = 0; I < ObjectList.size(); ++I) {
        if (Which(*ObjectList[I])) {
            Removed.push_back(std::move(ObjectList[I]));
        } else {
            NewIndex[I] = static_cast<int>(Kept.size());
            Kept.push_back(std::move(ObjectList[I]));
        }
    }
    // An index that is already -1, or lies outside the old list, also comes out as -1.
    auto Map = [&NewIndex](int Index) {
        return Index >= 0 && Index < static_cast<int>(NewIndex.size()) ? NewIndex[Index] : -1;
    };
    // The press of a removed object would otherwise keep the mouse until some other release. The
    // list and indices are whole again before the mouse goes back, which the form hears of.
    const bool GiveMouseBack = FMouseCaptureObject != -1 && Map(FMouseCaptureObject) == -1 &&
                               FSupportNCArea && FForm->HandleAllocated() && GetCapture() == FForm->Handle();
    FActiveObject = Map(FActiveObject);
    FOldActiveObject = Map(FOldActiveObject);
    FMouseCaptureObject = Map(FMouseCaptureObject);
    ObjectList = std::move(Kept);
    if (GiveMouseBack) ReleaseCapture();
    // Ownership passes to FObjectsBusy instead of the objects dying with this vector. It comes
    // last, when neither the list nor an index refers to them any more.
    for (auto& O : Removed)
        FObjectsBusy->Release(std::move(O));
}

void TspSkinForm::ClearObjects() {
    RemoveObjects([](const TspActiveSkinObject&) { return true; });
    FAreaControls.clear();
}

// Returns the first object with exactly this name, or -1. The position holds only until the list
// is next changed, so it should not be stored.
int TspSkinForm::GetIndex(const std::string& Name) const {
    for (size_t I = 0; I < ObjectList.size(); ++I)
        if (ObjectList[I]->IDName == Name) return static_cast<int>(I);
    return -1;
}

// Rebuilds the list from the skin's descriptions. The old objects go first, even without a usable
// skin, so the form is then left with an empty list and not with objects of a skin that is gone.
void TspSkinForm::LoadObjects() {
    ClearObjects();
    if (!FSkinData || FSkinData->Empty) return;
    for (const auto& Desc : FSkinData->ObjectList) {
        const TspDataSkinObject* D = Desc.get();
        std::unique_ptr<TspActiveSkinObject> O;
        // The buttons of the main menu bar get no frame object here. In the tests that follow the
        // first match wins, so a description type has to be tested before any type it derives
        // from.
        if (dynamic_cast<const TspDataSkinMainMenuBarButton*>(D)) continue;
        if (dynamic_cast<const TspDataSkinGauge*>(D))
            O = Make<TspSkinGaugeObject>(this, D);
        else if (const auto* B = dynamic_cast<const TspDataSkinStdButton*>(D))
            O = std::make_unique<TspSkinStdButtonObject>(this, B, B->Command);
        else if (dynamic_cast<const TspDataSkinButton*>(D))
            O = Make<TspSkinButtonObject>(this, D);
        else if (const auto* C = dynamic_cast<const TspDataSkinCaption*>(D)) {
            O = std::make_unique<TspSkinCaptionObject>(this, C);
        } else if (dynamic_cast<const TspDataUserObject*>(D))
            O = Make<TspUserObject>(this, D);
        else if (dynamic_cast<const TspDataSkinSwitch*>(D))
            O = Make<TspSkinSwitchObject>(this, D);
        else if (dynamic_cast<const TspDataSkinTrackBar*>(D))
            O = Make<TspSkinTrackBarObject>(this, D);
        else if (dynamic_cast<const TspDataSkinLabel*>(D))
            O = Make<TspSkinLabelObject>(this, D);
        else if (dynamic_cast<const TspDataSkinAnimate*>(D))
            O = Make<TspSkinAnimateObject>(this, D);
        else if (dynamic_cast<const TspDataSkinBitLabel*>(D))
            O = Make<TspSkinBitLabelObject>(this, D);
        else if (dynamic_cast<const TspDataSkinFrameRegulatorObject*>(D))
            O = Make<TspSkinFrameRegulatorObject>(this, D);
        else if (dynamic_cast<const TspDataSkinFrameGaugeObject*>(D))
            O = Make<TspSkinFrameGaugeObject>(this, D);
        // A description that matched none of the types leaves O null and is skipped, which keeps
        // null entries out of the list; the loops elsewhere dereference entries unchecked.
        if (O) ObjectList.push_back(std::move(O));
    }
    // Comes after the loop, so the menu items stand behind the skin's own objects in the list.
    CreateMainMenu();
}

// Appends one object for each visible top-level item of the main menu, all built from the skin's
// single MAINMENUITEM description. It does not look for existing ones, so callers must have
// removed the earlier menu objects; LoadObjects and UpdateMainMenu both do.
void TspSkinForm::CreateMainMenu() {
    if (!FMainMenu || !FSkinData || FSkinData->Empty) return;
    const int Index = FSkinData->GetIndex("MAINMENUITEM");
    if (Index == -1) return;
    const TspDataSkinObject* D = FSkinData->ObjectList[Index].get();
    if (!dynamic_cast<const TspDataSkinMainMenuItem*>(D)) return;
    TMenuItem* Items = FMainMenu->Items();
    for (int I = 0; I < Items->Count(); ++I) {
        TMenuItem* Item = Items->Items(I);
        if (!Item->Visible()) continue;
        auto O = std::make_unique<TspSkinMainMenuItem>(this, D);
        O->MenuItem = Item;
        // The object takes the menu item's name, so GetIndex and the access by name find it under
        // that name.
        O->IDName = Item->Name();
        O->Enabled = O->SavedEnabled = Item->Enabled();
        ObjectList.push_back(std::move(O));
    }
}

// The notification is withdrawn from the old menu and requested from the new one, so the component
// hears when the menu it points to is destroyed. A null Value is allowed: the update then removes
// the old menu objects and creates none.
void TspSkinForm::SetMainMenu(TMainMenu* Value) {
    if (FMainMenu) FMainMenu->RemoveFreeNotification(this);
    FMainMenu = Value;
    if (FMainMenu) FMainMenu->FreeNotification(this);
    if (FSkinData && !FSkinData->Empty && !Designing()) UpdateMainMenu(true);
}

// Replaces only the menu objects. The others stay in place, and RemoveObjects moves the active and
// capture indices along with them.
void TspSkinForm::UpdateMainMenu(bool Redraw) {
    RemoveObjects([](const TspActiveSkinObject& O) { return dynamic_cast<const TspSkinMainMenuItem*>(&O); });
    CreateMainMenu();
    if (!Redraw || !FForm->HandleAllocated()) return;
    if (FSupportNCArea) {
        // With non-client support the menu is part of the frame, which is repainted at once by
        // message; otherwise it lies in the client area, where invalidating its rectangle is
        // enough.
        SendMessage(FForm->Handle(), WM_NCPAINT, 0, 0);
    } else {
        const RECT R{NewMainMenuRect.Left, NewMainMenuRect.Top, NewMainMenuRect.Right,
                     NewMainMenuRect.Bottom};
        InvalidateRect(FForm->Handle(), &R, TRUE);
    }
}

namespace {

// The border icon that enables a caption button's command; close has none.
bool CommandAllowed(TStdCommand Command, TspBorderIcons Icons, bool DisableSystemMenu, bool& Changes) {
    Changes = true;
    switch (Command) {
    case cmMaximize:
        return Icons.Contains(TspBorderIcon::biMaximize);
    case cmMinimize:
        return Icons.Contains(TspBorderIcon::biMinimize);
    case cmRollUp:
        return Icons.Contains(TspBorderIcon::biRollUp);
    case cmMinimizeToTray:
        return Icons.Contains(TspBorderIcon::biMinimizeToTray);
    case cmSysMenu:
        // The system menu has two conditions: its border icon must be present and
        // DisableSystemMenu must be off.
        return Icons.Contains(TspBorderIcon::biSystemMenu) && !DisableSystemMenu;
    default:
        // For close and custom commands the caller must leave Enabled as it is; the returned true
        // carries no decision.
        Changes = false;
        return true;
    }
}

} // namespace

// Brings buttons, captions and hints in line with the form's properties. It should run again after
// the border icons, the button switches or the list itself change, since the objects only hold the
// result.
void TspSkinForm::CheckObjects() {
    if (ObjectList.empty()) return;
    for (auto& O : ObjectList) {
        auto* B = dynamic_cast<TspSkinStdButtonObject*>(O.get());
        auto* A = dynamic_cast<TspSkinAnimateObject*>(O.get());
        if (!B && !A) continue;
        // Hiding the caption buttons overrides everything below: each one is disabled, and it
        // stays visible only if SkinRectInAPicture is not set.
        if (HideCaptionButtons) {
            O->Enabled = false;
            O->Visible = !O->SkinRectInAPicture;
            continue;
        }
        // An animation counts as a caption button only with ButtonStyle and a command; a purely
        // decorative one keeps its state.
        if (A && (!A->ButtonStyle || A->Command == cmDefault)) continue;
        TStdCommand Command = B ? B->Command : A->Command;
        bool Changes = false;
        bool Allowed = CommandAllowed(Command, FBorderIcons, DisableSystemMenu, Changes);
        if (Changes) O->Enabled = Allowed;
        if (B && Command == cmDefault) {
            // A custom button shows only when the form's handler asks for it.
            bool Show = false;
            if (OnActivateCustomObject) OnActivateCustomObject(O->IDName, Show);
            O->Visible = Show;
        } else {
            // A disabled button disappears only if SkinRectInAPicture is set. Without biMaximize,
            // for instance, a maximize button is disabled and then either hidden or, with the flag
            // off, still shown in its disabled state.
            O->Visible = !O->SkinRectInAPicture || O->Enabled;
        }
    }
    SetDefaultCaptionText();
    bool AnyShowsText = false;
    for (auto& O : ObjectList)
        if (auto* C = dynamic_cast<TspSkinCaptionObject*>(O.get()); C && C->DefaultCaption)
            AnyShowsText = true;
    // If no caption object is marked to show the form's text, the first one takes over that role
    // together with the current caption. A skin without captions gives a null pointer here, and
    // nothing happens.
    if (!AnyShowsText)
        if (auto* C = dynamic_cast<TspSkinCaptionObject*>(FirstCaption())) {
            C->DefaultCaption = true;
            C->TextValue = FForm->Caption();
        }
    CheckObjectsHint();
}

void TspSkinForm::CheckObjectsHint() {
    if (!UseDefaultObjectHint || !FSkinData) return;
    TspResourceStrData* Res = FSkinData->ResourceStrData();
    // An empty resource string counts as missing, so the built-in text is also used when the skin
    // has resources but lacks this entry.
    auto Text = [Res](const THintText& H) {
        std::string S = Res ? Res->GetResStr(H.Key) : std::string();
        return S.empty() ? std::string(H.Text) : S;
    };
    for (auto& O : ObjectList) {
        auto* B = dynamic_cast<TspSkinStdButtonObject*>(O.get());
        auto* A = dynamic_cast<TspSkinAnimateObject*>(O.get());
        if (!B && !A) continue;
        int C = B ? B->Command : A->Command;
        // The command serves as index into kHints, so the order of the table must follow the
        // command values. Commands outside the table or without a key keep the hint they had.
        if (C < 0 || C >= static_cast<int>(kHints.size()) || !kHints[static_cast<size_t>(C)].Key) continue;
        O->Hint = Text(kHints[static_cast<size_t>(C)]);
        // Both texts are kept beside the current one, so the hint can be exchanged later without
        // another resource lookup. NormalHint has to be copied before Hint may turn into the
        // restore text below.
        O->NormalHint = O->Hint;
        O->RestoreHint = Text(kRestoreHint);
        if (C == cmMaximize && WindowState == wsMaximized) O->Hint = O->RestoreHint;
    }
}

// Puts the objects into their resting look without drawing them: animations go back to frame 1,
// and the rest lose their hover state and any half-finished morph. Captions are left out, because
// their look follows the activation of the window through CaptionsChangeActive.
void TspSkinForm::UpDateActiveObjects() {
    for (auto& O : ObjectList) {
        if (auto* A = dynamic_cast<TspSkinAnimateObject*>(O.get())) {
            A->Active = A->MouseIn = false;
            A->Frame = 1;
        } else if (!dynamic_cast<TspSkinCaptionObject*>(O.get())) {
            O->Active = O->MouseIn = false;
            O->MorphKf = 0;
        }
    }
}

// One tick of the animation timer. Animations under the mouse and running captions advance by a
// step; once nothing has moved, the timer switches itself off, so whatever starts an animation
// must enable it again.
void TspSkinForm::TestAnimate() {
    bool Moved = false;
    for (auto& O : ObjectList)
        if (auto* A = dynamic_cast<TspSkinAnimateObject*>(O.get());
            A && A->MouseIn && (!A->Pressed || IsNullRect(A->DownSkinRect))) {
            A->ChangeFrame();
            Moved = true;
        }
    for (auto& O : ObjectList)
        if (auto* C = dynamic_cast<TspSkinCaptionObject*>(O.get()); C && C->AnimateStep()) Moved = true;
    if (!Moved) FAnimateTimer->SetEnabled(false);
}

// One tick of the morph timer, which stops itself in the same way once no object has a morph step
// left to do.
void TspSkinForm::TestMorph() {
    bool Moved = false;
    for (auto& O : ObjectList)
        if (O->EnableMorphing() && O->CanMorphing()) {
            O->DoMorphing();
            Moved = true;
        }
    if (!Moved) FMorphTimer->SetEnabled(false);
}

// Adjusts the captions when the window gains or loses activation. With Redraw the change is
// animated and drawn; otherwise a morphing caption jumps straight to its final state, undrawn.
void TspSkinForm::CaptionsChangeActive(bool Redraw, bool Active) {
    for (auto& O : ObjectList) {
        auto* C = dynamic_cast<TspSkinCaptionObject*>(O.get());
        if (!C) continue;
        // A caption that CanObjectTest rejects for its RollUp setting takes the silent branch
        // below, even when Redraw is set.
        if (Redraw && CanObjectTest(C->RollUp)) {
            if (!FSupportNCArea) C->MouseIn = Active;
            if (C->EnableAnimation()) {
                C->AnimateTick = kDefCaptionAnimateInterval;
                // Sets where the run begins. With 8 frames, activation starts at 1; deactivation
                // starts at 8 if the caption has an inactive animation, and otherwise at 0.
                C->AnimateFrame = Active ? 1 : C->InActiveAnimation ? C->FrameCount : 0;
                FAnimateTimer->SetEnabled(true);
            }
            // With non-client support a caption is redrawn only if it has a separate inactive
            // picture.
            if (!FSupportNCArea || !IsNullRect(C->InActiveSkinRect)) DrawSkinObject(C);
        } else if (C->EnableMorphing()) {
            C->MorphKf = Active ? 1 : 0;
        }
    }
}

// A handler in OnObjectCommand replaces the built-in action completely; it is not run in addition.
void TspSkinForm::RunObjectCommand(TspActiveSkinObject* Object, TStdCommand Command) {
    if (OnObjectCommand) {
        OnObjectCommand(Object, Command);
        return;
    }
    // No object keeps its hover look across a change of the window.
    if (Command == cmClose || Command == cmMaximize || Command == cmMinimize || Command == cmMinimizeToTray)
        TestActive(-1, -1, false);
    switch (Command) {
    case cmMinimize:
        // Redirects only the minimize button's command; CommandStep itself minimizes in the
        // ordinary way when called with cmMinimize.
        CommandStep(AlwaysMinimizeToTray ? cmMinimizeToTray : cmMinimize);
        break;
    case cmClose:
    case cmMaximize:
    case cmRollUp:
    case cmMinimizeToTray:
        CommandStep(Command);
        break;
    case cmSysMenu: // on the press: the system menu opens below the button
        if (DisableSystemMenu) break;
        // The popup callback takes precedence. The tracker is the fallback and needs the object
        // for its position: a button spanning 10 to 30 across and 5 to 25 down on the screen opens
        // the menu at 10, 25.
        if (SystemMenuPopup()) {
            SystemMenuPopup()(this);
        } else if (SystemMenuTracker() && Object) {
            const TRect R = Object->ScreenObjectRect();
            SystemMenuTracker()(this, TPoint(R.Left, R.Bottom));
        }
        break;
    case cmDefault:
        break;
    }
}

// Carries out a command without asking OnObjectCommand. Maximize and roll-up are toggles, so a
// second call undoes the first.
void TspSkinForm::CommandStep(TStdCommand Command) {
    switch (Command) {
    case cmClose:
        FForm->Close();
        break;
    case cmMaximize:
        SetWindowState(WindowState == wsMaximized ? wsNormal : wsMaximized);
        break;
    case cmMinimize:
        // Minimize works as a toggle only with non-client support; without it, a repeated command
        // asks for wsMinimized again.
        SetWindowState(FSupportNCArea && WindowState == wsMinimized ? wsNormal : wsMinimized);
        break;
    case cmRollUp:
        SetRollUpState(!RollUpState);
        break;
    case cmMinimizeToTray:
        MinimizeToTray();
        break;
    case cmSysMenu:
    case cmDefault:
        break;
    }
}

// ---- event relays -------------------------------------------------------------------------------

void TspSkinForm::PaintEvent(const std::string& IDName, TCanvas* Canvas, TRect ObjectRect) {
    // This relay and those below pass an object's event on to the form's handler, with the
    // object's name as its identity. Without a handler the event is dropped.
    if (OnPaintEvent) OnPaintEvent(IDName, Canvas, ObjectRect);
}
void TspSkinForm::MouseDownEvent(const std::string& IDName, int X, int Y, TRect ObjectRect,
                                 TMouseButton Button) {
    if (OnMouseDownEvent) OnMouseDownEvent(IDName, X, Y, ObjectRect, Button);
}
void TspSkinForm::MouseUpEvent(const std::string& IDName, int X, int Y, TRect ObjectRect,
                               TMouseButton Button) {
    if (OnMouseUpEvent) OnMouseUpEvent(IDName, X, Y, ObjectRect, Button);
}
void TspSkinForm::MouseMoveEvent(const std::string& IDName, int X, int Y, TRect ObjectRect) {
    if (OnMouseMoveEvent) OnMouseMoveEvent(IDName, X, Y, ObjectRect);
}
void TspSkinForm::MouseEnterEvent(const std::string& IDName) {
    if (OnMouseEnterEvent) OnMouseEnterEvent(IDName);
}
void TspSkinForm::MouseLeaveEvent(const std::string& IDName) {
    if (OnMouseLeaveEvent) OnMouseLeaveEvent(IDName);
}
void TspSkinForm::SwitchChangeStateEvent(const std::string& IDName, TSwitchState State) {
    if (OnSwitchChangeStateEvent) OnSwitchChangeStateEvent(IDName, State);
}
void TspSkinForm::TrackBarChangeValueEvent(const std::string& IDName, int Value) {
    if (OnTrackBarChangeValueEvent) OnTrackBarChangeValueEvent(IDName, Value);
}
void TspSkinForm::FrameRegulatorChangeValueEvent(const std::string& IDName, int Value) {
    if (OnFrameRegulatorChangeValueEvent) OnFrameRegulatorChangeValueEvent(IDName, Value);
}

// ---- objects by name ----------------------------------------------------------------------------

namespace {

// Gives nullptr both for an unknown name and for an object of another type, so the accessors below
// quietly ignore either mistake. The object belongs to ObjectList, and the pointer should not be
// kept beyond the call.
template <class T> T* Find(TspSkinForm* F, const std::string& Name) {
    int I = F->GetIndex(Name);
    return I < 0 ? nullptr : dynamic_cast<T*>(F->ObjectList[static_cast<size_t>(I)].get());
}

} // namespace

// False means not pressed as well as not found.
bool TspSkinForm::ButtonGetDown(const std::string& Name) {
    auto* B = Find<TspSkinButtonObject>(this, Name);
    return B && B->Down;
}
void TspSkinForm::ButtonSetDown(const std::string& Name, bool Value) {
    if (auto* B = Find<TspSkinButtonObject>(this, Name)) B->SetDown(Value);
}
// This setter and several below choose their path by FSkinApplying: while a skin is being applied
// they use the simple variant, afterwards the full one. A new setter with both variants should
// follow the same rule.
void TspSkinForm::GaugeSetValue(const std::string& Name, int Value) {
    if (auto* G = Find<TspSkinGaugeObject>(this, Name))
        FSkinApplying ? G->SimplySetValue(Value) : G->SetValue(Value);
}
void TspSkinForm::FrameGaugeSetValue(const std::string& Name, int Value) {
    auto* G = Find<TspSkinFrameGaugeObject>(this, Name);
    if (!G) return;
    if (FSkinApplying)
        G->SimplySetValue(Value);
    else
        G->SetValue(Value);
}
// A missing object reads as 0, which cannot be told from a real value of 0; GetIndex tells whether
// the name exists. TrackBarGetValue answers in the same way.
int TspSkinForm::FrameRegulatorGetValue(const std::string& Name) {
    auto* R = Find<TspSkinFrameRegulatorObject>(this, Name);
    return R ? R->Value : 0;
}
void TspSkinForm::FrameRegulatorSetValue(const std::string& Name, int Value) {
    if (auto* R = Find<TspSkinFrameRegulatorObject>(this, Name))
        FSkinApplying ? R->SimplySetValue(Value) : R->SetValue(Value);
}
int TspSkinForm::TrackBarGetValue(const std::string& Name) {
    auto* T = Find<TspSkinTrackBarObject>(this, Name);
    return T ? T->Value : 0;
}
void TspSkinForm::TrackBarSetValue(const std::string& Name, int Value) {
    if (auto* T = Find<TspSkinTrackBarObject>(this, Name))
        FSkinApplying ? T->SimplySetValue(Value) : T->SetValue(Value);
}
// Labels have one setter with a flag instead of two variants; the flag is false while a skin is
// being applied.
void TspSkinForm::LabelSetText(const std::string& Name, const std::string& Text) {
    if (auto* L = Find<TspSkinLabelObject>(this, Name)) L->SetTextValue(Text, !FSkinApplying);
}
void TspSkinForm::BitLabelSetText(const std::string& Name, const std::string& Text) {
    if (auto* L = Find<TspSkinBitLabelObject>(this, Name)) L->SetTextValue(Text, !FSkinApplying);
}
void TspSkinForm::CaptionSetText(const std::string& Name, const std::string& Text) {
    auto* C = Find<TspSkinCaptionObject>(this, Name);
    if (!C) return;
    FSkinApplying ? C->SimpleSetTextValue(Text) : C->SetTextValue(Text);
}
// An unknown name reads as swsOff, the same as a switch that is off.
TSwitchState TspSkinForm::SwitchGetState(const std::string& Name) {
    auto* S = Find<TspSkinSwitchObject>(this, Name);
    return S ? S->State : swsOff;
}
void TspSkinForm::SwitchSetState(const std::string& Name, TSwitchState Value) {
    if (auto* S = Find<TspSkinSwitchObject>(this, Name))
        FSkinApplying ? S->SimpleSetState(Value) : S->SetState(Value);
}
void TspSkinForm::AnimateStart(const std::string& Name) {
    if (auto* A = Find<TspSkinAnimateObject>(this, Name)) A->Start();
}
void TspSkinForm::AnimateStop(const std::string& Name) {
    if (auto* A = Find<TspSkinAnimateObject>(this, Name)) A->Stop();
}
// Works for any object type, since the search is for the common base. Only the flag is set:
// nothing is redrawn, and CheckObjects may overwrite it for caption buttons governed by a border
// icon.
void TspSkinForm::SetEnabled(const std::string& Name, bool Value) {
    if (auto* O = Find<TspActiveSkinObject>(this, Name)) O->Enabled = Value;
}
// Draws the object at once, for which the form must already have a window; before that the call is
// ignored.
void TspSkinForm::UserObjectDraw(const std::string& Name) {
    auto* U = Find<TspUserObject>(this, Name);
    if (!U || !FForm->HandleAllocated()) return;
    DrawSkinObject(U);
}

// Attaches a popup menu to a button or a button-style animation, and a null Menu detaches it. The
// link is stored in the object, so it is lost when LoadObjects makes new ones and has to be set
// again.
void TspSkinForm::LinkMenu(const std::string& Name, TPopupMenu* Menu, bool PopupUp) {
    TMenuItem* Items = Menu ? Menu->Items() : nullptr;
    if (auto* A = Find<TspSkinAnimateObject>(this, Name)) {
        // A name that belongs to an animation without ButtonStyle ends the call here and changes
        // nothing.
        if (!A->ButtonStyle) return;
        A->MenuItem = Items;
        A->PopupUp = PopupUp;
    } else if (auto* B = Find<TspSkinButtonObject>(this, Name)) {
        B->MenuItem = Items;
        B->PopupUp = PopupUp;
    }
}

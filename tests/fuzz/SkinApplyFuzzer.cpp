// A skin folder's description put to use: the INI text is loaded from the shared skin folder
// (SkinFuzzFolder.h) as the skin_folder target does, then worn the way the application wears a skin,
// on the headless display: a form framed by it and one shaped by it, each shown, painted, sized down
// to nothing and up past the screen, maximised, minimised, restored, rolled up and down; on the
// framed form the pointer crosses the caption, a skinned popup menu with a submenu opens and is walked
// with the keys, a skinned hint with a title shows, and a skinned control of each description the
// skin gives paints at a few sizes.
//
// Each input has a display and an application of its own, so that nothing it leaves behind meets the
// next. An error that reaches the application's message loop is a finding: the application would
// show it in a message box at every paint.
#include "platform/core/Exception.h"
#include "platform/gdi/Graphics.h"
#include "platform/gui/Forms.h"
#include "platform/gui/Menus.h"
#include "platform/win/Keys.h"
#include "platform/win/WindowSystem.h"
#include "platform/win/backends/headless/HeadlessSession.h"
#include "skin/bases/SkinControl.h"
#include "skin/bases/SkinHint.h"
#include "skin/form/SkinForm.h"
#include "skin/menus/SkinPopupMenu.h"
#include "skin/model/SkinControlData.h"
#include "skin/model/SkinDataComponent.h"
#include "tests/fuzz/SkinFuzzFolder.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// Descriptions of controls tried per input, to keep an input fast.
constexpr std::size_t kMaxControls = 4;
// A small screen: maximised and large forms cost in proportion to their area.
constexpr int kScreenW = 320, kScreenH = 240;

// The display and the application of one input.
struct TGui {
    win::backend::HeadlessSession Session;
    std::unique_ptr<TApplication> App;
    TGui() {
        Session.Display().SetMonitors(
            {{win::RECT{0, 0, kScreenW, kScreenH}, win::RECT{0, 0, kScreenW, kScreenH - 20}, true}});
        App = std::make_unique<TApplication>(nullptr);
        App->Initialize();
        App->OnException = [](TObject*, const std::exception& E) {
            std::fprintf(stderr, "error reached the message loop: %s\n", E.what());
            std::abort();
        };
    }
    ~TGui() { App.reset(); }
};
TGui* GGui = nullptr;
TGui& Gui() {
    return *GGui;
}

void Pump() {
    Gui().App->ProcessMessages();
    win::FlushDisplay();
}

// Timers fire once per pump at most: step through the time.
void Wait(unsigned Ms) {
    for (unsigned T = 0; T < Ms; T += 10) {
        Gui().Session.Clock().Advance(10);
        Pump();
    }
}

void Key(unsigned VK) {
    Gui().Session.Display().KeyDown(VK);
    Pump();
    Gui().Session.Display().KeyUp(VK);
    Pump();
}

void Resize(TForm* Form) {
    static const TSize Sizes[] = {{0, 0},    {1, 1}, {3, 2}, {40, 30}, {kScreenW + 80, kScreenH + 60},
                                  {160, 100}};
    for (TSize S : Sizes) {
        Form->SetBounds(20, 20, S.cx, S.cy);
        Pump();
    }
}

void ChangeStates(TspSkinForm* SF) {
    SF->SetWindowState(wsMaximized);
    Pump();
    SF->SetRollUpState(true);
    Pump();
    SF->SetWindowState(wsNormal);
    Pump();
    SF->SetRollUpState(false);
    Pump();
    SF->SetRollUpState(true);
    Pump();
    SF->SetRollUpState(false);
    Pump();
    // A main form minimises the application; the task bar brings it back.
    SF->SetWindowState(wsMinimized);
    Pump();
    Gui().App->Restore();
    Pump();
    SF->SetWindowState(wsNormal);
    Pump();
}

TMenuItem* AddItem(TMenuItem* Parent, const char* Caption) {
    auto* I = new TMenuItem(Parent);
    I->SetCaption(Caption);
    Parent->Add(I);
    return I;
}

void UseMenu(TForm* Form, TspSkinForm* SF, TspSkinData* Skin) {
    auto* P = new TspSkinPopupMenu(Form);
    P->SetSkinData(Skin);
    AddItem(P->Items(), "Open");
    AddItem(P->Items(), "-");
    AddItem(P->Items(), "Checked")->SetChecked(true);
    TMenuItem* Sub = AddItem(P->Items(), "More");
    AddItem(Sub, "First");
    AddItem(Sub, "-");
    AddItem(Sub, "Last")->SetChecked(true);
    AddItem(P->Items(), "Disabled")->SetEnabled(false);
    P->Popup(60, 60);
    Pump();
    for (unsigned VK : {win::VK_DOWN, win::VK_DOWN, win::VK_DOWN, win::VK_RIGHT, win::VK_DOWN, win::VK_UP,
                        win::VK_LEFT, win::VK_UP, win::VK_ESCAPE})
        Key(VK);
    Wait(60);
    SkinMenuHost().SkinMenuClose(SF);
    Pump();
    delete P;
    Pump();
}

void UseHint(TForm* Form, TspSkinData* Skin) {
    auto* H = new TspSkinHint(Form);
    H->SetSkinData(Skin);
    H->ActivateHintEx(TPoint{60, 60}, "Title", "A hint@on two lines", 0, nullptr);
    Pump();
    H->ActivateHint(TPoint{kScreenW - 10, kScreenH - 30}, "At the edge");
    Pump();
    H->HideHint();
    Pump();
    delete H;
    Pump();
}

void UseControls(TForm* Form, TspSkinData* Skin) {
    std::size_t Made = 0;
    for (const auto& D : Skin->CtrlList) {
        if (Made == kMaxControls) break;
        if (!dynamic_cast<const TspDataSkinCustomControl*>(D.get())) continue;
        ++Made;
        auto* C = new TspSkinCustomControl(Form);
        C->SkinDataName = D->IDName;
        C->SetSkinData(Skin);
        C->SetBounds(10, 10, 60, 24);
        C->SetParent(Form);
        Pump();
        for (TSize S : {TSize{0, 0}, TSize{1, 1}, TSize{kScreenW, kScreenH}, TSize{25, 40}}) {
            C->SetBounds(10, 10, S.cx, S.cy);
            C->Repaint();
            Pump();
        }
        delete C;
        Pump();
    }
}

// The pointer crosses the top of the form (where caption buttons sit) and its sides.
void Hover(TForm* Form) {
    auto& D = Gui().Session.Display();
    for (int X = 0; X < Form->Width(); X += 7) {
        D.MouseMove(Form->Left() + X, Form->Top() + 8);
        Pump();
    }
    D.MouseMove(Form->Left() + 2, Form->Top() + Form->Height() / 2);
    Pump();
    D.MouseMove(kScreenW - 1, kScreenH - 1);
    Wait(60);
}

void WearSkin(TspSkinData* Skin, bool Shaped) {
    TForm* Form = Gui().App->CreateForm<TForm>();
    Form->SetBorderStyle(Shaped ? bsNone : bsSizeable);
    Form->SetCaption("Skinned");
    Form->SetBounds(20, 20, 160, 100);
    auto* SF = new TspSkinForm(Form);
    if (Shaped) SF->SetSupportNCArea(false);
    SF->SetSkinData(Skin);
    SF->SetMenusSkinData(Skin);
    Form->Show();
    Pump();
    Resize(Form);
    ChangeStates(SF);
    if (!Shaped) {
        Hover(Form);
        UseMenu(Form, SF, Skin);
        UseHint(Form, Skin);
        UseControls(Form, Skin);
    }
    delete Form;
    Pump();
}

} // namespace

// The font library reads its configuration on first use and keeps part of it where the leak checker
// cannot see it: that happens here, out of the checker's sight, before the first input.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::LeakCheckPause Pause;
    TBitmap B;
    B.SetSize(1, 1);
    B.Canvas()->TextWidth("x");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    const std::string Path = fuzz::WriteSkinIni(Data, Size);
    if (Path.empty()) return 0;
    TspSkinData Skin(nullptr);
    try {
        Skin.LoadFromFile(Path);
    } catch (const Exception&) {
        return 0;
    }
    if (Skin.Empty) return 0;
    TGui G;
    GGui = &G;
    WearSkin(&Skin, false);
    WearSkin(&Skin, true);
    GGui = nullptr;
    return 0;
}

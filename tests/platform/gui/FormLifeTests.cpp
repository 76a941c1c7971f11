// A form's make-up and life: icon, placement on a monitor and the window system's default places,
// OnCreate in a code-built form, the order forms and what they own go in, controls moving between
// forms, windows made again, and the idle work of the size loop.
#include "AppTest.h"
#include "platform/gui/ExtCtrls.h"
#include "platform/gui/Forms.h"
#include "platform/gui/StdCtrls.h"

#include "platform/win/Geometry.h"
#include "platform/win/Input.h"
#include "platform/win/Mdi.h"
#include "platform/win/Styles.h"
#include "platform/win/System.h"
#include "platform/win/Windows.h"
#include "platform/win/backends/headless/HeadlessSession.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace win;
using Strings = std::vector<std::string>;

using FormLifeTest = AppTest;

TEST_F(FormLifeTest, IconCentringMonitorAndDefaultPlaces) {
    HICON Icon = LoadIcon(0, IDI_APPLICATION);
    TForm* F = FApp->CreateForm<TForm>();
    F->SetIcon(Icon);
    EXPECT_EQ(reinterpret_cast<HICON>(SendMessage(F->Handle(), WM_GETICON, ICON_BIG, 0)), Icon);
    F->SetBorderStyle(bsDialog); // a new window takes the icon too
    EXPECT_EQ(reinterpret_cast<HICON>(SendMessage(F->Handle(), WM_GETICON, ICON_SMALL, 0)), Icon);
    F->SetIcon(nullptr);
    EXPECT_EQ(reinterpret_cast<HICON>(SendMessage(F->Handle(), WM_GETICON, ICON_BIG, 0)), nullptr);

    // Two monitors side by side; the main form stands on the second one.
    Display().SetMonitors({{RECT{0, 0, 1024, 768}, RECT{0, 0, 1024, 728}, true},
                           {RECT{1024, 0, 1824, 600}, RECT{1024, 0, 1824, 600}, false}});
    Pump();
    F->SetBounds(1100, 100, 300, 200);
    F->Show();
    Pump();
    struct Case {
        TDefaultMonitor Monitor;
        TPosition Position;
        TPoint At;
    } Cases[] = {
        {dmMainForm, poScreenCenter, Point(1024 + (800 - 100) / 2, (600 - 80) / 2)},
        {dmActiveForm, poScreenCenter, Point(1024 + (800 - 100) / 2, (600 - 80) / 2)},
        {dmPrimary, poScreenCenter, Point((1024 - 100) / 2, (768 - 80) / 2)},
        {dmDesktop, poScreenCenter, Point((1024 - 100) / 2, (768 - 80) / 2)},
        {dmPrimary, poDesktopCenter, Point((1824 - 100) / 2, (768 - 80) / 2)},
        {dmPrimary, poMainFormCenter, Point(1100 + (300 - 100) / 2, 100 + (200 - 80) / 2)},
    };
    for (const Case& C : Cases) {
        TForm* D = new TForm(FApp.get());
        D->SetBounds(5, 5, 100, 80);
        D->DefaultMonitor = C.Monitor;
        D->Position = C.Position;
        D->Show();
        EXPECT_EQ(Point(D->Left(), D->Top()), C.At) << C.Monitor << " " << C.Position;
        D->Free();
    }

    // The window system's own places: cascaded, with its default size for poDefault.
    TForm* P1 = new TForm(FApp.get());
    TForm* P2 = new TForm(FApp.get());
    for (TForm* P : {P1, P2}) {
        P->SetBounds(5, 5, 100, 80);
        P->Position = poDefault;
    }
    P2->Position = poDefaultPosOnly;
    P1->Show();
    P2->Show();
    EXPECT_NE(P1->BoundsRect().TopLeft(), Point(5, 5));
    EXPECT_NE(P1->BoundsRect().TopLeft(), P2->BoundsRect().TopLeft());
    EXPECT_GT(P1->Width(), 100);
    EXPECT_EQ(P2->Width(), 100);
}

// A form built in code the way the application's forms are: its controls first, then the rest of the
// constructor, which relies on what OnCreate did when OldCreateOrder asks for it.
class TBuiltForm : public TForm {
public:
    TBuiltForm(TComponent* AOwner, bool OldOrder, Strings& Log) : TForm(AOwner), FLog(Log) {
        BeginLoading();
        OldCreateOrder = OldOrder;
        Value = new TLabel(this);
        Value->SetParent(this);
        OnCreate = [this](TObject*) {
            FLog.push_back("create");
            Value->SetCaption("5.00");
        };
        EndLoading();
        FLog.push_back("constructor sees " + Value->Caption());
    }
    TLabel* Value = nullptr;

private:
    Strings& FLog;
};

TEST_F(FormLifeTest, OnCreateRunsWithinTheConstructorOnlyInTheOldOrder) {
    for (bool Old : {true, false}) {
        Strings Log;
        auto* F = new TBuiltForm(FApp.get(), Old, Log);
        F->Created(); // what CreateForm does after the constructor
        F->Show();
        Strings Expected =
            Old ? Strings{"create", "constructor sees 5.00"} : Strings{"constructor sees ", "create"};
        EXPECT_EQ(Log, Expected) << Old;
        F->Free();
    }
}

// A component that takes something over from the form it serves and hands it back when it goes.
class THandlerKeeper : public TComponent {
public:
    THandlerKeeper(TForm* Form, Strings& Log) : TComponent(Form), FForm(Form), FLog(Log) {
        FSaved = Form->OnShow;
        Form->OnShow = [](TObject*) {};
    }
    TNotifyEvent FSaved;
    ~THandlerKeeper() override {
        // The form must still be a form here: its members are written to.
        auto* Form = dynamic_cast<TForm*>(FForm);
        FLog.push_back(std::string("keeper sees a form: ") + (Form ? "yes" : "no"));
        if (Form) Form->OnShow = FSaved;
    }

private:
    TComponent* FForm;
    Strings& FLog;
};

// A form that keeps a reference to a component it does not own and lets go of it when told.
class TListeningForm : public TForm {
public:
    using TForm::TForm;
    Strings* Heard = nullptr;
    void Notification(TComponent* AComponent, TOperation Operation) override {
        TForm::Notification(AComponent, Operation);
        if (Operation == opRemove && Heard) Heard->push_back("heard " + AComponent->Name());
    }
};

TEST_F(FormLifeTest, AnOwnerRunsOnDestroyThenFreesWhatItOwnsLastMadeFirstWhileStillWhole) {
    Strings Log;
    auto* Main = new TListeningForm(FApp.get());
    Main->Heard = &Log;
    auto Track = [&Log](TForm* F, const char* Name) {
        F->SetName(Name);
        F->OnDestroy = [&Log, F](TObject*) { Log.push_back(F->Name()); };
    };
    Track(Main, "Main");
    auto* Tool = new TForm(Main);
    Track(Tool, "Tool");
    new THandlerKeeper(Main, Log);
    auto* Palette = new TForm(Main);
    Track(Palette, "Palette");
    auto* Inner = new TForm(Tool);
    Track(Inner, "Inner");
    for (TForm* F : {static_cast<TForm*>(Main), Tool, Palette, Inner})
        F->Show();
    HWND ToolWindow = Tool->Handle();
    Main->Free();
    EXPECT_EQ(Log, (Strings{"Main", "heard Palette", "Palette", "heard ", "keeper sees a form: yes",
                            "heard Tool", "Tool", "Inner"}));
    EXPECT_FALSE(IsWindow(ToolWindow));
    EXPECT_EQ(Screen->FormCount(), 0);
}

TEST_F(FormLifeTest, AFocusedControlMovedToAnotherFormLeavesTheOldFormsRecord) {
    TForm* A = FApp->CreateForm<TForm>();
    TForm* B = FApp->CreateForm<TForm>();
    A->SetBounds(0, 0, 300, 200);
    B->SetBounds(320, 0, 300, 200);
    auto* Edit = new TButton(A);
    Edit->SetBounds(10, 10, 75, 25);
    Edit->SetParent(A);
    auto* Other = new TButton(A);
    Other->SetBounds(100, 10, 75, 25);
    Other->SetParent(A);
    A->Show();
    Edit->SetFocus();
    ASSERT_EQ(A->ActiveControl(), Edit);
    Edit->SetParent(B);
    EXPECT_EQ(A->ActiveControl(), nullptr);
    EXPECT_EQ(GetParentForm(Edit), B);
    EXPECT_EQ(GetParent(Edit->Handle()), B->Handle());
    B->Show();
    Edit->SetFocus();
    EXPECT_EQ(B->ActiveControl(), Edit);
    // Shown again, A gives the focus to one of its own controls.
    A->Hide();
    A->Show();
    EXPECT_EQ(A->ActiveControl(), Other);
    // A focused control that is freed leaves no trace on its form.
    Other->Free();
    EXPECT_EQ(A->ActiveControl(), nullptr);
    A->Hide();
    A->Show();
    EXPECT_EQ(A->ActiveControl(), nullptr);
    EXPECT_EQ(GetFocus(), A->Handle());
}

TEST_F(FormLifeTest, AskingADeepControlsWindowFirstMakesEachWindowOnce) {
    TForm* F = FApp->CreateForm<TForm>();
    auto* Bar = new TPanel(F);
    Bar->SetParent(F);
    auto* Button = new TButton(Bar);
    Button->SetParent(Bar);
    // The button's window needs the panel's, which needs the form's, which makes its children's.
    HWND B = Button->Handle();
    EXPECT_EQ(GetParent(B), Bar->Handle());
    EXPECT_EQ(GetParent(Bar->Handle()), F->Handle());
    int Windows = 0;
    for (HWND H = GetWindow(F->Handle(), GW_CHILD); H; H = GetWindow(H, GW_HWNDNEXT))
        ++Windows;
    EXPECT_EQ(Windows, 1);
    EXPECT_EQ(GetWindow(Bar->Handle(), GW_CHILD), B);
    EXPECT_EQ(GetWindow(B, GW_HWNDNEXT), nullptr);
    F->Free(); // no window is left behind for a freed control to hear its destruction
}

TEST_F(FormLifeTest, AShownFormMadeAgainKeepsItsControlsCaptionFocusAndPlace) {
    TForm* F = FApp->CreateForm<TForm>();
    F->SetBounds(0, 0, 300, 200);
    F->SetCaption("Kept");
    auto* Bar = new TPanel(F);
    Bar->SetAlign(alTop);
    Bar->SetParent(F);
    auto* A = new TButton(Bar);
    A->SetParent(Bar);
    auto* B = new TButton(F);
    B->SetBounds(10, 100, 75, 25);
    B->SetParent(F);
    F->Position = poScreenCenter;
    F->Show();
    EXPECT_EQ(F->Left(), (Screen->Width() - 300) / 2);
    // Placed once: moved by the user, it stays where it was put from then on.
    F->SetBounds(100, 100, 300, 200);
    B->SetFocus();
    HWND Old = F->Handle();
    F->SetBorderStyle(bsDialog);
    EXPECT_FALSE(IsWindow(Old));
    EXPECT_TRUE(IsWindowVisible(F->Handle()));
    EXPECT_EQ(GetWindowTextString(F->Handle()), "Kept");
    EXPECT_EQ(GetParent(A->Handle()), Bar->Handle());
    EXPECT_EQ(GetParent(Bar->Handle()), F->Handle());
    EXPECT_TRUE(B->Focused());
    EXPECT_EQ(F->ActiveControl(), B);
    EXPECT_EQ(F->BoundsRect().TopLeft(), Point(100, 100));
    EXPECT_EQ(Bar->Width(), F->ClientWidth());
}

TEST_F(FormLifeTest, OnIdleRunsWhileTheWindowSystemsSizeLoopWaits) {
    TForm* F = FApp->CreateForm<TForm>();
    F->SetBounds(100, 100, 200, 100);
    F->Show();
    Pump();
    int Resized = 0;
    F->OnResize = [&Resized](TObject*) { ++Resized; };
    // The idle handler plays the user while the lower right corner is dragged.
    std::vector<std::function<void()>> Steps{[&] { Display().MouseMove(329, 219); },
                                             [&] { Display().MouseUp(); }};
    size_t Next = 0;
    FApp->OnIdle = [&](TObject*, bool&) {
        if (Next < Steps.size()) Steps[Next++]();
    };
    Display().MouseMove(299, 199);
    Display().MouseDown();
    Pump(); // handles the press; the loop inside it waits through the idle hook
    EXPECT_EQ(Next, 2u);
    EXPECT_EQ(F->BoundsRect(), Bounds(100, 100, 230, 120));
    EXPECT_GT(Resized, 0);
}

} // namespace

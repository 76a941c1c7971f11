// MDI forms: the client window, the children it hosts and the active one.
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

class MdiFormTest : public AppTest {
protected:
    // The main form as an MDI form with a 30-pixel tool bar on top.
    TForm* MainMdi() {
        TForm* Main = FApp->CreateForm<TForm>();
        Main->SetBorderStyle(bsNone);
        Main->SetBounds(0, 0, 500, 400);
        Main->SetFormStyle(fsMDIForm);
        auto* Bar = new TPanel(Main);
        Bar->SetHeight(30);
        Bar->SetAlign(alTop);
        Bar->SetParent(Main);
        Main->Show();
        return Main;
    }
    TForm* Child(const char* Name, TRect R, Strings* Log) {
        TForm* F = FApp->CreateForm<TForm>();
        F->SetName(Name);
        F->SetFormStyle(fsMDIChild);
        F->SetBoundsRect(R);
        if (Log) {
            F->OnActivate = [Log, F](TObject*) { Log->push_back(F->Name() + " on"); };
            F->OnDeactivate = [Log, F](TObject*) { Log->push_back(F->Name() + " off"); };
        }
        return F;
    }
    static TRect InParent(HWND H) {
        RECT R;
        GetWindowRect(H, &R);
        MapWindowPoints(nullptr, GetParent(H), reinterpret_cast<POINT*>(&R), 2);
        return R;
    }
};

TEST_F(MdiFormTest, TheClientWindowTakesTheAreaTheAlignedControlsLeave) {
    TForm* Main = MainMdi();
    HWND Client = Main->ClientHandle();
    ASSERT_TRUE(IsWindow(Client));
    EXPECT_EQ(GetParent(Client), Main->Handle());
    EXPECT_EQ(InParent(Client), Rect(0, 30, 500, 400));
    Main->SetBounds(0, 0, 600, 450);
    EXPECT_EQ(InParent(Client), Rect(0, 30, 600, 450));
    // The tool bar stays above the client window.
    EXPECT_EQ(GetWindow(Main->Handle(), GW_CHILD), static_cast<TWinControl*>(Main->Controls(0))->Handle());
    // Made again (a new border), it gets a new client window in the same place.
    Main->SetBorderStyle(bsSingle);
    EXPECT_NE(Main->ClientHandle(), Client);
    EXPECT_EQ(GetParent(Main->ClientHandle()), Main->Handle());
    // Without MDI there is no client window.
    Main->SetFormStyle(fsNormal);
    EXPECT_EQ(Main->ClientHandle(), nullptr);
    EXPECT_EQ(Main->MDIChildCount(), 0);
    EXPECT_EQ(Main->ActiveMDIChild(), nullptr);
}

TEST_F(MdiFormTest, ChildrenLiveInTheClientWindowAndTheActiveOneLeads) {
    TForm* Main = MainMdi();
    Strings Log;
    TForm* A = Child("A", Bounds(10, 10, 200, 150), &Log);
    TForm* B = Child("B", Bounds(150, 100, 200, 150), &Log);
    A->Show();
    B->Show();
    Pump();
    EXPECT_EQ(GetParent(A->Handle()), Main->ClientHandle());
    EXPECT_NE(GetWindowLong(A->Handle(), GWL_EXSTYLE) & WS_EX_MDICHILD, 0);
    EXPECT_EQ(A->BoundsRect(), Bounds(10, 10, 200, 150)); // in the client window's coordinates
    EXPECT_EQ(Main->MDIChildCount(), 2);
    EXPECT_EQ(Main->MDIChildren(0), B);
    EXPECT_EQ(Main->MDIChildren(1), A);
    EXPECT_THROW(Main->MDIChildren(2), EListError);
    EXPECT_EQ(Main->ActiveMDIChild(), B);
    EXPECT_EQ(Log, (Strings{"A on", "A off", "B on"}));
    EXPECT_TRUE(B->Active());
    EXPECT_FALSE(A->Active());

    // A press on A's caption brings it forward.
    Log.clear();
    POINT P{20, 15};
    ClientToScreen(Main->ClientHandle(), &P);
    Display().Click(P.x, P.y);
    Pump();
    EXPECT_EQ(Main->ActiveMDIChild(), A);
    EXPECT_EQ(Main->MDIChildren(0), A);
    EXPECT_EQ(Log, (Strings{"B off", "A on"}));

    // A closed child hides and stays on the list, handing over to the next visible one; one that frees
    // itself leaves the list.
    Log.clear();
    A->Close();
    Pump();
    EXPECT_FALSE(IsWindowVisible(A->Handle()));
    EXPECT_EQ(Main->MDIChildCount(), 2);
    EXPECT_EQ(Main->ActiveMDIChild(), B);
    EXPECT_EQ(Log, (Strings{"A off", "B on"}));
    B->OnClose = [](TObject*, TCloseAction& Action) { Action = caFree; };
    B->Close();
    Pump();
    EXPECT_EQ(Main->MDIChildCount(), 1);
    EXPECT_EQ(Main->ActiveMDIChild(), nullptr); // the hidden one is not made active
    A->Show();
    EXPECT_EQ(Main->ActiveMDIChild(), A);
}

TEST_F(MdiFormTest, AChildNeedsAnMdiMainFormAndOutlivesItsWindows) {
    TForm* Main = FApp->CreateForm<TForm>();
    TForm* F = FApp->CreateForm<TForm>();
    EXPECT_THROW(F->SetFormStyle(fsMDIChild), EInvalidOperation);
    EXPECT_EQ(F->FormStyle(), fsNormal);
    Main->SetFormStyle(fsMDIForm);
    F->SetFormStyle(fsMDIChild);
    auto* Button = new TButton(F);
    Button->SetParent(F);
    F->Show();
    ASSERT_TRUE(Button->HandleAllocated());
    // The MDI form's window goes first: the child forms' windows go with it, the forms stay.
    Main->SetFormStyle(fsNormal);
    EXPECT_FALSE(F->HandleAllocated());
    EXPECT_FALSE(Button->HandleAllocated());
    EXPECT_EQ(Main->MDIChildCount(), 0);
    Main->Free();
    EXPECT_EQ(Screen->FormCount(), 1);
    F->Free();
}

} // namespace

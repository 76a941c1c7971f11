// A skinned MDI parent with skinned children: arranging them in the free area, the window menu's child
// entries, and the parent's note that a child is maximized.
#include "SkinFormMDIFixture.h"

#include "platform/gui/ExtCtrls.h"
#include "platform/gui/Menus.h"
#include "platform/win/Mdi.h"
#include "platform/win/Paint.h"
#include "platform/win/Styles.h"
#include "platform/win/WindowApi.h"
#include "skin/form/SkinForm.h"

#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace skin_form_test;

namespace {

using Strings = std::vector<std::string>;

TEST_F(SkinFormMDITest, TileFillsTheFreeAreaAndStartsAtTheTopLeft) {
    FParent->Tile(); // no children: nothing happens
    for (int I = 0; I < 4; ++I)
        Child("Doc" + std::to_string(I + 1));
    // A minimized child is restored before it is placed.
    GetSkinFormComponent(FMain->MDIChildren(2))->SetWindowState(wsMinimized);
    FParent->Tile();
    ASSERT_EQ(FMain->MDIChildCount(), 4);
    // The free area is 800 x 570 below the tool bar; child positions are the client window's own.
    EXPECT_EQ(FMain->MDIChildren(0)->BoundsRect(), Bounds(0, 0, 400, 285));
    EXPECT_EQ(FMain->MDIChildren(1)->BoundsRect(), Bounds(0, 285, 400, 285));
    EXPECT_EQ(FMain->MDIChildren(2)->BoundsRect(), Bounds(400, 0, 400, 285));
    EXPECT_EQ(FMain->MDIChildren(3)->BoundsRect(), Bounds(400, 285, 400, 285));
    EXPECT_EQ(GetSkinFormComponent(FMain->MDIChildren(2))->WindowState, wsNormal);
}

TEST_F(SkinFormMDITest, CascadeStepsByTheDefaultCaptionAndKeepsFixedSizes) {
    Child("A");
    Child("B", bsSingle);
    Child("C");
    FParent->Cascade();
    const int S = FParent->GetDefCaptionHeight() + 3;
    // Two steps fit in a fifth of 800: sizeable children are two steps smaller than the area.
    EXPECT_EQ(FMain->MDIChildren(2)->BoundsRect(), Bounds(0, 0, 800 - 2 * S, 570 - 2 * S));
    EXPECT_EQ(FMain->MDIChildren(1)->BoundsRect(), Bounds(S, S, 200, 150));
    EXPECT_EQ(FMain->MDIChildren(0)->BoundsRect(), Bounds(2 * S, 2 * S, 800 - 2 * S, 570 - 2 * S));
}

TEST_F(SkinFormMDITest, AMaximizedChildFillsTheFreeAreaAndTheParentKnows) {
    TForm* Doc = Child("Doc1");
    EXPECT_FALSE(FParent->IsMDIChildMaximized());
    GetSkinFormComponent(Doc)->SetWindowState(wsMaximized);
    Pump();
    EXPECT_TRUE(FParent->IsMDIChildMaximized());
    EXPECT_EQ(FParent->GetMaximizeMDIChild(), Doc);
    EXPECT_EQ(Doc->BoundsRect(), Bounds(0, 0, 800, 570));
    EXPECT_EQ(FParent->CaptionText("Main"), "Main - [Doc1]");
    // Resizing the parent re-fits the maximized child through the MDI client.
    FMain->SetBounds(0, 0, 700, 500);
    Pump();
    EXPECT_EQ(Doc->BoundsRect(), Bounds(0, 0, 700, 470));
    FParent->RestoreAll();
    Pump();
    EXPECT_FALSE(FParent->IsMDIChildMaximized());
    EXPECT_EQ(FParent->GetMaximizeMDIChild(), nullptr);
    EXPECT_EQ(FParent->CaptionText("Main"), "Main");
}

TEST_F(SkinFormMDITest, AllChildrenAtOnce) {
    std::vector<std::string> Closed;
    for (const char* N : {"A", "B", "C"})
        Child(N)->OnClose = [&Closed, N](TObject*, TCloseAction&) { Closed.push_back(N); };
    auto States = [this] {
        std::vector<TWindowState> R;
        for (int I = 0; I < FMain->MDIChildCount(); ++I)
            R.push_back(GetSkinFormComponent(FMain->MDIChildren(I))->WindowState);
        return R;
    };
    using States_t = std::vector<TWindowState>;
    FParent->MinimizeAll();
    EXPECT_EQ(States(), (States_t{wsMinimized, wsMinimized, wsMinimized}));
    FParent->MaximizeAll();
    EXPECT_EQ(States(), (States_t{wsMaximized, wsMaximized, wsMaximized}));
    FParent->RestoreAll();
    EXPECT_EQ(States(), (States_t{wsNormal, wsNormal, wsNormal}));
    // Closing runs from the last child to the first (the children are listed front first).
    FParent->CloseAll();
    EXPECT_EQ(Closed, (std::vector<std::string>{"A", "B", "C"}));
}

TEST_F(SkinFormMDITest, EachChildHasAWindowMenuItemThatFollowsIt) {
    TForm* Doc1 = Child("Doc1");
    TForm* Doc2 = Child("Doc2");
    EXPECT_EQ(MenuState(), (Strings{"TileItem=", "Doc1_DSFCHILDITEM=Doc1", "Doc2_DSFCHILDITEM=Doc2+"}));
    Doc1->SetCaption("Report");
    Activate(Doc1);
    EXPECT_EQ(MenuState(), (Strings{"TileItem=", "Doc1_DSFCHILDITEM=Report+", "Doc2_DSFCHILDITEM=Doc2"}));
    // Hiding a child takes its item away; the application's item stays.
    Doc2->Hide();
    Pump();
    EXPECT_EQ(MenuState(), (Strings{"TileItem=", "Doc1_DSFCHILDITEM=Report+"}));
    // The item goes with the child's component too.
    delete Doc1;
    Pump();
    EXPECT_EQ(MenuState(), (Strings{"TileItem="}));
}

TEST_F(SkinFormMDITest, TheItemOfAMinimizedChildRestoresIt) {
    TForm* Doc1 = Child("Doc1");
    Child("Doc2");
    TspSkinForm* S = GetSkinFormComponent(Doc1);
    S->SetWindowState(wsMinimized);
    Pump();
    FWindowMenu->Items(1)->Click();
    Pump();
    EXPECT_EQ(S->WindowState, wsNormal);
    EXPECT_TRUE(Doc1->Visible());
}

TEST_F(SkinFormMDITest, RefusingTheTabKeepsTheMenuItem) {
    TForm* Doc1 = Child("Doc1");
    TspSkinForm* S = GetSkinFormComponent(Doc1);
    EXPECT_TRUE(S->AcceptToMDITabsBar());
    S->OnAcceptToMDITabsBar = [](bool& Accept) { Accept = false; };
    EXPECT_FALSE(S->AcceptToMDITabsBar());
    EXPECT_EQ(MenuState(), (Strings{"TileItem=", "Doc1_DSFCHILDITEM=Doc1+"}));
}

// The MDI client window: its background and border are the parent component's; the component puts
// the client's procedure back before its own place in the form's procedure chain.
class SkinFormMDIClientTest : public SkinFormMDITest {
protected:
    TColor ClientPixel(int X, int Y) {
        win::POINT P{X, Y};
        win::ClientToScreen(FMain->ClientHandle(), &P);
        return AsColor(Display().PixelAt(P.x, P.y));
    }
    void Repaint() {
        win::RedrawWindow(FMain->ClientHandle(), nullptr, nullptr, win::RDW_ERASE | win::RDW_INVALIDATE);
        Pump();
    }
    static win::LONG_PTR Proc(win::HWND H) { return win::GetWindowLongPtr(H, win::GWLP_WNDPROC); }
};

TEST_F(SkinFormMDIClientTest, WithoutASkinTheWorkspaceColourCarriesTheCentredLogo) {
    ASSERT_EQ(FParent->HookedMDIClient(), FMain->ClientHandle());
    TBitmap Logo;
    Logo.SetSize(10, 10);
    Logo.Canvas()->Brush()->SetColor(clRed);
    Logo.Canvas()->FillRect(TRect{0, 0, 10, 10});
    FParent->SetLogoBitMap(&Logo);
    Repaint();
    const TColor Workspace = ColorToRGB(clAppWorkSpace);
    EXPECT_EQ(ClientPixel(2, 2), Workspace);
    // The logo sits at the middle of the form's client (800 x 600), drawn in the MDI client.
    EXPECT_EQ(ClientPixel(400 - 5, 300 - 5), clRed);
    EXPECT_EQ(ClientPixel(400 + 4, 300 + 4), clRed);
    EXPECT_EQ(ClientPixel(400 + 6, 300 + 6), Workspace);
    // No border: the client window's rectangle is its client area.
    win::RECT W, C;
    win::GetWindowRect(FMain->ClientHandle(), &W);
    win::GetClientRect(FMain->ClientHandle(), &C);
    EXPECT_EQ(W.right - W.left, C.right);
    EXPECT_EQ(W.bottom - W.top, C.bottom);
}

TEST_F(SkinFormMDIClientTest, FreeingTheComponentRestoresTheClientThenTheForm) {
    // An MDI form without a component shows the client window's own procedure.
    TForm* Plain = new TForm(FApp.get());
    Plain->SetFormStyle(fsMDIForm);
    Plain->HandleNeeded();
    const win::LONG_PTR Own = Proc(Plain->ClientHandle());
    delete Plain;
    const win::HWND Client = FMain->ClientHandle();
    EXPECT_NE(Proc(Client), Own);
    auto Bordered = [Client] {
        win::RECT W, C;
        win::GetWindowRect(Client, &W);
        win::GetClientRect(Client, &C);
        return W.right - W.left != C.right;
    };
    EXPECT_FALSE(Bordered());
    delete FParent;
    EXPECT_EQ(Proc(Client), Own);
    EXPECT_TRUE(Bordered());
    // Both windows go on working without the component.
    Repaint();
    FMain->SetBounds(0, 0, 700, 500);
    Pump();
    EXPECT_EQ(win::SendMessage(Client, win::WM_NCACTIVATE, 1, 0),
              win::DefWindowProc(Client, win::WM_NCACTIVATE, 1, 0));
}

// The form's WindowProc as the test found it, known again by its type.
struct FormsOwnProc {
    std::function<void(TMessage&)> Old;
    void operator()(TMessage& M) const { Old(M); }
};

TEST_F(SkinFormMDIClientTest, TheClientGetsItsProcedureBackWhileTheFormStillHasTheComponents) {
    // A fresh MDI form whose WindowProc and client procedure are the test's own, both below the
    // component's, which come on top when the component is made and the form shown.
    TForm* F = new TForm(FApp.get());
    F->SetBorderStyle(bsNone);
    F->SetBounds(0, 0, 400, 300);
    F->SetFormStyle(fsMDIForm);
    F->WindowProc = FormsOwnProc{F->WindowProc};
    auto* Component = new TspSkinForm(F);
    F->HandleNeeded();
    const win::HWND Client = F->ClientHandle();
    const auto ClientsOwn = reinterpret_cast<win::WNDPROC>(Proc(Client));
    win::WNDPROC Below = nullptr;
    // Whether the form's WindowProc was still the component's when the first message reached the
    // client's procedure after ours had left the client.
    int MessagesAfterRestore = 0;
    bool FormStillHooked = false;
    Below = win::MakeObjectInstance([&](win::HWND H, win::UINT M, win::WPARAM W, win::LPARAM L) {
        if (Proc(H) == reinterpret_cast<win::LONG_PTR>(Below) && MessagesAfterRestore++ == 0)
            FormStillHooked = F->WindowProc.target<FormsOwnProc>() == nullptr;
        return win::CallWindowProc(ClientsOwn, H, M, W, L);
    });
    win::SetWindowLongPtr(Client, win::GWLP_WNDPROC, reinterpret_cast<win::LONG_PTR>(Below));
    F->Show();
    Pump();
    ASSERT_EQ(Component->HookedMDIClient(), Client);
    ASSERT_NE(Proc(Client), reinterpret_cast<win::LONG_PTR>(Below));
    ASSERT_EQ(F->WindowProc.target<FormsOwnProc>(), nullptr);
    MessagesAfterRestore = 0;
    delete Component;
    // The client's procedure went back first (its frame is recalculated through it at once), while
    // the form's messages still passed the component; then the form got its own WindowProc back.
    EXPECT_EQ(Proc(Client), reinterpret_cast<win::LONG_PTR>(Below));
    EXPECT_GT(MessagesAfterRestore, 0);
    EXPECT_TRUE(FormStillHooked);
    EXPECT_NE(F->WindowProc.target<FormsOwnProc>(), nullptr);
    // The form goes on working through it.
    F->SetBounds(0, 0, 500, 350);
    Pump();
    EXPECT_EQ(F->Width(), 500);
    delete F; // the client window goes first, then the instance may go
    win::FreeObjectInstance(Below);
}

TEST_F(SkinFormMDIClientTest, AProcedureSetLaterKeepsItsChainAfterTheComponentGoes) {
    const win::HWND Client = FMain->ClientHandle();
    const auto Ours = reinterpret_cast<win::WNDPROC>(Proc(Client));
    std::vector<win::UINT> Seen;
    win::WNDPROC Later = win::MakeObjectInstance([&](win::HWND H, win::UINT M, win::WPARAM W, win::LPARAM L) {
        Seen.push_back(M);
        return win::CallWindowProc(Ours, H, M, W, L);
    });
    win::SetWindowLongPtr(Client, win::GWLP_WNDPROC, reinterpret_cast<win::LONG_PTR>(Later));
    delete FParent;
    // Our procedure stays in the later chain and hands everything on: the border messages are no
    // longer swallowed.
    EXPECT_EQ(Proc(Client), reinterpret_cast<win::LONG_PTR>(Later));
    EXPECT_EQ(win::SendMessage(Client, win::WM_NCACTIVATE, 1, 0),
              win::DefWindowProc(Client, win::WM_NCACTIVATE, 1, 0));
    EXPECT_FALSE(Seen.empty());
    delete FMain; // the client window goes first, then the instance may go
    win::FreeObjectInstance(Later);
}

TEST_F(SkinFormMDIClientTest, PictureOfTiledChildrenOverTheWorkspace) {
    TBitmap Logo;
    Logo.SetSize(60, 40);
    Logo.Canvas()->Brush()->SetColor(clNavy);
    Logo.Canvas()->FillRect(TRect{0, 0, 60, 40});
    FParent->SetLogoBitMap(&Logo);
    for (int I = 1; I <= 3; ++I)
        Child("Doc" + std::to_string(I));
    FParent->Tile();
    Repaint();
    const std::string Dir = testing_support::BinaryDir() + "/pngs";
    std::filesystem::create_directories(Dir);
    ASSERT_TRUE(Display().SaveScreenPng(Dir + "/skin-mdi-tiled.png"));
    // Tiled, the children cover the whole free area (800 x 570), the logo at its middle too.
    const TColor Face = ColorToRGB(clBtnFace), Workspace = ColorToRGB(clAppWorkSpace);
    EXPECT_EQ(ClientPixel(400, 300), Face) << "a child over the logo";
    EXPECT_EQ(ClientPixel(5, 565), Face) << "a child over the bottom-left corner";
    FParent->Cascade();
    Repaint();
    ASSERT_TRUE(Display().SaveScreenPng(Dir + "/skin-mdi-cascaded.png"));
    // Cascaded, each child steps right and down from the last: the workspace shows below them at
    // the left and beside the first at the right.
    EXPECT_EQ(ClientPixel(5, 565), Workspace) << "below the cascade";
    EXPECT_EQ(ClientPixel(790, 5), Workspace) << "right of the first child";
    EXPECT_EQ(ClientPixel(400, 300), Face) << "the last child over the logo";
}

} // namespace

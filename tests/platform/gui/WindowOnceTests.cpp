// Every windowed control of the class library gets one window, set up once, when code asks for the
// control's window before its form has one: the form then makes its children's windows, and the
// control's own set-up (items, columns, subclassed parts) must not run a second time on that window.
#include "platform/gui/Edits.h"
#include "platform/gui/Forms.h"
#include "platform/gui/ListCtrls.h"
#include "platform/gui/ListViews.h"
#include "platform/gui/NativeComboBox.h"
#include "platform/gui/NativeHeader.h"
#include "platform/gui/NativeListBox.h"
#include "platform/gui/NativeListView.h"
#include "platform/gui/NativeTab.h"
#include "platform/gui/NativeTree.h"
#include "platform/gui/Tabs.h"
#include "platform/gui/TreeView.h"

#include "AppTest.h"
#include "platform/win/Windows.h"
#include "tests/support/TestNames.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

namespace {

using namespace win;

// One windowed class: Build makes it on the form before the form has a window and adds content,
// AfterWindow runs once the control has its window, Check reads the window's content back.
struct TWindowCase {
    // Serves both the failure output, through the stream operator below, and the names of the test
    // instances.
    const char* Name;
    // Hands the control back as its base type, so the other two functions of a case must cast to
    // the same class that this one made.
    std::function<TWinControl*(TForm*)> Build;
    // Called for every case, so a case with nothing to do gives an empty lambda: an unset
    // std::function would throw when called.
    std::function<void(TWinControl*)> AfterWindow;
    // Runs after the form is shown. Exact counts are what reveal a repeated set-up: three entries
    // added twice would be six.
    std::function<void(TWinControl*)> Check;
};

// GoogleTest prints a failing case through this operator; without it the parameter would appear as
// raw bytes.
std::ostream& operator<<(std::ostream& Os, const TWindowCase& C) {
    return Os << C.Name;
}

// Asks the window itself, not the control's own lists, so the answer is what set-up really put
// there.
LRESULT Ask(TWinControl* C, UINT Msg, WPARAM W = 0, LPARAM L = 0) {
    return SendMessage(C->Handle(), Msg, W, L);
}

// The form is both owner and parent. The bounds are given before the parent.
template <class T> T* Make(TForm* F) {
    auto* C = new T(F);
    C->SetBounds(10, 10, 200, 120);
    C->SetParent(F);
    return C;
}

void AddThree(TStrings* Strings) {
    for (const char* S : {"one", "two", "three"})
        Strings->Add(S);
}

// A control whose list of strings becomes the window's rows or tabs, counted by CountMsg.
template <class T> TWindowCase ListedCase(const char* Name, TStrings* (T::*List)(), UINT CountMsg) {
    // The lambdas capture by value because they are stored in kCases and run long after this
    // function has returned.
    return {Name,
            [List](TForm* F) {
                T* C = Make<T>(F);
                // The inner parentheses are needed: a call binds tighter than ->*.
                AddThree((C->*List)());
                return C;
            },
            [](TWinControl*) {}, [CountMsg](TWinControl* C) { EXPECT_EQ(Ask(C, CountMsg), 3); }};
}

TWindowCase ComboCase(const char* Name, TComboBoxStyle Style) {
    return {Name,
            [Style](TForm* F) {
                auto* C = Make<TComboBox>(F);
                // The style comes before the items because adding items may already make the
                // window.
                C->SetStyle(Style);
                AddThree(C->Items());
                return C;
            },
            [](TWinControl* C) { C->SetText("two"); },
            [](TWinControl* C) {
                EXPECT_EQ(Ask(C, CB_GETCOUNT), 3);
                // "two" is one of the items, so the list-only style, which takes no free text, can
                // hold it as well.
                EXPECT_EQ(static_cast<TComboBox*>(C)->Text(), "two");
            }};
}

TWindowCase MemoCase(const char* Name, std::function<TCustomMemo*(TForm*)> New) {
    return {Name,
            [New](TForm* F) {
                TCustomMemo* M = New(F);
                AddThree(M->Lines());
                return M;
            },
            [](TWinControl*) {},
            [](TWinControl* C) {
                // Read through the control's lines. The count is asserted first, as index 2 exists
                // only with three lines.
                TStrings* Lines = static_cast<TCustomMemo*>(C)->Lines();
                ASSERT_EQ(Lines->Count(), 3);
                EXPECT_EQ(Lines->Strings(2), "three");
            }};
}

const TWindowCase kCases[] = {
    ComboCase("drop-down combo box", csDropDown),
    ComboCase("simple combo box", csSimple),
    ComboCase("list-only combo box", csDropDownList),
    ComboCase("owner-drawn combo box", csOwnerDrawFixed),
    ComboCase("variable owner-drawn combo box", csOwnerDrawVariable),
    ListedCase("list box", &TListBox::Items, LB_GETCOUNT),
    {"list view",
     [](TForm* F) {
         auto* L = Make<TListView>(F);
         // Report view is the one that shows columns, which the header check below relies on.
         L->SetViewStyle(vsReport);
         for (const char* S : {"Name", "Size"})
             L->Columns()->Add()->SetCaption(S);
         for (const char* S : {"a", "b", "c"})
             L->Items()->Add()->SetCaption(S);
         return L;
     },
     [](TWinControl*) {},
     [](TWinControl* C) {
         EXPECT_EQ(Ask(C, LVM_GETITEMCOUNT), 3);
         // The header is a window of its own inside the list view, so its columns are counted
         // separately from the rows.
         auto Header = reinterpret_cast<HWND>(Ask(C, LVM_GETHEADER));
         ASSERT_NE(Header, nullptr);
         EXPECT_EQ(SendMessage(Header, HDM_GETITEMCOUNT, 0, 0), 2);
     }},
    {"edit",
     [](TForm* F) {
         auto* E = Make<TEdit>(F);
         // Replaced by "abcd" once the window exists; finding "abc" at the end would mean the
         // older text was put in again.
         E->SetText("abc");
         return E;
     },
     [](TWinControl* C) { static_cast<TEdit*>(C)->SetText("abcd"); },
     [](TWinControl* C) { EXPECT_EQ(GetWindowTextString(C->Handle()), "abcd"); }},
    MemoCase("memo", [](TForm* F) { return Make<TMemo>(F); }),
    MemoCase("rich edit", [](TForm* F) { return Make<TRichEdit>(F); }),
    {"tree view",
     [](TForm* F) {
         auto* T = Make<TTreeView>(F);
         // TVM_GETCOUNT includes children of a collapsed node: one root and two children give 3.
         TTreeNode* Root = T->Items()->Add(nullptr, "root");
         T->Items()->AddChild(Root, "a");
         T->Items()->AddChild(Root, "b");
         return T;
     },
     [](TWinControl*) {}, [](TWinControl* C) { EXPECT_EQ(Ask(C, TVM_GETCOUNT), 3); }},
    ListedCase("tab control", &TTabControl::Tabs, TCM_GETITEMCOUNT),
    {"page control",
     [](TForm* F) {
         auto* P = Make<TPageControl>(F);
         for (const char* S : {"one", "two", "three"}) {
             // The form owns the sheets, but their windows must not be its direct children, or the
             // test's count of 1 would fail.
             auto* Sheet = new TTabSheet(F);
             Sheet->SetCaption(S);
             Sheet->SetPageControl(P);
         }
         return P;
     },
     [](TWinControl*) {}, [](TWinControl* C) { EXPECT_EQ(Ask(C, TCM_GETITEMCOUNT), 3); }},
    {"header control",
     [](TForm* F) {
         auto* H = Make<THeaderControl>(F);
         H->Sections()->Add()->SetText("Name");
         H->Sections()->Add()->SetText("Size");
         return H;
     },
     [](TWinControl*) {}, [](TWinControl* C) { EXPECT_EQ(Ask(C, HDM_GETITEMCOUNT), 2); }},
};

class WindowOnceTest : public AppTest, public ::testing::WithParamInterface<TWindowCase> {};

// Walks the sibling chain one level deep, so windows nested in the control, such as a list view's
// header, are not counted.
int DirectChildren(HWND Parent) {
    int N = 0;
    for (HWND H = GetWindow(Parent, GW_CHILD); H; H = GetWindow(H, GW_HWNDNEXT))
        ++N;
    return N;
}

TEST_P(WindowOnceTest, ControlAskedBeforeItsFormGetsOneWindowSetUpOnce) {
    const TWindowCase& Case = GetParam();
    auto* F = new TForm(FApp.get());
    F->SetBounds(0, 0, 400, 300);
    // Building may already ask for the control's window (a combo box's items live in it).
    TWinControl* C = Case.Build(F);
    // Must come before Show: asking here is what forces the still hidden form to make its own
    // window too.
    HWND Wnd = C->Handle();
    ASSERT_TRUE(F->HandleAllocated());
    EXPECT_EQ(GetParent(Wnd), F->Handle());
    // A second window made for the same control would give 2.
    EXPECT_EQ(DirectChildren(F->Handle()), 1);
    Case.AfterWindow(C);
    F->Show();
    FApp->ProcessMessages();
    // The same handle shows that showing the form did not replace the window.
    EXPECT_EQ(C->Handle(), Wnd);
    Case.Check(C);
}

INSTANTIATE_TEST_SUITE_P(EveryWindowedClass, WindowOnceTest, ::testing::ValuesIn(kCases),
                         testing_support::NamedBy<&TWindowCase::Name>());

} // namespace

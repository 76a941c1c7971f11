// Notifications about child windows come back to the child's control as CN_* messages; key messages
// are offered to the focused control as CN_* before the window gets them.
#include "platform/gui/Controls.h"
#include "platform/gui/Forms.h"
#include "platform/gui/ListCtrls.h"
#include "tests/support/HeadlessGuiTest.h"

#include "platform/gdi/Blt.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Draw.h"
#include "platform/win/Windows.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using namespace win;

// A windowed control that records the CN_* messages reaching it and answers each with Answer.
class TProbe : public TWinControl {
public:
    // Accepting controls lets one probe be the parent of others, as the fixture needs.
    explicit TProbe(TComponent* AOwner) : TWinControl(AOwner) { ControlStyle.Include(csAcceptsControls); }
    // Messages are copied on arrival, before Result is filled in, so a test can rely on the number
    // and the parameters but not on the result.
    std::vector<TMessage> Got;
    LRESULT Answer = 0;
    // When false, messages are still recorded but go on to TWinControl, which shows the default
    // answer.
    bool Handles = true;
    // CN_* numbers are the window message numbers moved up by CN_BASE, so the range up to WM_USER
    // takes in the system messages. A handled one returns early and the inherited code never sees
    // it; the others pass through.
    void Dispatch(TMessage& M) override {
        if (M.Msg >= CN_BASE && M.Msg < CN_BASE + WM_USER) {
            Got.push_back(M);
            if (Handles) {
                M.Result = Answer;
                return;
            }
        }
        TWinControl::Dispatch(M);
    }
};

// The fixture builds a parent probe with two child probes, A and B. Tests send the parent what
// Windows would send it about a child, then look at which probe recorded a CN_* message. B is
// mostly the child addressed, while A and the parent show that nothing went astray.
class ReflectTest : public HeadlessGuiTest {
protected:
    void SetUp() override {
        HeadlessGuiTest::SetUp();
        Parent = new TProbe(FOwner.get());
        Parent->SetBounds(0, 0, 200, 100);
        Parent->HandleNeeded();
        A = Child<TProbe>(Parent, "A", Bounds(0, 0, 50, 20));
        B = Child<TProbe>(Parent, "B", Bounds(0, 30, 50, 20));
    }
    // SendMessage returns only when the message has been handled, so the result is the answer that
    // came back through the parent.
    LRESULT ToParent(UINT Msg, WPARAM W, LPARAM L) { return SendMessage(Parent->Handle(), Msg, W, L); }
    TProbe* Parent = nullptr;
    TProbe* A = nullptr;
    TProbe* B = nullptr;
};

TEST_F(ReflectTest, EachChildNotificationReachesTheNamedChildAsItsCnMessageWithTheAnswer) {
    // These messages name the child inside a structure: hwndItem for drawing and deleting,
    // hwndFrom for WM_NOTIFY. The others in the table carry the window handle in LParam.
    DRAWITEMSTRUCT Draw;
    Draw.CtlType = ODT_LISTBOX;
    Draw.hwndItem = B->Handle();
    NMHDR Notify;
    Notify.hwndFrom = B->Handle();
    DELETEITEMSTRUCT Delete;
    Delete.CtlType = ODT_COMBOBOX;
    Delete.hwndItem = B->Handle();
    auto Bh = reinterpret_cast<LPARAM>(B->Handle());
    struct Case {
        UINT Msg;
        WPARAM W;
        LPARAM L;
        UINT Expected;
    } Cases[] = {
        {WM_COMMAND, MAKEWPARAM(7, 0x300), Bh, CN_COMMAND},
        {WM_CTLCOLOREDIT, 0, Bh, CN_CTLCOLOREDIT},
        {WM_CTLCOLORSTATIC, 0, Bh, CN_CTLCOLORSTATIC},
        {WM_CTLCOLORLISTBOX, 0, Bh, CN_CTLCOLORLISTBOX},
        {WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&Draw), CN_DRAWITEM},
        {WM_DELETEITEM, 3, reinterpret_cast<LPARAM>(&Delete), CN_DELETEITEM},
        {WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&Notify), CN_NOTIFY},
        {WM_HSCROLL, SB_LINEDOWN, Bh, CN_HSCROLL},
        {WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 9), Bh, CN_VSCROLL},
    };
    // A value that no default handling is likely to give, so getting it back means that the
    // child's answer was passed on.
    B->Answer = 1234;
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Expected);
        // Cleared for each case, so the count of one below also catches a message delivered twice.
        B->Got.clear();
        EXPECT_EQ(ToParent(C.Msg, C.W, C.L), 1234);
        ASSERT_EQ(B->Got.size(), 1u);
        EXPECT_EQ(B->Got[0].Msg, C.Expected);
        EXPECT_EQ(B->Got[0].WParam, C.W);
        EXPECT_EQ(B->Got[0].LParam, C.L);
    }
    // The parent is a probe too and would have recorded a CN_* message sent to itself by mistake.
    EXPECT_TRUE(A->Got.empty());
    EXPECT_TRUE(Parent->Got.empty());
}

TEST_F(ReflectTest, NotificationsWithoutAChildOfOursStayWithTheParent) {
    // A menu command, a menu item to draw, the window's own scroll bar and a window that is not a
    // control: none is reflected, and nothing reaches the children.
    WNDCLASS Wc;
    Wc.lpfnWndProc = &DefWindowProc;
    Wc.lpszClassName = "PlainChild";
    RegisterClass(&Wc);
    // This window is a real child of the parent, but it was made by the plain API and has no
    // control behind it.
    HWND Plain =
        CreateWindowEx(0, "PlainChild", "", WS_CHILD, 0, 0, 5, 5, Parent->Handle(), nullptr, 0, nullptr);
    DRAWITEMSTRUCT MenuItem;
    MenuItem.CtlType = ODT_MENU;
    // The handle is that of A on purpose: ODT_MENU alone must keep the message from being
    // reflected.
    MenuItem.hwndItem = A->Handle();
    // LParam 0 means that no child window sent the command.
    ToParent(WM_COMMAND, 5, 0);
    ToParent(WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&MenuItem));
    ToParent(WM_VSCROLL, SB_LINEDOWN, 0);
    ToParent(WM_COMMAND, 5, reinterpret_cast<LPARAM>(Plain));
    EXPECT_TRUE(A->Got.empty());
    EXPECT_TRUE(B->Got.empty());
    EXPECT_TRUE(Parent->Got.empty());
}

// A list or combo box control that records the item deletions coming back to it.
template <class TBase> class TDeletionProbe : public TBase {
public:
    using TBase::TBase;
    std::vector<std::pair<UINT, ULONG_PTR>> Deleted; // item index and data
    void Dispatch(TMessage& M) override {
        if (M.Msg == CN_DELETEITEM) {
            // The structure belongs to the sender and is only good during the message, so its
            // index and data are copied out. The base class still gets the message afterwards.
            auto* D = reinterpret_cast<const DELETEITEMSTRUCT*>(M.LParam);
            Deleted.emplace_back(D->itemID, D->itemData);
        }
        TBase::Dispatch(M);
    }
};

TEST_F(ReflectTest, ListAndComboBoxesHearOfTheirDeletedItemsWithData) {
    auto* Combo = Child<TDeletionProbe<TComboBox>>(Parent, "Combo", Bounds(60, 0, 100, 20));
    auto* List = Child<TDeletionProbe<TListBox>>(Parent, "List", Bounds(60, 30, 100, 60));
    TObject Data1, Data2;
    for (TStrings* Items : {Combo->Items(), List->Items()}) {
        Items->Add("plain");
        Items->AddObject("one", &Data1);
        Items->AddObject("two", &Data2);
        // Only "one" goes, at index 1 with Data1. "two" then moves up to index 1 and must keep
        // Data2, as checked below.
        Items->Delete(1);
    }
    const std::vector<std::pair<UINT, ULONG_PTR>> Expected = {{1, reinterpret_cast<ULONG_PTR>(&Data1)}};
    EXPECT_EQ(Combo->Deleted, Expected);
    EXPECT_EQ(List->Deleted, Expected);
    EXPECT_EQ(Combo->Items()->Objects(1), &Data2);
    EXPECT_TRUE(Parent->Got.empty());
}

TEST_F(ReflectTest, MeasureItemFindsTheChildByItsWindowId) {
    // Child windows carry distinct ids, so the id alone names the control.
    LONG_PTR IdA = GetWindowLong(A->Handle(), GWL_ID);
    LONG_PTR IdB = GetWindowLong(B->Handle(), GWL_ID);
    EXPECT_NE(IdA, IdB);
    // In WM_MEASUREITEM an id of 0 stands for a menu, so a control must have another one.
    EXPECT_NE(IdB, 0);
    // This structure has no window handle, unlike the one for drawing; CtlID is all there is to
    // find the child by.
    MEASUREITEMSTRUCT M;
    M.CtlType = ODT_LISTBOX;
    M.CtlID = static_cast<UINT>(IdB);
    ToParent(WM_MEASUREITEM, M.CtlID, reinterpret_cast<LPARAM>(&M));
    ASSERT_EQ(B->Got.size(), 1u);
    EXPECT_EQ(B->Got[0].Msg, CN_MEASUREITEM);
    EXPECT_TRUE(A->Got.empty());
}

TEST_F(ReflectTest, AnUnhandledColourRequestAnswersTheControlsFontOnItsColour) {
    // B now lets the request through to TWinControl, whose own answer is what this test looks at.
    B->Handles = false;
    B->SetColor(clYellow);
    B->Font()->SetColor(clRed);
    HDC Screen = GetDC(nullptr);
    HDC DC = CreateCompatibleDC(Screen);
    // The bitmap is made from the screen's DC because a new memory DC holds a single monochrome
    // pixel; a bitmap compatible with that would have no colours to check.
    HBITMAP Bmp = CreateCompatibleBitmap(Screen, 4, 4);
    ReleaseDC(nullptr, Screen);
    HGDIOBJ Old = SelectObject(DC, ToObject(Bmp));
    // The answer has two parts: the brush returned, and the text and background colours set in the
    // DC that was passed in.
    auto Brush = reinterpret_cast<HBRUSH>(
        ToParent(WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(DC), reinterpret_cast<LPARAM>(B->Handle())));
    ASSERT_NE(Brush, nullptr);
    EXPECT_EQ(GetTextColor(DC), static_cast<COLORREF>(ColorToRGB(clRed)));
    EXPECT_EQ(GetBkColor(DC), static_cast<COLORREF>(ColorToRGB(clYellow)));
    // The brush fills with the control's colour.
    RECT R{0, 0, 4, 4};
    FillRect(DC, &R, Brush);
    EXPECT_EQ(GetPixel(DC, 1, 1), static_cast<COLORREF>(ColorToRGB(clYellow)));
    // The old bitmap goes back first, since a bitmap cannot be deleted while it is selected into a
    // DC.
    SelectObject(DC, Old);
    DeleteObject(ToObject(Bmp));
    DeleteDC(DC);
    // Notifications nobody handles answer 0.
    EXPECT_EQ(ToParent(WM_COMMAND, 1, reinterpret_cast<LPARAM>(B->Handle())), 0);
}

TEST_F(ReflectTest, TheLoopOffersKeysToTheControlFirstAndDropsThoseItUses) {
    TApplication App(nullptr);
    auto* Form = new TForm(FOwner.get());
    Form->SetBounds(0, 0, 200, 100);
    auto* Target = Child<TProbe>(Form, "Target", Bounds(0, 0, 50, 20));
    std::vector<WORD> Pressed;
    Target->OnKeyDown = [&](TObject*, WORD& Key, TShiftState) { Pressed.push_back(Key); };
    Form->Show();
    Target->SetFocus();
    // The control takes Escape in its pre-processing; other keys go on to the window.
    Target->Answer = 0;
    // Whatever came in while the form was shown and focused is dropped.
    Target->Got.clear();
    // Keys are posted, not sent: the offer to the control is made by the loop as it takes messages
    // from the queue, and a sent message would go past it.
    PostMessage(Target->Handle(), WM_KEYDOWN, 'A', 0);
    App.ProcessMessages();
    // An answer other than 0 tells the loop that the key is used up, so the window does not get
    // it.
    Target->Answer = 1;
    PostMessage(Target->Handle(), WM_KEYDOWN, VK_ESCAPE, 0);
    App.ProcessMessages();
    std::vector<WPARAM> Offered;
    // Other CN_* messages may be recorded as well, such as one for the character that 'A'
    // produces, so only the key presses are picked out.
    for (const TMessage& M : Target->Got)
        if (M.Msg == CN_KEYDOWN) Offered.push_back(M.WParam);
    EXPECT_EQ(Offered, (std::vector<WPARAM>{'A', VK_ESCAPE}));
    // Both keys were offered, but only the one answered with 0 went on to OnKeyDown.
    EXPECT_EQ(Pressed, std::vector<WORD>{'A'});

    // Keys of a native window inside the control are offered to the control.
    WNDCLASS Wc;
    Wc.lpfnWndProc = &DefWindowProc;
    Wc.lpszClassName = "InnerPart";
    RegisterClass(&Wc);
    HWND Inner =
        CreateWindowEx(0, "InnerPart", "", WS_CHILD, 0, 0, 5, 5, Target->Handle(), nullptr, 0, nullptr);
    Target->Got.clear();
    PostMessage(Inner, WM_KEYDOWN, VK_ESCAPE, 0);
    App.ProcessMessages();
    // Answer is still 1, so Escape is used up at the first offer and leaves exactly one message,
    // although it was posted to Inner.
    ASSERT_EQ(Target->Got.size(), 1u);
    EXPECT_EQ(Target->Got[0].Msg, CN_KEYDOWN);
}

} // namespace

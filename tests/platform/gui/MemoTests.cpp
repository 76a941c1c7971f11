// The memo and the rich edit: lines, wrapping, line messages, scroll state that stays readable while a
// subclass hides the bars, scrolling by messages and the wheel, Enter and Tab, selection reports.
#include "platform/gui/Edits.h"
#include "tests/support/EditTestSupport.h"

#include "platform/win/Windows.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace win;

// A memo whose subclass leaves no room for the native bars (it draws its own elsewhere).
class THiddenBarsMemo : public TMemo {
public:
    using TMemo::TMemo;
    void Dispatch(TMessage& M) override {
        if (M.Msg == WM_NCCALCSIZE) {
            M.Result = 0;
            return;
        }
        TMemo::Dispatch(M);
    }
};

class MemoTest : public EditFormTest {
protected:
    void SetUp() override {
        EditFormTest::SetUp();
        Memo = Child<THiddenBarsMemo>(Form, "Memo", Bounds(10, 10, 200, 100));
        Memo->SetBorderStyle(bsNone);
        Memo->SetScrollBars(ssBoth);
        Memo->SetWordWrap(false);
        Memo->SetFocus();
        Pump();
    }
    LRESULT Send(UINT Msg, WPARAM W = 0, LPARAM L = 0) { return SendMessage(Memo->Handle(), Msg, W, L); }
    SCROLLINFO Bar(int Which) {
        SCROLLINFO Si;
        Si.fMask = SIF_ALL;
        GetScrollInfo(Memo->Handle(), Which, &Si);
        return Si;
    }
    int LineHeight() {
        return GET_Y_LPARAM(Send(EM_POSFROMCHAR, static_cast<WPARAM>(Send(EM_LINEINDEX, 1)))) -
               GET_Y_LPARAM(Send(EM_POSFROMCHAR, 0));
    }
    THiddenBarsMemo* Memo = nullptr;
};

TEST_F(MemoTest, LinesMapToTheTextAndTheLineMessages) {
    TStrings* L = Memo->Lines();
    L->Add("first");
    L->Add("second");
    L->Insert(1, "middle");
    EXPECT_EQ(Memo->Text(), "first\r\nmiddle\r\nsecond\r\n");
    EXPECT_EQ(L->Count(), 3);
    EXPECT_EQ(L->Strings(2), "second");
    L->Delete(0);
    L->SetStrings(0, "MIDDLE");
    EXPECT_EQ(Memo->Text(), "MIDDLE\r\nsecond\r\n");
    L->SetText("a\nbb\r\nccc");
    EXPECT_EQ(Memo->Text(), "a\r\nbb\r\nccc");
    EXPECT_THROW(L->Strings(3), EStringListError);

    // Lines as the window counts them: a final line break opens an empty last line.
    struct Case {
        UINT Msg;
        WPARAM W;
        LRESULT Expected;
    } Cases[] = {
        {EM_GETLINECOUNT, 0, 3}, {EM_LINEINDEX, 1, 3},    {EM_LINEINDEX, 2, 7},
        {EM_LINEINDEX, 3, -1},   {EM_LINEFROMCHAR, 0, 0}, {EM_LINEFROMCHAR, 4, 1},
        {EM_LINEFROMCHAR, 9, 2}, {EM_LINELENGTH, 3, 2},   {EM_LINELENGTH, 8, 3},
    };
    for (const Case& C : Cases)
        EXPECT_EQ(Send(C.Msg, C.W), C.Expected) << C.Msg << " " << C.W;

    // EM_GETLINE copies at most the size in the buffer's first word, unterminated.
    char Buf[8] = {};
    WORD Size = 2;
    std::memcpy(Buf, &Size, sizeof Size);
    EXPECT_EQ(Send(EM_GETLINE, 2, reinterpret_cast<LPARAM>(Buf)), 2);
    EXPECT_EQ(std::string(Buf, 2), "cc");
    EXPECT_EQ(Send(EM_GETLINE, 9, reinterpret_cast<LPARAM>(Buf)), 0);

    Memo->SetCaretPos(TPoint(1, 2));
    EXPECT_EQ(Memo->SelStart(), 8);
    EXPECT_EQ(Memo->CaretPos(), TPoint(1, 2));
    Press(VK_UP);
    EXPECT_EQ(Memo->CaretPos(), TPoint(1, 1));
    Press(VK_END, false, true);
    EXPECT_EQ(Memo->SelStart(), 10);
    // Ctrl+A takes every line.
    Press('A', false, true);
    EXPECT_EQ(Memo->SelStart(), 0);
    EXPECT_EQ(Memo->SelLength(), 10);
}

TEST_F(MemoTest, EnterAndTabFollowWantReturnsAndWantTabs) {
    struct Case {
        bool WantReturns, WantTabs;
        const char* Expected;
    } Cases[] = {
        {true, false, "a\r\nb"},
        {false, false, "ab"},
        {true, true, "a\r\n\tb"},
    };
    for (const Case& C : Cases) {
        Memo->SetWantReturns(C.WantReturns);
        Memo->WantTabs = C.WantTabs;
        Memo->SetText("");
        Memo->SetFocus();
        Type("a");
        Press(VK_RETURN);
        if (C.WantTabs) Press(VK_TAB);
        Type("b");
        EXPECT_EQ(Memo->Text(), C.Expected) << C.WantReturns << C.WantTabs;
    }
}

TEST_F(MemoTest, ScrollStateStaysReadableWithTheBarsHidden) {
    for (int I = 0; I < 30; ++I)
        Memo->Lines()->Add("line " + std::to_string(I) + (I == 5 ? std::string(80, 'w') : ""));
    RECT Client;
    GetClientRect(Memo->Handle(), &Client);
    EXPECT_EQ(Client.right, 200); // no room taken by the bars
    int Visible = 100 / LineHeight();
    SCROLLINFO V = Bar(SB_VERT);
    EXPECT_EQ(V.nMin, 0);
    EXPECT_EQ(V.nMax, 30); // 31 lines with the empty last one
    EXPECT_EQ(static_cast<int>(V.nPage), Visible);
    SCROLLINFO H = Bar(SB_HORZ);
    EXPECT_GT(H.nMax, 200);
    EXPECT_EQ(static_cast<int>(H.nPage), 200);

    struct Case {
        const char* Name;
        UINT Msg;
        WPARAM W;
        LPARAM L;
        int First;
    } Cases[] = {
        {"line down", WM_VSCROLL, SB_LINEDOWN, 0, 1},
        {"line down again", WM_VSCROLL, SB_LINEDOWN, 0, 2},
        {"line up", WM_VSCROLL, SB_LINEUP, 0, 1},
        {"page down", WM_VSCROLL, SB_PAGEDOWN, 0, Visible},
        {"thumb", WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 12), 0, 12},
        {"bottom is clamped", WM_VSCROLL, SB_BOTTOM, 0, 31 - Visible},
        {"top", WM_VSCROLL, SB_TOP, 0, 0},
        {"line scroll", EM_LINESCROLL, 0, 7, 7},
        {"line scroll back", EM_LINESCROLL, 0, -3, 4},
        {"wheel towards the user: three lines down", WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), 0, 7},
        {"wheel away: up", WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0, 4},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        Send(C.Msg, C.W, C.L);
        EXPECT_EQ(Send(EM_GETFIRSTVISIBLELINE), C.First);
        EXPECT_EQ(Bar(SB_VERT).nPos, C.First);
    }
    Send(WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 40));
    EXPECT_EQ(Bar(SB_HORZ).nPos, 40);
    EXPECT_EQ(GET_X_LPARAM(Send(EM_POSFROMCHAR, 0)), -40);

    // The caret brought into view scrolls back.
    Memo->SetSelStart(0);
    EXPECT_EQ(Send(EM_GETFIRSTVISIBLELINE), 0);
    EXPECT_EQ(Bar(SB_HORZ).nPos, 0);
    Send(EM_LINESCROLL, 0, 20);
    Send(EM_SCROLLCARET);
    EXPECT_EQ(Send(EM_GETFIRSTVISIBLELINE), 0);
}

TEST_F(MemoTest, WordWrapBreaksAtBlanksWithinTheFormattingRectangle) {
    Memo->SetWordWrap(true);
    Memo->SetScrollBars(ssVertical);
    Memo->SetText("aaa bbb ccc");
    HWND H = Memo->Handle();
    int Word = GET_X_LPARAM(Send(EM_POSFROMCHAR, 4)) - GET_X_LPARAM(Send(EM_POSFROMCHAR, 0));
    // Room for two words but not three: the third goes to the next line.
    RECT Format{0, 0, Word * 2 + Word / 2, 100};
    SendMessage(H, EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(&Format));
    EXPECT_EQ(Send(EM_GETLINECOUNT), 2);
    EXPECT_EQ(Send(EM_LINEINDEX, 1), 8);
    // One word longer than the line is cut where it no longer fits.
    Memo->SetText(std::string(40, 'x'));
    SendMessage(H, EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(&Format));
    EXPECT_GT(Send(EM_GETLINECOUNT), 1);
    EXPECT_EQ(Bar(SB_HORZ).nMax, 0);
}

TEST_F(MemoTest, TheRichEditReportsEverySelectionChangeOnce) {
    auto* Rich = Child<TRichEdit>(Form, "Rich", Bounds(10, 120, 200, 60));
    std::vector<int> Reports;
    Rich->OnSelectionChange = [&](TObject*) {
        Reports.push_back(Rich->SelStart() * 100 + Rich->SelLength());
    };
    int Changes = 0;
    Rich->OnChange = [&](TObject*) { ++Changes; };
    Rich->Lines()->SetText("one\ntwo");
    Rich->SetFocus();
    Pump();
    Reports.clear();
    Press(VK_END);        // caret to 3
    Press(VK_HOME, true); // select 0..3
    Rich->SetSelStart(5); // from code
    Rich->Perform(WM_NULL, 0, 0);
    Type("x"); // the text changes and the caret moves
    EXPECT_EQ(Reports, (std::vector<int>{300, 3, 500, 600}));
    EXPECT_EQ(Changes, 2);
    EXPECT_EQ(Rich->CaretPos(), TPoint(1, 1));
}

} // namespace

// The MRU combo box: the history loaded, recorded on leaving and on Enter, its stored form with the
// history limit, and the edit menu's captions and states.
#include "rz/controls/RzMruCombo.h"
#include "tests/rz/controls/RzEditFixture.h"
#include "tests/support/TempFolder.h"

#include "platform/gui/Messages.h"
#include "rz/controls/RzEdit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace win;
using Strings = std::vector<std::string>;

// The history lives in an ini file in a temporary folder, so the tests can write it, let the combo
// box work with it and read back what was saved. Stored() comes before Combo(), because the combo
// box takes up the history while it is being set up. Leave() moves the focus to a second edit,
// which is what makes the combo box record its text.
class RzMruComboTest : public RzEditFormTest {
protected:
    void SetUp() override {
        RzEditFormTest::SetUp();
        Store = new TRzRegIniFile(FOwner.get());
        Store->SetPath(Folder.Path() + "/mru.ini");
    }
    // Writes the stored form by hand: a count, then items numbered from 0. Two items give
    // Files_Count 2 with Files_Item0 and Files_Item1. Values with higher numbers are left alone.
    void Stored(const Strings& History) {
        Store->WriteInteger("History", "Files_Count", static_cast<int>(History.size()));
        for (size_t K = 0; K < History.size(); ++K)
            Store->WriteString("History", "Files_Item" + std::to_string(K), History[K]);
    }
    // The store, section and ID must match what Stored() wrote. They are set before the combo box
    // gets its parent and the focus.
    TRzMRUComboBox* Combo() {
        auto* C = new TRzMRUComboBox(FOwner.get());
        C->SetName("Mru");
        C->SetBoundsRect(Rect(10, 10, 160, 31));
        C->SetMruRegIniFile(Store);
        C->MruSection = "History";
        C->MruID = "Files";
        C->SetParent(Form);
        Next = Child<TRzEdit>(Form, "Next", Rect(10, 60, 160, 81));
        C->SetFocus();
        Pump();
        return C;
    }
    static Strings ItemsOf(TRzMRUComboBox* C) {
        Strings S;
        for (int I = 0; I < C->Items()->Count(); ++I)
            S.push_back(C->Items()->Get(I));
        return S;
    }
    // The default "(none)" tells a missing value from one stored as an empty text.
    std::string Value(int K) {
        return Store->ReadString("History", "Files_Item" + std::to_string(K), "(none)");
    }
    void Leave() {
        Next->SetFocus();
        Pump();
    }
    testing_support::TempFolder Folder;
    TRzRegIniFile* Store = nullptr;
    TRzEdit* Next = nullptr;
};

TEST_F(RzMruComboTest, ATextEnteredGoesToTheTopOfTheStoredHistory) {
    Stored({"A", "B"});
    auto* C = Combo();
    EXPECT_EQ(ItemsOf(C), (Strings{"A", "B"}));
    // "C" is unknown, so on leaving it becomes item 0 and the others move down by one, which puts
    // "B" in Files_Item2.
    Type("C");
    Leave();
    EXPECT_EQ(ItemsOf(C), (Strings{"C", "A", "B"}));
    EXPECT_EQ(Store->ReadInteger("History", "Files_Count", 0), 3);
    EXPECT_EQ(Value(0), "C");
    EXPECT_EQ(Value(2), "B");
}

TEST_F(RzMruComboTest, LeavingWithNoTextOrAKnownTextAddsNothing) {
    Stored({"Alpha", "Beta"});
    auto* C = Combo();
    Leave();
    EXPECT_EQ(ItemsOf(C), (Strings{"Alpha", "Beta"}));
    C->SetFocus();
    // "BETA" equals "Beta" when case is ignored. No third item appears; the known one moves to the
    // top in its old spelling.
    C->ForceText("BETA");
    Leave();
    EXPECT_EQ(ItemsOf(C), (Strings{"Beta", "Alpha"}));
    EXPECT_EQ(Value(0), "Beta");
}

TEST_F(RzMruComboTest, TheLimitCutsOnlyTheSavedPart) {
    // Six values are stored and the list then holds 4, 3, 2, 1. With a limit of 2 only values 0
    // and 1 are written, and 2 to 5 remain. With a limit of 25 all four are written, and the
    // leftover values 4 and 5 are removed.
    struct TCase {
        int MaxHistory;
        int Count;
        Strings Values; // items 0..5 as stored afterwards
    } Cases[] = {
        // Values numbered from the limit on, left by an earlier larger limit, stay.
        {2, 2, {"4", "3", "old2", "old3", "old4", "old5"}},
        {25, 4, {"4", "3", "2", "1", "(none)", "(none)"}},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.MaxHistory);
        Stored({"x0", "x1", "old2", "old3", "old4", "old5"});
        auto* C = Combo();
        // The loaded items go first. Inserting each new one at the top then puts the last, "4", in
        // row 0.
        C->Items()->Clear();
        for (const char* S : {"1", "2", "3", "4"})
            C->Items()->Insert(0, S);
        C->MaxHistory = Case.MaxHistory;
        C->SaveMRUData();
        EXPECT_EQ(Store->ReadInteger("History", "Files_Count", 0), Case.Count);
        for (int K = 0; K < 6; ++K)
            EXPECT_EQ(Value(K), Case.Values[static_cast<size_t>(K)]) << K;
        // The limit applies to the file alone; the list keeps its four items even when two are
        // saved.
        EXPECT_EQ(C->Items()->Count(), 4);
        delete C;
        // Combo() makes a new edit called "Next" each time, so the old one goes along with its
        // combo box.
        delete Next;
    }
}

TEST_F(RzMruComboTest, EnterRecordsAndMovesOnUnseenByOnKeyPress) {
    auto* C = Combo();
    C->TabOnEnter = true;
    std::string Seen;
    int Enters = 0, Escapes = 0;
    C->OnKeyPress = [&](TObject*, char& K) { Seen += K; };
    C->OnEnterKeyPressed = [&](TObject*) { ++Enters; };
    C->OnEscapeKeyPressed = [&](TObject*) { ++Escapes; };
    Type("x");
    // Esc drops the "x". If it stayed, Enter would record "xnew" instead of "new".
    Press(VK_ESCAPE);
    Type("new");
    Press(VK_RETURN);
    Pump();
    EXPECT_EQ(ItemsOf(C), Strings{"new"});
    EXPECT_EQ(Enters, 1);
    EXPECT_EQ(Escapes, 1);
    // Enter and Esc have events of their own and must not reach OnKeyPress as characters.
    EXPECT_EQ(Seen.find('\r'), std::string::npos);
    EXPECT_EQ(Seen.find('\x1b'), std::string::npos);
    EXPECT_TRUE(Next->Focused());
}

TEST_F(RzMruComboTest, TheMenuTakesItsCaptionsFromTheShellTable) {
    auto* C = Combo();
    const Strings Captions{"Undo",   "-", "Cut",        "Copy", "Paste",
                           "Delete", "-", "Select All", "-",    "&Remove item from history list"};
    for (int I = 0; I < TRzMRUComboBox::kMenuItems; ++I) {
        EXPECT_EQ(C->MenuItem(I)->Caption(), Captions[static_cast<size_t>(I)]) << I;
        // The Tag repeats the entry's position, separators included.
        EXPECT_EQ(C->MenuItem(I)->Tag, I);
    }
    // The remove entry needs a text.
    C->Menu()->OnPopup(C->Menu());
    EXPECT_FALSE(C->MenuItem(TRzMRUComboBox::meRemove)->Enabled());
    Type("abc");
    C->Menu()->OnPopup(C->Menu());
    EXPECT_TRUE(C->MenuItem(TRzMRUComboBox::meRemove)->Enabled());
    EXPECT_TRUE(C->MenuItem(TRzMRUComboBox::meSelectAll)->Enabled());
    // Removing a text that is not in the history only clears it.
    C->MenuItem(TRzMRUComboBox::meRemove)->Click();
    EXPECT_EQ(C->Text(), "");
    EXPECT_TRUE(ItemsOf(C).empty());
}

} // namespace

// A demo form of the library's edits and lists for a person to look at: a memo with its bars, a check
// list box, the check combo open, the font and colour combos open, a date edit with its calendar, time,
// track (its bar open), password and URL edits, and a tree view. It is drawn three times: in the
// built-in look, on the fixture skin, and on the application's skin, where only the "edit", "listbox",
// "combobox", scroll-bar and track-bar descriptions exist and the rest keeps the built-in look.

#include "skin/boxes/SkinCheckComboBox.h"
#include "skin/boxes/SkinCheckListBox.h"
#include "skin/boxes/SkinMemo.h"
#include "skin/boxes/SkinPasswordEdit.h"
#include "skin/boxes/SkinPickerComboBoxes.h"
#include "skin/boxes/SkinTimeEdit.h"
#include "skin/boxes/SkinTrackEdit.h"
#include "skin/boxes/SkinURLEdit.h"
#include "skin/controls/SkinScrollBar.h"
#include "skin/controls/SkinTreeView.h"
#include "skin/extra/SkinDateEdit.h"
#include "tests/skin/extra/PickerTestSupport.h"
#include "tests/support/LocaleTestSupport.h"

#include "platform/core/DateTime.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace skin_pickers_test;

// The descriptions each kind of control of the demo takes; empty names give the built-in look.
struct TDemoNames {
    std::string Edit, ButtonEdit, List, Combo, CheckList, Memo, Tree, VBar, HBar;
};

class BoxesDemoTest : public PickerTest {
protected:
    // The boxes' coded picture follows the pickers' face picture, so the boxes' descriptions point one
    // picture further on.
    std::vector<TExtraPicture> ExtraPictures() const override {
        auto P = PickerTest::ExtraPictures();
        P.push_back(skin_boxes_test::BoxesPicture());
        return P;
    }
    std::vector<TExtraControl> ExtraControls() const override {
        auto C = PickerTest::ExtraControls();
        const std::string Own = "pictureindex=" + std::to_string(kFixturePictures);
        const std::string Boxes = "pictureindex=" + std::to_string(kFixturePictures + 1);
        for (TExtraControl B : skin_boxes_test::BoxControls()) {
            if (B.Entry == "edit:edit") continue; // a fuller one below
            for (auto At = B.Keys.find(Own); At != std::string::npos; At = B.Keys.find(Own, At + 1))
                B.Keys.replace(At, Own.size(), Boxes);
            C.push_back(B);
        }
        // Edits on the list frame's picture (0,0)-(20,20), tall enough for a line of text; the button
        // edit's button is the frame's right strip.
        const std::string Field = Boxes +
                                  "\nskinrect=0,0,20,20\nlefttoppoint=2,2\nleftbottompoint=2,18\n"
                                  "fontcolor=65535\nactivefontcolor=65280\ndisabledfontcolor=4210752\n";
        C.push_back(
            {"edit:edit", Field + "righttoppoint=18,2\nrightbottompoint=18,18\nclientrect=2,2,18,18\n"});
        C.push_back({"buttonedit:edit", Field + "righttoppoint=14,2\nrightbottompoint=14,18\n"
                                                "clientrect=2,2,14,18\nbuttonrect=14,2,18,18\n"});
        C.push_back({"checklistbox:checklistbox", CheckListBody(C)});
        C.push_back({"memo:memo", Boxes + "\nskinrect=0,0,20,20\nlefttoppoint=2,2\nrighttoppoint=18,2\n"
                                          "leftbottompoint=2,18\nrightbottompoint=18,18\n"
                                          "clientrect=2,2,18,18\nfontcolor=255\nbgcolor=16777215\n"});
        C.push_back({"tv:treeview", "fontcolor=128\nbgcolor=14745599\n"});
        return C;
    }
    // The check combo's drop-down takes "checklistbox": the same look as the check list box's "clb".
    static std::string CheckListBody(const std::vector<TExtraControl>& C) {
        for (const TExtraControl& E : C)
            if (E.Entry == "clb:checklistbox") return E.Keys;
        return {};
    }

    template <class T> T* Put(TRect R, const std::string& Name) {
        auto* C = new T(FOwner.get());
        C->SkinDataName = Name;
        C->SetParent(Form);
        C->SetBoundsRect(R);
        if (FLook) C->SetSkinData(FLook);
        return C;
    }

    // Builds the demo form with the descriptions N of the skin FLook, opens its drop-downs and saves
    // the screen as File.
    void DemoForm(const TDemoNames& N, const std::string& File);

    testing_support::TPinnedLocale Locale;
    TspSkinData* FLook = nullptr;
};

void BoxesDemoTest::DemoForm(const TDemoNames& N, const std::string& File) {
    Form->SetColor(clBtnFace);
    Form->SetBounds(0, 0, 650, 480);
    Pump();
    // Left column: a memo with its bars, a check list box, a tree view.
    auto* Memo = Put<TspSkinMemo>(TRect{10, 10, 190, 110}, N.Memo);
    auto* V = Put<TspSkinScrollBar>(TRect{190, 10, 206, 110}, N.VBar);
    V->SetKind(sbVertical);
    auto* H = Put<TspSkinScrollBar>(TRect{10, 110, 190, 126}, N.HBar);
    Memo->SetVScrollBar(V);
    Memo->SetHScrollBar(H);
    std::string Text;
    for (int I = 1; I <= 40; ++I)
        Text += "Line " + std::to_string(I) + " of the memo, long enough to scroll sideways\r\n";
    Memo->SetText(Text);
    auto* Checks = Put<TspSkinCheckListBox>(TRect{10, 135, 206, 235}, N.CheckList);
    for (const char* S : {"Audio", "Subtitles", "Chapters", "Angles", "Menus", "Extras"})
        Checks->Items()->Add(S);
    Checks->SetChecked(0, true);
    Checks->SetChecked(2, true);
    auto* Tree = Put<TspSkinTreeView>(TRect{10, 245, 206, 360}, N.Tree);
    Tree->HandleNeeded();
    TTreeNode* Root = Tree->Items()->Add(nullptr, "Disc");
    for (const char* S : {"Title 1", "Title 2", "Title 3"})
        Tree->Items()->AddChild(Root, S);
    Root->Expand(false);

    // Middle column: the edits.
    auto* Date = Put<TspSkinDateEdit>(TRect{220, 10, 360, 31}, N.ButtonEdit);
    Date->SetDate(EncodeDate(2026, 12, 12));
    auto* Time = Put<TspSkinTimeEdit>(TRect{220, 200, 360, 221}, N.Edit);
    Time->SetTime("12:34:56");
    auto* Track = Put<TspSkinTrackEdit>(TRect{220, 230, 360, 251}, N.ButtonEdit);
    Track->SetValue(40);
    auto* Pass = Put<TspSkinPasswordEdit>(TRect{220, 300, 360, 321}, N.Edit);
    Pass->SetText("secret");
    auto* Url = Put<TspSkinURLEdit>(TRect{220, 330, 360, 351}, N.Edit);
    Url->SetText("www.example.org");

    // Right column: the pickers and the check combo.
    auto* Fonts = Put<TspSkinFontComboBox>(TRect{440, 10, 640, 30}, N.Combo);
    Fonts->HandleNeeded();
    if (Fonts->Items()->Count() > 0) Fonts->SetFontName(Fonts->Items()->Get(0));
    auto* Colours = Put<TspSkinColorComboBox>(TRect{440, 200, 640, 220}, N.Combo);
    Colours->HandleNeeded();
    Colours->SetExStyle(kDefaultColorBoxStyle + spcbCustomColor + spcbPrettyNames);
    Colours->SetSelected(clTeal);
    Colours->SetDropDownCount(6);
    auto* Combo = Put<TspSkinCheckComboBox>(TRect{440, 350, 640, 370}, N.Combo);
    for (const char* S : {"English", "French", "German", "Spanish"})
        Combo->Items()->Add(S);
    Combo->SetChecked(0, true);
    Combo->SetChecked(2, true);
    Pump();

    Date->DropDown();
    Track->DropDown();
    Fonts->DropDown();
    Colours->DropDown();
    Combo->DropDown();
    Pump();
    EXPECT_TRUE(Date->Calendar()->Visible());
    EXPECT_TRUE(Track->TrackBar()->Visible());
    EXPECT_TRUE(Fonts->IsPopupVisible());
    EXPECT_TRUE(Colours->IsPopupVisible());
    EXPECT_TRUE(Combo->IsPopupVisible());
    boxes_test::SaveScreenPng(Display(), TRect{0, 0, 650, 480}, File);
}

TEST_F(BoxesDemoTest, TheDemoFormInTheBuiltInLook) {
    DemoForm({}, "boxes_demo_form");
}

TEST_F(BoxesDemoTest, TheDemoFormOnTheFixtureSkin) {
    FLook = FSkin;
    DemoForm({"edit", "buttonedit", "lb", "cb", "clb", "memo", "tv", "", ""}, "boxes_demo_form_fixture_skin");
}

TEST_F(BoxesDemoTest, TheDemoFormOnTheApplicationsSkin) {
    const std::string Ini = testing_support::BinaryDir() + "/bin/Skins/Vantlor/Skin.ini";
    if (!std::filesystem::exists(Ini)) GTEST_SKIP() << "the application's skin is not drawn in this build";
    FLook = new TspSkinData(FOwner.get());
    FLook->LoadFromFile(Ini);
    DemoForm({"edit", "buttonedit", "listbox", "combobox", "listbox", "memo", "treeview", "vscrollbar",
              "hscrollbar"},
             "boxes_demo_form_app_skin");
}

} // namespace

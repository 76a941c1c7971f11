// Skin changes over real skinned controls on a live form: the form's skin walk when a skin is loaded
// again, a frame handing its controls' skin over, a freed skin, a description of the wrong kind, and
// the panel over an inactive form made as a skinned paint panel once the controls are installed.

#include "skin/controls/InstallSkinControls.h"
#include "skin/controls/SkinButton.h"
#include "skin/controls/SkinCheckRadioBox.h"
#include "skin/controls/SkinListView.h"
#include "skin/controls/SkinPanel.h"
#include "skin/controls/SkinScrollBar.h"
#include "skin/controls/SkinTrackBar.h"
#include "skin/form/ClientInActivePanel.h"
#include "skin/form/SkinForm.h"
#include "skin/form/SkinFrame.h"
#include "tests/skin/bases/SkinControlFixture.h"
#include "tests/skin/form/SkinFormFixture.h"

#include "platform/gui/Forms.h"
#include "platform/gui/Frame.h"
#include "platform/win/WindowApi.h"
#include "skin/model/SpBitmap.h"

#include <gtest/gtest.h>

namespace skin_controls_test {
namespace {

using TPanelProbe = TProbe<TspSkinPanel>;
using TBoxProbe = TProbe<TspSkinCheckRadioBox>;

// The frame is an 8 by 8 picture with 2 pixel corners. Its left half, x 0 to 4, is for the check
// image and its right half, 4 to 8, for the text; the check picture itself is the 4 by 4 piece at
// (16, 8).
const char* const kBoxKeys = "pictureindex=0\nskinrect=0,8,8,16\nlefttoppoint=2,2\nrighttoppoint=6,2\n"
                             "leftbottompoint=2,6\nrightbottompoint=6,6\nclientrect=2,2,6,6\n"
                             "checkimagearea=0,0,4,8\ntextarea=4,0,8,8\ncheckimagerect=16,8,20,12\n";

// Gives each test a form with a window and a skin form component on it. Tests put controls on the
// form with Place, then change the skin, the frame's skin or the form's activation, and read the
// result from the controls' indexes, client rects and pixels.
class SkinChangeTest : public SkinControlTest {
protected:
    std::vector<TExtraControl> ExtraControls() const override { return {Extras, Extras + 5}; }
    // The order matters: these follow the fixture's own kFixtureControls descriptions, and the
    // reload test picks entries by position. The list colour 1122867 is 0x112233.
    const TExtraControl Extras[5] = {{"box:checkradio", kBoxKeys},
                                     {"bar:scrollbar", "pictureindex=0\nskinrect=0,0,6,4\n"},
                                     {"track:trackbar", "pictureindex=0\nskinrect=0,0,6,4\n"},
                                     {"btn:button", "pictureindex=0\nskinrect=0,0,6,4\n"},
                                     {"lv:listview", "bgcolor=1122867\n"}};
    void SetUp() override {
        SkinControlTest::SetUp();
        FApp = std::make_unique<TApplication>(nullptr);
        FApp->Initialize();
        // The application owns the form and the form owns the skin form component, so deleting
        // FForm also frees FSkinForm.
        FForm = new TForm(FApp.get());
        FForm->SetBounds(100, 100, 300, 200);
        // Creates the window without showing it, so controls can be tested while nothing paints by
        // itself.
        FForm->HandleNeeded();
        FSkinForm = new TspSkinForm(FForm);
    }
    void TearDown() override {
        // The maker is global state that would outlast the test, so it is cleared even for tests
        // that never installed the controls.
        SetSkinPaintPanelMaker(nullptr);
        // The form goes before the application that owns it, and both go before the base fixture
        // is torn down. A test that has already deleted the form sets FForm to null, which makes
        // this a no-op.
        delete FForm;
        FApp.reset();
        SkinControlTest::TearDown();
    }
    // Parent and owner are separate arguments because the frame test needs them to differ. The
    // description name is set before the skin, so the control already knows what to look up when
    // SetSkinData runs; a null skin leaves it unskinned.
    template <class T>
    T* Place(TWinControl* Parent, TComponent* Owner, const std::string& Name, TRect R, TspSkinData* Skin) {
        auto* C = new T(Owner);
        C->SkinDataName = Name;
        C->SetParent(Parent);
        C->SetBoundsRect(R);
        C->SetSkinData(Skin);
        return C;
    }
    // Loads the same Skin.ini into a separate object, so a test can reload or delete one skin and
    // watch controls that use the other. FOwner frees it unless the test does so earlier.
    TspSkinData* SecondSkin() {
        auto* S = new TspSkinData(FOwner.get());
        S->LoadFromFile(FFolder / "Skin.ini");
        return S;
    }
    // The panel's skin client rect for a nine-slice frame Edge pixels wide.
    static TRect Inside(TControl* C, int Edge) {
        // For a control of 100 by 80 and an edge of 2 this is (2, 2, 98, 78).
        return TRect{Edge, Edge, C->Width() - Edge, C->Height() - Edge};
    }

    std::unique_ptr<TApplication> FApp;
    TForm* FForm = nullptr;
    TspSkinForm* FSkinForm = nullptr;
};

TEST_F(SkinChangeTest, LoadingASkinAgainMakesEveryControlOnTheFormThatUsesItReReadItsLook) {
    TspSkinData* Other = SecondSkin();
    auto* Panel = Place<TPanelProbe>(FForm, FForm, "nine", Bounds(0, 0, 100, 80), FSkin);
    Panel->SetCaptionMode(true);
    auto* Box = Place<TBoxProbe>(Panel, FForm, "box", Bounds(4, 4, 60, 8), FSkin);
    Box->SetFlat(false);
    // The group box uses the second skin and serves as the control that must not change.
    auto* Group = Place<TProbe<TspSkinGroupBox>>(FForm, FForm, "nine", Bounds(100, 0, 100, 80), Other);
    auto* Bar = Place<TProbe<TspSkinScrollBar>>(Panel, FForm, "bar", Bounds(4, 20, 60, 16), FSkin);
    auto* Track = Place<TProbe<TspSkinTrackBar>>(Panel, FForm, "track", Bounds(4, 40, 60, 20), FSkin);
    auto* Button = Place<TProbe<TspSkinButton>>(Panel, FForm, "btn", Bounds(4, 60, 60, 20), FSkin);
    // The list view wraps the class library's list: the walk reaches it by its registered class.
    InstallSkinControls();
    auto* List = new TspSkinListView(FForm);
    List->SkinDataName = "lv";
    List->SetParent(FForm);
    List->SetSkinData(FSkin);
    ASSERT_EQ(List->Color(), TColor(1122867));
    ASSERT_EQ(Panel->GetSkinClientRect(), Inside(Panel, 2));
    // An index of -1 would mean that no description was found. Ruling it out here makes the later
    // index checks show a move from one valid place to another.
    for (int Index : {Box->ControlIndex, Bar->ControlIndex, Track->ControlIndex, Button->ControlIndex})
        ASSERT_NE(Index, -1);

    // The new skin has the panel's frame one pixel narrower and the other descriptions elsewhere.
    std::string Ini = ComposeSkinIni({}, {{"spare:panel", ""},
                                          Extras[2],
                                          Extras[1],
                                          Extras[0],
                                          {"spare2:panel", ""},
                                          Extras[3],
                                          {"lv:listview", "bgcolor=4478310\n"}});
    const std::string Old = "[nine]\npictureindex=0\nskinrect=0,8,8,16\nlefttoppoint=2,2\nrighttoppoint=6,2\n"
                            "leftbottompoint=2,6\nrightbottompoint=6,6\nclientrect=2,2,6,6\n";
    // Old has to match the composed text character for character. If it does not, find gives npos
    // and replace throws, so the test cannot go on with an unchanged frame.
    Ini.replace(Ini.find(Old), Old.size(),
                "[nine]\npictureindex=0\nskinrect=0,8,8,16\nlefttoppoint=1,1\nrighttoppoint=7,1\n"
                "leftbottompoint=1,7\nrightbottompoint=7,7\nclientrect=1,1,7,7\n");
    FFolder.Write("Skin2.ini", Ini);
    // Taken before the reload, to compare with afterwards.
    const int GroupIndex = Group->ControlIndex;
    const int GroupPaints = Group->Paints;
    // The form is not shown: nothing paints, so only the form's skin walk can make them read again.
    FSkin->LoadFromFile(FFolder / "Skin2.ini");

    // The corners shrank from 2 pixels to 1, so the 100 by 80 panel now gives (1, 1, 99, 79).
    // FSkin is still the same object, so the controls were not handed a new skin.
    EXPECT_EQ(Panel->GetSkinClientRect(), Inside(Panel, 1));
    EXPECT_EQ(Box->ControlIndex, kFixtureControls + 3);
    EXPECT_EQ(Bar->ControlIndex, kFixtureControls + 2);
    EXPECT_EQ(Track->ControlIndex, kFixtureControls + 1);
    EXPECT_EQ(Button->ControlIndex, kFixtureControls + 5);
    EXPECT_EQ(List->Color(), TColor(4478310)) << "the class library's list view, reached by its class";
    // A control on another skin is left alone.
    EXPECT_EQ(Group->ControlIndex, GroupIndex);
    EXPECT_EQ(Group->Paints, GroupPaints);
    // The second skin was not reloaded and keeps its 2 pixel frame.
    EXPECT_EQ(Group->GetSkinClientRect(), Inside(Group, 2));
}

TEST_F(SkinChangeTest, AFrameHandsItsControlsSkinToTheControlsItOwns) {
    auto* Frame = new TFrame(FForm);
    Frame->SetParent(FForm);
    Frame->SetBounds(0, 0, 200, 150);
    // The component is owned by the frame whose controls it serves. All the controls below start
    // with a null skin, so one found later can only come from SetCtrlsSkinData.
    auto* Component = new TspSkinFrame(Frame);
    auto* Panel = Place<TPanelProbe>(Frame, Frame, "nine", Bounds(0, 0, 100, 80), nullptr);
    // The box sits on the panel, not directly on the frame, but the frame owns it, so it has to be
    // reached too.
    auto* Box = Place<TBoxProbe>(Panel, Frame, "box", Bounds(4, 4, 60, 8), nullptr);
    Box->SetFlat(false);
    // The reverse case: its parent is the frame but its owner is the form. It shows that ownership
    // decides, not where a control stands.
    auto* Foreign = Place<TPanelProbe>(Frame, FForm, "nine", Bounds(100, 0, 100, 80), nullptr);
    auto* Button = Place<TspSkinButton>(Panel, Frame, "btn", Bounds(4, 20, 60, 20), nullptr);
    InstallSkinControls();
    auto* List = new TspSkinListView(Frame);
    List->SkinDataName = "lv";
    List->SetParent(Frame);
    Component->SetCtrlsSkinData(FSkin);
    EXPECT_EQ(Button->SkinData(), FSkin);
    EXPECT_EQ(List->SkinData(), FSkin) << "handed over by its class";
    EXPECT_EQ(List->Color(), TColor(1122867));
    EXPECT_EQ(Panel->SkinData(), FSkin);
    EXPECT_EQ(Box->SkinData(), FSkin);
    EXPECT_EQ(Panel->GetSkinClientRect(), Inside(Panel, 2)) << "the look was read at once";
    EXPECT_NE(Box->ControlIndex, -1);
    EXPECT_EQ(Foreign->SkinData(), nullptr) << "a control the frame does not own";
}

TEST_F(SkinChangeTest, AFreedSkinIsForgottenAndTheDefaultLookComesBack) {
    TspSkinData* Other = SecondSkin();
    auto* Panel = Place<TPanelProbe>(FForm, FForm, "nine", Bounds(0, 0, 100, 80), Other);
    auto* Box = Place<TBoxProbe>(FForm, FForm, "box", Bounds(0, 90, 60, 8), Other);
    Box->SetFlat(false);
    // Both controls still point at the skin here. They have to drop it as it is destroyed, or the
    // reads and paints below would use freed memory.
    delete Other;
    EXPECT_EQ(Panel->SkinData(), nullptr);
    EXPECT_EQ(Box->SkinData(), nullptr);
    // The default border is 1 pixel wide where the skin's was 2, so the rect shows that the old
    // look was not kept.
    EXPECT_EQ(Panel->GetSkinClientRect(), Inside(Panel, 1));
    auto P = Render(Panel);
    EXPECT_EQ(At(*P, 0, 0), ColorToRGB(clBtnShadow));
    auto B = Render(Box);
    EXPECT_EQ(At(*B, 5, 5), ButtonFace());
}

TEST_F(SkinChangeTest, ADescriptionOfAnotherKindGivesTheDefaultLook) {
    struct Case {
        const char* Name;
        TControl* Control;
        TPoint Probe;
        TColor Want;
    } Cases[] = {
        // A label's description has no frame picture for a panel.
        {"panel",
         Place<TspSkinPanel>(FForm, FForm, "label", Bounds(0, 0, 40, 30), FSkin),
         {0, 0},
         ColorToRGB(clBtnShadow)},
        {"group box",
         Place<TspSkinGroupBox>(FForm, FForm, "label", Bounds(0, 40, 40, 30), FSkin),
         {0, 0},
         ColorToRGB(clBtnShadow)},
        // A frame without check pictures and text area is no check box's.
        {"check box",
         Place<TspSkinCheckRadioBox>(FForm, FForm, "nine", Bounds(0, 80, 40, 20), FSkin),
         {3, 3},
         ColorToRGB(clBtnShadow)},
    };
    for (const Case& C : Cases) {
        // The table holds plain TControl pointers, so the cast picks out the one row whose control
        // has a flat mode to turn off.
        if (auto* Box = dynamic_cast<TspSkinCheckRadioBox*>(C.Control)) Box->SetFlat(false);
        auto B = Render(C.Control);
        EXPECT_EQ(At(*B, C.Probe.X, C.Probe.Y), C.Want) << C.Name;
    }
}

TEST_F(SkinChangeTest, OnceInstalledTheInactiveFormIsCoveredByASkinnedPaintPanel) {
    // Installed before the form loses activation, since the maker has to be in place when the
    // cover is created.
    InstallSkinControls();
    auto FormSkin = skin_form_test::MakeFixtureSkin(FApp.get());
    FSkinForm->SetSkinData(FormSkin.get());
    FSkinForm->ClientInActiveEffect = true;
    FSkinForm->ClientInActiveEffectType = spieSemiTransparent;
    FForm->Show();
    // The form is made active first, and the pump lets the activation messages arrive. Only then
    // can moving the focus away count as a deactivation, which is what brings up the cover.
    win::SetForegroundWindow(FForm->Handle());
    Pump();
    Display().FocusAway();
    Pump();
    ASSERT_FALSE(FSkinForm->GetFormActive());
    TspClientInActivePanel* Cover = FSkinForm->ClientInActivePanel();
    ASSERT_NE(Cover, nullptr);
    auto* Window = dynamic_cast<TspSkinPaintPanel*>(Cover->Window());
    ASSERT_NE(Window, nullptr);
    EXPECT_TRUE(Window->Visible());
    EXPECT_EQ(Window->Parent(), FForm);
    // The cover has no border of its own: its skin client rect is the form's whole client area.
    EXPECT_EQ(Window->GetSkinClientRect(), TRect(0, 0, FForm->ClientWidth(), FForm->ClientHeight()));
    // The screen shows the dimmed picture.
    ASSERT_NE(Cover->Snapshot(), nullptr);
    // The same client point is read twice, once in the snapshot and once, after mapping to screen
    // coordinates, on the display. The mask drops the top byte so that only the colour is
    // compared.
    win::POINT P{150, 100};
    win::ClientToScreen(FForm->Handle(), &P);
    const std::uint32_t Want = Cover->Snapshot()->GetPixel(150, 100) & 0xFFFFFF;
    EXPECT_EQ(gdi::PixelRGB(Display().PixelAt(P.x, P.y)), Want);
    // Activating the form again removes the cover, so Cover and Window must not be used after
    // this.
    win::SetForegroundWindow(FForm->Handle());
    Pump();
    EXPECT_EQ(FSkinForm->ClientInActivePanel(), nullptr);
    // The form is deleted here because FormSkin is local and goes at the end of the test; the form
    // has to let go of it first. The null keeps TearDown from deleting the form twice.
    delete FForm;
    FForm = nullptr;
}

} // namespace
} // namespace skin_controls_test

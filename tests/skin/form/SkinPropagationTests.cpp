// A skin change on a live form: which of its controls and components are told before and after the
// change, in which order, and how the walk without a skin reaches every skinned control.
#include "SkinFormFixture.h"
#include "SkinStandIns.h"

#include "platform/gui/ExtCtrls.h"
#include "platform/gui/Frame.h"
#include "skin/bases/SkinControl.h"
#include "skin/model/SkinControlData.h"
#include "skin/model/SkinScreen.h"
#include "tests/support/TempFolder.h"

using namespace skin_form_test;

namespace {

class SkinPropagationTest : public SkinFormTest {
protected:
    // The form on skin A:
    //   panel (A)  > graphic (A), second (B)
    //   label (A, a platform-derived skinned label)
    //   frame      > its skin component "frame", in-frame (A)
    //   bare (no skin)
    // and a skin component (C) owned by the form.
    void SetUp() override {
        SkinFormTest::SetUp();
        A = Skin();
        B = Skin();
        C = Skin();
        SF = MakeSkinForm(200, 150);
        SF->SetSkinData(A.get());
        auto* Panel = new TTracedControl(FForm, Trace, "panel");
        Panel->SetParent(FForm);
        Panel->SetSkinData(A.get());
        auto* Graphic = new TTracedGraphic(FForm, Trace, "graphic");
        Graphic->SetParent(Panel);
        Graphic->SetSkinData(A.get());
        auto* Second = new TTracedControl(FForm, Trace, "second");
        Second->SetParent(Panel);
        Second->SetSkinData(B.get());
        auto* Label = new TStdLabelStandIn(FForm, Trace, "label");
        Label->SetParent(FForm);
        Label->SetSkinData(A.get());
        auto* Frame = new TFrame(FForm);
        Frame->SetParent(FForm);
        new TTracedFrame(Frame, Trace, "frame");
        auto* InFrame = new TTracedControl(Frame, Trace, "in-frame");
        InFrame->SetParent(Frame);
        InFrame->SetSkinData(A.get());
        auto* Bare = new TTracedControl(FForm, Trace, "bare");
        Bare->SetParent(FForm);
        Component = new TTracedComponent(FForm, Trace, "component");
        Component->SetSkinData(C.get());
        Trace.Lines.clear();
    }
    void TearDown() override {
        // The form and its controls go before the skins they refer to.
        delete FForm;
        A.reset();
        B.reset();
        C.reset();
        SkinFormTest::TearDown();
    }

    TStandInClasses Classes;
    TTrace Trace;
    std::unique_ptr<TspSkinData> A, B, C;
    TspSkinForm* SF = nullptr;
    TTracedComponent* Component = nullptr;
};

using Lines = std::vector<std::string>;

} // namespace

TEST_F(SkinPropagationTest, AChangeOfEachSkinReachesItsUsersDepthFirstAndEveryComponent) {
    struct Case {
        const char* Name;
        TspSkinData* SkinData;
        Lines Expected;
    } Cases[] = {
        // The form's own skin: its users are told before and after; the label only after.
        {"form skin",
         A.get(),
         {"before panel", "before graphic", "before in-frame", "before component", "after panel",
          "after graphic", "after label", "after frame", "after in-frame", "after component"}},
        // A skin only a child uses: updated after the change, never told before it.
        {"second skin", B.get(), {"after second", "after frame", "after component"}},
        // The component's skin: the component (told of every change) and the frame's own component.
        {"component skin", C.get(), {"after frame", "after component"}},
    };
    for (const Case& K : Cases) {
        Trace.Lines.clear();
        K.SkinData->SendSkinDataMessage(WM_BEFORECHANGESKINDATA);
        K.SkinData->SendSkinDataMessage(WM_CHANGESKINDATA);
        EXPECT_EQ(Trace.Lines, K.Expected) << K.Name;
    }
}

TEST_F(SkinPropagationTest, FrameChangesReskinEverySkinnedControlWhateverItsSkin) {
    const Lines Everything{"after panel", "after graphic",  "after second", "after label",
                           "after frame", "after in-frame", "after bare"};
    struct Case {
        const char* Name;
        std::function<void()> Change;
        Lines Expected;
    } Cases[] = {
        {"border style", [&] { SF->SetFormBorderStyle(bsSingle); }, Everything},
        // A new form style matters to the controls only when they blend with a translucent form.
        {"form style, opaque form", [&] { SF->SetFormStyle(fsStayOnTop); }, {}},
        {"form style, translucent form",
         [&] {
             SF->SetAlphaBlend(true);
             SF->SetFormStyle(fsNormal);
         },
         Everything},
        {"skinnable form", [&] { SF->SetSkinnableForm(false); }, Everything},
    };
    for (const Case& K : Cases) {
        Trace.Lines.clear();
        K.Change();
        EXPECT_EQ(Trace.Lines, K.Expected) << K.Name;
    }
}

TEST_F(SkinPropagationTest, TheFormDropsItsObjectsBeforeAndAppliesItsSkinBeforeTheControlsHear) {
    ASSERT_FALSE(SF->ObjectList.empty());
    size_t AtBefore = 99, AtAfter = 0;
    struct TProbe : TspSkinComponent {
        using TspSkinComponent::TspSkinComponent;
        std::function<void()> OnBefore, OnAfter;
        void BeforeChangeSkinData() override { OnBefore(); }
        void ChangeSkinData() override { OnAfter(); }
    };
    auto* Probe = new TProbe(FForm);
    Probe->OnBefore = [&] { AtBefore = SF->ObjectList.size(); };
    Probe->OnAfter = [&] { AtAfter = SF->ObjectList.size(); };
    A->SendSkinDataMessage(WM_BEFORECHANGESKINDATA);
    EXPECT_EQ(AtBefore, 0u);
    A->SendSkinDataMessage(WM_CHANGESKINDATA);
    EXPECT_FALSE(SF->ObjectList.empty());
    EXPECT_EQ(AtAfter, SF->ObjectList.size());
}

TEST_F(SkinPropagationTest, AStretchedBackgroundMakesTheWindowedChildrenRepaintOverIt) {
    int Checks = 0;
    auto* Child = new TPanel(FForm);
    Child->SetParent(FForm);
    Child->HandleNeeded();
    auto Old = Child->WindowProc;
    Child->WindowProc = [&, Old](TMessage& M) {
        if (M.Msg == WM_CHECKPARENTBG) ++Checks;
        Old(M);
    };
    A->StretchEffect = true;
    SF->CreateNewForm(true);
    EXPECT_EQ(Checks, 1);
    A->StretchEffect = false;
    SF->CreateNewForm(true);
    EXPECT_EQ(Checks, 1);
    Child->WindowProc = Old;
}

TEST(SkinPropagationStandalone, AComponentForgetsAFreedSkin) {
    TComponent Owner(nullptr);
    auto* Skin = new TspSkinData(&Owner);
    auto* Component = new TspSkinComponent(&Owner);
    Component->SetSkinData(Skin);
    delete Skin;
    EXPECT_EQ(Component->SkinData(), nullptr);
}

TEST_F(SkinFormTest, AControlOnALiveFormTakesTheLookOfEachNewSkinAndItsOwnWhenTheSkinIsCleared) {
    // The fixture skin on disk, with a panel description of fixed size cut from a single-coloured
    // part (0x20) of the buttons' picture: a control that follows the skin takes its size and colour.
    testing_support::TempFolder Folder;
    {
        auto S = Skin();
        auto D = std::make_unique<TspDataSkinPanelControl>("panel");
        D->PictureIndex = 0;
        D->SkinRect = TRect{kButton, 0, 2 * kButton, kButton};
        D->ClientRect = TRect{4, 4, 12, 12};
        S->CtrlList.push_back(std::move(D));
        S->PictureName = "picture.bmp";
        S->MaskPictureName = "mask.bmp";
        S->ActivePictureNames.Add("buttons.bmp");
        S->StoreToDisk(Folder.Path() + "/");
    }
    auto* Live = new TspSkinData(FApp.get());
    TspSkinForm* SF = MakeSkinForm(300, 200);
    SF->SetSkinData(Live);
    auto* Panel = new TspSkinCustomControl(FForm);
    Panel->SkinDataName = "panel";
    Panel->SetParent(FForm);
    Panel->SetBounds(20, 20, 40, 30);
    Panel->SetDefaultWidth(40);
    Panel->SetDefaultHeight(30);
    Panel->SetSkinData(Live);
    ShowForm();
    auto Look = [&] {
        Pump();
        const TPoint P = Panel->ClientToScreen(TPoint{8, 8});
        return std::to_string(Panel->Width()) + "x" + std::to_string(Panel->Height()) + " " +
               std::to_string(AsColor(Display().PixelAt(P.X, P.Y)));
    };
    const std::string Own = "40x30 " + std::to_string(ColorToRGB(clBtnFace));
    ASSERT_EQ(Look(), Own) << "no skin yet: the control's own look";
    Live->LoadFromFile(Folder / "skin.ini");
    ASSERT_TRUE(SF->SkinInUse());
    EXPECT_EQ(Look(), "16x16 " + std::to_string(0x20)) << "the new skin's look";
    Live->ClearSkin();
    EXPECT_EQ(Look(), Own) << "the skin cleared: the control's own look again";
    delete FForm;
    delete Live;
}

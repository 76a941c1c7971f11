// The component on its form: taking over and giving back the window procedure, skin application and
// skin changes on a live form, the switch between skinned and platform frame, and the references it
// drops when components go.
#include "SkinFormFixture.h"

#include "platform/gdi/Graphics.h"
#include "platform/gui/ExtCtrls.h"
#include "platform/gui/Menus.h"
#include "platform/win/Messages.h"
#include "platform/win/Styles.h"
#include "platform/win/WindowApi.h"
#include "skin/model/SkinControlData.h"
#include "skin/model/SkinScreen.h"

#include <cstdio>
#include <filesystem>
#include <unistd.h>
#include <vector>

using namespace skin_form_test;

namespace {

// Asks for a new frame calculation and nothing else: the flags keep place, size, z-order and
// activation. The window procedure installed at that moment answers it, so measuring the insets
// afterwards shows who is in charge of the frame.
void FrameChanged(TCustomForm* F) {
    win::SetWindowPos(F->Handle(), nullptr, 0, 0, 0, 0,
                      win::SWP_FRAMECHANGED | win::SWP_NOMOVE | win::SWP_NOSIZE | win::SWP_NOZORDER |
                          win::SWP_NOACTIVATE);
}

// Frame widths as left, top, right, bottom: the first set is the component's frame with no skin in
// use, the second the fixture skin's. With the skin, a client width of 250 makes a form 5 + 250 +
// 5 = 260 wide.
const TRect kDefaultInsets{3, 22, 3, 3};
const TRect kSkinInsets{5, 22, 5, 5};

} // namespace

// Compares the insets before, during and after the component's life: they change only if the
// procedure answering the frame calculation changes.
TEST_F(SkinFormTest, ComponentTakesTheWindowProcedureAndGivesItBack) {
    auto* Plain = new TForm(FApp.get());
    Plain->SetBounds(100, 100, 300, 200);
    Plain->HandleNeeded();
    FForm = Plain;
    const TRect PlatformInsets = Insets();
    // If the platform frame happened to have the default insets, the comparisons below could not
    // tell the two procedures apart.
    ASSERT_NE(PlatformInsets, kDefaultInsets);

    auto* SF = new TspSkinForm(Plain);
    EXPECT_TRUE(Plain->BorderIcons().Empty()) << "the platform draws no caption buttons under the skin";
    EXPECT_TRUE(SF->WndProcInstalled());
    EXPECT_EQ(Insets(), kDefaultInsets) << "the window was made again under the new procedure";

    delete SF;
    // The insets must be calculated again after the component has gone, or they could still be
    // those it gave.
    FrameChanged(Plain);
    EXPECT_EQ(Insets(), PlatformInsets);
    TMessage M{win::WM_NCACTIVATE, 1, 0, 0};
    Plain->WindowProc(M); // reaches the form's own procedure, not the freed component
    delete Plain;

    TComponent NotAForm(nullptr);
    // An owner that is no form is refused by an exception from the constructor, so no half-made
    // component stays attached to it.
    EXPECT_THROW(TspSkinForm{&NotAForm}, std::bad_cast);
}

// Another hook sits on top of the component's procedure while the skinned frame is switched off
// and on. The switch may neither remove that hook nor lose the component's place below it.
TEST_F(SkinFormTest, AProcedureInstalledOverTheComponentStaysInTheChain) {
    TspSkinForm* SF = MakeSkinForm(300, 200);
    int Seen = 0;
    // The copy holds the procedure the component installed; the hook passes every message on to
    // it, which keeps the chain whole.
    auto Below = FForm->WindowProc;
    FForm->WindowProc = [&Seen, Below](TMessage& M) {
        ++Seen;
        Below(M);
    };
    SF->SetSkinnableForm(false);
    SF->SetSkinnableForm(true);
    // The two switches may send messages of their own, so counting starts again and only the frame
    // change below can raise it.
    Seen = 0;
    FrameChanged(FForm);
    EXPECT_GT(Seen, 0) << "the later hook was cut out of the chain";
    EXPECT_EQ(Insets(), kDefaultInsets) << "the component still answers under it";
    FForm->WindowProc = Below;
    EXPECT_TRUE(SF->WndProcInstalled());
    delete FForm;
}

TEST_F(SkinFormTest, SwitchingToThePlatformFrameAndBack) {
    auto S = Skin();
    TspSkinForm* SF = MakeSkinForm(300, 200);
    SF->SetBorderIcons(TspBorderIcons{TspBorderIcon::biMinimize, TspBorderIcon::biSystemMenu});
    SF->SetSkinData(S.get());
    ASSERT_EQ(Insets(), kSkinInsets);
    // Leaving the skinned frame hands the icons chosen on the component over to the form, in the
    // platform's own set; coming back empties the form's set again.
    SF->SetSkinnableForm(false);
    EXPECT_NE(Insets(), kSkinInsets);
    EXPECT_EQ(FForm->BorderIcons(), (TBorderIcons{biSystemMenu, biMinimize}));
    EXPECT_TRUE(InWindowRegion(0, 0)) << "the mask's region went with the skinned frame";
    SF->SetSkinnableForm(true);
    EXPECT_EQ(Insets(), kSkinInsets);
    EXPECT_TRUE(FForm->BorderIcons().Empty());
    EXPECT_FALSE(InWindowRegion(0, 0));
    delete FForm;
}

// The maximized state has one holder at a time: the form under the platform frame, the component
// under the skinned one. Each switch moves it across and leaves the other side not maximized.
TEST_F(SkinFormTest, AMaximizedFormStaysMaximizedAcrossTheFrameSwitch) {
    auto S = Skin();
    TspSkinForm* SF = MakeSkinForm(300, 200);
    SF->SetSkinData(S.get());
    ShowForm();
    // The field is set directly instead of through SetWindowState, so no maximize is carried out
    // and only the handing over of the state is tested.
    SF->WindowState = wsMaximized;
    SF->SetSkinnableForm(false);
    EXPECT_EQ(FForm->WindowState(), wsMaximized);
    EXPECT_EQ(SF->WindowState, wsNormal);
    SF->SetSkinnableForm(true);
    EXPECT_EQ(SF->WindowState, wsMaximized);
    EXPECT_NE(FForm->WindowState(), wsMaximized);
    EXPECT_TRUE(FForm->Visible());
    delete FForm;
}

TEST_F(SkinFormTest, RemovedComponentsLeaveNoReferenceBehind) {
    // The test takes the skin out of its smart pointer to free it by hand while the form still
    // refers to it.
    auto* S = MakeFixtureSkin(FApp.get()).release();
    TspSkinForm* SF = MakeSkinForm(300, 200);
    SF->SetSkinData(S);
    // With one skin in both roles, its removal has to clear both references and not stop at the
    // first match.
    SF->SetMenusSkinData(S); // one skin serving both
    delete S;
    EXPECT_EQ(SF->SkinData(), nullptr);
    EXPECT_EQ(SF->MenusSkinData(), nullptr);
    // Applying the skin again with none set must cope with the null reference and give the default
    // frame.
    SF->ChangeSkinData();
    EXPECT_EQ(Insets(), kDefaultInsets);

    auto* Menu = new TPopupMenu(FForm);
    SF->SystemMenu = Menu;
    delete Menu;
    EXPECT_EQ(SF->SystemMenu, nullptr);
    delete FForm;
}

// The menus may draw from the skin and hold the frame's objects down: they are closed while both are
// still there, whichever way the skin goes; a freed skin leaves the default frame.
TEST_F(SkinFormTest, LosingTheSkinClosesTheMenusWhileTheFrameStillHasItsObjects) {
    TspSkinForm* SF = MakeSkinForm(300, 200);
    FForm->Show();
    std::vector<std::size_t> ObjectsAtClose;
    // The replacement closer closes nothing; it notes how many objects the frame has when called.
    // A count of zero would mean the objects went before the menus were closed.
    ScopedSeam<TspSkinForm::TMenusCloser> OwnMenusCloser(
        TspSkinForm::MenusCloser(), [&](TspSkinForm* F) { ObjectsAtClose.push_back(F->ObjectList.size()); });
    // Each way of losing the skin gets the owning pointer by reference, because the last one has
    // to free the skin itself.
    const struct {
        const char* Name;
        std::function<void(std::unique_ptr<TspSkinData>&)> Lose;
    } Cases[] = {
        {"set to none", [&](std::unique_ptr<TspSkinData>&) { SF->SetSkinData(nullptr); }},
        {"not skinnable", [&](std::unique_ptr<TspSkinData>&) { SF->SetSkinnableForm(false); }},
        {"freed", [&](std::unique_ptr<TspSkinData>& S) { S.reset(); }},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        // The case that turns skinning off leaves the form that way, so each round turns it on
        // again first.
        SF->SetSkinnableForm(true);
        auto S = Skin();
        SF->SetSkinData(S.get());
        Pump();
        ASSERT_FALSE(SF->ObjectList.empty());
        // Calls made while the skin was being applied do not count; exactly one is expected from
        // the loss itself.
        ObjectsAtClose.clear();
        C.Lose(S);
        ASSERT_EQ(ObjectsAtClose.size(), 1u);
        EXPECT_GT(ObjectsAtClose[0], 0u);
        // After the case that only turns skinning off, the skin is still set; it is dropped here
        // before S frees it at the end of the round.
        SF->SetSkinData(nullptr);
    }
    auto S = Skin();
    SF->SetSkinData(S.get());
    Pump();
    ObjectsAtClose.clear();
    SF->SetSkinData(S.get());
    EXPECT_TRUE(ObjectsAtClose.empty()) << "keeping the skin closes nothing";
    // Freed, the skin leaves the default frame, painted without it.
    S.reset();
    EXPECT_FALSE(SF->SkinInUse());
    EXPECT_EQ(Insets(), kDefaultInsets);
    FForm->Invalidate();
    // A WPARAM of 1 asks for the whole frame to be painted, which now has to work without the
    // freed skin.
    win::SendMessage(FForm->Handle(), win::WM_NCPAINT, 1, 0);
    Pump();
    delete FForm;
}

// A shaped form that loses its skin keeps none of it: a press where the close button was reaches no
// invisible object, and the window has its whole rectangle back.
TEST_F(SkinFormTest, AShapedFormLosingItsSkinKeepsNoObjectAndNoOutline) {
    const struct {
        const char* Name;
        std::function<void(TspSkinForm*, std::unique_ptr<TspSkinData>&)> Lose;
    } Cases[] = {
        {"set to none", [](TspSkinForm* SF, std::unique_ptr<TspSkinData>&) { SF->SetSkinData(nullptr); }},
        {"freed", [](TspSkinForm*, std::unique_ptr<TspSkinData>& S) { S.reset(); }},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        auto S = Skin();
        TspSkinForm* SF = MakeSkinForm(300, 200, bsNone);
        // No border style and no support for the non-client area make this a shaped form, whose
        // outline comes from the skin's mask.
        SF->SetSupportNCArea(false);
        SF->SetSkinData(S.get());
        ShowForm();
        ASSERT_FALSE(InWindowRegion(0, 0));
        ASSERT_TRUE(SF->SkinInUse());
        C.Lose(SF, S);
        EXPECT_FALSE(SF->SkinInUse());
        EXPECT_TRUE(SF->ObjectList.empty());
        // GetWindowRgn copies into a region that must already exist, and the caller still has to
        // delete it; ERROR is its answer for a window without a region.
        win::HRGN R = win::CreateRectRgn(0, 0, 0, 0);
        EXPECT_EQ(win::GetWindowRgn(FForm->Handle(), R), win::ERROR) << "no region left";
        win::DeleteObject(win::ToObject(R));
        // The close button sat at (0, 0, 16, 16).
        const int X = FForm->Left() + 8, Y = FForm->Top() + 8;
        // A full click, not just a press: a close button left behind would act on it and hide the
        // form.
        Display().MouseMove(X, Y);
        Display().MouseDown();
        Display().MouseUp();
        Pump();
        EXPECT_TRUE(FForm->Visible());
        delete FForm;
        FForm = nullptr;
    }
}

namespace {

// Freed with the form after the skin and before the form's component, it asks the form what the
// component answers while the form is torn down.
class TTearDownProbe : public TComponent {
public:
    TTearDownProbe(TForm* Form, TspSkinForm* SF) : TComponent(Form), FForm(Form), FSF(SF) {}
    ~TTearDownProbe() override {
        InUse = FSF->SkinInUse();
        auto B = MakeBitmap(300, 200, [](int, int) { return clWhite; });
        FForm->Perform(win::WM_ERASEBKGND, reinterpret_cast<win::WPARAM>(B->Canvas()->Handle()), 0);
        FForm->Perform(win::WM_SIZE, 0, 0);
        MinWidth = FSF->GetMinWidth();
        MinHeight = FSF->GetMinHeight();
        Done = true;
    }
    // The results are static because the probe is already freed when the test reads them. They
    // start at values the test does not accept, so a probe that never ran cannot pass.
    static inline bool InUse = true, Done = false;
    static inline int MinWidth = -1, MinHeight = -1;

private:
    TForm* FForm;
    TspSkinForm* FSF;
};

} // namespace

TEST_F(SkinFormTest, ASkinFreedWhileTheFormGoesLeavesNoSkinInUse) {
    for (bool Shaped : {false, true}) {
        SCOPED_TRACE(Shaped ? "shaped" : "frame");
        TspSkinForm* SF = MakeSkinForm(300, 200, Shaped ? bsNone : bsSizeable);
        if (Shaped) SF->SetSupportNCArea(false);
        // The form owns the probe. It is made after the component and before the skin, which gives
        // it its place between them when the form frees its components.
        new TTearDownProbe(FForm, SF);
        // The form frees its components last first: the skin, the probe, then the component.
        TspSkinData* S = MakeFixtureSkin(FForm).release();
        SF->SetSkinData(S);
        ShowForm();
        ASSERT_TRUE(SF->SkinInUse());
        // The statics keep the first round's results, so both flags are set back before the second
        // form goes.
        TTearDownProbe::Done = false;
        TTearDownProbe::InUse = true;
        delete FForm;
        FForm = nullptr;
        ASSERT_TRUE(TTearDownProbe::Done);
        EXPECT_FALSE(TTearDownProbe::InUse);
        // With the skin gone, the minimum width must come from the defaults: none for a shaped
        // form, kDefMinWidth for one with a frame.
        EXPECT_EQ(TTearDownProbe::MinWidth, Shaped ? 0 : kDefMinWidth);
    }
}

TEST_F(SkinFormTest, SkinApplicationImposesClientSizeAndTellsTheForm) {
    auto S = Skin();
    TspSkinForm* SF = MakeSkinForm(300, 200);
    // The client size is set before there is a skin and is imposed when the skin is applied,
    // whatever the form's 300 x 200.
    SF->ClientWidth = 250;
    SF->ClientHeight = 120;
    int Changed = 0;
    TRect Client{};
    SF->OnChangeSkinData = [&](TObject*) { ++Changed; };
    SF->OnChangeClientRect = [&](TRect R) { Client = R; };
    SF->SetSkinData(S.get());
    EXPECT_EQ(Changed, 1);
    EXPECT_EQ(FForm->ClientWidth(), 250);
    EXPECT_EQ(FForm->ClientHeight(), 120);
    EXPECT_EQ(FForm->Width(), 260);
    // The client starts at the skin's left and top insets, 5 and 22, so it ends at 5 + 250 = 255
    // and 22 + 120 = 142.
    EXPECT_EQ(Client, (TRect{5, 22, 255, 142}));
    delete FForm;
}

// A refused value leaves the last accepted one in place, not the default: after 24, setting -3
// still gives 24.
TEST_F(SkinFormTest, SettersRefuseValuesTheComponentCannotTake) {
    TspSkinForm* SF = MakeSkinForm(300, 200);
    SF->SetDefMenuItemHeight(0);
    EXPECT_EQ(SF->DefMenuItemHeight(), kDefMenuItemHeight);
    SF->SetDefMenuItemHeight(24);
    SF->SetDefMenuItemHeight(-3);
    EXPECT_EQ(SF->DefMenuItemHeight(), 24);
    // Only a value taken goes on to the menus.
    std::vector<TspMenuSetting> Passed;
    SF->OnMenuSettingChange = [&](TspMenuSetting S) { Passed.push_back(S); };
    SF->SetMaxMenuItemsInWindow(-1);
    SF->SetDefMenuItemHeight(0);
    EXPECT_EQ(SF->MaxMenuItemsInWindow(), 0);
    EXPECT_TRUE(Passed.empty());
    SF->SetMaxMenuItemsInWindow(6);
    EXPECT_EQ(SF->MaxMenuItemsInWindow(), 6);
    EXPECT_EQ(Passed, std::vector<TspMenuSetting>{msMaxItemsInWindow});
    // The MDI child style is refused and the form keeps fsNormal, while fsStayOnTop goes through
    // to the form.
    SF->SetFormStyle(fsMDIChild);
    EXPECT_EQ(FForm->FormStyle(), fsNormal);
    SF->SetFormStyle(fsStayOnTop);
    EXPECT_EQ(FForm->FormStyle(), fsStayOnTop);
    delete FForm;
}

TEST_F(SkinFormTest, SkinChangesReachALiveForm) {
    // The fixture skin on disk, loaded into a skin the shown form already uses while it is empty.
    const std::string Folder =
        (std::filesystem::temp_directory_path() / ("skinform-" + std::to_string(::getpid()) + "/")).string();
    // The process id in the folder name keeps test runs going on at the same time out of each
    // other's files.
    std::filesystem::create_directories(Folder);
    {
        auto S = Skin();
        S->PictureName = "picture.bmp";
        S->MaskPictureName = "mask.bmp";
        S->ActivePictureNames.Add("buttons.bmp");
        S->CtrlList.push_back(std::make_unique<TspDataSkinPanelControl>("panel"));
        S->StoreToDisk(Folder);
    }
    TspSkinData Live(FApp.get());
    TspSkinData Other(FApp.get());
    TspSkinForm* SF = MakeSkinForm(300, 200);
    SF->SetSkinData(&Live);
    ShowForm();
    EXPECT_EQ(Insets(), kDefaultInsets);
    EXPECT_EQ(WindowPixel(0, 50), ColorToRGB(cl3DLight));

    // The form is not given the skin again: loading into the skin it already uses has to reach it
    // and switch the frame, mask and painting.
    Live.LoadFromFile(Folder + "skin.ini");
    Pump();
    ASSERT_FALSE(Live.Empty);
    EXPECT_TRUE(SF->SkinInUse());
    EXPECT_EQ(Insets(), kSkinInsets);
    EXPECT_FALSE(InWindowRegion(0, 0));
    // The right edge of the picture moves with the form's: column 97 of the picture appears at
    // 297, both three pixels short of the full width.
    EXPECT_EQ(WindowPixel(297, 2), Coded(97, 2));
    // The client background is tiled in 90 x 33 pieces from the client's corner at (5, 22). For
    // (100, 100) that is 5 + 95 % 90 = 10 and 22 + 78 % 33 = 34, so picture pixel (10, 34).
    EXPECT_EQ(WindowPixel(100, 100), Coded(5 + (100 - 5) % 90, 22 + (100 - 22) % 33)) << "client background";

    // Another skin's change leaves this form's objects alone.
    const TspActiveSkinObject* First = SF->ObjectList.front().get();
    Other.ClearSkin();
    EXPECT_EQ(SF->ObjectList.front().get(), First);
    // The hover test runs from the skin application on; its own skin's coming change stops it.
    EXPECT_TRUE(SF->HoverTimer()->Enabled());
    EXPECT_EQ(SF->HoverTimer()->Interval(), kHoverTimerInterval);
    // The messages are sent by hand to see the state between the two. WPARAM names the skin that
    // changes, and the form acts only when it is its own: the objects go and the hover timer stops
    // before the change, and both come back after it.
    FForm->Perform(WM_BEFORECHANGESKINDATA, reinterpret_cast<win::WPARAM>(&Other), kSkinMessageTag);
    EXPECT_TRUE(SF->HoverTimer()->Enabled());
    FForm->Perform(WM_BEFORECHANGESKINDATA, reinterpret_cast<win::WPARAM>(&Live), kSkinMessageTag);
    EXPECT_FALSE(SF->HoverTimer()->Enabled());
    EXPECT_TRUE(SF->ObjectList.empty());
    FForm->Perform(WM_CHANGESKINDATA, reinterpret_cast<win::WPARAM>(&Live), kSkinMessageTag);
    EXPECT_TRUE(SF->HoverTimer()->Enabled());
    EXPECT_FALSE(SF->ObjectList.empty());

    Live.ClearSkin();
    Pump();
    EXPECT_FALSE(SF->SkinInUse());
    EXPECT_EQ(Insets(), kDefaultInsets);
    EXPECT_TRUE(InWindowRegion(0, 0));
    EXPECT_EQ(WindowPixel(0, 50), ColorToRGB(cl3DLight));
    delete FForm;
    std::filesystem::remove_all(Folder);
}

// With the stretch effect a resize has to tell windowed children; without it they must hear
// nothing. Both settings run through the same resize.
TEST_F(SkinFormTest, AStretchedBackgroundTellsWindowedChildrenWhenTheFormResizes) {
    for (bool Stretch : {false, true}) {
        auto S = Skin();
        S->StretchEffect = Stretch;
        TspSkinForm* SF = MakeSkinForm(300, 200);
        SF->SetSkinData(S.get());
        auto* Child = new TPanel(FForm);
        Child->SetParent(FForm);
        // The child needs a window of its own before the resize, or it would not count as a
        // windowed child.
        Child->HandleNeeded();
        int Told = 0;
        auto Below = Child->WindowProc;
        Child->WindowProc = [&Told, Below](TMessage& M) {
            // The comparison adds 1 for each message 1284 and 0 for others; the test only asks
            // whether there were any.
            Told += M.Msg == 1284;
            Below(M);
        };
        FForm->SetBounds(100, 100, 320, 220);
        EXPECT_EQ(Told > 0, Stretch);
        Child->WindowProc = Below;
        delete FForm;
    }
}

// The same skin, itself set to not skinnable, goes to both forms. The ordinary form takes that
// setting over when the skin is applied; the MDI child stays skinnable.
TEST_F(SkinFormTest, AnMDIChildKeepsItsOwnSkinnableSetting) {
    auto S = Skin();
    S->SetSkinnableForm(false);
    auto* Parent = FApp->CreateForm<TForm>(); // the main form hosts the MDI children
    Parent->SetFormStyle(fsMDIForm);
    Parent->SetBounds(0, 0, 600, 400);
    Parent->Show();
    auto* Child = new TForm(FApp.get());
    Child->SetFormStyle(fsMDIChild);
    Child->SetBounds(10, 10, 300, 200);
    auto* OnChild = new TspSkinForm(Child);
    OnChild->SetSkinData(S.get());
    EXPECT_TRUE(OnChild->SkinnableForm());
    auto* OnParent = new TspSkinForm(Parent);
    OnParent->SetSkinData(S.get());
    EXPECT_FALSE(OnParent->SkinnableForm());
    // The child goes before the parent that hosts its window.
    delete Child;
    delete Parent;
}

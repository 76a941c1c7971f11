// The boxes under the application's skin, saved as pictures to be looked at: an options-like form with
// edits, a spin edit, fixed and edit-style combo boxes (one of them open), a list box with its bar and
// the image combo box of drives.
#include "skin/boxes/SkinComboBoxEx.h"
#include "skin/boxes/SkinEdit.h"
#include "skin/boxes/SkinSpinEdit.h"
#include "skin/controls/SkinScrollBar.h"
#include "tests/skin/boxes/BoxTestSupport.h"
#include "tests/support/TestPaths.h"

#include "platform/gui/ImgList.h"

#include <filesystem>
#include <functional>
#include <set>

using namespace skin_boxes_test;

namespace {

class AppSkinLookTest : public HeadlessGuiTest {
protected:
    void SetUp() override {
        HeadlessGuiTest::SetUp();
        const std::string Ini = testing_support::BinDir() + "/Skins/Vantlor/MainFormSkin.ini";
        if (!std::filesystem::exists(Ini)) GTEST_SKIP() << Ini << " is not drawn in this build";
        Skin = new TspSkinData(FOwner.get());
        Skin->LoadFromFile(Ini);
        Form = new THost(FOwner.get());
        Form->SetColor(clBtnFace);
        Form->SetBounds(0, 0, 440, 330);
        Form->HandleNeeded();
        win::ShowWindow(Form->Handle(), win::SW_SHOW);
        Pump();
    }
    template <class T> T* Place(const std::string& Name, TRect R) {
        auto* C = new T(FOwner.get());
        C->SkinDataName = BuiltIn ? "" : Name;
        C->SetParent(Form);
        C->SetBoundsRect(R);
        C->SetSkinData(Skin);
        return C;
    }
    // Builds the options-like form and saves it as File.
    void OptionsForm(const std::string& File);

    TspSkinData* Skin = nullptr;
    THost* Form = nullptr;
    bool BuiltIn = false; // every control in its look without a description
};

// A 16 x 16 drive picture: a grey box with a coloured light.
void AddDrive(TCustomImageList* IL, TColor Light) {
    TBitmap B;
    B.SetPixelFormat(pf24bit);
    B.SetSize(16, 16);
    B.Canvas()->Brush()->SetColor(0xFFFFFF);
    B.Canvas()->FillRect(TRect{0, 0, 16, 16});
    B.Canvas()->Brush()->SetColor(0x808080);
    B.Canvas()->FillRect(TRect{1, 4, 15, 12});
    B.Canvas()->Brush()->SetColor(Light);
    B.Canvas()->FillRect(TRect{11, 9, 13, 11});
    IL->AddMasked(&B, 0xFFFFFF);
}

void AppSkinLookTest::OptionsForm(const std::string& File) {
    auto* Folder = Place<TspSkinEdit>("buttonedit", TRect{10, 10, 210, 31});
    Folder->SetButtonMode(true);
    Folder->SetText("/home/user/Videos");
    auto* Name = Place<TspSkinEdit>("edit", TRect{10, 40, 210, 61});
    Name->SetText("Output %title%");
    auto* Spin = Place<TspSkinSpinEdit>("spinedit", TRect{220, 10, 320, 31});
    Spin->SetMaxValue(100000);
    Spin->SetValue(1500);
    auto* Rate = Place<TspSkinSpinEdit>("spinedit", TRect{330, 10, 430, 31});
    Rate->SetValueType(vtFloat);
    Rate->SetDecimal(2);
    Rate->SetValue(29.97);

    auto* Fixed = Place<TspSkinComboBox>("combobox", TRect{10, 75, 210, 95});
    for (const char* S : {"English", "French", "German", "Italian", "Japanese", "Spanish"})
        Fixed->Items()->Add(S);
    Fixed->SetItemIndex(2);
    auto* Pattern = Place<TspSkinComboBox>("combobox", TRect{220, 75, 430, 95});
    for (const char* S : {"%title%", "%title% - %chapter%", "%disc%/%title%"})
        Pattern->Items()->Add(S);
    Pattern->SetStyle(spcbEditStyle);
    Pattern->SetItemIndex(1);

    auto* Drives = Place<TspSkinComboBoxEx>("combobox", TRect{10, 105, 210, 125});
    auto* Icons = new TCustomImageList(FOwner.get(), 16, 16);
    AddDrive(Icons, 0x00C000);
    AddDrive(Icons, 0x0000FF);
    Drives->SetImages(Icons);
    for (auto [Caption, Image] : {std::pair{"D: DVD-RW", 0}, std::pair{"E: BD-ROM", 1}}) {
        TspComboExItem* E = Drives->ItemsEx()->Add();
        E->SetCaption(Caption);
        E->SetImageIndex(Image);
    }
    Drives->SetItemIndex(0);

    auto* Streams = Place<TspSkinListBox>("listbox", TRect{10, 140, 210, 260});
    for (int I = 1; I <= 12; ++I)
        Streams->Items()->Add("Audio stream " + std::to_string(I) + " - AC3 5.1");
    Streams->SetItemIndex(2);

    auto* Open = Place<TspSkinComboBox>("combobox", TRect{220, 140, 430, 160});
    for (const char* S : {"Low (96 kbit/s)", "Normal (128 kbit/s)", "High (192 kbit/s)", "Best (320 kbit/s)"})
        Open->Items()->Add(S);
    Open->SetItemIndex(1);
    Pump();
    Open->DropDown();
    Open->ListBox()->SetItemIndex(2);
    Pump();

    EXPECT_NE(Streams->VScrollBar(), nullptr) << "twelve streams do not fit";
    EXPECT_TRUE(Open->IsPopupVisible());
    EXPECT_EQ(Open->ShownIndex(), 1);
    EXPECT_TRUE(Display().SaveScreenPng((boxes_test::PngFolder() / File).string()));

    // Every button shows at rest, at the far end of its control however wide it is: a flat patch
    // there means the button was left out of the control's look or drawn somewhere else.
    const std::unique_ptr<gdi::Surface> Screen = Display().CaptureScreen(win::RECT{0, 0, 440, 330});
    auto ShowsAButton = [&](TControl* C, TRect End) {
        const TPoint O = C->ClientToScreen(TPoint(0, 0));
        std::set<std::uint32_t> Colours;
        for (int Y = End.Top; Y < End.Bottom; ++Y)
            for (int X = End.Left; X < End.Right; ++X)
                Colours.insert(Screen->GetPixel(O.X + X, O.Y + Y));
        return Colours.size() > 2;
    };
    auto RightEnd = [](TControl* C, int W) {
        return TRect{C->Width() - W, 2, C->Width() - 2, C->Height() - 2};
    };
    // (The built-in buttons are flat; their own tests check their pixels.)
    for (TControl* C : std::initializer_list<TControl*>{Folder, Spin, Rate, Fixed, Pattern, Drives})
        EXPECT_TRUE(BuiltIn || ShowsAButton(C, RightEnd(C, 17))) << C->ClassName() << " at " << C->Left();
    if (TControl* Bar = Streams->VScrollBar()) {
        EXPECT_TRUE(ShowsAButton(Bar, TRect{0, 0, Bar->Width(), 17})) << "the bar's top button";
        EXPECT_TRUE(ShowsAButton(Bar, TRect{0, Bar->Height() - 17, Bar->Width(), Bar->Height()}))
            << "the bar's bottom button";
    }
    Open->CloseUp(false);
    Pump();
    // The drive list open: each drive with its icon.
    Drives->DropDown();
    Pump();
    EXPECT_TRUE(Drives->IsPopupVisible());
    EXPECT_TRUE(Display().SaveScreenPng((boxes_test::PngFolder() / ("drives-" + File)).string()));
    Drives->CloseUp(false);
}

TEST_F(AppSkinLookTest, AnOptionsLikeFormWithItsBoxes) {
    OptionsForm("skin-boxes-options.png");
}

TEST_F(AppSkinLookTest, TheSameFormInTheBuiltInLooks) {
    BuiltIn = true;
    OptionsForm("skin-boxes-options-builtin.png");
}

// A field shows its text once: after the focus, typing and the pointer have come and gone, a spin edit
// and an edit-style combo box look exactly like ones that were never touched (the see-through field
// used to draw its text over the last one at each repaint, thickening it).
TEST_F(AppSkinLookTest, AFieldLooksTheSameAfterItWasUsed) {
    auto* Other = Place<TspSkinEdit>("edit", TRect{10, 200, 110, 221});
    auto Spin = [&](int Y) {
        auto* S = Place<TspSkinSpinEdit>("spinedit", TRect{10, Y, 110, Y + 21});
        S->SetMaxValue(100000);
        S->SetValue(1500);
        return static_cast<TWinControl*>(S->Edit());
    };
    auto Combo = [&](int Y) {
        auto* C = Place<TspSkinComboBox>("combobox", TRect{10, Y, 110, Y + 20});
        C->SetStyle(spcbEditStyle);
        C->Items()->Add("1500");
        C->SetItemIndex(0);
        return static_cast<TWinControl*>(C->Edit());
    };
    for (auto Make : {std::function<TWinControl*(int)>(Spin), std::function<TWinControl*(int)>(Combo)}) {
        TWinControl* Touched = Make(10);
        TWinControl* Fresh = Make(50);
        Pump();
        ASSERT_NE(Touched, nullptr);
        Touched->SetFocus();
        Display().MouseMove(30, 20);
        Pump();
        for (unsigned Key : {unsigned(win::VK_END), unsigned('7'), unsigned(win::VK_BACK)})
            Display().KeyPress(Key);
        Pump();
        Other->SetFocus();
        Display().MouseMove(300, 300);
        Pump();
        const std::unique_ptr<gdi::Surface> Screen = Display().CaptureScreen(win::RECT{0, 0, 120, 80});
        int Different = 0;
        for (int Y = 0; Y < 21; ++Y)
            for (int X = 0; X < 100; ++X)
                Different += Screen->GetPixel(10 + X, 10 + Y) != Screen->GetPixel(10 + X, 50 + Y);
        EXPECT_EQ(Different, 0) << Touched->Parent()->ClassName();
        delete Touched->Parent();
        delete Fresh->Parent();
        Pump();
    }
}

} // namespace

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
    std::filesystem::create_directories(testing_support::BinaryDir() + "/pngs");
    EXPECT_TRUE(Display().SaveScreenPng(testing_support::BinaryDir() + "/pngs/" + File));
    Open->CloseUp(false);
}

TEST_F(AppSkinLookTest, AnOptionsLikeFormWithItsBoxes) {
    OptionsForm("skin-boxes-options.png");
}

TEST_F(AppSkinLookTest, TheSameFormInTheBuiltInLooks) {
    BuiltIn = true;
    OptionsForm("skin-boxes-options-builtin.png");
}

} // namespace

// Pictures of the source dialog on each choice and of the scan window, drawn with the application's
// dialog skin and pictures from the runtime folder, saved under build/pngs for a look.
#include "platform/gui/Image.h"
#include "skin/boxes/InstallSkinBoxes.h"
#include "skin/controls/InstallSkinControls.h"
#include "skin/model/SkinDataComponent.h"
#include "skin/model/SpPngImageList.h"
#include "tests/conversion/source/SourceDialogFixture.h"

#include <gtest/gtest.h>

namespace {

class SourcePicturesTest : public SourceDialogTest {
protected:
    void SetUp() override {
        SourceDialogTest::SetUp();
        // The shipped pictures, skins and Drives.ini (the sample DVD as D: and its image as E:).
        SetExecutableFolderForTesting(testing_support::BinDir() + "/");
        InstallSkinControls();
        InstallSkinBoxes();
        FSkin = new TspSkinData(FApp.get());
        FSkin->LoadFromFile(testing_support::BinDir() + "/Skins/Vantlor/Skin.ini");
        // A fatal failure here makes gtest skip the test body, so no picture is taken with an
        // empty skin.
        ASSERT_FALSE(FSkin->Empty);
    }
    // A failed save is recorded without ending the test, which matters because this also runs
    // inside modal boxes that still have to be answered.
    void SavePng(const std::string& Name) {
        Pump();
        const std::string Folder = testing_support::BinaryDir() + "/pngs";
        std::filesystem::create_directories(Folder);
        EXPECT_TRUE(Display().SaveScreenPng(Folder + "/" + Name));
    }
    TspSkinData* FSkin = nullptr;
};

TEST_F(SourcePicturesTest, TheDialogOnEachChoiceAndTheScanWindow) {
    Open(nullptr, FSkin);
    EXPECT_EQ(DriveItems().front(), "(D:) SAMPLE_DVD");
    EXPECT_EQ(FForm->DriveImages->Count(), 1);
    EXPECT_EQ(FForm->Image->Picture()->Width(), 160);
    SavePng("source-dialog-drive.png");

    const std::string VideoTs = testing_support::BinaryDir() + "/dvd/sample/sample/VIDEO_TS";
    FForm->IFOOpenDialog->InitialDir = VideoTs;
    Script({PickFiles({"VTS_01_0.IFO"})});
    Press(Ctl("rbOpenIFOFile"));
    EXPECT_TRUE(FForm->btnNext->Enabled());
    SavePng("source-dialog-ifo.png");

    FForm->VOBOpenDialog->InitialDir = VideoTs;
    // The fake calls this after each file's progress report and before it closes the scan window.
    // With one file picked, step 1 is the only moment when the window is up and shows its full
    // count, 10 of 10.
    FEngine.DuringScan = [this](int Step) {
        if (Step == 1) SavePng("scan-window.png");
    };
    Script({PickFiles({"VTS_01_1.VOB"})});
    Press(Ctl("rbOpenVOBFile"));
    EXPECT_TRUE(FForm->btnNext->Enabled());
    SavePng("source-dialog-vob.png");
}

TEST_F(SourcePicturesTest, TheRefusalOfTheFirstDriveOverTheDialog) {
    const std::string Disc = testing_support::BinaryDir() + "/dvd/sample/sample";
    FEngine.DriveAnswer = false;
    FEngine.Cause = Disc + ": VIDEO_TS.IFO is damaged (the file has no information signature), and " +
                    "VIDEO_TS.BUP is damaged (the file has no information signature)";
    std::string Box;
    // The box opens while Open is still running, so its text and picture must be taken in this
    // step. Enter then closes it; without that key Open would not return.
    Script({[&] {
        Box = BoxText(Dialog());
        SavePng("source-dialog-refused.png");
        Display().KeyPress(win::VK_RETURN);
    }});
    Open(nullptr, FSkin);
    EXPECT_EQ(Box, "Vantlor | D:\\ is not a readable DVD source.\n" + FEngine.Cause + " | OK");
}

} // namespace

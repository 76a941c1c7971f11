// The profile editor's list and prompts against a temporary profiles folder: the files written and
// deleted and the manager's list after each step.
#include "ProfileEditorFixture.h"

#include "platform/win/Keys.h"
#include "skin/menus/SkinPopupMenu.h"
#include "tests/support/TestPaths.h"

#include <gmock/gmock.h>

#include <map>

namespace {

using ::testing::ElementsAre;
using Strings = std::vector<std::string>;

const TSeenBox Modified(const std::string& Name) {
    return {"Vantlor", "Profile:" + Name + "\n has been modified ,Do you want to save it?"};
}
const TSeenBox SaveNew(const std::string& Name) {
    return {"Vantlor", "Do You Want To Save Profile:\n" + Name + "?"};
}
const TSeenBox Overwrite(const std::string& Name) {
    return {"Vantlor",
            "There is already a Profile having the same name of " + Name + ",\nDo you want to overwrite it?"};
}
const TSeenBox DeleteOne(const std::string& Name) {
    return {"Vantlor", "Do you want delete profile:\n" + Name + "?"};
}

class EditorTest : public ProfileEditorTest {
protected:
    // Two AVI profiles, Web and Home, and an MP4 profile, Phone.
    void WriteThree() {
        TAVIProfile Web("Web", "");
        Web.VideoBitrate = 500000;
        WriteProfile(Web);
        TAVIProfile Home("Home", "");
        WriteProfile(Home);
        TMP4Profile Phone("Phone", "");
        WriteProfile(Phone);
    }
    std::unique_ptr<TAVIProfile> Loaded(const std::string& File) {
        auto P = std::make_unique<TAVIProfile>("", FFolder / ("profiles/" + File));
        EXPECT_TRUE(P->Load()) << File;
        return P;
    }
};

TEST_F(EditorTest, AnEmptyCategoryShowsNoProfileAndCopyDoesNothing) {
    OpenEditor();
    EXPECT_EQ(FEditor->Caption(), "Vantlor - Profile Editor");
    EXPECT_EQ(FEditor->pcFormats->ActivePage(), FEditor->tsAVI);
    EXPECT_THAT(ListTexts(), ElementsAre("No Profile in this category"));
    EXPECT_EQ(FEditor->edtName->Text(), "(empty)");
    for (TspSkinPanel* P : {FEditor->AVIPanel, FEditor->MP4Panel, FEditor->My3GPPanel})
        EXPECT_FALSE(P->Visible());
    FEditor->btnSaveAsClick(nullptr);
    FEditor->btnSaveClick(nullptr);
    EXPECT_TRUE(FSeen.empty());
    EXPECT_TRUE(Files().empty());
}

TEST_F(EditorTest, AChangedValueIsOfferedForSavingAndYesRewritesTheFile) {
    WriteThree();
    OpenEditor();
    SelectInList("Web");
    EXPECT_EQ(FEditor->edtName->Text(), "Web");
    // No change: nothing is asked.
    FEditor->btnSaveClick(nullptr);
    EXPECT_TRUE(FSeen.empty());

    FEditor->edtAVIVideoBitrate->SetValue(900);
    Answer({"No"});
    FEditor->btnSaveClick(nullptr);
    EXPECT_THAT(FSeen, ElementsAre(Modified("Web")));
    EXPECT_EQ(Loaded("Web.pf")->VideoBitrate, 500000);

    FSeen.clear();
    FEditor->edtAVIVideoBitrate->SetValue(900);
    Answer({"Yes"});
    FEditor->btnSaveClick(nullptr);
    EXPECT_THAT(FSeen, ElementsAre(Modified("Web")));
    EXPECT_EQ(Loaded("Web.pf")->VideoBitrate, 900000);
    EXPECT_THAT(Files(), ElementsAre("Home.pf", "Phone.pf", "Web.pf"));
    EXPECT_THAT(ProfileNames(), ElementsAre("Home", "Web", "Phone"));
    EXPECT_THAT(ListTexts(), ElementsAre("Home", "Web"));
    EXPECT_EQ(FEditor->edtName->Text(), "Web");
    EXPECT_EQ(FEditor->edtAVIVideoBitrate->Value(), 900);
}

// A profile shown and left alone is not a change, also where a page cannot hold a stored value as it
// is (a WMV quality without variable rate, variable rate for the first Real version, a frame rate no
// entry stands for): Save on each shipped profile and on these asks nothing and rewrites no file.
TEST_F(EditorTest, EveryProfileLeftUnchangedSavesWithoutAsking) {
    for (const auto& E : std::filesystem::directory_iterator(testing_support::SourceDir() + "/data/profiles"))
        std::filesystem::copy_file(E.path(), FFolder / ("profiles/" + E.path().filename().string()));
    TWMVProfile Wmv("Quality without VBR", "");
    Wmv.UseVBR = false;
    Wmv.VBRVideoQuality = 40;
    WriteProfile(Wmv);
    TRealProfile Real("Version 8 with VBR", "");
    Real.RealVersion = 0;
    Real.UseVBR = true;
    Real.VideoVBRMaxBitrate = 450000;
    WriteProfile(Real);
    TAVIProfile Film("Film rate", "");
    Film.FrameRate = 23.976;
    WriteProfile(Film);
    std::map<std::string, std::string> Before;
    for (const std::string& File : Files())
        Before[File] = ProfileFile(File);

    OpenEditor();
    int Shown = 0;
    for (TspSkinTabSheet* Sheet : {FEditor->tsAVI, FEditor->tsWMV, FEditor->tsReal, FEditor->tsMP4,
                                   FEditor->tsMPEG, FEditor->tsMOV, FEditor->ts3GP, FEditor->tsFLV}) {
        SelectSheet(Sheet);
        for (const std::string& Name : ListTexts()) {
            SCOPED_TRACE(Name);
            SelectInList(Name);
            ASSERT_EQ(FEditor->edtName->Text(), Name);
            FEditor->btnSaveClick(nullptr);
            EXPECT_TRUE(FSeen.empty());
            FSeen.clear();
            ++Shown;
        }
    }
    EXPECT_EQ(Shown, static_cast<int>(Before.size()));
    for (const auto& [File, Text] : Before)
        EXPECT_EQ(ProfileFile(File), Text) << File;
}

TEST_F(EditorTest, ARenameMovesTheFileAndAskFirstWhenTheNameIsTaken) {
    WriteThree();
    OpenEditor();
    SelectInList("Web");
    FEditor->edtName->SetText("Internet");
    Answer({"Yes"});
    FEditor->btnSaveClick(nullptr);
    EXPECT_THAT(Files(), ElementsAre("Home.pf", "Internet.pf", "Phone.pf"));
    EXPECT_THAT(ProfileNames(), ElementsAre("Home", "Internet", "Phone"));

    // Onto another profile's name: asked, and No keeps both as they were.
    FSeen.clear();
    FEditor->edtName->SetText("Phone");
    Answer({"Yes", "No"});
    FEditor->btnSaveClick(nullptr);
    EXPECT_THAT(FSeen, ElementsAre(Modified("Phone"), Overwrite("Phone")));
    EXPECT_THAT(Files(), ElementsAre("Home.pf", "Internet.pf", "Phone.pf"));
    EXPECT_THAT(ProfileNames(), ElementsAre("Home", "Internet", "Phone"));

    // Yes: one profile of that name is left, in the other's file. (The declined save above went on
    // to show the first AVI profile, as Save shows the profile named in the name field or the first.)
    FSeen.clear();
    SelectInList("Internet");
    FEditor->edtName->SetText("Phone");
    Answer({"Yes", "Yes"});
    FEditor->btnSaveClick(nullptr);
    EXPECT_THAT(FSeen, ElementsAre(Modified("Phone"), Overwrite("Phone")));
    EXPECT_THAT(Files(), ElementsAre("Home.pf", "Phone.pf"));
    EXPECT_THAT(ProfileNames(), ElementsAre("Home", "Phone"));
    EXPECT_EQ(FManager->GetProfile(1)->FormatCode, kFormatCodeAVI);
    EXPECT_EQ(Loaded("Phone.pf")->VideoBitrate, 500000) << "the AVI profile took the file";
}

TEST_F(EditorTest, ANewProfileIsOfferedAndChecksItsNameInEveryFormat) {
    TMP4Profile Clash("New AVI Profile", "");
    WriteProfile(Clash);
    OpenEditor();
    FEditor->ParamNames()->Add("g");
    FEditor->ParamValues()->Add("5");
    FEditor->mnuNewAVIProfileClick(nullptr);
    EXPECT_EQ(FEditor->edtName->Text(), "New AVI Profile");
    EXPECT_EQ(FEditor->ParamNames()->Count(), 0) << "a new profile starts without codec options";
    Answer({"Yes", "No"});
    FEditor->btnSaveClick(nullptr);
    EXPECT_THAT(FSeen, ElementsAre(SaveNew("New AVI Profile"), Overwrite("New AVI Profile")));
    EXPECT_THAT(Files(), ElementsAre("New AVI Profile.pf"));
    EXPECT_EQ(FManager->GetProfile(0)->FormatCode, kFormatCodeMP4);

    FSeen.clear();
    FEditor->mnuNewAVIProfileClick(nullptr);
    Answer({"Yes", "Yes"});
    FEditor->btnSaveClick(nullptr);
    EXPECT_THAT(FSeen, ElementsAre(SaveNew("New AVI Profile"), Overwrite("New AVI Profile")));
    ASSERT_THAT(ProfileNames(), ElementsAre("New AVI Profile"));
    EXPECT_EQ(FManager->GetProfile(0)->FormatCode, kFormatCodeAVI);
    EXPECT_THAT(Files(), ElementsAre("New AVI Profile.pf"));
    EXPECT_THAT(ListTexts(), ElementsAre("New AVI Profile"));

    // A new profile of another format switches the sheet and is declined.
    FSeen.clear();
    FEditor->mnuNewFLVProfileClick(nullptr);
    EXPECT_EQ(FEditor->pcFormats->ActivePage(), FEditor->tsFLV);
    Answer({"No"});
    FEditor->btnSaveClick(nullptr);
    EXPECT_THAT(FSeen, ElementsAre(SaveNew("New FLV Profile")));
    EXPECT_THAT(ProfileNames(), ElementsAre("New AVI Profile"));
}

TEST_F(EditorTest, CopyOffersTheNameWithCopyAndNoLeavesTheOriginal) {
    WriteThree();
    OpenEditor();
    SelectInList("Web");
    FEditor->btnSaveAsClick(nullptr);
    EXPECT_EQ(FEditor->edtName->Text(), "Web - Copy");
    Answer({"No"});
    FEditor->btnSaveClick(nullptr);
    EXPECT_THAT(FSeen, ElementsAre(SaveNew("Web - Copy")));
    EXPECT_THAT(Files(), ElementsAre("Home.pf", "Phone.pf", "Web.pf"));

    FSeen.clear();
    SelectInList("Web");
    FEditor->btnSaveAsClick(nullptr);
    Answer({"Yes"});
    FEditor->btnSaveClick(nullptr);
    EXPECT_THAT(Files(), ElementsAre("Home.pf", "Phone.pf", "Web - Copy.pf", "Web.pf"));
    EXPECT_EQ(Loaded("Web - Copy.pf")->VideoBitrate, 500000);
}

TEST_F(EditorTest, DeleteAsksForEachProfileOfTheNameAndMovesToTheNeighbour) {
    TAVIProfile A("Same", "");
    WriteProfile(A);
    TMP4Profile B("Same", "");
    WriteProfile(B);
    TFLVProfile C("Flash", "");
    WriteProfile(C);
    OpenEditor();
    EXPECT_THAT(Files(), ElementsAre("Flash.pf", "Same (2).pf", "Same.pf"));
    Answer({"No", "Yes"});
    FEditor->btnDeleteProfileClick(nullptr);
    EXPECT_THAT(FSeen, ElementsAre(DeleteOne("Same"), DeleteOne("Same")));
    EXPECT_EQ(ProfileNames().size(), 2u);
    EXPECT_EQ(FManager->GetProfile(0)->FormatCode, kFormatCodeAVI);
    EXPECT_EQ(FEditor->pcFormats->ActivePage(), FEditor->tsFLV) << "the deleted one's neighbour";
    EXPECT_THAT(ListTexts(), ElementsAre("Flash"));

    // The last profile of the manager: the one before it shows, on its own sheet.
    FSeen.clear();
    Answer({"Yes"});
    FEditor->btnDeleteProfileClick(nullptr);
    EXPECT_THAT(FSeen, ElementsAre(DeleteOne("Flash")));
    EXPECT_EQ(FEditor->pcFormats->ActivePage(), FEditor->tsAVI);
    EXPECT_THAT(ListTexts(), ElementsAre("Same"));
    Answer({"Yes"});
    FEditor->btnDeleteProfileClick(nullptr);
    EXPECT_TRUE(Files().empty());
    EXPECT_THAT(ListTexts(), ElementsAre("No Profile in this category"));
}

// Codec options changed alone count as a change, and closing offers what is unsaved; the hidden
// editor of the output settings dialog never asks.
TEST_F(EditorTest, OptionsAloneAndClosingOfferTheChangesButAHiddenEditorNeverAsks) {
    WriteThree();
    OpenEditor();
    SelectInList("Home");
    FEditor->ParamNames()->Add("g");
    FEditor->ParamValues()->Add("12");
    Answer({"Yes"});
    FEditor->btnSaveClick(nullptr);
    EXPECT_THAT(FSeen, ElementsAre(Modified("Home")));
    EXPECT_NE(ProfileFile("Home.pf").find("[AdditionalParam]\ng=12"), std::string::npos);

    FSeen.clear();
    FEditor->edtAVIVideoBitrate->SetValue(321);
    Answer({"Yes"});
    FEditor->btnCloseClick(nullptr);
    Pump();
    EXPECT_THAT(FSeen, ElementsAre(Modified("Home")));
    EXPECT_EQ(Loaded("Home.pf")->VideoBitrate, 321000);
    EXPECT_FALSE(FEditor->Visible());

    FSeen.clear();
    FEditor->edtAVIVideoBitrate->SetValue(123);
    EXPECT_TRUE(FEditor->ConfirmPendingChanges());
    EXPECT_TRUE(FSeen.empty());
    EXPECT_EQ(Loaded("Home.pf")->VideoBitrate, 321000);
}

// The shown editor runs modally, and each way of ending it with a change pending (Esc, the form's
// Close, the window manager's close message) offers the change first: Yes rewrites the file, No keeps
// it, and the editor ends either way.
enum class EndWay { Escape, Close, CloseMessage };

struct PendingClose {
    EndWay Way;
    const char* Name;
    const char* Answer;
    int SavedBitrate;
};

const PendingClose kPendingCloses[] = {
    {EndWay::Escape, "Escape", "Yes", 900000},
    {EndWay::Escape, "Escape", "No", 500000},
    {EndWay::Close, "Close", "Yes", 900000},
    {EndWay::Close, "Close", "No", 500000},
    {EndWay::CloseMessage, "CloseMessage", "Yes", 900000},
    {EndWay::CloseMessage, "CloseMessage", "No", 500000},
};

void PrintTo(const PendingClose& C, std::ostream* Os) {
    *Os << C.Name << ", " << C.Answer;
}

class PendingCloseTest : public EditorTest, public ::testing::WithParamInterface<PendingClose> {};

TEST_P(PendingCloseTest, EndingTheModalEditorOffersThePendingChange) {
    const PendingClose& Case = GetParam();
    WriteThree();
    OpenEditor(/*Hidden=*/true);
    SelectInList("Web");
    Answer({Case.Answer});
    Script({[&] { FEditor->edtAVIVideoBitrate->SetValue(900); },
            [&] {
                switch (Case.Way) {
                case EndWay::Escape:
                    Display().KeyPress(win::VK_ESCAPE);
                    break;
                case EndWay::Close:
                    FEditor->Close();
                    break;
                case EndWay::CloseMessage:
                    win::PostMessage(FEditor->Handle(), win::WM_CLOSE, 0, 0);
                    break;
                }
            }});
    EXPECT_EQ(FEditor->ShowModal(), mrCancel);
    Pump();
    EXPECT_THAT(FSeen, ElementsAre(Modified("Web")));
    EXPECT_TRUE(FAnswers.empty());
    EXPECT_FALSE(FEditor->Visible());
    EXPECT_EQ(Loaded("Web.pf")->VideoBitrate, Case.SavedBitrate);
    EXPECT_THAT(Files(), ElementsAre("Home.pf", "Phone.pf", "Web.pf"));
    EXPECT_THAT(ProfileNames(), ElementsAre("Home", "Web", "Phone"));
}

INSTANTIATE_TEST_SUITE_P(Ways, PendingCloseTest, ::testing::ValuesIn(kPendingCloses),
                         [](const ::testing::TestParamInfo<PendingClose>& I) {
                             return std::string(I.param.Name) + I.param.Answer;
                         });

// After a save from a list change the list holds the saved profile, so a later change of it is
// found and saved again.
TEST_F(EditorTest, AProfileSavedOnAListChangeIsFoundByTheNextSave) {
    WriteThree();
    OpenEditor();
    SelectInList("Web");
    FEditor->edtAVIVideoBitrate->SetValue(700);
    Answer({"Yes"});
    SelectInList("Home");
    EXPECT_EQ(FEditor->edtName->Text(), "Home");
    EXPECT_EQ(Loaded("Web.pf")->VideoBitrate, 700000);
    SelectInList("Web");
    EXPECT_EQ(FEditor->edtAVIVideoBitrate->Value(), 700);
    FEditor->edtAVIVideoBitrate->SetValue(800);
    Answer({"Yes"});
    SelectInList("Home");
    EXPECT_THAT(FSeen, ElementsAre(Modified("Web"), Modified("Web")));
    EXPECT_EQ(Loaded("Web.pf")->VideoBitrate, 800000);
    EXPECT_THAT(ProfileNames(), ElementsAre("Home", "Web", "Phone"));
}

// A profile whose manager entry went meanwhile cannot be saved over it: the failure is reported
// instead of passing for a save.
TEST_F(EditorTest, ASaveWhoseEntryIsGoneIsReportedAsAFailure) {
    WriteThree();
    OpenEditor();
    SelectInList("Web");
    std::unique_ptr<TVideoProfile> Gone;
    for (int I = 0; I < FManager->GetCount() && !Gone; ++I)
        if (FManager->GetProfile(I)->ProfileName == "Web") {
            Gone.reset(FManager->GetProfile(I));
            FManager->DeleteProfile(I);
        }
    FEditor->edtAVIVideoBitrate->SetValue(900);
    Answer({"Yes", "OK"});
    FEditor->btnSaveClick(nullptr);
    ASSERT_EQ(FSeen.size(), 2u);
    EXPECT_EQ(FSeen[0], Modified("Web"));
    EXPECT_NE(FSeen[1].Text.find("could not be saved"), std::string::npos);
    EXPECT_THAT(Files(), ElementsAre("Home.pf", "Phone.pf"));
    EXPECT_THAT(ListTexts(), ElementsAre("Home"));
}

// A write that fails is reported, and the old profile and its file stay.
TEST_F(EditorTest, AFailedSaveIsReportedAndTheOldProfileStays) {
    WriteThree();
    OpenEditor();
    SelectInList("Web");
    // A folder where the new file would go makes the write fail.
    std::filesystem::create_directories(FFolder / "profiles/Blocked.pf/x");
    FEditor->edtName->SetText("Blocked");
    Answer({"Yes", "OK"});
    FEditor->btnSaveClick(nullptr);
    ASSERT_EQ(FSeen.size(), 2u);
    EXPECT_EQ(FSeen[0], Modified("Blocked"));
    EXPECT_EQ(FSeen[1].Caption, "Vantlor");
    EXPECT_NE(FSeen[1].Text.find("Blocked"), std::string::npos);
    EXPECT_EQ(Loaded("Web.pf")->VideoBitrate, 500000);
    EXPECT_THAT(ProfileNames(), ElementsAre("Home", "Web", "Phone"));
}

TEST_F(EditorTest, EscapeEndsTheEditorAndTheNewMenuHoldsEightItems) {
    OpenEditor();
    char Key = 27;
    FEditor->FormKeyPress(FEditor, Key);
    EXPECT_EQ(FEditor->ModalResult(), mrCancel);
    Strings Captions;
    for (int I = 0; I < FEditor->NewPopupMenu->Items()->Count(); ++I)
        Captions.push_back(FEditor->NewPopupMenu->Items()->Items(I)->Caption());
    EXPECT_THAT(Captions,
                ElementsAre("New AVI Profile", "New WMV Profile", "New RealVideo Profile", "New MP4 Profile",
                            "New MPEG Profile", "New 3GP Profile", "New MOV Profile", "New FLV Profile"));
    // Each item makes its class's profile with its own name, on its own sheet.
    struct Item {
        TMenuItem* TEditProfileForm::*Menu;
        TspSkinTabSheet* TEditProfileForm::*Sheet;
        const char* Name;
    };
    const Item Items[] = {
        {&TEditProfileForm::mnuNewRealProfile, &TEditProfileForm::tsReal, "New Real Profile"},
        {&TEditProfileForm::mnuNew3GPProfile, &TEditProfileForm::ts3GP, "New 3GP Profile"},
        {&TEditProfileForm::mnuNewWMVProfile, &TEditProfileForm::tsWMV, "New WMV Profile"}};
    for (const Item& I : Items) {
        Answer({"No"});
        (FEditor->*I.Menu)->Click();
        EXPECT_EQ(FEditor->pcFormats->ActivePage(), FEditor->*I.Sheet);
        EXPECT_EQ(FEditor->edtName->Text(), I.Name);
    }
}

} // namespace

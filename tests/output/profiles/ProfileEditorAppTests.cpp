// The profile editor in the running application: opened from the main window's "Edit Profiles"
// entry, a new AVI profile with a keyframe interval set under "More Settings" saved into the
// profiles folder and the manager, and a conversion with it decoded; and pictures of the editor on
// each sheet, its prompt and the "More Settings" dialog. The conversions take the short title of the
// cells DVD: what they check is in every picture of a file, not in its length.
#include "app/start/ResourceFrm.h"
#include "conversion/Dvdconverttask.h"
#include "conversion/Profilemanager.h"
#include "conversion/main/MainFrm.h"
#include "output/profiles/EditProfileFrm.h"
#include "output/profiles/ProfileAdvancedSettingsFrm.h"
#include "output/profiles/ProfilePages.h"
#include "output/settings/OutputSettingsFrm.h"
#include "platform/gui/StdCtrls.h"
#include "platform/gui/ValEdit.h"
#include "skin/boxes/SkinComboBox.h"
#include "skin/boxes/SkinEdit.h"
#include "skin/boxes/SkinListBox.h"
#include "skin/controls/SkinButton.h"
#include "skin/extra/SkinPageControl.h"
#include "tests/conversion/main/RunSampleDvd.h"
#include "tests/engine/codec/VideoProbe.h"
#include "tests/support/TempFolder.h"
#include "tests/support/app/AppHarness.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

using namespace testing_support;

namespace {

// The picture numbers of the key frames of a file's video stream, in order.
std::vector<int> KeyFrames(const std::string& Path) {
    // Numbers the video packets in the order the file stores them and notes those flagged as key
    // frames: with a key frame every 12 pictures the result is 0, 12, 24 and so on. A file that
    // cannot be opened, or has no video stream, gives an empty list, which the caller's size check
    // turns into a failure.
    std::vector<int> Keys;
    AVFormatContext* Format = nullptr;
    if (avformat_open_input(&Format, Path.c_str(), nullptr, nullptr) < 0) return Keys;
    avformat_find_stream_info(Format, nullptr);
    const int Video = av_find_best_stream(Format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    AVPacket* Packet = av_packet_alloc();
    // The unref sits in the loop header so that it also runs after the continue; a packet of
    // another stream is released without raising N.
    for (int N = 0; av_read_frame(Format, Packet) >= 0; av_packet_unref(Packet)) {
        if (Packet->stream_index != Video) continue;
        if (Packet->flags & AV_PKT_FLAG_KEY) Keys.push_back(N);
        ++N;
    }
    av_packet_free(&Packet);
    avformat_close_input(&Format);
    return Keys;
}

// Caption must match as written in the box, ampersand included, as in "&Yes". The first match is
// clicked; without one the test fails and nothing is clicked.
void ClickButton(AppHarness& H, TCustomForm* Box, const std::string& Caption) {
    for (int I = 0; I < Box->ComponentCount(); ++I)
        if (auto* B = dynamic_cast<TButton*>(Box->Components(I)); B && B->Caption() == Caption)
            return H.ClickCentre(B);
    ADD_FAILURE() << "no button " << Caption;
}

// One name ties the steps together: it is the last AVI choice in Vantlor.ini, the name looked up
// in the manager, the stem of the .pf file, and what the editor must call its new profile.
constexpr const char* kNewAvi = "New AVI Profile";

TEST(ProfileEditorApp, ANewAVIProfileWithAKeyframeIntervalIsSavedAndConvertsWithIt) {
    AppHarness H;
    InsertCellsDvd(H);
    // The last AVI profile named here is one the run itself creates in the editor; the output
    // dialog, opened afterwards, then finds it by this name. Format 1 is AVI, as in kFormatRuns.
    H.Folder().Write("Vantlor.ini",
                     std::string("[LastSettings]\nLastOutputFormat=1\nLastAVIProfile=") + kNewAvi + "\n");
    H.Folder().Write("LastVideoProfile.pf", "");
    TempFolder Out;
    std::unique_ptr<TVideoProfile> Saved;
    // Kept outside the lambda and checked after the run, since an ASSERT inside a lambda leaves
    // just that lambda and the test goes on.
    bool InManager = false;
    H.Run([&] {
        auto* F = dynamic_cast<TMainForm*>(H.FindForm("MainForm"));
        ASSERT_NE(F, nullptr);
        // Each handler is registered before the click that opens its form, because the click leads
        // into that form's modal loop. So the handlers nest: the editor's registers one for the
        // settings dialog and then one for the save prompt.
        H.WhenForm("EditProfileForm", [&](TCustomForm* Form) {
            auto* E = dynamic_cast<TEditProfileForm*>(Form);
            ASSERT_NE(E, nullptr);
            E->mnuNewAVIProfile->Click();
            H.WhenForm("ProfileAdvancedSettingsForm", [&](TCustomForm* More) {
                auto* M = dynamic_cast<TProfileAdvancedSettingsForm*>(More);
                M->ValueListEditor->InsertRow("Keyframe interval", "12", true);
                H.SavePng(M, "profiles-more-settings.png");
                H.ClickCentre(M->btnOk);
            });
            H.ClickCentre(E->btnAVIVideoCodecConfig);
            H.Pump();
            EXPECT_EQ(E->ParamNames()->CommaText(), "g");
            H.WhenForm("Vantlor", [&](TCustomForm* Box) {
                H.SavePng(Box, "profiles-save-prompt.png");
                ClickButton(H, Box, "&Yes");
            });
            H.ClickCentre(E->btnSave);
            H.Pump();
            H.ClickCentre(E->btnClose);
        });
        F->EditProfiles1->Click();
        H.Pump();
        TProfileManager* M = ResourceForm->ProfileManager;
        for (int I = 0; I < M->GetCount(); ++I)
            if (M->GetProfile(I)->ProfileName == kNewAvi) {
                InManager = true;
                // The manager's own object is cloned, so Saved stays valid whatever the manager
                // does with its list later.
                Saved = M->GetProfile(I)->Clone();
            }
        ASSERT_NE(Saved, nullptr);
        // The output dialog lists the new profile and, as the last AVI choice, selects it.
        OpenSampleDvd(H, F);
        ASSERT_EQ(F->TaskList.size(), 2u);
        // Just the title with index 1 is converted, which is why exactly one output file is
        // expected below.
        for (DVDConvertTask* T : F->TaskList)
            T->Checked = T->TitleIndex == 1;
        EXPECT_EQ(F->TaskList[1]->VideoProfile ? F->TaskList[1]->VideoProfile->ProfileName : std::string(),
                  kNewAvi);
        F->edtOutputFolder->SetText(Out.Path());
        H.FollowRealTime([&] {
            H.ClickCentre(F->btnStartConvert);
            H.Pump();
        });
    });
    EXPECT_TRUE(InManager);
    const std::string File = H.Folder().Bin() + "profiles/" + kNewAvi + ".pf";
    ASSERT_TRUE(std::filesystem::exists(File));
    std::vector<std::string> Outputs;
    for (const auto& E : std::filesystem::recursive_directory_iterator(Out.Path()))
        if (E.is_regular_file()) Outputs.push_back(E.path().string());
    ASSERT_EQ(Outputs.size(), 1u);
    EXPECT_EQ(std::filesystem::path(Outputs[0]).extension(), ".avi");
    const VideoProbe P = ProbeVideo(Outputs[0]);
    ASSERT_EQ(P.Error, "");
    EXPECT_EQ(P.Width, 320);
    const std::vector<int> Keys = KeyFrames(Outputs[0]);
    ASSERT_GT(Keys.size(), 3u);
    // Each gap must be exactly 12: key frames at 0, 12, 24 and 30 would fail at the last one with
    // a gap of 6.
    for (std::size_t I = 1; I < Keys.size(); ++I)
        EXPECT_EQ(Keys[I] - Keys[I - 1], 12) << "at key frame " << I;
}

TEST(ProfileEditorApp, PicturesOfEverySheet) {
    AppHarness H;
    H.Run([&] {
        auto* F = dynamic_cast<TMainForm*>(H.FindForm("MainForm"));
        ASSERT_NE(F, nullptr);
        H.WhenForm("EditProfileForm", [&](TCustomForm* Form) {
            auto* E = dynamic_cast<TEditProfileForm*>(Form);
            // Walks the sheets by index, so a sheet added to the editor gets its picture without a
            // change here; the index in the file name keeps the pictures in sheet order. They are
            // for looking at: nothing in them is compared.
            for (int I = 0; I < E->pcFormats->PageCount(); ++I) {
                auto* Sheet = E->pcFormats->Pages(I);
                E->pcFormats->SetActivePage(Sheet);
                E->pcFormatsChange(E->pcFormats);
                H.Pump();
                H.SavePng(E, "profiles-editor-" + std::to_string(I) + "-" + Sheet->Name() + ".png");
            }
            H.ClickCentre(E->btnClose);
        });
        F->EditProfiles1->Click();
        H.Pump();
    });
}

// The font a list draws its shown entry with: the skin's unless the list keeps its own.
struct ListFont : TspSkinComboBox {
    // Naming the font members through ListFont, which derives from the combo box, gives access to
    // protected ones. The results are pointers to the base class's members, so they can be applied
    // to any list C although no ListFont object exists.
    static void Into(TspSkinComboBox* C, TFont* F) {
        if (C->UseSkinFont && (C->*(&ListFont::Skinned))()) {
            F->SetName(C->*(&ListFont::FontName));
            F->SetHeight(C->*(&ListFont::FontHeight));
            F->SetStyle(C->*(&ListFont::FontStyle));
        } else {
            F->Assign(C->DefaultFont());
        }
    }
};

// With the application's skin and the vendor stand-ins' lists, every list on every page is wide
// enough for its longest entry and ends within the right edge the output settings dialog's video
// area leaves the pages.
TEST(ProfileEditorApp, EveryListShowsItsLongestEntryWithinThePage) {
    AppHarness H;
    H.Run([&] {
        auto* F = dynamic_cast<TMainForm*>(H.FindForm("MainForm"));
        ASSERT_NE(F, nullptr);
        H.WhenForm("EditProfileForm", [&](TCustomForm* Form) {
            auto* E = dynamic_cast<TEditProfileForm*>(Form);
            // A list counts when its direct parent is one of these panels, so lists elsewhere in
            // the editor are left out of the measuring.
            const std::vector<TWinControl*> Panels = {E->AVIPanel,  E->WMVPanel, E->RealPanel,  E->MP4Panel,
                                                      E->MPEGPanel, E->MOVPanel, E->My3GPPanel, E->FLVPanel};
            // Every sheet is shown once before anything is measured, so no list is measured on a
            // page that has not been through its change handler.
            for (int I = 0; I < E->pcFormats->PageCount(); ++I) {
                E->pcFormats->SetActivePage(E->pcFormats->Pages(I));
                E->pcFormatsChange(E->pcFormats);
                H.Pump();
            }
            TBitmap B;
            B.SetSize(1, 1);
            int Lists = 0;
            for (int I = 0; I < E->ComponentCount(); ++I) {
                auto* C = dynamic_cast<TspSkinComboBox*>(E->Components(I));
                if (!C || std::find(Panels.begin(), Panels.end(), C->Parent()) == Panels.end()) continue;
                ++Lists;
                EXPECT_LE(C->Left() + C->Width(), profile_pages::TProfilePageBuilder::RightEdge())
                    << C->Name();
                ListFont::Into(C, B.Canvas()->Font());
                std::string Longest;
                // Widest grows on a strictly wider entry, so of equals the first is named in the
                // message. With the 8 pixels added below, an entry 100 wide needs a field of at
                // least 108.
                int Widest = 0;
                for (int J = 0; J < C->Items()->Count(); ++J)
                    if (const int W = B.Canvas()->TextWidth(C->Items()->Get(J)); W > Widest) {
                        Widest = W;
                        Longest = C->Items()->Get(J);
                    }
                // The entry is drawn a few pixels into the field, which ends at the arrow button.
                EXPECT_LE(Widest + 8, C->ItemRect().Right - C->ItemRect().Left)
                    << C->Name() << ": " << Longest;
            }
            EXPECT_GT(Lists, 0);
            H.ClickCentre(E->btnClose);
        });
        F->EditProfiles1->Click();
        H.Pump();
    });
}

} // namespace

namespace {

// One video format through the output dialog: its code and last-profile key in Vantlor.ini, the
// shipped profile, the page's frame-size list, and what the output must be.
struct FormatRun {
    int Code;
    const char* Key;
    const char* Profile;
    const char* SizeList;
    // Carries its dot: it is compared with the file's extension as it is, and one character is
    // skipped for the picture's name, so .mp4 gives profiles-output-dialog-mp4-cif.png.
    const char* Ext;
    const char* VideoCodec; // "" where the vendor stand-in decides
};

const FormatRun kFormatRuns[] = {
    {3, "LastMP4Profile", "MP4 - MPEG-4 Video", "cbMP4FrameSize", ".mp4", "mpeg4"},
    {0, "Last3GPProfile", "3GP - Mobile Phone (QCIF)", "cb3GPFrameSize", ".3gp", "mpeg4"},
    {1, "LastAVIProfile", "AVI - MPEG-4 Video", "cbAVIFrameSize", ".avi", "mpeg4"},
    {2, "LastMPEGProfile", "MPEG-1 - Video CD", "cbMPEGFrameSize", ".mpg", "mpeg1video"},
    {4, "LastWMVProfile", "WMV - Standard Video", "cbWMVFrameSize", ".wmv", ""},
    {5, "LastRealProfile", "Real - Standard Video", "cbRealFrameSize", ".rm", ""},
    {6, "LastMOVProfile", "MOV - MPEG-4 Video", "cbMOVFrameSize", ".mov", "mpeg4"},
    {7, "LastFLVProfile", "FLV - Standard Video", "cbFLVFrameSize", ".flv", "flv1"},
};

// Opens the list and clicks the entry with Text, as a hand would.
void ChooseByClicks(AppHarness& H, TspSkinComboBox* List, const std::string& Text) {
    const int Index = List->Items()->IndexOf(Text);
    ASSERT_GE(Index, 0) << Text;
    H.ClickCentre(List);
    H.Pump();
    ASSERT_TRUE(List->IsPopupVisible());
    auto* Rows = List->ListBox()->ListBox();
    // The row is scrolled into view first, as a row outside the popup's window could not be
    // clicked and its rectangle would lie outside.
    Rows->SetTopIndex(Index);
    H.Pump();
    const TRect R = Rows->ItemRect(Index);
    // ItemRect is in the list's own coordinates while the display clicks at screen positions, so
    // the middle is converted: a row from (0, 32) to (100, 48) is clicked at (50, 40) from the
    // list's corner.
    const TPoint P = Rows->ClientToScreen(TPoint{(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2});
    H.Display().Click(P.X, P.Y);
    H.Pump();
}

TEST(ProfileEditorApp, EachFormatThroughTheOutputDialogWithItsShippedProfileAndTheCIFSize) {
    for (const FormatRun& Run : kFormatRuns) {
        SCOPED_TRACE(Run.Profile);
        AppHarness H;
        InsertCellsDvd(H);
        H.Folder().Write("Vantlor.ini", "[LastSettings]\nLastOutputFormat=" + std::to_string(Run.Code) +
                                            "\n" + Run.Key + "=" + Run.Profile + "\n");
        H.Folder().Write("LastVideoProfile.pf", "");
        TempFolder Out;
        std::string Status, Listed, ShownSize;
        H.Run([&] {
            auto* F = dynamic_cast<TMainForm*>(H.FindForm("MainForm"));
            ASSERT_NE(F, nullptr);
            H.WhenForm("DVDSourceForm", [&](TCustomForm* Source) {
                // Registered inside the source form's handler and before btnNext is clicked, since
                // that click opens the output dialog.
                H.WhenForm("OutputSettingsForm", [&](TCustomForm* Output) {
                    TEditProfileForm* E = nullptr;
                    // The output dialog has the profile editor as one of its components. It is
                    // found by type, and the size list is then looked up in the editor, not in the
                    // dialog.
                    for (int I = 0; I < Output->ComponentCount() && !E; ++I)
                        E = dynamic_cast<TEditProfileForm*>(Output->Components(I));
                    ASSERT_NE(E, nullptr);
                    // Both texts are read before the size is changed: Listed shows that the
                    // profile named in Vantlor.ini was selected, ShownSize that the page had a
                    // size to start with.
                    Listed = dynamic_cast<TspSkinComboBox*>(Output->FindComponent("cbProfiles"))->Text();
                    auto* Sizes = dynamic_cast<TspSkinComboBox*>(E->FindComponent(Run.SizeList));
                    ShownSize = Sizes->Text();
                    ChooseByClicks(H, Sizes, "352 x 288 (CIF)");
                    H.SavePng(Output, std::string("profiles-output-dialog-") + (Run.Ext + 1) + "-cif.png");
                    H.Display().MouseMove(0, 0);
                    H.ClickCentre(dynamic_cast<TControl*>(Output->FindComponent("btnOk")));
                });
                H.ClickCentre(dynamic_cast<TControl*>(Source->FindComponent("btnNext")));
            });
            H.ClickCentre(F->btnOpenDVD);
            H.Pump();
            ASSERT_EQ(F->TaskList.size(), 2u);
            for (DVDConvertTask* T : F->TaskList)
                T->Checked = T->TitleIndex == 1;
            F->edtOutputFolder->SetText(Out.Path());
            H.FollowRealTime([&] {
                H.ClickCentre(F->btnStartConvert);
                H.Pump();
            });
            // Turned into text inside the run, while the main window and its tasks still exist;
            // the check itself can then wait until afterwards.
            Status = TaskStatusText(F->TaskList[1]->Status);
        });
        EXPECT_EQ(Listed, Run.Profile);
        EXPECT_NE(ShownSize, "");
        EXPECT_EQ(Status, "Completed");
        std::vector<std::string> Outputs;
        for (const auto& E : std::filesystem::recursive_directory_iterator(Out.Path()))
            if (E.is_regular_file()) Outputs.push_back(E.path().string());
        ASSERT_EQ(Outputs.size(), 1u);
        EXPECT_EQ(std::filesystem::path(Outputs[0]).extension(), Run.Ext);
        const VideoProbe P = ProbeVideo(Outputs[0]);
        ASSERT_EQ(P.Error, "");
        // 352 x 288 is the size clicked in the dialog, so the choice must have gone from the list
        // through the task into the file.
        EXPECT_EQ(P.Width, 352);
        EXPECT_EQ(P.Height, 288);
        if (*Run.VideoCodec) EXPECT_EQ(P.VideoCodec, Run.VideoCodec);
        if (Run.Code == 3) EXPECT_EQ(P.AudioCodec, "aac");
        EXPECT_NEAR(P.Seconds, kCellsShortTitleSeconds, 0.5);
    }
}

} // namespace

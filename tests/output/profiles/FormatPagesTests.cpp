// The eight format pages: a profile shown on its page and filled back from it, the frame-size lists
// and edits, the codec-dependent lists, the enable rules and what the vendor lists leave behind.
#include "ProfileEditorFixture.h"

#include "platform/core/IniFiles.h"
#include "platform/win/Keys.h"
#include "tests/support/TestPaths.h"

#include <functional>

namespace {

using Maker = std::function<std::unique_ptr<TVideoProfile>()>;
// The maker is a function rather than a ready profile, so a table can name a class and each call
// still gives its own fresh object. The std::function return type turns the unique_ptr of T into
// one of the base class.
template <class T> Maker Default() {
    return [] { return std::make_unique<T>("Defaults", ""); };
}

// The tests share one pattern: show a profile, look at the controls, and compare the profile built
// back from the page with the one shown. The page still shows the profile after RoundTrip, so a
// test can go on reading and changing its controls.
class FormatPagesTest : public ProfileEditorTest {
protected:
    // Shows P and builds a fresh profile of its class from the page.
    std::unique_ptr<TVideoProfile> RoundTrip(TVideoProfile& P) {
        FEditor->ShowProfile(&P);
        // The build reads the page as it stands, so the show has to come first. The format code
        // picks the page to read, and the caller owns the new profile.
        return FEditor->BuildFromPage(P.FormatCode);
    }
    // The additional pairs are two parallel lists, compared as text on top of Equals. A failure
    // then prints the names or values that differ, and a change of order counts as a difference.
    void ExpectSame(const TVideoProfile& Want, const TVideoProfile& Got) {
        EXPECT_TRUE(Want.Equals(&Got)) << Want.ProfileName;
        EXPECT_EQ(Got.AdditionalParamNames->CommaText(), Want.AdditionalParamNames->CommaText());
        EXPECT_EQ(Got.AdditionalParamValues->CommaText(), Want.AdditionalParamValues->CommaText());
    }
};

// The one field a page does not give back: a WMV quality without variable rate is filled as 0.
void AsThePageFillsIt(TVideoProfile& P) {
    // Call this on the expected profile only after RoundTrip, so that the page is shown the
    // quality as stored. With UseVBR false a stored 40 becomes 0 here, matching the fill; with
    // UseVBR true nothing changes.
    if (auto* W = dynamic_cast<TWMVProfile*>(&P); W && !W->UseVBR) W->VBRVideoQuality = 0;
}

TEST_F(FormatPagesTest, EveryClassComesBackFromItsPageWithItsDefaultsAndItsPairs) {
    OpenEditor(true);
    const Maker Classes[] = {Default<T3GPProfile>(), Default<TAVIProfile>(), Default<TMPEGProfile>(),
                             Default<TMP4Profile>(), Default<TWMVProfile>(), Default<TRealProfile>(),
                             Default<TMOVProfile>(), Default<TFLVProfile>()};
    for (const Maker& Make : Classes) {
        auto P = Make();
        SCOPED_TRACE(P->VideoFormatName());
        // The name and the value at the same index belong together. Two pairs are added so that
        // their order is tested as well: the comma texts must come back as "g,bf" and "12,2".
        P->AdditionalParamNames->Add("g");
        P->AdditionalParamValues->Add("12");
        P->AdditionalParamNames->Add("bf");
        P->AdditionalParamValues->Add("2");
        auto Back = RoundTrip(*P);
        // ExpectSame dereferences the result, so a null one has to end the test here.
        ASSERT_NE(Back, nullptr);
        AsThePageFillsIt(*P);
        ExpectSame(*P, *Back);
    }
}

TEST_F(FormatPagesTest, EveryShippedProfileComesBackFromItsPage) {
    OpenEditor(true);
    int Seen = 0;
    for (const auto& E :
         std::filesystem::directory_iterator(testing_support::SourceDir() + "/data/profiles")) {
        SCOPED_TRACE(E.path().filename().string());
        TIniFile Ini(E.path().string());
        std::string Format = Ini.ReadString("ProfileCommon", "VideoFormat", "");
        // The format name is put in upper case before the class is looked up by it. The cast to
        // unsigned char is needed because toupper is undefined for a negative char other than EOF.
        for (char& C : Format)
            C = static_cast<char>(std::toupper(static_cast<unsigned char>(C)));
        auto P = CreateProfileOfFormat(Format, "", E.path().string());
        ASSERT_NE(P, nullptr);
        // The values come from the file only with Load. Without this check a failed load could go
        // on to compare a profile that does not hold the file's values.
        ASSERT_TRUE(P->Load());
        auto Back = RoundTrip(*P);
        AsThePageFillsIt(*P);
        ExpectSame(*P, *Back);
        ++Seen;
    }
    // With an empty folder the loop body would not run and the test would pass without having
    // compared anything.
    EXPECT_GT(Seen, 0) << "the shipped profiles were not found";
}

// A stored value that no list entry stands for stays as it was through a show and a fill.
TEST_F(FormatPagesTest, AValueNoEntryStandsForIsKeptByTheFill) {
    OpenEditor(true);
    TAVIProfile Avi("Film", "");
    Avi.FrameRate = 23.976;
    Avi.AudioFrequency = 96000;
    auto Back = RoundTrip(Avi);
    // An index of -1 means the list has nothing selected, so the 23.976 in the built profile
    // cannot come from an entry's text. The comparison is exact: the stored double has to come
    // through unchanged.
    EXPECT_EQ(FEditor->cbAVIFrameRate->ItemIndex(), -1);
    EXPECT_EQ(static_cast<TAVIProfile&>(*Back).FrameRate, 23.976);
    EXPECT_EQ(static_cast<TAVIProfile&>(*Back).AudioFrequency, 96000);
    // Another profile shown meanwhile does not lend the list its value.
    TAVIProfile Other("Other", "");
    // The second profile has a different rate, so a value left over from it would show up as 29.97
    // in the last build instead of 23.976.
    Other.FrameRate = 29.97;
    FEditor->ShowProfile(&Other);
    FEditor->ShowProfile(&Avi);
    EXPECT_EQ(static_cast<TAVIProfile&>(*FEditor->BuildFromPage(kFormatCodeAVI)).FrameRate, 23.976);
}

// The list and the two edits drive each other, and the handlers run as the values are set, so the
// order of the steps below matters. Rounding to the codec's step waits until an edit loses the
// focus.
TEST_F(FormatPagesTest, FrameSizeListAndEditsFollowEachOtherAndTheStepRoundsOnLeaving) {
    OpenEditor();
    TAVIProfile Avi("Sizes", "");
    FEditor->ShowProfile(&Avi);
    auto* List = FEditor->cbAVIFrameSize;
    auto* W = FEditor->edtAVIWidth;
    auto* H = FEditor->edtAVIHeight;
    EXPECT_EQ(List->Text(), "320 x 240(QVGA)");
    // The entry is found by its text, so the test does not depend on its position. Choosing it
    // clears both edits, and the list then finds a named size again once width and height match
    // one.
    List->SetItemIndex(List->Items()->IndexOf("Custom"));
    EXPECT_EQ(W->Value(), 0);
    EXPECT_EQ(H->Value(), 0);
    W->SetValue(640);
    H->SetValue(480);
    EXPECT_EQ(List->Text(), "640 x 480(VGA)");
    W->SetFocus();
    // The width has the focus while it is set to 641, so the odd value stays and the list falls
    // back to "Custom". Moving the focus to the height then brings it down to 640, which matches
    // the VGA entry again.
    W->SetValue(641);
    EXPECT_EQ(List->Text(), "Custom");
    H->SetFocus(); // leaves the width edit
    Pump();
    EXPECT_EQ(W->Value(), 640);
    EXPECT_EQ(List->Text(), "640 x 480(VGA)");

    // H264 steps by 16: 330 goes down to 320 on leaving; the codec change alone rounds nothing.
    W->SetValue(330);
    FEditor->cbAVIVideoCodec->SetItemIndex(7);
    EXPECT_EQ(W->Value(), 330);
    // The focus is still on the height from the step before, so the width must first take it in
    // order to lose it. The result shows rounding down, not to the nearest step: 336 is only 6
    // away from 330, yet the width becomes 320, which is 20 times 16.
    W->SetFocus();
    H->SetFocus();
    Pump();
    EXPECT_EQ(W->Value(), 320);
    FEditor->cbAVIVideoCodec->SetItemIndex(0);
    EXPECT_EQ(W->Increment, TEditProfileForm::SizeStep);
}

TEST_F(FormatPagesTest, AVIAudioCodesCheckTheirBoxAndOnlyMP3TakesABitrate) {
    OpenEditor(true);
    struct Case {
        // Code is the stored codec, Checked the box it must check, and Filled the codec a build
        // gives back. The box is a pointer to member, so the table names a control without needing
        // the editor object.
        std::int8_t Code;
        TspSkinCheckRadioBox* TEditProfileForm::*Checked;
        std::int8_t Filled;
        bool BitrateEnabled;
    };
    // Code 9 has no box of its own: the page falls back to MP3 and the fill gives 0. Unlike a
    // frame rate missing from its list, an unknown audio code is therefore not kept.
    const Case Cases[] = {
        {0, &TEditProfileForm::rbAVI_MP3, 0, true},   {1, &TEditProfileForm::rbAVI_PCM, 1, false},
        {4, &TEditProfileForm::rbAVI_ULAW, 4, false}, {5, &TEditProfileForm::rbAVI_AC3, 5, false},
        {9, &TEditProfileForm::rbAVI_MP3, 0, true},
    };
    for (const Case& C : Cases) {
        // The code is an 8-bit integer, which a stream would print as a character; the cast makes
        // the trace show a number.
        SCOPED_TRACE(int(C.Code));
        TAVIProfile Avi("Audio", "");
        Avi.AVIAudioCodec = C.Code;
        auto Back = RoundTrip(Avi);
        // The parentheses are needed because the pointer-to-member operator binds more loosely
        // than the arrow that follows.
        EXPECT_TRUE((FEditor->*C.Checked)->Checked());
        EXPECT_EQ(FEditor->cbAVIAudioBitrate->Enabled(), C.BitrateEnabled);
        EXPECT_EQ(static_cast<TAVIProfile&>(*Back).AVIAudioCodec, C.Filled);
    }
    // The AC3 box is hidden, yet code 5 above checked it and came back as 5, so a profile stored
    // with that codec keeps it through the page.
    EXPECT_FALSE(FEditor->rbAVI_AC3->Visible());
}

// The bitrate trios of AVI, MPEG and MP4: the maximum and minimum edits only with VBR, and the
// fields a fill gives with each choice.
TEST_F(FormatPagesTest, BitrateTriosEnableTheirEditsAndFillByTheirChoice) {
    OpenEditor(true);
    // One row names the four controls of a page that play the same parts, so a single loop body
    // can test the three formats.
    struct Trio {
        const char* Name;
        std::function<std::unique_ptr<TVideoProfile>()> Make;
        TspSkinCheckRadioBox* TEditProfileForm::*CBR;
        TspSkinCheckRadioBox* TEditProfileForm::*VBR;
        TspSkinSpinEdit* TEditProfileForm::*Max;
        TspSkinSpinEdit* TEditProfileForm::*Min;
    };
    const Trio Trios[] = {
        {"AVI", Default<TAVIProfile>(), &TEditProfileForm::rbAVIUseCBR, &TEditProfileForm::rbAVIUseVBR,
         &TEditProfileForm::edtAVIVideoVBRMaxBitrate, &TEditProfileForm::edtAVIVideoVBRMinBitrate},
        {"MPEG", Default<TMPEGProfile>(), &TEditProfileForm::rbMPEGUseCBR, &TEditProfileForm::rbMPEGUseVBR,
         &TEditProfileForm::edtMPEGVideoVBRMaxBitrate, &TEditProfileForm::edtMPEGVideoVBRMinBitrate},
        {"MP4", Default<TMP4Profile>(), &TEditProfileForm::rbMP4UseCBR, &TEditProfileForm::rbMP4UseVBR,
         &TEditProfileForm::edtMP4VideoVBRMaxBitrate, &TEditProfileForm::edtMP4VideoVBRMinBitrate},
    };
    for (const Trio& T : Trios) {
        SCOPED_TRACE(T.Name);
        auto P = T.Make();
        FEditor->ShowProfile(P.get());
        auto *Max = FEditor->*T.Max, *Min = FEditor->*T.Min;
        EXPECT_FALSE(Max->Enabled());
        EXPECT_FALSE(Min->Enabled());
        (FEditor->*T.VBR)->SetChecked(true);
        EXPECT_TRUE(Max->Enabled());
        EXPECT_TRUE(Min->Enabled());
        // The edits count in thousands of bits per second and the profile in bits: 2000 and 300
        // here must be built as 2000000 and 300000. The build has to come before the constant-rate
        // box is checked, since the fill goes by the box checked at that moment.
        Max->SetValue(2000);
        Min->SetValue(300);
        auto Vbr = FEditor->BuildFromPage(P->FormatCode);
        (FEditor->*T.CBR)->SetChecked(true);
        EXPECT_FALSE(Max->Enabled());
        auto Cbr = FEditor->BuildFromPage(P->FormatCode);
        // The three classes are reached by casts and give the same four fields in the same order.
        // The returned tuples must have identical types, or the lambda's return type could not be
        // deduced. The last cast is not tested, so pass only the classes of the table.
        auto Fields = [](TVideoProfile& X) {
            if (auto* A = dynamic_cast<TAVIProfile*>(&X))
                return std::tuple{A->UseVBR, A->VideoBitrate, A->VideoVBRMaxBitrate, A->VideoVBRMinBitrate};
            if (auto* M = dynamic_cast<TMPEGProfile*>(&X))
                return std::tuple{M->UseVBR, M->VideoBitrate, M->VideoVBRMaxBitrate, M->VideoVBRMinBitrate};
            auto* F = dynamic_cast<TMP4Profile*>(&X);
            return std::tuple{F->UseVBR, F->VideoBitrate, F->VideoVBRMaxBitrate, F->VideoVBRMinBitrate};
        };
        const auto [VbrOn, VbrRate, VbrMax, VbrMin] = Fields(*Vbr);
        EXPECT_TRUE(VbrOn);
        EXPECT_EQ(VbrMax, 2000000);
        EXPECT_EQ(VbrMin, 300000);
        const auto [CbrOn, CbrRate, CbrMax, CbrMin] = Fields(*Cbr);
        EXPECT_FALSE(CbrOn);
        // With a constant rate the limits typed above do not reach the profile: the maximum takes
        // the video bitrate itself and the minimum is 0.
        EXPECT_EQ(CbrMax, CbrRate);
        EXPECT_EQ(CbrMin, 0);
        // Shown with VBR the edits carry the stored limits.
        FEditor->ShowProfile(Vbr.get());
        EXPECT_TRUE((FEditor->*T.VBR)->Checked());
        EXPECT_EQ(Max->Value(), 2000);
        EXPECT_EQ(Min->Value(), 300);
    }
}

TEST_F(FormatPagesTest, WMVQualityOnlyWithVBRAndTheSystemProfileSwitchesThePage) {
    OpenEditor(true);
    TWMVProfile Wmv("Wmv", "");
    Wmv.UseVBR = false;
    Wmv.VBRVideoQuality = 40;
    auto Back = RoundTrip(Wmv);
    // Without variable rate the stored 40 is not shown: both quality controls stand at 90 and the
    // fill gives 0, three different numbers for one field.
    EXPECT_EQ(FEditor->tbWMVVBRQuality->Value(), 90);
    EXPECT_EQ(FEditor->edtWMVVBRQuality->Value(), 90);
    EXPECT_FALSE(FEditor->edtWMVVBRQuality->Enabled());
    EXPECT_EQ(static_cast<TWMVProfile&>(*Back).VBRVideoQuality, 0);

    Wmv.UseVBR = true;
    Back = RoundTrip(Wmv);
    EXPECT_TRUE(FEditor->tbWMVVBRQuality->Enabled());
    EXPECT_EQ(FEditor->edtWMVVBRQuality->Value(), 40);
    // The edit and the track bar mirror each other, so each direction is tried with its own
    // number, 75 and then 60. The build must give the last one set.
    FEditor->edtWMVVBRQuality->SetValue(75);
    EXPECT_EQ(FEditor->tbWMVVBRQuality->Value(), 75);
    FEditor->tbWMVVBRQuality->SetValue(60);
    EXPECT_EQ(FEditor->edtWMVVBRQuality->Value(), 60);
    EXPECT_EQ(static_cast<TWMVProfile&>(*FEditor->BuildFromPage(kFormatCodeWMV)).VBRVideoQuality, 60);

    FEditor->chkUseSystemProfile->SetChecked(true);
    EXPECT_TRUE(FEditor->cbSystemProfile->Enabled());
    // These controls describe settings that a system profile takes the place of. The element type
    // is spelled out because the pointers are of different control classes, from which no common
    // type could be deduced.
    for (TWinControl* C : std::initializer_list<TWinControl*>{
             FEditor->cbWMVFrameSize, FEditor->edtWMVWidth, FEditor->edtWMVHeight, FEditor->cbWMVVersion,
             FEditor->edtWMVVideoBitrate, FEditor->chkWMVUseVBR, FEditor->edtWMVVBRQuality,
             FEditor->tbWMVVBRQuality, FEditor->cbWMVAudioFormat})
        EXPECT_FALSE(C->Enabled()) << C->Name();
    // The choice is stored by the entry's name, not its index, and showing the built profile has
    // to find the same entry again.
    FEditor->cbSystemProfile->SetItemIndex(1);
    auto System = FEditor->BuildFromPage(kFormatCodeWMV);
    auto& S = static_cast<TWMVProfile&>(*System);
    EXPECT_TRUE(S.UseSystemProfile);
    EXPECT_EQ(S.SystemProfileName, "Video for dial-up (56 Kbps)");
    FEditor->ShowProfile(System.get());
    EXPECT_EQ(FEditor->cbSystemProfile->Text(), "Video for dial-up (56 Kbps)");
    FEditor->chkUseSystemProfile->SetChecked(false);
    EXPECT_FALSE(FEditor->cbSystemProfile->Enabled());
    EXPECT_TRUE(FEditor->cbWMVVersion->Enabled());
}

TEST_F(FormatPagesTest, RealVideo8ForcesConstantRateAfterTheShow) {
    OpenEditor(true);
    TRealProfile Real("Real", "");
    Real.RealVersion = 0;
    Real.UseVBR = true;
    Real.VideoBitrate = 200000;
    Real.VideoVBRMaxBitrate = 450000;
    // The stored profile asks for variable rate, but version 0 does not allow it. The fill then
    // has UseVBR off and the maximum equal to the video bitrate, 200000 instead of 450000.
    auto Back = RoundTrip(Real);
    EXPECT_TRUE(FEditor->rbRealUseCBR->Checked());
    EXPECT_FALSE(FEditor->rbRealUseVBR->Enabled());
    EXPECT_FALSE(FEditor->edtRealVideoVBRMaxBitrate->Enabled());
    auto& R = static_cast<TRealProfile&>(*Back);
    EXPECT_FALSE(R.UseVBR);
    EXPECT_EQ(R.VideoVBRMaxBitrate, 200000);

    // The round trip changed only the page and the built copy, so Real still holds UseVBR and
    // 450000. Changing the version alone is enough to get both back.
    Real.RealVersion = 2;
    Back = RoundTrip(Real);
    EXPECT_TRUE(FEditor->rbRealUseVBR->Checked());
    EXPECT_TRUE(FEditor->edtRealVideoVBRMaxBitrate->Enabled());
    EXPECT_EQ(static_cast<TRealProfile&>(*Back).VideoVBRMaxBitrate, 450000);
    FEditor->rbRealUseCBR->SetChecked(true);
    EXPECT_FALSE(FEditor->edtRealVideoVBRMaxBitrate->Enabled());
}

TEST_F(FormatPagesTest, The3GPListsFollowTheCodecs) {
    OpenEditor(true);
    auto Texts = [](TspSkinComboBox* C) {
        std::vector<std::string> T;
        for (int I = 0; I < C->Items()->Count(); ++I)
            T.push_back(C->Items()->Get(I));
        return T;
    };
    using Strings = std::vector<std::string>;
    // Built at construction for the class defaults (MPEG4 video, AAC audio).
    EXPECT_EQ(Texts(FEditor->cb3GPFrameSize).size(), 7u);
    EXPECT_EQ(Texts(FEditor->cb3GPFrequency).size(), 9u);

    // These values all have an entry in the lists of the chosen codecs, so the whole profile must
    // come back equal. The bitrate is stored in bits per second and shown in thousands: 8850 is
    // "8.85 kbps".
    T3GPProfile P("Phone", "");
    P.VideoCodec = 0;
    P.Width = 176;
    P.Height = 144;
    P.FrameRate = 15;
    P.AudioCodec = 1;
    P.AudioFrequency = 16000;
    P.AudioBitrate = 8850;
    auto Back = RoundTrip(P);
    EXPECT_EQ(Texts(FEditor->cb3GPFrameSize),
              (Strings{"128 x 96(SQCIF)", "176 x 144 (QCIF)", "352 x 288 (CIF)"}));
    EXPECT_EQ(Texts(FEditor->cb3GPFrameRate), (Strings{"11.988 fps", "12.5 fps", "14.985 fps", "15.00 fps"}));
    EXPECT_EQ(FEditor->cb3GPFrameSize->Text(), "176 x 144 (QCIF)");
    EXPECT_EQ(FEditor->cb3GPFrameRate->Text(), "15.00 fps");
    EXPECT_EQ(Texts(FEditor->cb3GPFrequency), (Strings{"16000 Hz"}));
    EXPECT_EQ(Texts(FEditor->cb3GPChannels), (Strings{"1 (Mono)"}));
    EXPECT_EQ(FEditor->cb3GPAudioBitrate->Text(), "8.85 kbps");
    ExpectSame(P, *Back);

    // AMR-NB and AAC lists with their selections.
    FEditor->cb3GPAudioCodec->SetItemIndex(0);
    EXPECT_EQ(Texts(FEditor->cb3GPFrequency), (Strings{"8000 Hz"}));
    EXPECT_EQ(FEditor->cb3GPAudioBitrate->Text(), "12.2 kbps");
    EXPECT_EQ(static_cast<T3GPProfile&>(*FEditor->BuildFromPage(kFormatCode3GP)).AudioBitrate, 12200);
    // Changing the codec refills the lists and selects an entry in each, so the earlier 8000 Hz
    // and 12.2 kbps do not linger.
    FEditor->cb3GPAudioCodec->SetItemIndex(2);
    EXPECT_EQ(FEditor->cb3GPFrequency->Text(), "22050 Hz");
    EXPECT_EQ(FEditor->cb3GPChannels->Text(), "2 (Stereo)");
    EXPECT_EQ(FEditor->cb3GPAudioBitrate->Text(), "48 kbps");
    // The codec has to be set before the bitrate is looked up, because the search runs over the
    // list that belongs to the current codec.
    FEditor->cb3GPAudioCodec->SetItemIndex(1);
    FEditor->cb3GPAudioBitrate->SetItemIndex(FEditor->cb3GPAudioBitrate->Items()->IndexOf("8.85 kbps"));
    EXPECT_EQ(static_cast<T3GPProfile&>(*FEditor->BuildFromPage(kFormatCode3GP)).AudioBitrate, 8850);

    // A size the H263 list lacks shows its last entry; a rate it lacks shows none and stays.
    P.Width = 320;
    P.Height = 240;
    P.FrameRate = 25;
    Back = RoundTrip(P);
    EXPECT_EQ(FEditor->cb3GPFrameSize->Text(), "352 x 288 (CIF)");
    EXPECT_EQ(FEditor->cb3GPFrameRate->ItemIndex(), -1);
    auto& B = static_cast<T3GPProfile&>(*Back);
    // Size and rate part ways here: the fill takes the size from the fallback entry, turning 320
    // into 352, while the rate of 25 survives with nothing selected.
    EXPECT_EQ(B.Width, 352);
    EXPECT_EQ(B.FrameRate, 25);
}

// With no vendor lists the WMV and Real boxes read empty: a fill stores no stray text.
TEST_F(FormatPagesTest, EmptyVendorListsFillEmptyNames) {
    OpenEditor(true, false);
    TWMVProfile Wmv("Wmv", "");
    Wmv.UseSystemProfile = true;
    Wmv.SystemProfileName = "Anything";
    auto W = RoundTrip(Wmv);
    // The stored name is not carried over when its list has no entries: "Anything" must come back
    // as an empty name.
    EXPECT_EQ(static_cast<TWMVProfile&>(*W).SystemProfileName, "");
    EXPECT_EQ(static_cast<TWMVProfile&>(*W).AudioFormatName, "");
    TRealProfile Real("Real", "");
    EXPECT_EQ(static_cast<TRealProfile&>(*RoundTrip(Real)).AudioFormatName, "");
}

// Showing a profile of another format refills the list and shows that format's first profile on
// the way; only the shown profile's pairs stay.
TEST_F(FormatPagesTest, ShowingAnotherFormatLeavesExactlyItsPairs) {
    // This profile is a decoy. It has to be written before the editor opens, so that it is in the
    // MP4 list and its "bf" pair passes through the editor on the way to the shown profile.
    TMP4Profile Listed("Listed MP4", "");
    Listed.AdditionalParamNames->Add("bf");
    Listed.AdditionalParamValues->Add("3");
    WriteProfile(Listed);
    OpenEditor(true);
    // The editor must start on another page, or showing an MP4 profile would be no change of
    // format and the list would not be refilled.
    EXPECT_EQ(FEditor->pcFormats->ActivePage(), FEditor->tsAVI);
    TMP4Profile Shown("Shown", "");
    Shown.AdditionalParamNames->Add("g");
    Shown.AdditionalParamValues->Add("25");
    FEditor->ShowProfile(&Shown);
    EXPECT_EQ(FEditor->pcFormats->ActivePage(), FEditor->tsMP4);
    EXPECT_EQ(FEditor->ParamNames()->CommaText(), "g");
    EXPECT_EQ(FEditor->ParamValues()->CommaText(), "25");
    EXPECT_EQ(FEditor->edtName->Text(), "Shown");
    EXPECT_TRUE(FEditor->MP4Panel->Visible());
    EXPECT_FALSE(FEditor->AVIPanel->Visible());
    // Showing null is allowed and clears the editor: the name reads "(empty)", the format's panel
    // is hidden and no pairs remain.
    FEditor->ShowProfile(nullptr);
    EXPECT_EQ(FEditor->edtName->Text(), "(empty)");
    EXPECT_FALSE(FEditor->MP4Panel->Visible());
    EXPECT_EQ(FEditor->ParamNames()->Count(), 0);
}

} // namespace

/*
 * Checks a conversion task from construction to destruction: its defaults, the text for each
 * status code, who owns its profile, scheme and clips, and what a change of output format
 * replaces. Ownership is observed through a profile class that counts its living objects in one
 * static number. That number is shared by the tests here, so they note it first and compare only
 * the difference. Audio schemes have no such counter and are compared by address and content,
 * starting from one fully filled sample scheme.
 */
#include "conversion/Dvdconverttask.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

// A profile that counts the living profiles of its kind.
class CountedProfile : public TAVIProfile {
public:
    explicit CountedProfile(int AWidth) : TAVIProfile("Counted", "") {
        Width = AWidth;
        ++FLiving;
    }
    ~CountedProfile() override { --FLiving; }
    // Goes through the counting constructor. An implicit copy would skip the increment while the
    // destructor still decrements, and the count would drift below the truth.
    std::unique_ptr<TVideoProfile> Clone() const override { return std::make_unique<CountedProfile>(Width); }

    // Signed and never reset, so a test reads it only as a difference from its own starting value.
    static inline int FLiving = 0;
};

TAudioEncoderScheme MakeScheme() {
    TAudioEncoderScheme s;
    s.PluginPath = "/opt/vantlor/Encoder_lame.dll";
    s.PresetName = "Standard";
    // Every slot gets a distinct pair, so a lost or shifted one shows up in a byte comparison.
    // Slot 0 holds 1 and 1000, slot 99 holds 100 and 901.
    for (int i = 0; i < kMaxAudioParams; ++i)
        s.Params.Pairs[i] = AudioParamPair{i + 1, 1000 - i};
    s.Params.PairCount = 3; // the slots past the count travel with the block too
    s.Extension = "mp3";
    return s;
}

TEST(ConvertTaskTest, NewTaskHasTheDefaults) {
    DVDConvertTask t;
    EXPECT_EQ(t.GroupId, 0);
    EXPECT_FALSE(t.Checked);
    EXPECT_TRUE(t.Available);
    EXPECT_TRUE(t.Name.empty());
    EXPECT_TRUE(t.OutputPath.empty());
    EXPECT_TRUE(t.OutputFormatName.empty());
    EXPECT_TRUE(t.OutputFileExt.empty());
    EXPECT_EQ(t.SourceKind, tskDrive);
    EXPECT_TRUE(t.SourcePath.empty());
    EXPECT_TRUE(t.VolumeLabel.empty());
    EXPECT_EQ(t.ConvertOptionBytes, (std::array<std::uint8_t, 6>{1, 1, 255, 1, 0, 0}));
    EXPECT_EQ(t.Volume, 3.0);
    EXPECT_EQ(t.SplitMode, tsmCustomClips);
    EXPECT_EQ(t.SplitSizeMB, 200);
    EXPECT_EQ(t.SplitMinutes, 20);
    EXPECT_TRUE(t.Clips.empty());
    for (bool flag : t.ChapterFlags)
        EXPECT_FALSE(flag);
    EXPECT_EQ(t.TitleIndex, 0);
    EXPECT_EQ(t.AngleIndex, 0);
    EXPECT_EQ(t.AudioStream, 0);
    EXPECT_EQ(t.SubtitleStream, 0);
    EXPECT_EQ(t.SubtitleOffset, 0);
    EXPECT_EQ(t.LuminanceGain, 128);
    EXPECT_EQ(t.LuminanceOffset, 0);
    EXPECT_EQ(t.PreviewPosition, 0.0);
    EXPECT_TRUE(t.ResumeDVDSize);
    EXPECT_TRUE(t.FixAspectRatio);
    EXPECT_EQ(t.Crop.Left + t.Crop.Right + t.Crop.Top + t.Crop.Bottom, 0);
    EXPECT_TRUE(t.VideoTags.Title.empty() && t.VideoTags.Year.empty() && t.AudioTags.Name.empty());
    EXPECT_EQ(t.VideoProfile, nullptr);
    EXPECT_EQ(t.AudioScheme, nullptr);
    EXPECT_EQ(t.Status, tsReady);
    EXPECT_STREQ(TaskStatusText(t.Status), "Ready");
    EXPECT_EQ(t.Progress, 0.0);
    // Comparing the whole block with a zeroed one also covers fields that have no line of their
    // own here.
    DVDTitleInfo zero{};
    EXPECT_EQ(std::memcmp(&t.TitleInfo, &zero, sizeof zero), 0);
    // Without a profile a task is an audio task, even while its scheme is missing.
    EXPECT_FALSE(t.IsVideoTask());
    EXPECT_EQ(t.OutputKind(), kOutputKindAudio);
}

TEST(ConvertTaskTest, StatusTexts) {
    // The position in this list is the status code, so the order matters: Completed is at 3 and
    // Interrupted by user at 8.
    const char* expected[] = {"Ready",
                              "Processing",
                              "Pause",
                              "Completed",
                              "Decoder initialization failure",
                              "Encoder initialization failure",
                              "An error occurs when decoding",
                              "An error occurs when encoding",
                              "Interrupted by user"};
    for (int code = 0; code < 9; ++code)
        EXPECT_STREQ(TaskStatusText(code), expected[code]) << code;
    // A run's result r gives status r + 3.
    EXPECT_STREQ(TaskStatusText(int(dcrDone) + tsCompleted), "Completed");
    // The last text is at 8, so with the offset of 3 the interrupted result has to be 5.
    EXPECT_STREQ(TaskStatusText(int(dcrInterrupted) + tsCompleted), "Interrupted by user");
    // Codes just below, just past and far past the list give an empty string, not null;
    // EXPECT_STREQ tells the two apart.
    for (int code : {-1, 9, 255})
        EXPECT_STREQ(TaskStatusText(code), "") << code;
}

TEST(ConvertTaskTest, ReleaseOutputSettingsDestroysWhatIsOwnedOnce) {
    // The count is the process's: what this case does shows in its change, whatever lived before.
    const int Before = CountedProfile::FLiving;
    {
        // The inner scope makes the task's destructor run before the final count is taken.
        DVDConvertTask t;
        t.VideoProfile = std::make_unique<CountedProfile>(640);
        t.AudioScheme = std::make_unique<TAudioEncoderScheme>(MakeScheme());
        EXPECT_EQ(CountedProfile::FLiving - Before, 1);
        t.ReleaseOutputSettings();
        EXPECT_EQ(CountedProfile::FLiving - Before, 0);
        EXPECT_EQ(t.VideoProfile, nullptr);
        EXPECT_EQ(t.AudioScheme, nullptr);
        t.ReleaseOutputSettings(); // nothing left: no failure
        // A released task can be given a new profile. This one is left in place so that the
        // destructor, not ReleaseOutputSettings, has to free it.
        t.VideoProfile = std::make_unique<CountedProfile>(320);
        EXPECT_EQ(CountedProfile::FLiving - Before, 1);
    }
    EXPECT_EQ(CountedProfile::FLiving - Before, 0) << "destroying the task destroys its profile";
    {
        DVDConvertTask neither; // an audio task whose scheme is missing
    }
}

TEST(ConvertTaskTest, DestroyingATaskFreesItsClips) {
    // Run under the address sanitizer, a double or missing free shows here.
    auto t = std::make_unique<DVDConvertTask>();
    for (int i = 0; i < kTaskMaxClips; ++i)
        t->Clips.push_back(std::make_unique<SplitClip>(SplitClip{i * 1.0, i + 0.5}));
    t->Clips.erase(t->Clips.begin() + 10); // the clip editor deletes one
    EXPECT_EQ(t->Clips.size(), static_cast<std::size_t>(kTaskMaxClips - 1));
    // Clip i starts at second i, so with the clip at index 10 gone, the one that started at 11 has
    // moved down into its place.
    EXPECT_EQ(t->Clips[10]->Start, 11.0);
    t.reset();
}

TEST(ConvertTaskTest, CopiedSchemeHasEveryFieldAndSharesNothing) {
    TAudioEncoderScheme source = MakeScheme();
    std::unique_ptr<TAudioEncoderScheme> copy = CopyAudioScheme(source);
    EXPECT_EQ(copy->PluginPath, source.PluginPath);
    EXPECT_EQ(copy->PresetName, source.PresetName);
    EXPECT_EQ(copy->Extension, "mp3");
    // Compares the full parameter block, including the slots past the pair count of 3.
    EXPECT_EQ(std::memcmp(&copy->Params, &source.Params, sizeof(AudioParamBlock)), 0);
    // The source is altered only after the copy was made; if the two shared storage, the change
    // would appear in the copy.
    source.PresetName = "Changed";
    source.Params.Pairs[99].Value = -1;
    EXPECT_EQ(copy->PresetName, "Standard");
    // 1000 - 99 = 901, the value from before the source's slot was overwritten with -1.
    EXPECT_EQ(copy->Params.Pairs[99].Value, 901);
}

TEST(ConvertTaskTest, ChangingTheOutputFormatReplacesProfileOrSchemeAndResetsTheStatus) {
    const int Before = CountedProfile::FLiving;
    DVDConvertTask t;
    CountedProfile avi(720);
    TAudioEncoderScheme mp3 = MakeScheme();

    // Starts from a failed status, since a new task is already tsReady and a reset would not be
    // noticeable.
    t.Status = tsEncodingError;
    t.ChangeOutputFormat(&avi, nullptr, "AVI", "avi");
    ASSERT_NE(t.VideoProfile, nullptr);
    EXPECT_NE(t.VideoProfile.get(), &avi) << "the task owns a clone";
    // The unchecked cast is valid because Clone of a CountedProfile makes another CountedProfile.
    EXPECT_EQ(static_cast<CountedProfile*>(t.VideoProfile.get())->Width, 720);
    EXPECT_EQ(t.AudioScheme, nullptr);
    EXPECT_EQ(t.OutputFormatName, "AVI");
    EXPECT_EQ(t.OutputFileExt, "avi");
    EXPECT_EQ(t.Status, tsReady);
    EXPECT_TRUE(t.IsVideoTask());
    EXPECT_EQ(t.OutputKind(), kOutputKindVideo);
    // Two are alive: the local avi and the task's clone.
    EXPECT_EQ(CountedProfile::FLiving - Before, 2);

    t.Status = tsCompleted;
    t.ChangeOutputFormat(nullptr, &mp3, "MP3", "mp3");
    EXPECT_EQ(CountedProfile::FLiving - Before, 1) << "the old profile is released";
    EXPECT_EQ(t.VideoProfile, nullptr);
    ASSERT_NE(t.AudioScheme, nullptr);
    EXPECT_NE(t.AudioScheme.get(), &mp3);
    EXPECT_EQ(t.AudioScheme->PluginPath, mp3.PluginPath);
    EXPECT_EQ(t.OutputFormatName, "MP3");
    EXPECT_EQ(t.Status, tsReady);
    EXPECT_EQ(t.OutputKind(), kOutputKindAudio);
}

// Re-applying the format a task already has (its own scheme or profile handed back) keeps a whole copy.
TEST(ConvertTaskTest, ChangingToTheTasksOwnSettingsKeepsThem) {
    const int Before = CountedProfile::FLiving;
    DVDConvertTask t;
    TAudioEncoderScheme mp3 = MakeScheme();
    t.ChangeOutputFormat(nullptr, &mp3, "MP3", "mp3");
    // The argument points at the scheme the task itself owns, so the copy has to be taken before
    // the old one is freed; the other order would read released memory.
    t.ChangeOutputFormat(nullptr, t.AudioScheme.get(), "MP3", "mp3");
    ASSERT_NE(t.AudioScheme, nullptr);
    EXPECT_EQ(t.AudioScheme->PluginPath, mp3.PluginPath);
    EXPECT_EQ(std::memcmp(&t.AudioScheme->Params, &mp3.Params, sizeof(AudioParamBlock)), 0);

    CountedProfile avi(720);
    t.ChangeOutputFormat(&avi, nullptr, "AVI", "avi");
    // The same aliasing for the profile: it must be cloned before the task lets go of it.
    t.ChangeOutputFormat(t.VideoProfile.get(), nullptr, "AVI", "avi");
    ASSERT_NE(t.VideoProfile, nullptr);
    EXPECT_EQ(static_cast<CountedProfile*>(t.VideoProfile.get())->Width, 720);
    EXPECT_EQ(CountedProfile::FLiving - Before, 2) << "the given profile and the task's one copy";
}

} // namespace

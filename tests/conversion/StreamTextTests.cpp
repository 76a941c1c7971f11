// How the streams of a title are named in the stream lists, from the engine's title record: the
// codec, rate, channel, extension and subtitle-kind texts, the audio layout and the subtitle list
// that starts with "None".
#include "conversion/Dvdconverttask.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Builds one audio stream record for the list tests. The copy stops one byte short of the field,
// so a longer language name is cut and the zeroed last byte still ends it.
DVDAudioStreamInfo Audio(std::int32_t Codec, const char* Language, std::uint8_t Extension, std::int32_t Rate,
                         std::uint8_t Channels) {
    DVDAudioStreamInfo s{};
    s.Codec = Codec;
    std::strncpy(s.Language, Language, sizeof(s.Language) - 1);
    s.Extension = Extension;
    s.SampleRate = Rate;
    s.Channels = Channels;
    return s;
}

TEST(StreamTextTest, EachFieldHasItsText) {
    // Besides the named codecs, the table tries the gaps between them (1 and 5) and the values
    // just outside (-1 and 8), which share one fallback text. The comparison is letter for letter,
    // spelling included.
    const std::vector<std::pair<std::int32_t, const char*>> codecs = {
        {0, "Dolby AC-3"}, {2, "MPEG-1"}, {3, "MPEG-2"}, {4, "LPCM"},    {6, "DTS"},
        {7, "SDDS"},       {1, "Unkown"}, {5, "Unkown"}, {-1, "Unkown"}, {8, "Unkown"},
    };
    for (const auto& [codec, text] : codecs)
        EXPECT_STREQ(AudioCodecText(codec), text) << codec;

    // 48000 and 44100 have a short form; 96000 keeps its plain number with "Hz", and so does 0.
    EXPECT_EQ(SampleRateText(48000), "48KHz");
    EXPECT_EQ(SampleRateText(44100), "44.1KHz");
    EXPECT_EQ(SampleRateText(96000), "96000Hz");
    EXPECT_EQ(SampleRateText(0), "0Hz");

    // Six and eight channels read as layouts, while 7, between them, stays a plain count.
    EXPECT_EQ(ChannelText(6), "5.1");
    EXPECT_EQ(ChannelText(8), "7.1");
    EXPECT_EQ(ChannelText(2), "2");
    EXPECT_EQ(ChannelText(1), "1");
    EXPECT_EQ(ChannelText(7), "7");

    const std::vector<std::pair<int, const char*>> extensions = {
        {0, ""},
        {1, ""},
        {2, "(Visually Impaired)"},
        {3, "(Director's Comments)"},
        {4, "(Director's Comments)"},
        {5, ""},
    };
    for (const auto& [extension, text] : extensions)
        EXPECT_STREQ(AudioExtensionText(std::uint8_t(extension)), text) << extension;

    const std::vector<std::pair<int, const char*>> kinds = {
        {1, "(Normal Captions)"},
        {2, "(Big Captions)"},
        {3, "(Captions For Children)"},
        {5, "(Normal Closed Captions)"},
        {6, "(Big Closed Captions)"},
        {7, "(Closed Captions For Children)"},
        {9, "(Forcedly Activated)"},
        {13, "(Director's Comments)"},
        {14, "(Large-Sized Director's Comments)"},
        {15, "(Director's Comments for Children)"},
    };
    // Goes through every value a byte can hold, so kinds absent from the table, such as 4 or 8,
    // must give an empty string, not null. The counter is an int because a byte would wrap from
    // 255 to 0 and the loop would not end.
    for (int kind = 0; kind < 256; ++kind) {
        const char* expected = "";
        for (const auto& [k, text] : kinds)
            if (k == kind) expected = text;
        EXPECT_STREQ(SubtitleKindText(std::uint8_t(kind)), expected) << kind;
    }
}

TEST(StreamTextTest, StreamListsOfATitle) {
    DVDTitleInfo info{};
    info.AudioCount = 3;
    info.Audio[0] = Audio(dacAC3, "English", 1, 48000, 6);
    info.Audio[1] = Audio(dacLPCM, "French", 3, 96000, 2);
    // An unlisted codec and an empty language: the " - " stays, and the extension text follows it
    // directly.
    info.Audio[2] = Audio(9, "", 2, 44100, 8);
    info.SubtitleCount = 2;
    std::strcpy(info.Subtitles[0].Language, "German");
    info.Subtitles[0].Kind = 1;
    std::strcpy(info.Subtitles[1].Language, "Japanese");
    // Kind 4 has no text, so the entry is the language alone.
    info.Subtitles[1].Kind = 4;

    EXPECT_EQ(AudioStreamTexts(info), (std::vector<std::string>{
                                          "Dolby AC-3(48KHz) 5.1 Channels - English",
                                          "LPCM(96000Hz) 2 Channels - French(Director's Comments)",
                                          "Unkown(44.1KHz) 7.1 Channels - (Visually Impaired)",
                                      }));
    // "None" takes index 0, so two subtitle streams give three entries and stream i stands at i +
    // 1.
    EXPECT_EQ(SubtitleStreamTexts(info),
              (std::vector<std::string>{"None", "German(Normal Captions)", "Japanese"}));
}

// A record with a count past its arrays or a language without its terminator names no more than
// the record holds.
TEST(StreamTextTest, ARecordIsReadWithinItsFields) {
    DVDTitleInfo info{};
    info.AudioCount = 1000;
    info.SubtitleCount = -3;
    // Overwrites the terminator too, so the field's size alone can end the name.
    std::memset(info.Audio[0].Language, 'x', sizeof(info.Audio[0].Language));
    auto audio = AudioStreamTexts(info);
    ASSERT_EQ(audio.size(), std::size_t(kMaxTitleAudioStreams));
    // Together the two searches fix the run of x at exactly kLanguageNameSize: that many are
    // found, one more is not.
    EXPECT_NE(audio[0].find(std::string(kLanguageNameSize, 'x')), std::string::npos);
    EXPECT_EQ(audio[0].find(std::string(kLanguageNameSize + 1, 'x')), std::string::npos);
    // A count of -3 is read as no subtitles, which leaves "None".
    EXPECT_EQ(SubtitleStreamTexts(info), std::vector<std::string>{"None"});
}

} // namespace

// The tag object the host hands to a plug-in's Open, and a plug-in that cannot be loaded.
#include "conversion/EncoderPlugin.h"
#include "conversion/ResampleContainer.h"

#include <gtest/gtest.h>

namespace {

TEST(MyID3TagImp, KeepsEachTextApartAndStartsEmpty) {
    MyID3TagImp tag;
    // Calls below go through this base reference, as a plug-in's would.
    MyID3Tag& face = tag; // the plug-in sees only the interface
    using Getter = const char* (MyID3Tag::*)();
    using Setter = void (MyID3Tag::*)(const char*);
    // Each getter is paired with its setter, so one loop covers all the texts. A new text in the
    // interface needs its pair here.
    const std::vector<std::pair<Getter, Setter>> texts = {
        {&MyID3Tag::GetName, &MyID3Tag::SetName},
        {&MyID3Tag::GetArtist, &MyID3Tag::SetArtist},
        {&MyID3Tag::GetAlbum, &MyID3Tag::SetAlbum},
        {&MyID3Tag::GetYear, &MyID3Tag::SetYear},
        {&MyID3Tag::GetExtraText1, &MyID3Tag::SetExtraText1},
        {&MyID3Tag::GetGenre, &MyID3Tag::SetGenre},
        {&MyID3Tag::GetExtraText2, &MyID3Tag::SetExtraText2},
        {&MyID3Tag::GetExtraText3, &MyID3Tag::SetExtraText3},
        {&MyID3Tag::GetExtraText4, &MyID3Tag::SetExtraText4},
    };
    for (const auto& [get, set] : texts)
        EXPECT_STREQ((face.*get)(), "");
    EXPECT_EQ(face.GetExtraNumber(), 0);
    // All texts are set before one is read back, so two sharing storage would show the later
    // value. Each string is a temporary that dies with its statement, so the tag must keep its own
    // copy.
    for (size_t i = 0; i < texts.size(); ++i)
        (face.*texts[i].second)(("text " + std::to_string(i)).c_str());
    face.SetExtraNumber(-7);
    for (size_t i = 0; i < texts.size(); ++i)
        EXPECT_EQ((face.*texts[i].first)(), "text " + std::to_string(i));
    EXPECT_EQ(face.GetExtraNumber(), -7);
    // Null clears the text: genre held "text 5" until now.
    face.SetGenre(nullptr);
    EXPECT_STREQ(face.GetGenre(), "");
}

TEST(EncoderPlugin, AMissingModuleFailsEveryCallWithoutCrashing) {
    // An empty path, a full path in a missing folder and a bare file name.
    for (const char* path : {"", "/no/such/folder/Encoder_lame.dll", "Encoder_None.dll"}) {
        SCOPED_TRACE(path);
        EncoderPlugin plugin(path);
        EXPECT_FALSE(plugin.Loaded());
        AudioFormatBlock block;
        InitAudioFormatBlock(block);
        MyID3TagImp tag;
        EXPECT_LT(plugin.Open("/tmp/out.mp3", &tag, &block, nullptr, 0), 0);
        EXPECT_LT(plugin.Encode(&block), 0);
        // Called although Open failed; it has no result to check, only that it returns.
        plugin.Close(1);
        EXPECT_EQ(block.Output.Layout, kLayoutUnset);
    }
}

} // namespace

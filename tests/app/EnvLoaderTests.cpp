/*
 * Checks how TarselVCEnvLoader reads its scrambled environment file, and the helpers StrToRect and
 * ScrambleEnvironment on their own. The fixture supplies a temporary executable folder and a new
 * loader; WriteEnvironment scrambles plain text, stores it there and returns the path to hand to
 * Load. Expected values come either from that text or from the loader's defaults. The last two
 * tests read the built file instead of a temporary one.
 */
#include "tests/support/TestPaths.h"
#include "app/EnvLoader.h"
#include "tests/app/AppFolder.h"

#include <filesystem>
#include <gtest/gtest.h>

using testing_support::AppFolder;
namespace fs = std::filesystem;

namespace {

// Reads in binary, so that line ends and scrambled bytes arrive unchanged. A file that cannot be
// opened gives an empty string, not an error.
std::string ReadFile(const std::string& Path) {
    std::ifstream in(Path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool SameRect(const win::RECT& R, int L, int T, int Rt, int B) {
    return R.left == L && R.top == T && R.right == Rt && R.bottom == B;
}

// GoogleTest makes a new fixture for each test, so neither files nor loaded values carry over from
// one to the next.
class EnvLoaderTest : public ::testing::Test {
protected:
    // Writes the environment file, scrambled, beside the stand-in executable.
    std::string WriteEnvironment(const std::string& PlainText) {
        // Scrambling is its own inverse, so the function that prepares the file is also the one
        // that undoes it.
        FApp.Write("Vantlor.dat", ScrambleEnvironment(PlainText));
        return FApp.Bin() + "Vantlor.dat";
    }

    AppFolder FApp;
    TarselVCEnvLoader FLoader;
};

} // namespace

// Exactly four numbers are required. A sign or a space before a number is accepted, but a field
// that is empty or holds only a space fails the whole text.
TEST(StrToRectTest, Cases) {
    struct Case {
        const char* text;
        bool ok;
        int l, t, r, b;
    } cases[] = {
        {"10,20,300,4000", true, 10, 20, 300, 4000},
        {"-5,+6,-7,8", true, -5, 6, -7, 8},
        {"0,0,0,0", true, 0, 0, 0, 0},
        {" 1,2,3,4", true, 1, 2, 3, 4},
        {"10,20,300", false, 0, 0, 0, 0},
        {"10,20,300,40,5", false, 0, 0, 0, 0},
        {" ,1,2,3", false, 0, 0, 0, 0},
        {",1,2,3", false, 0, 0, 0, 0},
        {"1,2,3,", false, 0, 0, 0, 0},
        {"1,2,x,3", false, 0, 0, 0, 0},
        {"", false, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // No case contains a 9, so a parse that fails after storing some of its numbers would
        // show.
        win::RECT rect{9, 9, 9, 9};
        EXPECT_EQ(StrToRect(c.text, rect), c.ok) << c.text;
        if (c.ok)
            EXPECT_TRUE(SameRect(rect, c.l, c.t, c.r, c.b)) << c.text;
        else
            EXPECT_TRUE(SameRect(rect, 9, 9, 9, 9)) << c.text << ": a failed parse leaves the rectangle";
    }
}

TEST(ScrambleTest, XorWithD6IsItsOwnInverse) {
    std::string all;
    // All 256 byte values take part, including 0, which must not end the text early, and 0xD6,
    // which turns into 0.
    for (int b = 0; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    std::string scrambled = ScrambleEnvironment(all);
    for (int b = 0; b < 256; ++b)
        EXPECT_EQ(static_cast<unsigned char>(scrambled[static_cast<size_t>(b)]), b ^ 0xD6);
    EXPECT_EQ(ScrambleEnvironment(scrambled), all);
}

TEST_F(EnvLoaderTest, MissingFileChangesNothing) {
    FLoader.ProfilePath = "kept";
    EXPECT_FALSE(FLoader.Load(FApp.Bin() + "Vantlor.dat"));
    EXPECT_EQ(FLoader.ProfilePath, "kept");
    // The help file has no folder in front yet; a successful load adds it, as the next test shows.
    EXPECT_EQ(FLoader.HelpFile, ".\\tarselostrel.chm");
}

TEST_F(EnvLoaderTest, EmptyFileKeepsDefaultsButEmptiesTheRectangles) {
    // Set to something other than zero beforehand, so that the check at the end proves that Load
    // empties the rectangle.
    FLoader.FormatInfos[3].IconRect = {1, 2, 3, 4};
    ASSERT_TRUE(FLoader.Load(WriteEnvironment("")));
    EXPECT_EQ(FLoader.ApplicationName, "Tarsel Ostrel");
    EXPECT_EQ(FLoader.ProfilePath, ".\\profiles\\");
    // The folder is simply put in front, and the leading dot and backslash of the default stay in
    // the middle of the path.
    EXPECT_EQ(FLoader.HelpFile, FApp.Bin() + ".\\tarselostrel.chm");
    EXPECT_EQ(FLoader.CoverLoadInfoTextColor, 16777215);
    EXPECT_EQ(FLoader.MainFormIconFiles[6], "3gp.png");
    EXPECT_TRUE(FLoader.FormatInfos[7].Show);
    EXPECT_FALSE(FLoader.FormatInfos[8].Show);
    EXPECT_EQ(FLoader.FormatInfos[2].Text, "RMVB,RM");
    EXPECT_EQ(FLoader.PreviewModeCount, 3);
    EXPECT_EQ(FLoader.AddtionalPreviewMode[1].Name, "Output Movie - Play on PSP");
    EXPECT_TRUE(SameRect(FLoader.IconsBackgroundRect, 0, 0, 0, 0));
    EXPECT_TRUE(SameRect(FLoader.FormatInfos[3].IconRect, 0, 0, 0, 0));
}

TEST_F(EnvLoaderTest, ScrambledFileIsReadOverTheDefaults) {
    ASSERT_TRUE(FLoader.Load(WriteEnvironment("[Environment]\r\n"
                                              "ApplicationName=Vantlor\r\n"
                                              "ProfilePath=.\\my profiles\\\r\n"
                                              "HelpFile=/usr/share/help.chm\r\n"
                                              "CoverCopyrightText=\"  quoted  \"\r\n"
                                              "nDefaultFormat=$0C\r\n"
                                              "IconsPanelHeight=tall\r\n"
                                              "CoverVersionTextPosX=\"400\"\r\n"
                                              "ShowAVIFormat=\"0\"\r\n"
                                              "AVITextRect=\"1,2,3,4\"\r\n"
                                              "MainFormShowPSPTransfer=7\r\n"
                                              "DVDSourceFormImageFile=\r\n"
                                              "MainForm3GPIconFile=phone.png\r\n"
                                              "IconsBackgroundRect=1,2,3,4\r\n"
                                              "ShowREALFormat=0\r\n"
                                              "REALText=Real\r\n"
                                              "REALIconRect=5,6,7,8\r\n"
                                              "REALTextRect=5,6,7\r\n"
                                              "3GPTextRect=-1,-2,-3,-4\r\n")));
    EXPECT_EQ(FLoader.ApplicationName, "Vantlor");
    EXPECT_EQ(FLoader.ProfilePath, ".\\my profiles\\");
    // An absolute help file is still put after the executable's folder.
    EXPECT_EQ(FLoader.HelpFile, FApp.Bin() + "/usr/share/help.chm");
    // The quotes are removed, but the spaces inside them are kept.
    EXPECT_EQ(FLoader.CoverCopyrightText, "  quoted  ");
    // A leading dollar sign marks hexadecimal, so $0C is 12.
    EXPECT_EQ(FLoader.nDefaultFormat, 12);
    EXPECT_EQ(FLoader.IconsPanelHeight, 113) << "a value that is no number keeps the default";
    // The file says 7: a flag may be switched on by a number other than 1.
    EXPECT_TRUE(FLoader.MainFormShowPSPTransfer);
    EXPECT_EQ(FLoader.DVDSourceFormImageFile, "") << "a present empty value is read as empty";
    EXPECT_EQ(FLoader.MainFormIconFiles[6], "phone.png");
    EXPECT_TRUE(SameRect(FLoader.IconsBackgroundRect, 1, 2, 3, 4));
    // The key's prefix selects the slot: AVI is 0, REAL is 2 and 3GP is 6.
    EXPECT_FALSE(FLoader.FormatInfos[2].Show);
    EXPECT_EQ(FLoader.FormatInfos[2].Text, "Real");
    EXPECT_TRUE(SameRect(FLoader.FormatInfos[2].IconRect, 5, 6, 7, 8));
    EXPECT_TRUE(SameRect(FLoader.FormatInfos[2].TextRect, 0, 0, 0, 0))
        << "an unparsed rectangle stays as it was";
    EXPECT_TRUE(SameRect(FLoader.FormatInfos[6].TextRect, -1, -2, -3, -4));
    // Quotes around numbers, flags and rectangles go as they go around texts.
    EXPECT_EQ(FLoader.CoverVersionTextPosX, 400);
    EXPECT_FALSE(FLoader.FormatInfos[0].Show);
    EXPECT_TRUE(SameRect(FLoader.FormatInfos[0].TextRect, 1, 2, 3, 4));
    // No key in the file mentions this slot, so its default remains.
    EXPECT_TRUE(FLoader.FormatInfos[1].Show);
}

// Load applies the scrambling to plain text too, which leaves no section or key to recognise. It
// still returns true because the file exists, and the rectangles are emptied as for an empty file.
TEST_F(EnvLoaderTest, UnscrambledFileGivesTheDefaults) {
    FApp.Write("Vantlor.dat", "[Environment]\nApplicationName=Plain\nIconsBackgroundRect=1,2,3,4\n");
    ASSERT_TRUE(FLoader.Load(FApp.Bin() + "Vantlor.dat"));
    EXPECT_EQ(FLoader.ApplicationName, "Tarsel Ostrel");
    EXPECT_TRUE(SameRect(FLoader.IconsBackgroundRect, 0, 0, 0, 0));
}

TEST_F(EnvLoaderTest, PreviewModeCountBounds) {
    // The keys count from 1 and the array from 0, so PreviewModeName4 belongs to element 3. Mode 3
    // is left out, and mode 5 lies beyond the highest count that is stored.
    const std::string modes = "PreviewModeName1=One\nPreviewModeFixAspectRatio1=1\nPreviewModeWidth1=11\n"
                              "PreviewModeHeight1=12\nPreviewModeName2=Two\nPreviewModeName4=Four\n"
                              "PreviewModeWidth4=44\nPreviewModeName5=Five\n";
    struct Case {
        const char* count;
        int storedCount;
        const char *slot1, *slot2, *slot4;
    } cases[] = {
        {"1", 1, "One", "Output Movie - Play on PSP", ""},
        {"0", 0, "Output Movie - Play on iPod", "Output Movie - Play on PSP", ""},
        {"-1", -1, "Output Movie - Play on iPod", "Output Movie - Play on PSP", ""},
        {"2", 2, "One", "Two", ""},
        {"7", 4, "One", "Two", "Four"},
    };
    // A count of 7 is stored as 4 and reads modes up to 4, while 0 and -1 are stored as given and
    // read none. With 2, mode 4 is ignored although the file has it.
    for (const Case& c : cases) {
        // A new loader for each case, since names loaded by an earlier case would otherwise pass
        // for defaults.
        TarselVCEnvLoader fresh;
        ASSERT_TRUE(fresh.Load(
            WriteEnvironment("[Environment]\nPreviewModeCount=" + std::string(c.count) + "\n" + modes)));
        EXPECT_EQ(fresh.PreviewModeCount, c.storedCount) << c.count;
        EXPECT_EQ(fresh.AddtionalPreviewMode[0].Name, c.slot1) << c.count;
        EXPECT_EQ(fresh.AddtionalPreviewMode[1].Name, c.slot2) << c.count;
        EXPECT_EQ(fresh.AddtionalPreviewMode[3].Name, c.slot4) << c.count;
    }
    // Slot 1 with the file's values, slot 3 untouched.
    TarselVCEnvLoader one;
    ASSERT_TRUE(one.Load(WriteEnvironment("[Environment]\nPreviewModeCount=1\n" + modes)));
    EXPECT_TRUE(one.AddtionalPreviewMode[0].FixAspectRatio);
    EXPECT_EQ(one.AddtionalPreviewMode[0].Width, 11);
    EXPECT_EQ(one.AddtionalPreviewMode[0].Height, 12);
    EXPECT_EQ(one.AddtionalPreviewMode[2].Name, "Output Movie - Play on iPhone");
    EXPECT_EQ(one.AddtionalPreviewMode[2].Width, 480);
}

TEST_F(EnvLoaderTest, NothingOfTheEnvironmentReachesTheTempFolder) {
    ASSERT_TRUE(FLoader.Load(WriteEnvironment("[Environment]\nApplicationName=Secret\n")));
    // The temporary folder of the process is this test's own, so anything written there shows.
    EXPECT_TRUE(fs::is_empty(FApp.Tmp()));
}

TEST(ShippedEnvironmentTest, BuiltFileDescramblesToItsSource) {
    const std::string built = ReadFile(testing_support::BinDir() + "/Vantlor.dat");
    const std::string source = ReadFile(testing_support::SourceDir() + "/data/Vantlor.env.ini");
    // A missing file reads as empty, and two empty texts would compare equal, so the source must
    // be shown to have content first.
    ASSERT_FALSE(source.empty());
    EXPECT_EQ(ScrambleEnvironment(built), source);
}

TEST(ShippedEnvironmentTest, InstallationValuesAreRead) {
    TarselVCEnvLoader loader;
    ASSERT_TRUE(loader.Load(testing_support::BinDir() + "/Vantlor.dat"));
    EXPECT_EQ(loader.ApplicationName, "Vantlor");
    EXPECT_EQ(loader.ProfilePath, ".\\profiles\\");
    EXPECT_EQ(loader.PreviewModeCount, 3);
    EXPECT_EQ(loader.AddtionalPreviewMode[2].Height, 320);
    EXPECT_FALSE(SameRect(loader.IconsBackgroundRect, 0, 0, 0, 0));
    // After a load, a rectangle without a readable value is all zeros, so this finds any format
    // whose icon or text position the built file lacks. The format's text in the message tells
    // which one.
    for (const FormatInfo& info : loader.FormatInfos) {
        EXPECT_FALSE(SameRect(info.IconRect, 0, 0, 0, 0)) << info.Text;
        EXPECT_FALSE(SameRect(info.TextRect, 0, 0, 0, 0)) << info.Text;
    }
}

// The application's generated skin and pictures, checked by the skin lint; the lint's findings on
// broken copies of that skin; and the generator's output, the same bytes from run to run.

#include "tools/skinlint/SkinLint.h"

#include "platform/core/IniFiles.h"
#include "platform/core/Stream.h"
#include "platform/core/Text.h"
#include "platform/gdi/Codec.h"
#include "platform/gdi/Surface.h"
#include "skin/model/SkinControlData.h"
#include "skin/model/SkinDataComponent.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestPaths.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>

namespace fs = std::filesystem;
using testing::Contains;
using testing::HasSubstr;
using testing::IsEmpty;
using testing_support::TempFolder;

namespace {

using testing_support::BinaryDir;
using testing_support::BinDir;
using testing_support::SourceDir;

// The closing slash lets names be appended directly. The constants below build on this one, so it
// has to stay above them. The paths later go unquoted into shell commands, where a space would
// split them.
const std::string kBinDir = BinDir() + "/";
const std::string kSkinDir = kBinDir + kSkinFolder;
const std::string kEnvFile = SourceDir() + "/data/Vantlor.env.ini";
const std::string kGenerator = BinaryDir() + "/tools/skinart/vantlor_skinart";

// No lines give an empty string, so a test can expect emptiness and still show every finding when
// it fails.
std::string Joined(const std::vector<std::string>& Lines) {
    std::string S;
    for (const auto& L : Lines)
        S += L + "\n";
    return S;
}

// Every file below Folder (relative name -> bytes), the generator's build stamp left out.
std::map<std::string, std::string> Files(const std::string& Folder) {
    // Keyed by relative path and sorted, so two folders compare equal whatever order the file
    // system lists them in.
    std::map<std::string, std::string> R;
    for (const auto& E : fs::recursive_directory_iterator(Folder)) {
        if (!E.is_regular_file() || E.path().filename() == ".made") continue;
        // Binary mode keeps the bytes as they are, which the comparisons between runs depend on.
        std::ifstream In(E.path(), std::ios::binary);
        R[fs::relative(E.path(), Folder).string()] =
            std::string(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
    }
    return R;
}

// Runs the command through the shell and returns its exit status, or -1 when it can't be started
// or doesn't exit normally, such as on a signal. Output, when given, is replaced and not appended
// to.
int RunCommand(const std::string& Command, std::string* Output = nullptr) {
    // Error output is merged in, so messages are caught whichever stream the program writes them
    // to.
    FILE* P = popen((Command + " 2>&1").c_str(), "r");
    if (!P) return -1;
    char Buffer[512];
    std::string Out;
    // Reads to the end before closing the pipe; a program still writing could otherwise be cut off
    // and its status changed. Lines longer than the buffer arrive in pieces and are joined again.
    while (std::fgets(Buffer, sizeof Buffer, P))
        Out += Buffer;
    if (Output) *Output = Out;
    const int Status = pclose(P);
    return WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
}

// Replaces the SKINCONTROLS entry From with To.
void ReplaceEntry(TMemIniFile& Ini, const std::string& From, const std::string& To) {
    // Compares whole "name:type" entries and keeps their numbers and the count. If nothing
    // matches, the file stays as it was and the case fails for want of its expected line.
    for (int N = 0; N < Ini.ReadInteger("SKINCONTROLS", "count", 0); ++N)
        if (Ini.ReadString("SKINCONTROLS", std::to_string(N), "") == From)
            Ini.WriteString("SKINCONTROLS", std::to_string(N), To);
}

} // namespace

TEST(SkinArt, OurSkinAndPicturesAreComplete) {
    EXPECT_THAT(Joined(LintSkinFolder(kSkinDir)), IsEmpty());
    EXPECT_THAT(Joined(LintRuntimePictures(kBinDir, kEnvFile)), IsEmpty());
}

// What the application's own skin promises beyond what any skin must hold: 24-bit BMP pictures with
// lower-case names, and no hover morphing or glow layers, whose effects are not drawn.
TEST(SkinArt, OurSkinUsesPlainBitmapsAndNoEffects) {
    for (const char* File : {kFormSkinFile, kMainFormSkinFile}) {
        SCOPED_TRACE(File);
        TspSkinData Skin(nullptr);
        Skin.LoadFromFile(kSkinDir + File);
        // Stops the test here, since the checks below would pass on empty lists without having
        // looked at anything.
        ASSERT_FALSE(Skin.Empty);
        // The main picture and the active pictures are named in separate places, so they are
        // gathered to go through the same checks.
        std::vector<std::string> Names{Skin.PictureName};
        for (int I = 0; I < Skin.ActivePictureNames.Count(); ++I)
            Names.push_back(Skin.ActivePictureNames.Get(I));
        for (const auto& Name : Names) {
            EXPECT_EQ(Name, LowerCase(Name));
            EXPECT_EQ(fs::path(Name).extension(), ".bmp");
            TFileStream S(kSkinDir + Name, fmOpenRead);
            // Decodes the file itself, so a picture of another format under a .bmp name doesn't
            // pass.
            EXPECT_EQ(gdi::ReadBmp(S)->BitsPerPixel(), 24) << Name;
        }
        // Only button controls carry these effect fields here, so other control types are passed
        // over; the frame objects below have them directly.
        for (const auto& C : Skin.CtrlList)
            if (auto* B = dynamic_cast<TspDataSkinButtonControl*>(C.get())) {
                EXPECT_FALSE(B->Morphing) << B->IDName;
                // An index of -1 means that no glow layer picture is set.
                EXPECT_EQ(B->GlowLayerPictureIndex, -1) << B->IDName;
            }
        for (const auto& O : Skin.ObjectList) {
            EXPECT_FALSE(O->Morphing) << O->IDName;
            EXPECT_EQ(O->GlowLayerPictureIndex, -1) << O->IDName;
        }
    }
}

// Broken copies of the generated skin: each fault gives a line that names the file and the fault.
TEST(SkinLint, BrokenCopiesAreReportedOneLineEach) {
    using TEdit = std::function<void(TMemIniFile&, const std::string& Folder)>;
    // Each case makes one edit to a fresh copy and names the line it must cause. Rects are left,
    // top, right, bottom: the combobox case puts its button at x 300 to 317 while the look is only
    // 60 wide, so it can't lie inside.
    const struct {
        const char* Fault;
        // The folder is passed as well for a fault outside the INI file, such as a deleted
        // picture.
        TEdit Edit;
        // The start of the line only, as some messages go on with details that the case leaves
        // open.
        const char* Expected;
    } Cases[] = {
        {"missing section", [](TMemIniFile& I, auto&) { I.EraseSection("SKINCOLORS"); },
         "Skin.ini: section [SKINCOLORS] is missing or empty"},
        {"missing required section", [](TMemIniFile& I, auto&) { I.EraseSection("FORMINFO"); },
         "Skin.ini: the skin does not load (a required section is missing)"},
        {"missing colour key", [](TMemIniFile& I, auto&) { I.DeleteKey("SKINCOLORS", "c3ddkshadow"); },
         "Skin.ini: key c3ddkshadow is missing from [SKINCOLORS]"},
        {"rect outside its picture",
         [](TMemIniFile& I, auto&) { I.WriteString("MyButton", "skinrect", "0,0,5000,33"); },
         "Skin.ini: record \"MyButton\": skinrect (0,0,5000,33) lies outside controls.bmp"},
        {"wrong class for a name",
         [](TMemIniFile& I, auto&) { ReplaceEntry(I, "checkbox:checkradio", "checkbox:button"); },
         "Skin.ini: record \"checkbox\" is a button, its controls read a checkradio"},
        {"missing name",
         [](TMemIniFile& I, auto&) { ReplaceEntry(I, "listview:listview", "listview2:listview"); },
         "Skin.ini: no SKINCONTROLS record \"listview\""},
        {"unknown type word",
         [](TMemIniFile& I, auto&) { I.WriteString("SKINCONTROLS", "0", "button:buton"); },
         "Skin.ini: [SKINCONTROLS] entry 0 \"button:buton\" names no known type"},
        {"button place written as a picture rect",
         [](TMemIniFile& I, auto&) { I.WriteString("combobox", "buttonrect", "300,120,317,139"); },
         "Skin.ini: record \"combobox\": buttonrect (300,120,317,139) is a button's place in the control and "
         "lies outside its look skinrect (60x21)"},
        {"scroll button place written as a picture rect",
         [](TMemIniFile& I, auto&) { I.WriteString("vscrollbar", "upbuttonrect", "200,40,219,59"); },
         "Skin.ini: record \"vscrollbar\": upbuttonrect (200,40,219,59) is a button's place"},
        {"area outside its look",
         [](TMemIniFile& I, auto&) { I.WriteString("checkbox", "textarea", "22,0,140,20"); },
         "Skin.ini: record \"checkbox\": textarea (22,0,140,20) lies outside its look skinrect (100x20)"},
        {"zero-length tile middle",
         [](TMemIniFile& I, auto&) { I.WriteString("edit", "righttoppoint", "4,0"); },
         "Skin.ini: record \"edit\": the tiled middle has no width"},
        {"zero-height frame middle",
         [](TMemIniFile& I, auto&) {
             // Both bottom points go to y 32, the top of the client rect (4,32,196,76), which
             // leaves no rows between the top and bottom edges.
             I.WriteString("FORMINFO", "leftbottompoint", "24,32");
             I.WriteString("FORMINFO", "rightbottompoint", "176,32");
         },
         "Skin.ini: FORMINFO: the tiled middle has no height"},
        {"state look of another size",
         [](TMemIniFile& I, auto&) { I.WriteString("button", "downskinrect", "0,0,10,10"); },
         "Skin.ini: record \"button\": downskinrect is 10x10, skinrect is 75x25"},
        {"corner point off the client rect",
         [](TMemIniFile& I, auto&) { I.WriteString("FORMINFO", "lefttoppoint", "24,20"); },
         "Skin.ini: FORMINFO: lefttoppoint (24,20) disagrees with clientrect (4,32,196,76)"},
        {"frame button under the caption",
         [](TMemIniFile& I, auto&) { I.WriteString("FORMINFO", "buttonsrect", "104,5,196,27"); },
         "Skin.ini: object \"closebutton\" at (166,5,196,27) lies under caption object \"caption\" "
         "(4,0,196,31)"},
        {"missing picture", [](TMemIniFile&, const std::string& F) { fs::remove(F + "/controls.bmp"); },
         "Skin.ini: the skin does not load: "},
        {"missing frame object",
         [](TMemIniFile& I, auto&) { I.WriteString("SKINOBJECTS", "1", "close:stdbutton"); },
         "Skin.ini: no SKINOBJECTS record \"closebutton\""},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Fault);
        TempFolder Copy;
        // Copies the contents of the skin folder into the existing temporary one, so the skin
        // files lie directly in it and no case sees the edits of another.
        fs::copy(kSkinDir, Copy.Path(), fs::copy_options::recursive);
        {
            TMemIniFile Ini(Copy / kFormSkinFile);
            C.Edit(Ini, Copy.Path());
            // Edits are held in memory until this call; without it the lint would read the
            // unbroken file.
            Ini.UpdateFile();
        }
        const auto Problems = LintSkinFolder(Copy.Path());
        ASSERT_FALSE(Problems.empty());
        // One edit may upset several rules, so further lines are allowed as long as one begins as
        // expected.
        EXPECT_TRUE(std::any_of(Problems.begin(), Problems.end(), [&](const std::string& L) {
            // Searching backwards from position 0 can only match at the very start, which makes
            // this a test for a prefix.
            return L.rfind(C.Expected, 0) == 0;
        })) << Joined(Problems);
        // The tool prints a line for each problem, so a line break inside one would make it look
        // like two.
        for (const auto& L : Problems)
            EXPECT_EQ(L.find('\n'), std::string::npos);
    }
}

// A list whose count runs past its entries is one fault, whatever the count: the lint reads the
// entries present as the loader does, and stops (a count of two billion once made it run for ever).
TEST(SkinLint, CountPastTheEntriesIsOneProblem) {
    const struct {
        const char* Section;
        int Count; // the count written; 0: one past the entries present
    } Cases[] = {{"SKINOBJECTS", 2000000000}, {"SKINCONTROLS", 0}};
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Section);
        TempFolder Copy;
        fs::copy(kSkinDir, Copy.Path(), fs::copy_options::recursive);
        int Present = 0;
        {
            TMemIniFile Ini(Copy / kFormSkinFile);
            Present = Ini.ReadInteger(C.Section, "count", 0);
            // The message names the last entry as count minus one, so the list needs at least one
            // entry for the expected text to make sense.
            ASSERT_GT(Present, 0);
            // Entries are numbered from 0: with 12 present, 13 is written and the lint must name
            // 11 as the last.
            const int Count = C.Count ? C.Count : Present + 1;
            Ini.WriteString(C.Section, "count", std::to_string(Count));
            Ini.UpdateFile();
            // Runs after the update, as the lint reads the folder and not this object. The match
            // is on the full list, so a second finding from either skin file fails the test.
            EXPECT_THAT(LintSkinFolder(Copy.Path()),
                        testing::ElementsAre("Skin.ini: [" + std::string(C.Section) + "] count " +
                                             std::to_string(Count) + " runs past its entries (the last is " +
                                             std::to_string(Present - 1) + ")"));
        }
    }
}

TEST(SkinLint, MissingFilesAndPicturesAreNamed) {
    TempFolder Empty;
    // Both files are looked for even though the first is missing, and they are reported in this
    // order.
    EXPECT_THAT(LintSkinFolder(Empty.Path()), testing::ElementsAre("Skin.ini: the file is missing",
                                                                   "MainFormSkin.ini: the file is missing"));

    // A runtime folder with one picture of the wrong size and the rest missing.
    {
        // The inner block closes the stream before the lint opens the picture.
        gdi::Surface Small(10, 10, 32);
        TFileStream F(Empty / "OutputSettingsIconsBackgroundFile.png", fmCreate);
        gdi::WritePng(F, Small);
    }
    const auto Problems = LintRuntimePictures(Empty.Path(), kEnvFile);
    // Only some of the missing pictures are named here, so each is looked for in the list without
    // fixing its length or order.
    EXPECT_THAT(Problems, Contains("Cover.jpg: the picture is missing"));
    EXPECT_THAT(Problems, Contains("AppIcon.ico: the picture is missing"));
    EXPECT_THAT(Problems, Contains("Resources/formatbuttons.png: the picture is missing"));
    EXPECT_THAT(Problems,
                Contains("OutputSettingsIconsBackgroundFile.png: is 10x10, the application needs 620x83"));
}

TEST(SkinLint, ToolPrintsOneLinePerProblemAndFailsOnThem) {
    std::string Out;
    // The exit status is part of what is tested: 0 without findings, 1 with findings, 2 when the
    // folder argument is missing.
    EXPECT_EQ(RunCommand(kBinDir + "skinlint " + kSkinDir, &Out), 0);
    EXPECT_EQ(Out, "");

    TempFolder Copy;
    fs::copy(kSkinDir, Copy.Path(), fs::copy_options::recursive);
    fs::remove(Copy / kMainFormSkinFile);
    EXPECT_EQ(RunCommand(kBinDir + "skinlint " + Copy.Path(), &Out), 1);
    // The whole output is compared, so the intact Skin.ini in the copy must add nothing.
    EXPECT_EQ(Out, "MainFormSkin.ini: the file is missing\n");

    EXPECT_EQ(RunCommand(kBinDir + "skinlint", &Out), 2);
    EXPECT_THAT(Out, HasSubstr("usage: skinlint FOLDER"));
}

// Two runs of the generator write the same bytes, and the same as the build did.
TEST(SkinArt, GeneratorIsDeterministic) {
    TempFolder A, B;
    // A failed run stops the test, as comparing what it left behind would say nothing about
    // repeatability.
    ASSERT_EQ(RunCommand(kGenerator + " " + kEnvFile + " " + A.Path()), 0);
    ASSERT_EQ(RunCommand(kGenerator + " " + kEnvFile + " " + B.Path()), 0);
    const auto First = Files(A.Path());
    // Guards the next check, which two empty folders would also pass.
    EXPECT_GT(First.size(), 40u);
    // Compared as a plain condition, so a mismatch doesn't print the pictures' raw bytes into the
    // test log.
    EXPECT_TRUE(First == Files(B.Path()));
    // Goes through the generator's files only, so whatever else lies in the runtime folder is
    // ignored, while a generated file absent from it fails by name.
    for (const auto& [Name, Bytes] : First) {
        SCOPED_TRACE(Name);
        std::ifstream In(kBinDir + Name, std::ios::binary);
        ASSERT_TRUE(In.good());
        EXPECT_TRUE(Bytes ==
                    std::string(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>()));
    }
}

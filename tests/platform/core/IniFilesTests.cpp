#include "platform/core/IniFiles.h"

#include "platform/core/Files.h"
#include "platform/core/Stream.h"

#include "platform/core/Strings.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

Lines ListOf(TStrings& List) {
    Lines lines;
    for (int i = 0; i < List.Count(); ++i)
        lines.push_back(List[i]);
    return lines;
}

// The rules both kinds of settings file share, run against each kind.
class IniReading : public testing::TestWithParam<bool /* in memory */> {
protected:
    std::unique_ptr<TCustomIniFile> Open(const std::string& Content) {
        std::string name = FDir.Write("settings.ini", Content);
        if (GetParam()) return std::make_unique<TMemIniFile>(name);
        return std::make_unique<TIniFile>(name);
    }
    testing_support::TempFolder FDir;
};

const char* const kSampleFile = "; written by hand\r\n"
                                "orphan=before any section\r\n"
                                "[Settings]\r\n"
                                "  OutputFolder =  C:\\Music\\Out  \r\n"
                                "Empty=\r\n"
                                "Pattern=<Title>=<Chapter>\r\n"
                                "Twice=first\r\n"
                                "twice=second\r\n"
                                "no equals sign here\r\n"
                                "; Commented=1\r\n"
                                "\r\n"
                                "[ Lang ]\n"
                                "LangIndex=3\n"
                                "[settings]\n"
                                "Late=from a second copy\n";

TEST_P(IniReading, StringsDefaultsAndNames) {
    auto ini = Open(kSampleFile);
    struct Case {
        const char* section;
        const char* key;
        const char* expected;
    };
    const Case cases[] = {
        {"Settings", "OutputFolder", "C:\\Music\\Out"}, // trimmed, backslashes literal
        {"SETTINGS", "outputfolder", "C:\\Music\\Out"}, // names ignore case
        {" Settings ", " OutputFolder ", "C:\\Music\\Out"},
        {"Settings", "Empty", ""}, // present but empty: not the default
        {"Settings", "Missing", "<default>"},
        {"Settings", "Pattern", "<Title>=<Chapter>"}, // everything after the first "="
        {"Settings", "Twice", "first"},               // the first copy wins
        {"Settings", "Commented", "<default>"},
        {"Settings", "no equals sign here", "<default>"},
        {"Settings", "Late", "<default>"}, // a second copy of a section is not read
        {"Lang", "LangIndex", "3"},        // blanks inside the brackets are ignored
        {"", "orphan", "<default>"},
        {"Nowhere", "LangIndex", "<default>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ini->ReadString(c.section, c.key, "<default>"), c.expected) << c.section << "/" << c.key;

    EXPECT_TRUE(ini->SectionExists("LANG"));
    EXPECT_FALSE(ini->SectionExists("Nowhere"));
    EXPECT_TRUE(ini->ValueExists("settings", "EMPTY"));
    EXPECT_FALSE(ini->ValueExists("Settings", "Missing"));
}

TEST_P(IniReading, ListsKeepFileOrderAndFirstSpelling) {
    auto ini = Open(kSampleFile);
    TStringList list;
    list.Add("stale entry");
    ini->ReadSections(&list);
    EXPECT_EQ(ListOf(list), (Lines{"Settings", "Lang"}));
    ini->ReadSection("settings", list);
    EXPECT_EQ(ListOf(list), (Lines{"OutputFolder", "Empty", "Pattern", "Twice"}));
    ini->ReadSectionValues("Settings", &list);
    EXPECT_EQ(ListOf(list),
              (Lines{"OutputFolder=C:\\Music\\Out", "Empty=", "Pattern=<Title>=<Chapter>", "Twice=first"}));
    ini->ReadSection("Nowhere", &list);
    EXPECT_EQ(list.Count(), 0);
}

TEST_P(IniReading, NumbersAndFlags) {
    auto ini = Open("[N]\n"
                    "dec= -42 \nplus=+7\ndollar=$1F\nhex=0x1f\nupper=0X10\nallbits=$FFFFFFFF\n"
                    "word=abc\nempty=\ntail=12abc\nhuge=99999999999\n"
                    "one=1\nzero=0\nminus=-1\ntwo=2\nyes=yes\ntrue=true\n"
                    "f=3.25\nfexp=1.5E-7\nfcomma=3,25\n");
    struct IntCase {
        const char* key;
        int expected;
    };
    const IntCase ints[] = {{"dec", -42},  {"plus", 7},     {"dollar", 31}, {"hex", 31},
                            {"upper", 16}, {"allbits", -1}, {"word", 99},   {"empty", 99},
                            {"tail", 99},  {"huge", 99},    {"missing", 99}};
    for (const IntCase& c : ints)
        EXPECT_EQ(ini->ReadInteger("N", c.key, 99), c.expected) << c.key;

    struct BoolCase {
        const char* key;
        bool withFalseDefault;
        bool withTrueDefault;
    };
    const BoolCase bools[] = {{"one", true, true},    {"zero", false, false},  {"minus", true, true},
                              {"two", true, true},    {"yes", false, true},    {"true", false, true},
                              {"empty", false, true}, {"missing", false, true}};
    for (const BoolCase& c : bools) {
        EXPECT_EQ(ini->ReadBool("N", c.key, false), c.withFalseDefault) << c.key;
        EXPECT_EQ(ini->ReadBool("N", c.key, true), c.withTrueDefault) << c.key;
    }

    EXPECT_DOUBLE_EQ(ini->ReadFloat("N", "f", 0), 3.25);
    EXPECT_DOUBLE_EQ(ini->ReadFloat("N", "fexp", 0), 1.5e-7);
    EXPECT_DOUBLE_EQ(ini->ReadFloat("N", "fcomma", -1), -1) << "the separator is always '.'";
    EXPECT_DOUBLE_EQ(ini->ReadFloat("N", "word", 2.5), 2.5);
}

TEST_P(IniReading, WritesReadBackAndKeepTheFirstSpelling) {
    auto ini = Open("");
    ini->WriteInteger("Settings", "Count", -12);
    ini->WriteBool("Settings", "Flag", true);
    ini->WriteBool("Settings", "Other", false);
    ini->WriteFloat("Settings", "Rate", 29.97);
    ini->WriteString("Settings", "Path", "D:\\Video\\a=b");
    ini->WriteString("SETTINGS", "COUNT", "5");

    EXPECT_EQ(ini->ReadInteger("settings", "count", 0), 5);
    EXPECT_TRUE(ini->ReadBool("Settings", "Flag", false));
    EXPECT_FALSE(ini->ReadBool("Settings", "Other", true));
    EXPECT_DOUBLE_EQ(ini->ReadFloat("Settings", "Rate", 0), 29.97);
    EXPECT_EQ(ini->ReadString("Settings", "Path", ""), "D:\\Video\\a=b");
    TStringList list;
    ini->ReadSectionValues("settings", list);
    EXPECT_EQ(ListOf(list), (Lines{"Count=5", "Flag=1", "Other=0", "Rate=29.97", "Path=D:\\Video\\a=b"}));
    ini->ReadSections(list);
    EXPECT_EQ(ListOf(list), (Lines{"Settings"}));
}

// Long values and long key lists come back whole: nothing is cut at a fixed buffer size.
TEST_P(IniReading, LongValuesAndKeyListsAreNotCut) {
    const std::string longValue(5000, 'v');
    const int keyCount = 1000; // about 20000 bytes of names
    std::string content = "[Params]\nLong=" + longValue + "\n";
    for (int i = 0; i < keyCount; ++i)
        content += "AdditionalParameterName" + std::to_string(i) + "=1\n";
    auto ini = Open(content);
    EXPECT_EQ(ini->ReadString("Params", "Long", ""), longValue);
    TStringList keys;
    ini->ReadSection("Params", keys);
    ASSERT_EQ(keys.Count(), keyCount + 1);
    EXPECT_EQ(keys[keyCount], "AdditionalParameterName" + std::to_string(keyCount - 1));
}

TEST_P(IniReading, LineBreaksCannotAddLines) {
    auto ini = Open("");
    ini->WriteString("S", "Label", "line1\r\n[Evil]\nInjected=1");
    ini->WriteString("S\n[X", "Key\nMore", "v");
    ini->UpdateFile();
    EXPECT_EQ(ini->ReadString("S", "Label", ""), "line1  [Evil] Injected=1");
    EXPECT_EQ(ini->ReadString("S [X", "Key More", ""), "v");
    EXPECT_FALSE(ini->SectionExists("Evil"));
    EXPECT_FALSE(ini->SectionExists("X"));
}

TEST_P(IniReading, EraseAndDeleteRemoveEveryCopy) {
    auto ini = Open("[A]\nk=1\nK=2\nj=3\n[B]\nx=1\n[a]\nk=4\n");
    ini->DeleteKey("A", "k");
    EXPECT_FALSE(ini->ValueExists("A", "K"));
    EXPECT_EQ(ini->ReadString("A", "j", ""), "3");
    ini->EraseSection("a");
    EXPECT_FALSE(ini->SectionExists("A")) << "the second copy must not come to light";
    EXPECT_EQ(ini->ReadString("B", "x", ""), "1");
    ini->DeleteKey("Nowhere", "x");
    ini->EraseSection("Nowhere");
}

TEST_P(IniReading, DatesAndBinaryData) {
    auto ini = Open("[D]\nbadDate=31/12/2009\nbadHex=4142ZZ43\n");
    TDateTime day = EncodeDate(2009, 2, 24), clock = EncodeTime(15, 7, 9, 0);
    ini->WriteDate("D", "Date", day);
    ini->WriteTime("D", "Time", clock);
    ini->WriteDateTime("D", "Both", day + clock);
    EXPECT_EQ(ini->ReadString("D", "Both", ""), "2/24/2009 3:07:09 PM");
    EXPECT_EQ(ini->ReadDate("D", "Date", 0), day);
    EXPECT_EQ(ini->ReadTime("D", "Time", 0), clock);
    EXPECT_EQ(ini->ReadDateTime("D", "Both", 0), day + clock);
    EXPECT_EQ(ini->ReadDate("D", "badDate", 7), 7);
    EXPECT_EQ(ini->ReadDate("D", "missing", 7), 7);

    TMemoryStream source;
    const unsigned char bytes[] = {0x00, 0x7F, 0xAB, 0xFF};
    source.WriteBuffer(bytes, sizeof bytes);
    source.SetPosition(1);
    ini->WriteBinaryStream("D", "Blob", &source);
    EXPECT_EQ(ini->ReadString("D", "Blob", ""), "7FABFF") << "from the position to the end";

    TMemoryStream target;
    target.WriteBuffer("xy", 2);
    EXPECT_EQ(ini->ReadBinaryStream("D", "Blob", &target), 3);
    EXPECT_EQ(target.Position(), 2) << "the position goes back to where the bytes start";
    EXPECT_EQ(target.Size(), 5);
    EXPECT_EQ(ini->ReadBinaryStream("D", "badHex", &target), 2) << "decoding stops at the first bad pair";
    EXPECT_EQ(ini->ReadBinaryStream("D", "missing", &target), 0);
}

INSTANTIATE_TEST_SUITE_P(BothKinds, IniReading, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "Mem" : "WriteThrough";
                         });

TEST(IniQuotes, WriteThroughFileRemovesOnePairMemoryFileKeepsThem) {
    testing_support::TempFolder dir;
    std::string name =
        dir.Write("q.ini", "[Q]\nquoted=\"  padded  \"\ntwo=\"\"x\"\"\nhalf=\"open\nmid=a\"b\"\n");
    TIniFile file(name);
    TMemIniFile mem(name);
    EXPECT_EQ(file.ReadString("Q", "quoted", ""), "  padded  ");
    EXPECT_EQ(file.ReadString("Q", "two", ""), "\"x\"");
    EXPECT_EQ(file.ReadString("Q", "half", ""), "\"open");
    EXPECT_EQ(file.ReadString("Q", "mid", ""), "a\"b\"");
    EXPECT_EQ(mem.ReadString("Q", "quoted", ""), "\"  padded  \"");
}

TEST(IniWriteThrough, EveryWriteReachesTheFileAtOnce) {
    testing_support::TempFolder dir;
    std::string name = dir / "Vantlor.ini";
    TIniFile ini(name);
    EXPECT_EQ(ini.ReadString("Settings", "LangIndex", "none"), "none") << "a missing file reads as empty";
    EXPECT_FALSE(FileExists(name)) << "reading creates nothing";

    ini.WriteInteger("Settings", "LangIndex", 2);
    EXPECT_EQ(dir.Read("Vantlor.ini"), "[Settings]\nLangIndex=2\n");
    ini.WriteString("Other", "Name", "x");
    EXPECT_EQ(dir.Read("Vantlor.ini"), "[Settings]\nLangIndex=2\n\n[Other]\nName=x\n");
    ini.WriteString("Settings", "Added", "y");
    EXPECT_EQ(dir.Read("Vantlor.ini"), "[Settings]\nLangIndex=2\nAdded=y\n\n[Other]\nName=x\n")
        << "a new key joins its section, before the empty line";

    // Another writer changes the file: the next read sees it.
    dir.Write("Vantlor.ini", "[Settings]\nLangIndex=7\n");
    EXPECT_EQ(ini.ReadInteger("Settings", "LangIndex", 0), 7);
    TIniFile second(name);
    second.WriteBool("Settings", "Flag", true);
    EXPECT_TRUE(ini.ReadBool("Settings", "Flag", false));
}

TEST(IniWriteThrough, RewritingKeepsEverythingElseAsItWas) {
    testing_support::TempFolder dir;
    const std::string before = "\xEF\xBB\xBF; settings\r\n"
                               "[Settings]\r\n"
                               "Folder = C:\\Out   ; kept as written\r\n"
                               "  LangIndex = 1\r\n"
                               "odd line\r\n"
                               "\r\n"
                               "; about the next part\r\n"
                               "[LastSettings]\r\n"
                               "ShowPreviewPrompt=1\r\n";
    std::string name = dir.Write("s.ini", before);
    TIniFile ini(name);
    ini.WriteInteger("settings", "LangIndex", 4);
    ini.WriteString("Settings", "Folder", "C:\\Out   ; kept as written");
    EXPECT_EQ(dir.Read("s.ini"), "\xEF\xBB\xBF; settings\r\n"
                                 "[Settings]\r\n"
                                 "Folder = C:\\Out   ; kept as written\r\n"
                                 "LangIndex=4\r\n"
                                 "odd line\r\n"
                                 "\r\n"
                                 "; about the next part\r\n"
                                 "[LastSettings]\r\n"
                                 "ShowPreviewPrompt=1\r\n")
        << "only the changed line is rewritten; an unchanged value leaves its line alone";
    ini.DeleteKey("LastSettings", "ShowPreviewPrompt");
    ini.EraseSection("Settings");
    EXPECT_EQ(dir.Read("s.ini"), "\xEF\xBB\xBF; settings\r\n[LastSettings]\r\n");
}

TEST(IniWriteThrough, UnwritableFileRaises) {
    testing_support::TempFolder dir;
    TIniFile ini(dir / "no/such/folder/x.ini");
    try {
        ini.WriteString("S", "K", "V");
        ADD_FAILURE() << "no exception";
    } catch (const EIniFileException& e) {
        EXPECT_EQ(e.Message,
                  "Unable to write to " + dir / "no/such/folder/x.ini (No such file or directory)");
    }
    EXPECT_EQ(ini.ReadString("S", "K", "d"), "d");
}

// What a case below hands the test program it starts afresh: the folder it works in, and which of its
// ways it runs.
constexpr const char* kIniFolderVariable = "VANTLOR_INI_FOLDER";
constexpr const char* kIniWayVariable = "VANTLOR_INI_WAY";

const std::string kUnreadableEarlier =
    "; mine\n[Settings]\nLangIndex=5\nDefaultDVDRom=e:\n\n[LastSettings]\nX=1\n";

struct TUnreadableCase {
    const char* Name;
    std::function<void(const std::string& Path)> Make;
    const char* Cause;
};
const TUnreadableCase kUnreadableCases[] = {
    {"no permission to read",
     [](const std::string& Path) {
         std::ofstream(Path) << kUnreadableEarlier;
         ASSERT_EQ(::chmod(Path.c_str(), 0200), 0);
     },
     "Permission denied"},
    {"a folder", [](const std::string& Path) { std::filesystem::create_directories(Path + "/inside"); },
     "Is a directory"},
    {"a pipe", [](const std::string& Path) { ASSERT_EQ(::mkfifo(Path.c_str(), 0600), 0); },
     "Invalid argument"},
};

// The cases of the test below, in the test program started afresh by it, as an ordinary user, in the
// folder it is handed.
TEST(IniUnreadable, DISABLED_ReadsAsAnOrdinaryUser) {
    const auto Handed = testing_support::HandedFolder(kIniFolderVariable);
    ASSERT_TRUE(Handed) << "run by the case below alone";
    const testing_support::TFolderNames& dir = *Handed;
    const std::string& Earlier = kUnreadableEarlier;
    const auto& cases = kUnreadableCases;
    testing_support::BecomeOrdinaryUser({dir.Path()});
    for (const TUnreadableCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string name = dir / (std::string(c.Name) + ".ini");
        c.Make(name);
        TMemIniFile mem(name);
        EXPECT_EQ(mem.ReadInteger("Settings", "LangIndex", -1), -1);
        EXPECT_EQ(mem.ReadError(), c.Cause);
        TIniFile file(name);
        EXPECT_EQ(file.ReadInteger("Settings", "LangIndex", -1), -1);
        EXPECT_EQ(file.ReadError(), c.Cause);
        TStringList sections;
        file.ReadSections(&sections);
        EXPECT_EQ(sections.Count(), 0);

        EXPECT_NO_THROW(file.WriteInteger("Settings", "LangIndex", 2));
        EXPECT_EQ(file.ReadInteger("Settings", "LangIndex", -1), -1) << "the defaults hold";
        mem.WriteInteger("Settings", "LangIndex", 2);
        try {
            mem.UpdateFile();
            ADD_FAILURE() << "no exception";
        } catch (const EIniFileException& e) {
            EXPECT_EQ(e.Message, "Unable to write to " + name + ": it could not be read (" + c.Cause + ")");
        }
        if (std::string(c.Name) == "no permission to read") {
            // Readable again, the file is still not written: the program holds its defaults, not
            // what the file holds.
            ASSERT_EQ(::chmod(name.c_str(), 0600), 0);
            TIniFile(name).WriteInteger("Settings", "LangIndex", 3);
            EXPECT_EQ(dir.Read(std::string(c.Name) + ".ini"), Earlier);
        }
    }
    EXPECT_TRUE(std::filesystem::is_directory(dir / "a folder.ini/inside"));
    EXPECT_TRUE(std::filesystem::is_fifo(dir / "a pipe.ini"));
}

// A settings file that is there but cannot be read starts as an empty one, for either kind, says why,
// and is never written over for the rest of the process: TIniFile drops the writes, TMemIniFile's
// UpdateFile raises. The cases run as an ordinary user, whom permission bits stop, in a process of
// their own (the test program started afresh, whose threads are all its own).
TEST(IniUnreadable, ReadsAsEmptySaysWhyAndIsNeverWrittenOver) {
    const std::string& Earlier = kUnreadableEarlier;
    testing_support::TempFolder dir;
    testing_support::ExpectTestAgain("IniUnreadable.DISABLED_ReadsAsAnOrdinaryUser",
                                     {std::string(kIniFolderVariable) + "=" + dir.Path()});
    EXPECT_EQ(dir.Read("no permission to read.ini"), Earlier);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 3) << "no temporary file";
}

// A file of the ways below before they write, and what they add to it.
std::string PartWayEarlier() {
    std::string Earlier = "[S]\n";
    for (int i = 0; Earlier.size() < 20000; ++i)
        Earlier += "Key" + std::to_string(i) + "=value " + std::to_string(i) + "\n";
    return Earlier;
}
const std::string kPartWayGrown(30000, 'g');

using TIniWriter = std::function<void(const std::string& Name)>;
const std::pair<const char*, TIniWriter> kPartWayWriters[] = {
    {"write-through",
     [](const std::string& Name) { TIniFile(Name).WriteString("S", "Grown", kPartWayGrown); }},
    {"in memory",
     [](const std::string& Name) {
         TMemIniFile ini(Name);
         ini.WriteString("S", "Grown", kPartWayGrown);
         ini.UpdateFile();
     }},
    {"list",
     [](const std::string& Name) {
         TStringList lines;
         lines.SetText(PartWayEarlier() + kPartWayGrown);
         lines.SaveToFile(Name);
     }},
};

struct TPartWayCase {
    const char* Name;
    // In the process of its own: the folder the files live in, made.
    std::function<std::string(const std::string& Dir)> Folder;
    // Then, with the earlier files in place: the fault.
    std::function<void(const std::string& Folder)> Strike;
};
const TPartWayCase kPartWayCases[] = {
    {"file-size limit", [](const std::string& Dir) { return Dir; },
     [](const std::string&) { testing_support::LimitFileSize(8192); }},
    {"full disk",
     [](const std::string& Dir) {
         const std::string disk = Dir + "/disk";
         std::filesystem::create_directories(disk);
         const std::string why = testing_support::MountSmallDisk(disk, 64 * 1024);
         if (!why.empty()) ADD_FAILURE() << "the full-disk case cannot run here: " << why;
         return disk;
     },
     testing_support::FillDisk},
};

// A case of the test below, in the test program started afresh by it, in the folder it is handed.
TEST(IniReplacedWhole, DISABLED_WritesPartWay) {
    const auto Handed = testing_support::HandedFolder(kIniFolderVariable);
    const char* Way = std::getenv(kIniWayVariable);
    ASSERT_TRUE(Handed && Way) << "run by the case below alone";
    const testing_support::TFolderNames& dir = *Handed;
    const TPartWayCase& c = kPartWayCases[std::stoul(Way) % std::size(kPartWayCases)];
    SCOPED_TRACE(c.Name);
    const std::string Earlier = PartWayEarlier();
    const auto& writers = kPartWayWriters;
    const std::string folder = c.Folder(dir.Path());
    for (const auto& [kind, write] : writers) {
        const std::string name = folder + "/" + kind + ".ini";
        std::ofstream(name, std::ios::binary) << Earlier;
        ASSERT_EQ(::chmod(name.c_str(), 0666), 0);
    }
    c.Strike(folder);
    for (const auto& [kind, write] : writers) {
        SCOPED_TRACE(kind);
        const std::string name = folder + "/" + kind + ".ini";
        try {
            write(name);
            ADD_FAILURE() << "no exception";
        } catch (const Exception& e) {
            EXPECT_NE(e.Message.find(name), std::string::npos) << e.Message;
        }
        std::ifstream in(name, std::ios::binary);
        EXPECT_TRUE(std::string(std::istreambuf_iterator<char>(in), {}) == Earlier)
            << "the earlier file was changed";
        EXPECT_EQ(TIniFile(name).ReadString("S", "Key7", ""), "value 7");
        EXPECT_EQ(TIniFile(name).ReadString("S", "Grown", "none"), "none");
    }
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string entryName = entry.path().filename().string();
        EXPECT_TRUE(entryName == "filler" || entryName.find(".ini") == entryName.size() - 4) << entryName;
    }
}

// Each way a settings or list file is written, failing part-way: the error is raised, naming the file
// and the system's reason, and the earlier file is left byte for byte, with no temporary file beside it.
// Each runs in a process of its own (the test program started afresh, whose threads are all its own).
TEST(IniReplacedWhole, AWriteThatFailsLeavesTheEarlierFileAsItWas) {
    for (std::size_t I = 0; I < std::size(kPartWayCases); ++I) {
        SCOPED_TRACE(kPartWayCases[I].Name);
        testing_support::TempFolder dir;
        testing_support::ExpectTestAgain("IniReplacedWhole.DISABLED_WritesPartWay",
                                         {std::string(kIniFolderVariable) + "=" + dir.Path(),
                                          std::string(kIniWayVariable) + "=" + std::to_string(I)});
    }
}

const std::string kInPlaceEarlier = "[S]\nA=1\nLong=" + std::string(500, 'x') + "\n";
const std::pair<const char*, TIniWriter> kInPlaceWriters[] = {
    {"write-through", [](const std::string& Name) { TIniFile(Name).WriteString("S", "A", "2"); }},
    {"in memory",
     [](const std::string& Name) {
         TMemIniFile ini(Name);
         ini.WriteString("S", "A", "2");
         ini.UpdateFile();
     }},
    {"list",
     [](const std::string& Name) {
         TStringList lines;
         lines.LoadFromFile(Name);
         lines.Put(1, "A=2");
         lines.SaveToFile(Name);
     }},
};

// The writes of the test below, in the test program started afresh by it, as an ordinary user, in the
// folder it is handed.
TEST(IniReplacedWhole, DISABLED_WritesInAClosedFolder) {
    const auto Handed = testing_support::HandedFolder(kIniFolderVariable);
    ASSERT_TRUE(Handed) << "run by the case below alone";
    const testing_support::TFolderNames& dir = *Handed;
    const std::string& Earlier = kInPlaceEarlier;
    const auto& writers = kInPlaceWriters;
    testing_support::BecomeOrdinaryUser({dir.Path()});
    for (const auto& [kind, write] : writers) {
        SCOPED_TRACE(kind);
        const std::string mine = dir.Write(std::string(kind) + " mine.ini", Earlier);
        const std::string readOnly = dir.Write(std::string(kind) + " read-only.ini", Earlier);
        ASSERT_EQ(::chmod(readOnly.c_str(), 0444), 0);
        ASSERT_EQ(::chmod(dir.Path().c_str(), 0555), 0);
        EXPECT_NO_THROW(write(mine));
        EXPECT_EQ(TIniFile(mine).ReadString("S", "A", ""), "2");
        EXPECT_EQ(TIniFile(mine).ReadString("S", "Long", ""), std::string(500, 'x'));
        try {
            write(readOnly);
            ADD_FAILURE() << "no exception";
        } catch (const Exception& e) {
            EXPECT_NE(e.Message.find(readOnly), std::string::npos) << e.Message;
            EXPECT_NE(e.Message.find("Permission denied"), std::string::npos) << e.Message;
        }
        EXPECT_TRUE(dir.Read(std::string(kind) + " read-only.ini") == Earlier) << "the file was changed";
        ASSERT_EQ(::chmod(dir.Path().c_str(), 0755), 0);
    }
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        EXPECT_NE(entry.path().filename().string().front(), '.') << "no temporary file";
}

// In a folder the user may not write (the program's own folder, say), a settings or list file the user
// may write is written in place, as it stands; one the user may not write (made read-only, another
// user's) is not written at all: the write raises, naming the file and why, and the file stays byte
// for byte. Permission bits do not stop the superuser, so the writes are an ordinary user's, in a
// process of their own (the test program started afresh, whose threads are all its own).
TEST(IniReplacedWhole, AClosedFolderTakesTheUsersWritableFilesInPlaceOnly) {
    const std::string& Earlier = kInPlaceEarlier;
    testing_support::TempFolder dir;
    testing_support::ExpectTestAgain("IniReplacedWhole.DISABLED_WritesInAClosedFolder",
                                     {std::string(kIniFolderVariable) + "=" + dir.Path()});
    // Even the superuser leaves a file nobody may write as it is.
    const std::string readOnly = dir / "list read-only.ini";
    EXPECT_ANY_THROW(TIniFile(readOnly).WriteString("S", "A", "3"));
    EXPECT_TRUE(dir.Read("list read-only.ini") == Earlier);
}

// A settings file name that is a link in a shared folder (sticky, everyone may write) is followed only
// where the system follows such links: when the link is the writer's or the folder owner's. A link
// another user planted there is not followed: the write fails and says why, and the file it points at
// stays as it was.
TEST(IniReplacedWhole, ALinkPlantedInASharedFolderIsNotFollowed) {
    if (::geteuid() != 0) GTEST_SKIP() << "only the superuser may give a link to another user";
    testing_support::TempFolder dir;
    const std::string secret = dir.Write("private/secret.ini", "[S]\nA=1\n");
    ASSERT_EQ(::chmod(secret.c_str(), 0600), 0);
    const std::string shared = dir / "shared";
    std::filesystem::create_directories(shared);
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    const std::string planted = shared + "/planted.ini";
    const std::string own = shared + "/own.ini";
    std::filesystem::create_symlink(secret, planted);
    std::filesystem::create_symlink(secret, own);
    ASSERT_EQ(::lchown(planted.c_str(), testing_support::kOtherUser, testing_support::kOtherUser), 0);
    try {
        TIniFile(planted).WriteString("S", "A", "2");
        ADD_FAILURE() << "no exception";
    } catch (const EIniFileException& e) {
        EXPECT_EQ(e.Message, "Unable to write to " + planted + " (Permission denied)");
    }
    EXPECT_EQ(dir.Read("private/secret.ini"), "[S]\nA=1\n");
    EXPECT_TRUE(std::filesystem::is_symlink(planted));
    TIniFile(own).WriteString("S", "A", "3");
    EXPECT_EQ(dir.Read("private/secret.ini"), "[S]\nA=3\n");
}

// A file is replaced with its permission bits, its owner where the writer may keep it, and through a
// symbolic link at the file the link points at, the link staying; a link that points nowhere yet
// makes that file.
TEST(IniReplacedWhole, KeepsPermissionsOwnerAndLinks) {
    testing_support::TempFolder dir;
    const std::string own = dir.Write("own.ini", "[S]\nA=1\n");
    ASSERT_EQ(::chmod(own.c_str(), 0640), 0);
    TIniFile(own).WriteString("S", "B", "2");
    struct stat info {};
    ASSERT_EQ(::stat(own.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(dir.Read("own.ini"), "[S]\nA=1\nB=2\n");

    // Only the superuser can write another user's file and give it back to that user.
    if (::geteuid() == 0) {
        const std::string theirs = dir.Write("theirs.ini", "[S]\nA=1\n");
        ASSERT_EQ(::chown(theirs.c_str(), testing_support::kOtherUser, testing_support::kOtherUser), 0);
        TIniFile(theirs).WriteString("S", "A", "3");
        ASSERT_EQ(::stat(theirs.c_str(), &info), 0);
        EXPECT_EQ(info.st_uid, testing_support::kOtherUser);
        EXPECT_EQ(info.st_gid, testing_support::kOtherUser);
    }

    dir.Write("real/settings.ini", "[S]\nA=1\n");
    std::filesystem::create_directories(dir / "links");
    std::filesystem::create_symlink("../real/settings.ini", dir / "links/relative.ini");
    std::filesystem::create_symlink(dir / "links/relative.ini", dir / "chained.ini");
    std::filesystem::create_symlink("../real/new.ini", dir / "links/nowhere.ini");
    TIniFile(dir / "chained.ini").WriteString("S", "B", "2");
    TMemIniFile memory(dir / "links/nowhere.ini");
    memory.WriteString("S", "C", "3");
    memory.UpdateFile();
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "chained.ini"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "links/relative.ini"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "links/nowhere.ini"));
    EXPECT_EQ(dir.Read("real/settings.ini"), "[S]\nA=1\nB=2\n");
    EXPECT_EQ(dir.Read("real/new.ini"), "[S]\nC=3\n\n");
    EXPECT_EQ(TIniFile(dir / "chained.ini").ReadString("S", "B", ""), "2");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "real"), {}), 2) << "no temporary file";
}

// Reads are served from the file as last parsed until the file changes. A change by another object
// or another program is seen at the next read, also one of the same size made at once, within the
// file system's clock tick, and one made long after the file was last written.
TEST(IniWriteThrough, EveryChangeOfTheFileIsSeen) {
    testing_support::TempFolder dir;
    const std::string name = dir.Write("s.ini", "[S]\nA=1\nB=2\n");
    TIniFile reader(name), writer(name);
    EXPECT_EQ(reader.ReadString("S", "A", ""), "1");
    writer.WriteString("S", "A", "3");
    EXPECT_EQ(reader.ReadString("S", "A", ""), "3");
    dir.Write("s.ini", "[S]\nA=4\nB=2\n"); // in place, as another program writes
    EXPECT_EQ(reader.ReadString("S", "A", ""), "4");
    EXPECT_EQ(writer.ReadString("S", "A", ""), "4");

    // A file last written an hour ago.
    const timespec hourAgo{std::time(nullptr) - 3600, 0};
    const timespec times[2] = {hourAgo, hourAgo};
    ASSERT_EQ(::utimensat(AT_FDCWD, name.c_str(), times, 0), 0);
    EXPECT_EQ(reader.ReadString("S", "B", ""), "2");
    writer.WriteString("S", "B", "5");
    EXPECT_EQ(reader.ReadString("S", "B", ""), "5");
    reader.WriteString("S", "A", "6");
    EXPECT_EQ(writer.ReadString("S", "A", ""), "6");
    EXPECT_EQ(dir.Read("s.ini"), "[S]\nA=6\nB=5\n");
}

TEST(IniMemory, WorksInMemoryUntilUpdateFile) {
    testing_support::TempFolder dir;
    std::string name = dir.Write("m.ini", "[B]\nx=1\n[A]\ny=2\n");
    TMemIniFile ini(name);
    dir.Write("m.ini", "[B]\nx=changed outside\n");
    EXPECT_EQ(ini.ReadString("B", "x", ""), "1") << "the file is read once";

    ini.WriteString("A", "z", "3");
    ini.EraseSection("B");
    ini.WriteString("B", "x", "again");
    EXPECT_EQ(dir.Read("m.ini"), "[B]\nx=changed outside\n") << "nothing written before UpdateFile";
    ini.UpdateFile();
    EXPECT_EQ(dir.Read("m.ini"), "[A]\ny=2\nz=3\n\n[B]\nx=again\n\n")
        << "an erased section written again goes to the end";
}

TEST(IniMemory, TidyTextInAndOut) {
    testing_support::TempFolder dir;
    TMemIniFile ini(dir / "fresh.ini");
    TStringList lines;
    lines.SetText("; header\n[VERSION]\nver=2\n\n\n[PICTURES]\n; note\npicture=bg.bmp\n");
    ini.SetStrings(&lines);
    EXPECT_EQ(ini.ReadInteger("Version", "VER", 0), 2);

    TStringList out;
    ini.GetStrings(&out);
    EXPECT_EQ(ListOf(out), (Lines{"; header", "", "[VERSION]", "ver=2", "", "[PICTURES]", "; note",
                                  "picture=bg.bmp", ""}));

    ini.Clear();
    ini.GetStrings(out);
    EXPECT_EQ(out.Count(), 0);
    EXPECT_FALSE(FileExists(dir / "fresh.ini"));
}

TEST(IniMemory, RenameWithAndWithoutReload) {
    testing_support::TempFolder dir;
    std::string first = dir.Write("a.ini", "[S]\nk=a\n");
    std::string second = dir.Write("b.ini", "[S]\r\nk=b\r\n");
    TMemIniFile ini(first);
    ini.Rename(second, false);
    EXPECT_EQ(ini.FileName(), second);
    EXPECT_EQ(ini.ReadString("S", "k", ""), "a");
    ini.Rename(second, true);
    EXPECT_EQ(ini.ReadString("S", "k", ""), "b");
    ini.WriteString("S", "n", "1");
    ini.UpdateFile();
    EXPECT_EQ(dir.Read("b.ini"), "[S]\r\nk=b\r\nn=1\r\n\r\n") << "CRLF files stay CRLF";
}

} // namespace

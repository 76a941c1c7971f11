#include "platform/core/IniFiles.h"

#include "platform/core/Files.h"
#include "platform/core/Stream.h"

#include "platform/core/Strings.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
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
        EXPECT_EQ(e.Message, "Unable to write to " + dir / "no/such/folder/x.ini");
    }
    EXPECT_EQ(ini.ReadString("S", "K", "d"), "d");
}

// A settings file that cannot be read starts as an empty one, for either kind. Writing it back works
// where the file can be written and otherwise raises, as for any file that cannot be written.
TEST(IniUnreadable, ReadsAsEmptyAndIsWrittenBackWherePossible) {
    struct Case {
        const char* Name;
        std::function<void(const std::string& Path)> Make;
        bool Writable;
    };
    const Case cases[] = {
        {"a folder", [](const std::string& Path) { std::filesystem::create_directories(Path + "/inside"); },
         false},
        {"a pipe", [](const std::string& Path) { ASSERT_EQ(::mkfifo(Path.c_str(), 0600), 0); }, false},
        {"no permission to read",
         [](const std::string& Path) {
             std::ofstream(Path) << "[Settings]\nLangIndex=5\n";
             std::filesystem::permissions(Path, std::filesystem::perms::owner_write);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Permission bits do not keep the superuser from reading.
        if (std::string(c.Name) == "no permission to read" && ::geteuid() == 0) continue;
        testing_support::TempFolder dir;
        const std::string name = dir / "Vantlor.ini";
        c.Make(name);
        TMemIniFile mem(name);
        EXPECT_EQ(mem.ReadInteger("Settings", "LangIndex", -1), -1);
        TIniFile file(name);
        EXPECT_EQ(file.ReadInteger("Settings", "LangIndex", -1), -1);
        TStringList sections;
        file.ReadSections(&sections);
        EXPECT_EQ(sections.Count(), 0);
        if (c.Writable) {
            file.WriteInteger("Settings", "LangIndex", 2);
            std::filesystem::permissions(name, std::filesystem::perms::owner_all);
            EXPECT_EQ(dir.Read("Vantlor.ini"), "[Settings]\nLangIndex=2\n");
        } else {
            EXPECT_THROW(file.WriteInteger("Settings", "LangIndex", 2), EIniFileException);
            EXPECT_THROW(mem.UpdateFile(), EIniFileException);
        }
    }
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

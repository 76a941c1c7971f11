/*
 * Checks the registry store, kept in one INI file, through TRegistry and through TRegistryIniFile,
 * which shows a key as sections and entries. The fixture points the store at a temporary folder
 * before each test, so tests share no keys. Many checks write through one object and read through
 * another, which proves that the data reaches the store and not only the writer. A key must be
 * open before values can be written, and the access mask given to the constructor decides what an
 * object may do.
 */
#include "platform/core/Registry.h"
#include "platform/core/Stream.h"
#include "platform/core/Strings.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <memory>

using testing_support::TempFolder;

namespace {

// Every test keeps the registry file in a folder of its own.
class RegistryTest : public testing::Test {
protected:
    // FTmp is built with the fixture object, before SetUp, so the folder already exists here.
    void SetUp() override { win::SetRegistryFolderForTesting(FTmp.Path()); }
    // gtest calls this before it destroys the fixture, so the setting changes while the folder of
    // FTmp is still there.
    void TearDown() override { win::SetRegistryFolderForTesting(""); }

    // Copies the list into a vector, so that one comparison covers count, order and content and a
    // failure prints both sides.
    static std::vector<std::string> Lines(TStrings& List) {
        std::vector<std::string> out;
        for (int i = 0; i < List.Count(); ++i)
            out.push_back(List.Strings(i));
        return out;
    }

    TempFolder FTmp;
};

} // namespace

TEST_F(RegistryTest, FileLivesInTheChosenFolder) {
    EXPECT_EQ(win::RegistryFileName(), FTmp / "registry.ini");
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("\\Software\\Temp\\Demo", true));
    reg.WriteInteger("Width", 5);
    // The file is read while reg still has its key open: a write must reach the disk without
    // waiting for the object to go. The section header carries the root's name before the path.
    EXPECT_NE(FTmp.Read("registry.ini").find("[HKEY_CURRENT_USER\\Software\\Temp\\Demo]"), std::string::npos);
}

// Each value kind comes back from a second object, also after the first wrote and closed.
TEST_F(RegistryTest, ValuesSurviveAReopen) {
    // Blanks at both ends, a backslash, quotes and a line break must all survive the file.
    const char* const kAwkward = "  two words \\ \"quoted\"\nsecond line ";
    {
        // The block destroys the writer before the second object opens the key.
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey("\\Software\\Vantlor", true));
        reg.WriteString("Name", kAwkward);
        reg.WriteExpandString("Path", "%HOME%/x");
        reg.WriteInteger("Width", -7);
        reg.WriteBool("Flag", true);
        // 0x0A is a line break and 0x00 ends a C string, so neither byte could stand raw in a line
        // of text.
        reg.WriteBinaryData("Bytes", {0x0A, 0xFF, 0x00});
        reg.WriteBinaryData("Empty", {});
        reg.WriteString("", "the default");
    }
    TRegistry reg(win::KEY_READ);
    // Without the create flag a missing key gives false. The next line finds the existing key
    // although its case differs from the one written.
    ASSERT_FALSE(reg.OpenKey("\\software\\vantlor\\missing", false));
    ASSERT_TRUE(reg.OpenKeyReadOnly("\\SOFTWARE\\VANTLOR"));
    EXPECT_EQ(reg.ReadString("name"), kAwkward);
    EXPECT_EQ(reg.GetDataType("Path"), rdExpandString);
    EXPECT_EQ(reg.ReadString("Path"), "%HOME%/x");
    EXPECT_EQ(reg.GetDataType("Width"), rdInteger);
    EXPECT_EQ(reg.ReadInteger("Width"), -7);
    EXPECT_TRUE(reg.ReadBool("Flag"));
    EXPECT_EQ(reg.ReadBinaryData("Bytes"), (std::vector<std::uint8_t>{0x0A, 0xFF, 0x00}));
    EXPECT_EQ(reg.GetDataSize("Bytes"), 3);
    EXPECT_TRUE(reg.ReadBinaryData("Empty").empty());
    EXPECT_EQ(reg.ReadString(""), "the default");
    // The size of a string counts a terminating null: 35 bytes of text give 36.
    EXPECT_EQ(reg.GetDataSize("Name"), static_cast<int>(std::string(kAwkward).size()) + 1);
    EXPECT_EQ(reg.GetDataType("Missing"), rdUnknown);
    EXPECT_EQ(reg.ReadString("Missing"), "");

    std::unique_ptr<TStringList> names(new TStringList);
    reg.GetValueNames(names.get());
    // Names come in the order of writing, and the default value is listed under an empty name.
    EXPECT_EQ(Lines(*names),
              (std::vector<std::string>{"Name", "Path", "Width", "Flag", "Bytes", "Empty", ""}));
}

TEST_F(RegistryTest, WrongTypesAndForbiddenWritesRaise) {
    TRegistry writer;
    ASSERT_TRUE(writer.OpenKey("\\Software\\Vantlor", true));
    writer.WriteString("Text", "x");
    writer.WriteInteger("Number", 1);
    EXPECT_THROW(writer.ReadInteger("Text"), ERegistryException);
    // A missing integer raises, while ReadString answers a missing value with an empty string.
    EXPECT_THROW(writer.ReadInteger("Missing"), ERegistryException);
    EXPECT_THROW(writer.ReadString("Number"), ERegistryException);
    EXPECT_THROW(writer.ReadBinaryData("Text"), ERegistryException);

    TRegistry readOnly;
    ASSERT_TRUE(readOnly.OpenKeyReadOnly("\\Software\\Vantlor"));
    EXPECT_THROW(readOnly.WriteString("Text", "y"), ERegistryException);
    TRegistry noSet(win::KEY_QUERY_VALUE);
    EXPECT_FALSE(noSet.OpenKey("\\Software\\Other", true)); // creating needs KEY_CREATE_SUB_KEY
    ASSERT_TRUE(noSet.OpenKey("\\Software\\Vantlor", false));
    EXPECT_THROW(noSet.WriteInteger("Number", 2), ERegistryException);
    // Deleting reports the refusal through its result; writing raises instead.
    EXPECT_FALSE(noSet.DeleteValue("Number"));
    TRegistry closed;
    EXPECT_THROW(closed.WriteString("Text", "z"), ERegistryException);
    // The refused writes and the refused deletion must have left both values as first written.
    EXPECT_EQ(writer.ReadString("Text"), "x");
    EXPECT_EQ(writer.ReadInteger("Number"), 1);
}

TEST_F(RegistryTest, KeysCreateListAndDelete) {
    TRegistry reg;
    // The parents do not exist yet: one call makes the whole path.
    ASSERT_TRUE(reg.CreateKey("\\Software\\Vantlor\\Empty"));
    ASSERT_TRUE(reg.OpenKey("\\Software\\Vantlor\\Deep\\Deeper", true));
    reg.WriteInteger("X", 1);
    ASSERT_TRUE(reg.OpenKey("\\Software\\Vantlor", false));
    EXPECT_EQ(reg.CurrentPath(), "Software\\Vantlor");
    // A relative path goes below the open key.
    ASSERT_TRUE(reg.OpenKey("Deep", false));
    EXPECT_EQ(reg.CurrentPath(), "Software\\Vantlor\\Deep");
    ASSERT_TRUE(reg.OpenKey("\\Software\\Vantlor", false));
    std::unique_ptr<TStringList> keys(new TStringList);
    reg.GetKeyNames(keys.get());
    // Only direct children are listed, in the order they were made; Deeper sits one level further
    // down.
    EXPECT_EQ(Lines(*keys), (std::vector<std::string>{"Empty", "Deep"}));
    EXPECT_TRUE(reg.HasSubKeys());

    // Another root sees none of it.
    TRegistry machine;
    machine.SetRootKey(win::HKEY_LOCAL_MACHINE);
    EXPECT_FALSE(machine.KeyExists("\\Software\\Vantlor"));

    // A relative name is looked up below the open key, here Software\Vantlor, and its subkeys go
    // with it.
    EXPECT_TRUE(reg.DeleteKey("Deep"));
    EXPECT_FALSE(reg.KeyExists("\\Software\\Vantlor\\Deep\\Deeper"));
    EXPECT_TRUE(reg.KeyExists("\\Software\\Vantlor\\Empty"));
    EXPECT_FALSE(reg.DeleteKey("Deep"));
    // This deletes the key that reg has open, so the object must end up with no open key. An
    // absolute path still works in KeyExists afterwards.
    EXPECT_TRUE(reg.DeleteKey("\\Software\\Vantlor"));
    EXPECT_FALSE(reg.KeyOpen());
    EXPECT_FALSE(reg.KeyExists("\\Software\\Vantlor\\Empty"));
}

// The INI face of one key: sections are subkeys, integers are typed values, binary streams bytes.
TEST_F(RegistryTest, IniFileOnAKey) {
    // Sections become keys below this path: Form is stored at \Software\Temp\Demo\Form, where raw
    // looks for it.
    TRegistryIniFile ini("\\Software\\Temp\\Demo");
    ini.WriteInteger("Form", "Width", 5);
    ini.WriteString("Form", "Caption", "Main");
    TMemoryStream bytes;
    const std::uint8_t data[] = {0x0A, 0xFF};
    bytes.WriteBuffer(data, 2);
    // Writing left the position at 2; moving it to 0 puts both bytes ahead of it again.
    bytes.SetPosition(0);
    ini.WriteBinaryStream("Form", "Bytes", &bytes);

    TRegistry raw;
    ASSERT_TRUE(raw.OpenKeyReadOnly("\\Software\\Temp\\Demo\\Form"));
    EXPECT_EQ(raw.GetDataType("Width"), rdInteger);
    EXPECT_EQ(raw.ReadBinaryData("Bytes"), (std::vector<std::uint8_t>{0x0A, 0xFF}));

    EXPECT_EQ(ini.ReadInteger("Form", "Width", 0), 5);
    // The integer comes back as text here, where TRegistry::ReadString raises for an integer.
    EXPECT_EQ(ini.ReadString("Form", "Width", ""), "5");
    // Caption holds "Main", which is no number, so the caller's default is returned and nothing is
    // raised.
    EXPECT_EQ(ini.ReadInteger("Form", "Caption", 9), 9);
    EXPECT_EQ(ini.ReadString("Other", "Caption", "none"), "none");
    EXPECT_TRUE(ini.SectionExists("form"));
    EXPECT_FALSE(ini.SectionExists("Other"));
    EXPECT_TRUE(ini.ValueExists("Form", "Caption"));
    TMemoryStream back;
    EXPECT_EQ(ini.ReadBinaryStream("Form", "Bytes", &back), 2);

    std::unique_ptr<TStringList> list(new TStringList);
    ini.ReadSections(list.get());
    EXPECT_EQ(Lines(*list), (std::vector<std::string>{"Form"}));
    ini.ReadSectionValues("Form", list.get());
    // The list is replaced, not extended: "Form" from ReadSections is gone. The binary value
    // appears by name with no text after the separator.
    EXPECT_EQ(Lines(*list), (std::vector<std::string>{"Width=5", "Caption=Main", "Bytes="}));
    ini.DeleteKey("Form", "Caption");
    EXPECT_FALSE(ini.ValueExists("Form", "Caption"));
    ini.EraseSection("Form");
    EXPECT_FALSE(ini.SectionExists("Form"));
    // Erasing a section removes its own key only; the key that holds the sections stays.
    EXPECT_TRUE(raw.KeyExists("\\Software\\Temp\\Demo"));
}

// Names may hold what the file's own syntax uses: each comes back as it was written.
TEST_F(RegistryTest, AwkwardNamesRoundTrip) {
    // In an INI file "=" ends a name, ";" starts a comment and brackets mark a section, while
    // outer blanks and line breaks are easily lost in a line.
    const std::vector<std::string> names = {"a=b", " lead", "trail ", ";comment",
                                            "[x]", "50%",   "@",      "two\nlines"};
    {
        TRegistry reg;
        // The key name has the same trouble inside a section header, down to its final blank.
        ASSERT_TRUE(reg.OpenKey("\\Software\\Key=1;[odd] ", true));
        for (size_t i = 0; i < names.size(); ++i)
            reg.WriteInteger(names[i], static_cast<int>(i));
        reg.WriteString("", "default");
    }
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("\\Software", false));
    std::unique_ptr<TStringList> keys(new TStringList);
    reg.GetKeyNames(keys.get());
    EXPECT_EQ(Lines(*keys), (std::vector<std::string>{"Key=1;[odd] "}));
    ASSERT_TRUE(reg.OpenKey("Key=1;[odd] ", false));
    std::unique_ptr<TStringList> values(new TStringList);
    reg.GetValueNames(values.get());
    std::vector<std::string> expected = names;
    expected.push_back("");
    // Nine entries are expected: the eight names and the default value, which must stay apart from
    // the value named "@".
    EXPECT_EQ(Lines(*values), expected);
    for (size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(reg.ReadInteger(names[i]), static_cast<int>(i)) << names[i];
    EXPECT_EQ(reg.ReadString(""), "default");
}

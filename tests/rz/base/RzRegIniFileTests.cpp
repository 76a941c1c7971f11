/*
 * Checks one settings store that keeps its values in an INI file or in the registry, as its path
 * type says. The tests write through the store and read back through it or through a plain
 * TIniFile or TRegistry, so the place where a value lands is checked as well as the value. An
 * empty path is replaced by a default taken from the application's title or executable name once
 * the store is used. The last test runs one sequence of operations over both kinds of storage.
 */
#include "platform/core/Stream.h"
#include "rz/base/RzRegIniFile.h"
#include "tests/rz/base/RzStorageFixture.h"

#include <gtest/gtest.h>

using RzRegIniFileTest = RzStorageTest;

TEST_F(RzRegIniFileTest, RegistryDefaultsToTheApplicationTitle) {
    FApp->Title = "Demo";
    TRzRegIniFile storage(nullptr);
    storage.SetPathType(ptRegistry);
    // Choosing the registry does not settle the path yet; the first write works out the default,
    // and Path then reports it.
    EXPECT_EQ(storage.Path(), "");
    storage.WriteInteger("Form", "Width", 5);
    EXPECT_EQ(storage.Path(), "\\Software\\Temp\\Demo");
    TRegistry reg;
    EXPECT_TRUE(reg.OpenKeyReadOnly("\\Software\\Temp\\Demo\\Form"));
    EXPECT_EQ(reg.ReadInteger("Width"), 5);
    EXPECT_EQ(storage.ReadInteger("Form", "Width", 0), 5);

    // Without a title the executable's name stands in.
    FApp->Title = "";
    // A new store is needed here, because the first one has already settled its path.
    TRzRegIniFile untitled(nullptr);
    untitled.SetPathType(ptRegistry);
    untitled.WriteString("S", "K", "v");
    // Folder and extension are both dropped: an executable /x/demo.bin would give the key
    // \Software\Temp\demo.
    EXPECT_EQ(untitled.Path(), "\\Software\\Temp\\" + ChangeFileExt(ExtractFileName(FApp->ExeName()), ""));
}

TEST_F(RzRegIniFileTest, IniFileDefaultsToTheExecutableName) {
    TRzRegIniFile storage(nullptr);
    storage.WriteString("Colors", "ColorA", "FFFFFF");
    const std::string expected = ChangeFileExt(FApp->ExeName(), ".ini");
    EXPECT_EQ(ExtractFileDir(expected) + "/", FTmp.Path() + "/");
    EXPECT_EQ(storage.Path(), expected);
    EXPECT_TRUE(FileExists(expected));
    // Opened while the store is still alive, so the value must have reached the disk without a
    // separate flush.
    TIniFile ini(expected);
    EXPECT_EQ(ini.ReadString("Colors", "ColorA", ""), "FFFFFF");

    // Another storage type opens the other place; nothing is copied over.
    storage.SetPath("");
    // The path was emptied first, so this switch falls back to the registry default instead of
    // taking the INI file's name for a key.
    storage.SetPathType(ptRegistry);
    EXPECT_FALSE(storage.ValueExists("Colors", "ColorA"));
    storage.WriteString("Colors", "ColorA", "000000");
    // Naming the old file again brings back its own value; the 000000 written to the registry has
    // not touched it.
    storage.SetPath(expected);
    storage.SetPathType(ptIniFile);
    EXPECT_EQ(storage.ReadString("Colors", "ColorA", ""), "FFFFFF");
}

TEST_F(RzRegIniFileTest, RegistrySectionValuesAreTypedLines) {
    TRzRegIniFile storage(nullptr);
    storage.SetPathType(ptRegistry);
    // The closing backslash is accepted: section Form is still the key directly below, as the one
    // opened further down shows.
    storage.SetPath("\\Software\\Vantlor\\");
    TStringList lines;
    // Put in so that a missing key is seen to empty the list, not merely to add nothing.
    lines.Add("stale");
    storage.ReadSectionValues("Form", &lines);
    EXPECT_TRUE(lines.Count() == 0); // the key is missing

    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("\\Software\\Vantlor\\Form", true));
    reg.WriteInteger("Width", 5);
    reg.WriteBinaryData("Bytes", {0x0A, 0xFF});
    reg.WriteString("Caption", "Main");
    reg.WriteExpandString("Path", "%HOME%");
    reg.WriteString("", "unnamed");
    storage.ReadSectionValues("Form", &lines);
    // The unnamed value is listed first, as Default, and the others follow by name, not in the
    // order of writing. Bytes become two hex digits and a space each, so 0x0A, 0xFF gives "0A FF "
    // with its last space, and %HOME% stays unexpanded.
    EXPECT_EQ(Lines(lines), (std::vector<std::string>{"Default=unnamed", "Bytes=0A FF ", "Caption=Main",
                                                      "Path=%HOME%", "Width=5"}));

    // The INI file lists its lines as they stand.
    TRzRegIniFile ini(nullptr);
    ini.SetPath(FTmp / "settings.ini");
    ini.WriteInteger("Form", "Width", 5);
    ini.WriteString("Form", "Caption", "Main");
    ini.ReadSectionValues("Form", &lines);
    EXPECT_EQ(Lines(lines), (std::vector<std::string>{"Width=5", "Caption=Main"}));
}

TEST_F(RzRegIniFileTest, EveryOperationReachesEitherStorage) {
    for (TRzPathType type : {ptIniFile, ptRegistry}) {
        TRzRegIniFile storage(nullptr);
        storage.SetPathType(type);
        storage.SetPath(type == ptIniFile ? FTmp / "all.ini" : "\\Software\\All");
        storage.WriteBool("S", "Bool", true);
        storage.WriteFloat("S", "Float", 2.5);
        storage.WriteDate("S", "Date", 45000);
        TMemoryStream bytes;
        const std::uint8_t data[] = {1, 2, 3};
        bytes.WriteBuffer(data, 3);
        // Writing left the position at 3; the stream is handed over from its first byte.
        bytes.SetPosition(0);
        storage.WriteBinaryStream("S", "Bin", &bytes);
        storage.WriteString("T", "Key", "x");
        EXPECT_TRUE(storage.ReadBool("S", "Bool", false)) << type;
        EXPECT_EQ(storage.ReadFloat("S", "Float", 0), 2.5) << type;
        EXPECT_EQ(storage.ReadDate("S", "Date", 0), 45000) << type;
        TMemoryStream back;
        EXPECT_EQ(storage.ReadBinaryStream("S", "Bin", &back), 3) << type;
        TStringList list;
        storage.ReadSections(&list);
        EXPECT_EQ(Lines(list), (std::vector<std::string>{"S", "T"})) << type;
        storage.ReadSection("S", &list);
        // Both storages give the names in the order of writing, although ReadSectionValues sorted
        // those of the registry.
        EXPECT_EQ(Lines(list), (std::vector<std::string>{"Bool", "Float", "Date", "Bin"})) << type;
        storage.DeleteKey("S", "Bool");
        EXPECT_FALSE(storage.ValueExists("S", "Bool")) << type;
        storage.EraseSection("T");
        EXPECT_FALSE(storage.SectionExists("T")) << type;
        // Erasing T must leave its neighbour alone, and S must also survive the loss of one of its
        // keys.
        EXPECT_TRUE(storage.SectionExists("S")) << type;
    }
}

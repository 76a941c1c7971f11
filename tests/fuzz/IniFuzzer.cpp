// Settings files: the text as read from disk (byte-order mark, line ends, sections, keys), every way
// of reading it back, and edits written through the file.
#include "platform/core/Exception.h"
#include "platform/core/IniFiles.h"
#include "platform/core/Stream.h"
#include "platform/core/Strings.h"
#include "tests/fuzz/FuzzSupport.h"

// Writes the input to a scratch file and parses it twice, first through TMemIniFile, where every
// listed key is read as each value type, then through TIniFile on the same path. Results are
// discarded, since only a crash or sanitizer report matters. Both passes share one try block, so
// an Exception from any read or edit ends the input and skips the steps after it.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    const std::string path = (fuzz::ScratchFolder() / "settings.ini").string();
    fuzz::WriteFile(path, Data, Size);
    try {
        TMemIniFile ini(path);
        TStringList sections, keys, values;
        ini.ReadSections(&sections);
        for (int s = 0; s < sections.Count(); ++s) {
            const std::string section = sections.Get(s);
            ini.ReadSection(section, &keys);
            ini.ReadSectionValues(section, &values);
            for (int k = 0; k < keys.Count(); ++k) {
                ini.ReadString(section, keys.Get(k), "");
                ini.ReadInteger(section, keys.Get(k), 0);
                ini.ReadFloat(section, keys.Get(k), 0);
                ini.ReadDateTime(section, keys.Get(k), 0);
                TMemoryStream bytes;
                ini.ReadBinaryStream(section, keys.Get(k), &bytes);
            }
        }
        TStringList lines;
        ini.GetStrings(&lines);
        // The edits below still use the section names listed before this round trip.
        ini.SetStrings(&lines);
        if (sections.Count() > 0) {
            ini.WriteString(sections.Get(0), "added", "value");
            // keys holds what the loop's last ReadSection left, so with several sections this name
            // may come from another section than the first.
            ini.DeleteKey(sections.Get(0), keys.Count() > 0 ? keys.Get(0) : "added");
            // With one section, index 1 - 1 = 0 erases the section just edited.
            ini.EraseSection(sections.Get(sections.Count() - 1));
        }

        // The write-through file reads and edits the same text.
        TIniFile file(path);
        file.ReadSections(&sections);
        if (sections.Count() > 0) {
            file.ReadSectionValues(sections.Get(0), &values);
            file.WriteString(sections.Get(0), "added", "value");
            file.DeleteKey(sections.Get(0), "added");
        }
    } catch (const Exception&) {
    }
    return 0;
}

#include "app/Multilang.h"

#include "app/FileNotices.h"
#include "app/VantlorSettings.h"
#include "platform/core/Files.h"
#include "platform/core/IniFiles.h"
#include "platform/core/Strings.h"

#include <algorithm>
#include <utility>

namespace {

const char* const kLangFileMask = "*.ini";
const char* const kLangNameKey = "name";
const char* const kLangAuthorKey = "author";

// A plain pointer on purpose: the runtime never destroys the manager at exit, when the folders its
// destructor writes to may already be gone. FreeLangManager is the one exit step that writes LangIndex.
MultiLangManager* TheLangManager = nullptr;

} // namespace

MultiLangManager::MultiLangManager() {
    const std::string folder = ExecutableFolder() + kLangFolderName + PathDelim;
    TSearchRec found;
    for (int rc = FindFirst(folder + kLangFileMask, faAnyFile, found); rc == 0; rc = FindNext(found)) {
        if (found.Attr & faDirectory) continue;
        const std::string path = folder + found.Name;
        TIniFile ini(path);
        std::string name = ini.ReadString(kLangGeneralSection, kLangNameKey, kUnknownLangName);
        if (name != kUnknownLangName)
            FLangList.push_back(
                {path, name, ini.ReadString(kLangGeneralSection, kLangAuthorKey, kUnknownLangName)});
    }
    FindClose(found);
    // Byte order: every uppercase letter sorts before every lowercase one.
    std::stable_sort(FLangList.begin(), FLangList.end(),
                     [](const LangFileInfo& a, const LangFileInfo& b) { return a.Name < b.Name; });

    int index = TIniFile(GetSettingsFilePath()).ReadInteger(kSettingsSection, kLangIndexKey, kNoLanguage);
    // Compared as unsigned numbers, so a negative index is out of range too.
    if (static_cast<unsigned>(index) >= FLangList.size()) index = kNoLanguage;
    if (index != kNoLanguage) LoadLanguage(index);
}

MultiLangManager::~MultiLangManager() {
    // At exit: a write that fails is told on stderr, and in a box while the main window shows.
    WriteAtExitOrTell([this] { WriteLangIndex(); });
}

void MultiLangManager::WriteLangIndex() {
    TIniFile(GetSettingsFilePath()).WriteInteger(kSettingsSection, kLangIndexKey, FLangIndex);
}

void MultiLangManager::LoadLanguage(int Index) {
    if (Index == FLangIndex && FLoaded) return;
    if (static_cast<unsigned>(Index) >= FLangList.size()) Index = kNoLanguage;
    FLangIndex = Index;
    if (Index == kNoLanguage) return;

    FTable.clear();
    TIniFile ini(FLangList[static_cast<size_t>(Index)].FileName);
    TStringList sections, keys;
    ini.ReadSections(&sections);
    for (int s = 0; s < sections.Count(); ++s) {
        const std::string section = sections.Get(s);
        auto [entry, added] = FTable.try_emplace(section, std::make_unique<SectionResMap>());
        if (!added) continue; // the first section of a name stays
        ini.ReadSection(section, &keys);
        for (int k = 0; k < keys.Count(); ++k) {
            const std::string key = keys.Get(k);
            if (!entry->second->count(key)) entry->second->emplace(key, ini.ReadString(section, key, ""));
        }
    }
    FLoaded = true;
}

std::string MultiLangManager::GetString(const std::string& Section, const std::string& Key,
                                        const std::string& Default) {
    if (!FLoaded) LoadLanguage(FLangIndex);
    auto section = FTable.find(Section);
    if (section == FTable.end()) return Default;
    auto text = section->second->find(Key);
    return text == section->second->end() ? Default : text->second;
}

MultiLangManager& LangManager() {
    if (!TheLangManager) CreateLangManager();
    return *TheLangManager;
}

void CreateLangManager() {
    if (!TheLangManager) TheLangManager = new MultiLangManager;
}

void FreeLangManager() {
    delete std::exchange(TheLangManager, nullptr);
}

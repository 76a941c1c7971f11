#pragma once
// Translated interface texts. The language files are the "*.ini" files of the Lang folder beside the
// executable: section GENERAL names the language (name, author) and every other section holds texts
// under two- or three-digit keys. The chosen file's index is kept as LangIndex in the settings file;
// with no language chosen every look-up gives the caller's built-in English text.
#include <map>
#include <memory>
#include <string>
#include <vector>

inline constexpr const char* kLangFolderName = "Lang";
inline constexpr const char* kLangIndexKey = "LangIndex";
inline constexpr const char* kLangGeneralSection = "GENERAL";
// The name a file without a language name reads as; such a file is not listed.
inline constexpr const char* kUnknownLangName = "Unknow";
constexpr int kNoLanguage = -1;

struct LangFileInfo {
    std::string FileName; // full path
    std::string Name;
    std::string Author;
};

// Key to text, ordered byte-wise, so look-ups are exact and case-sensitive.
using SectionResMap = std::map<std::string, std::string>;

class MultiLangManager {
public:
    // Lists the language files sorted by name, reads and checks LangIndex and loads that language.
    MultiLangManager();
    // Writes LangIndex back (-1 when it was invalid).
    ~MultiLangManager();
    MultiLangManager(const MultiLangManager&) = delete;
    MultiLangManager& operator=(const MultiLangManager&) = delete;

    // Replaces the texts by those of language Index; -1 (or any index outside the list) chooses none
    // and keeps the texts loaded so far.
    void LoadLanguage(int Index);
    // The text of Key in Section of the chosen language, else Default.
    std::string GetString(const std::string& Section, const std::string& Key,
                          const std::string& Default = "");

    const std::vector<LangFileInfo>& Languages() const { return FLangList; }
    int LangIndex() const { return FLangIndex; }

private:
    void WriteLangIndex();

    std::vector<LangFileInfo> FLangList;
    std::map<std::string, std::unique_ptr<SectionResMap>> FTable;
    int FLangIndex = kNoLanguage;
    bool FLoaded = false;
};

// The one language manager: created on first use (or by CreateLangManager at start-up).
MultiLangManager& LangManager();
void CreateLangManager();
// Writes LangIndex and destroys the manager when it exists. The application's exit calls it; a
// process that never does leaves LangIndex as it was.
void FreeLangManager();

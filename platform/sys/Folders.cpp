/*
 * Answers Windows-style requests for special folders from the environment and the desktop's
 * user-dirs file. Documents and desktop folders go through one search: the configured path, then
 * the usual name under the home folder, then the home folder itself. Nothing is cached, so each
 * request reads the settings again.
 */
#include "platform/sys/Folders.h"

#include "platform/core/Files.h"

#include <cstdlib>
#include <fstream>
#include <vector>

namespace win {

namespace {

std::string Env(const char* Name) {
    const char* value = std::getenv(Name);
    return value ? value : "";
}

// Expands "$HOME" and "${HOME}" as the user-dirs file writes them; other text stays.
std::string ExpandHome(std::string Value, const std::string& Home) {
    for (const char* token : {"${HOME}", "$HOME"}) {
        // Only the first occurrence of each form is replaced; a value without one comes back
        // unchanged.
        size_t at = Value.find(token);
        if (at != std::string::npos) Value.replace(at, std::char_traits<char>::length(token), Home);
    }
    return Value;
}

// Key="..." from user-dirs.dirs, "" when the file or the line is missing.
std::string FromUserDirs(const std::string& Home, const std::string& Key) {
    std::string config = Env("XDG_CONFIG_HOME");
    if (config.empty()) config = Home + "/.config";
    std::ifstream file(config + "/user-dirs.dirs");
    std::string line, found;
    const std::string key = Key + "=";
    while (std::getline(file, line)) {
        size_t start = line.find_first_not_of(" \t");
        // The key includes its "=", so a longer key with the same start does not match. Comment
        // lines fail the comparison as well.
        if (start == std::string::npos || line.compare(start, key.size(), key) != 0) continue;
        std::string value = line.substr(start + key.size());
        // Blanks and a carriage return at the end must go first, or the closing quote would not be
        // the last character and the quotes would stay.
        while (!value.empty() && (value.back() == '\r' || value.back() == ' ' || value.back() == '\t'))
            value.pop_back();
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        // No early exit: a later line for the same key replaces an earlier one, as it would if a
        // shell read the file.
        found = value;
    }
    return found.empty() ? found : ExpandHome(found, Home);
}

// One of the desktop's user folders: as configured, else the usual name under the home folder, else
// the home folder itself.
std::string UserFolder(const char* Key, const char* Usual, bool Create) {
    std::string home = ExcludeTrailingPathDelimiter(Env("HOME"));
    std::string configured = FromUserDirs(home, Key);
    // The file takes precedence over the environment variable of the same name.
    if (configured.empty()) configured = Env(Key);
    std::vector<std::string> candidates;
    if (!configured.empty()) candidates.push_back(ExcludeTrailingPathDelimiter(configured));
    if (!home.empty()) candidates.push_back(home + "/" + Usual);
    // An existing folder is preferred even when creation is allowed: if the configured one is
    // missing but the usual one exists, the usual one is returned and nothing is made.
    for (const std::string& folder : candidates)
        if (DirectoryExists(folder)) return folder;
    // Only the first candidate is created, which is the configured folder when there is one. If
    // that fails, the home folder is returned, which is empty when HOME is unset.
    if (Create && !candidates.empty() && ForceDirectories(candidates.front())) return candidates.front();
    return home;
}

} // namespace

std::string GetTempPath() {
    std::string dir = Env("TMPDIR");
    // A TMPDIR that names no existing folder is ignored, so callers do not get a path they cannot
    // write under.
    if (dir.empty() || !DirectoryExists(dir)) dir = "/tmp";
    return IncludeTrailingPathDelimiter(dir);
}

std::string GetLongPathName(const std::string& ShortPath) {
    return ShortPath;
}

std::string SHGetSpecialFolderPath(const void* Owner, int Folder, bool Create) {
    switch (Folder) {
    case CSIDL_PERSONAL:
        return UserFolder("XDG_DOCUMENTS_DIR", "Documents", Create);
    case CSIDL_DESKTOP:
        return UserFolder("XDG_DESKTOP_DIR", "Desktop", Create);
    case CSIDL_PROFILE:
        return ExcludeTrailingPathDelimiter(Env("HOME"));
    default:
        return {};
    }
}

} // namespace win

#pragma once
// The process-wide settings: default drive, output folder, preferred languages, the three output
// naming patterns and five switches. Loaded from section Settings of the settings file beside the
// executable when the application starts, changed in memory while it runs, written back at exit.
#include <string>

inline constexpr const char* kSettingsFileName = "Vantlor.ini";
inline constexpr const char* kSettingsSection = "Settings";

// The settings file beside the executable.
std::string GetSettingsFilePath();

class VantlorSettings {
public:
    // Reads the twelve keys; a missing file or key gives the key's default. A file that is there but
    // cannot be read gives every default, is reported once, and is never written over (Save's writes
    // to it are dropped).
    void Load();
    // Writes the twelve keys; other keys and sections of the file stay as they are. A write that fails
    // raises EIniFileException, which names the file and the system's reason.
    void Save();

    std::string DefaultDVDRom;
    std::string DefaultOutputFolder;
    std::string DefaultAudioLang;
    std::string DefaultSubtitleLang;
    std::string SingleFileSymbols;
    std::string MultiFilesSymbols;
    std::string ByChapterMultiFilesSymbols;
    bool Shutdown = false;
    bool PreviewMovie = true;
    bool OnlySelectMainMovie = true;
    bool DontShowNotAvailableTitles = false;
    bool ClearExistsTasks = true;
};

// The one settings object: the first call creates and loads it, later calls return the same object.
VantlorSettings* GetVantlorSettings();
// Saves and destroys the settings object when it exists; a second call does nothing. A write that
// fails is told (ReportUnwritableFileAtExit), never raised.
void FreeVantlorSettings();
// The application's lifetime of the object (created at start, saved at exit) is AppStores'.

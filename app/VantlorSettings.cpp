/*
 * Keeps one settings object for the process in TheSettings and carries its fields between memory
 * and the ini file. The first GetVantlorSettings call makes the object and runs Load;
 * FreeVantlorSettings takes it out of the holder, has Save write it and then destroys it. Load and
 * Save meet only through the key names, so a key renamed in one of them alone would lose its value
 * between two runs.
 */
#include "app/VantlorSettings.h"

#include "app/FileNotices.h"
#include "app/Myshelllib.h"
#include "platform/core/Files.h"
#include "platform/core/IniFiles.h"
#include "platform/sys/Locale.h"

#include <memory>

namespace {

const char* const kOutputFolderName = "Vantlor Output";
const char* const kDefaultSingleFileSymbols = "<volumelabel>_T<title_index>[angle_index][clips_number]";
const char* const kDefaultMultiFilesSymbols = "<volumelabel>_T<title_index>[angle_index]_<clips_number>";
const char* const kDefaultByChapterMultiFilesSymbols =
    "<volumelabel>_T<title_index>[angle_index]_C<chapter_index>";
constexpr bool kDefaultShutdown = false;
constexpr bool kDefaultPreviewMovie = true;
constexpr bool kDefaultOnlySelectMainMovie = true;
constexpr bool kDefaultDontShowNotAvailableTitles = false;
constexpr bool kDefaultClearExistsTasks = true;

std::unique_ptr<VantlorSettings> TheSettings;

} // namespace

std::string GetSettingsFilePath() {
    // No separator is added here, so ExecutableFolder has to return its path with one at the end.
    return ExecutableFolder() + kSettingsFileName;
}

void VantlorSettings::Load() {
    TIniFile ini(GetSettingsFilePath());
    DefaultDVDRom = ini.ReadString(kSettingsSection, "DefaultDVDRom", "");
    // GetMyDocumentsFolder returns no trailing separator, hence the first PathDelim; the second
    // makes the default folder end in one. The text is built on each load, also when the file
    // names another folder.
    const std::string outputFolder = GetMyDocumentsFolder() + PathDelim + kOutputFolderName + PathDelim;
    DefaultOutputFolder = ini.ReadString(kSettingsSection, "DefaultOutputFolder", outputFolder);
    SingleFileSymbols = ini.ReadString(kSettingsSection, "SingleFileSymbols", kDefaultSingleFileSymbols);
    MultiFilesSymbols = ini.ReadString(kSettingsSection, "MultiFilesSymbols", kDefaultMultiFilesSymbols);
    ByChapterMultiFilesSymbols =
        ini.ReadString(kSettingsSection, "ByChapterMultiFilesSymbols", kDefaultByChapterMultiFilesSymbols);
    Shutdown = ini.ReadBool(kSettingsSection, "Shutdown", kDefaultShutdown);
    PreviewMovie = ini.ReadBool(kSettingsSection, "PreviewMovie", kDefaultPreviewMovie);
    OnlySelectMainMovie = ini.ReadBool(kSettingsSection, "OnlySelectMainMovie", kDefaultOnlySelectMainMovie);
    DontShowNotAvailableTitles =
        ini.ReadBool(kSettingsSection, "DontShowNotAvailableTitles", kDefaultDontShowNotAvailableTitles);
    // One name is the default for both audio and subtitles; it comes from the fixed en-US locale,
    // not from the user's own.
    const std::string englishName = win::GetLocaleInfo(win::LOCALE_EN_US, win::LOCALE_SLANGUAGE);
    DefaultAudioLang = ini.ReadString(kSettingsSection, "DefaultAudioLang", englishName);
    DefaultSubtitleLang = ini.ReadString(kSettingsSection, "DefaultSubtitleLang", englishName);
    ClearExistsTasks = ini.ReadBool(kSettingsSection, "ClearExistsTasks", kDefaultClearExistsTasks);
    // The defaults stand, and the file, which the writes at exit leave alone, keeps what it holds.
    if (const std::string Cause = ini.ReadError(); !Cause.empty())
        ReportUnreadableFile(ini.FileName(), Cause);
}

// Values that are still defaults are written too. Once saved they come from the file at the next
// start, so a later change to a constant above no longer reaches them.
void VantlorSettings::Save() {
    TIniFile ini(GetSettingsFilePath());
    ini.WriteString(kSettingsSection, "DefaultDVDRom", DefaultDVDRom);
    ini.WriteString(kSettingsSection, "DefaultOutputFolder", DefaultOutputFolder);
    ini.WriteString(kSettingsSection, "SingleFileSymbols", SingleFileSymbols);
    ini.WriteString(kSettingsSection, "MultiFilesSymbols", MultiFilesSymbols);
    ini.WriteString(kSettingsSection, "ByChapterMultiFilesSymbols", ByChapterMultiFilesSymbols);
    ini.WriteBool(kSettingsSection, "Shutdown", Shutdown);
    ini.WriteBool(kSettingsSection, "PreviewMovie", PreviewMovie);
    ini.WriteBool(kSettingsSection, "OnlySelectMainMovie", OnlySelectMainMovie);
    ini.WriteBool(kSettingsSection, "DontShowNotAvailableTitles", DontShowNotAvailableTitles);
    ini.WriteString(kSettingsSection, "DefaultAudioLang", DefaultAudioLang);
    ini.WriteString(kSettingsSection, "DefaultSubtitleLang", DefaultSubtitleLang);
    ini.WriteBool(kSettingsSection, "ClearExistsTasks", ClearExistsTasks);
}

VantlorSettings* GetVantlorSettings() {
    if (!TheSettings) {
        // The holder is filled before Load runs: a call from inside Load would get this object
        // instead of starting a second load.
        TheSettings = std::make_unique<VantlorSettings>();
        TheSettings->Load();
    }
    return TheSettings.get();
}

void FreeVantlorSettings() {
    // The object goes even when writing the file fails.
    std::unique_ptr<VantlorSettings> settings = std::move(TheSettings);
    // TheSettings is already null here, so a GetVantlorSettings call from now on would make and
    // load a new object.
    if (settings) WriteAtExitOrTell([&] { settings->Save(); });
}

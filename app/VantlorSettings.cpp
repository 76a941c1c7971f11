#include "app/VantlorSettings.h"

#include "app/Myshelllib.h"
#include "platform/core/Files.h"
#include "platform/core/IniFiles.h"
#include "platform/sys/Locale.h"

#include <memory>

namespace {

const char* const OutputFolderName = "Vantlor Output";
const char* const DefaultSingleFileSymbols = "<volumelabel>_T<title_index>[angle_index][clips_number]";
const char* const DefaultMultiFilesSymbols = "<volumelabel>_T<title_index>[angle_index]_<clips_number>";
const char* const DefaultByChapterMultiFilesSymbols =
    "<volumelabel>_T<title_index>[angle_index]_C<chapter_index>";
constexpr bool DefaultShutdown = false;
constexpr bool DefaultPreviewMovie = true;
constexpr bool DefaultOnlySelectMainMovie = true;
constexpr bool DefaultDontShowNotAvailableTitles = false;
constexpr bool DefaultClearExistsTasks = true;

std::unique_ptr<VantlorSettings> TheSettings;

} // namespace

std::string GetSettingsFilePath() {
    return ExecutableFolder() + SettingsFileName;
}

void VantlorSettings::Load() {
    TIniFile ini(GetSettingsFilePath());
    DefaultDVDRom = ini.ReadString(SettingsSection, "DefaultDVDRom", "");
    const std::string outputFolder = GetMyDocumentsFolder() + PathDelim + OutputFolderName + PathDelim;
    DefaultOutputFolder = ini.ReadString(SettingsSection, "DefaultOutputFolder", outputFolder);
    SingleFileSymbols = ini.ReadString(SettingsSection, "SingleFileSymbols", DefaultSingleFileSymbols);
    MultiFilesSymbols = ini.ReadString(SettingsSection, "MultiFilesSymbols", DefaultMultiFilesSymbols);
    ByChapterMultiFilesSymbols =
        ini.ReadString(SettingsSection, "ByChapterMultiFilesSymbols", DefaultByChapterMultiFilesSymbols);
    Shutdown = ini.ReadBool(SettingsSection, "Shutdown", DefaultShutdown);
    PreviewMovie = ini.ReadBool(SettingsSection, "PreviewMovie", DefaultPreviewMovie);
    OnlySelectMainMovie = ini.ReadBool(SettingsSection, "OnlySelectMainMovie", DefaultOnlySelectMainMovie);
    DontShowNotAvailableTitles =
        ini.ReadBool(SettingsSection, "DontShowNotAvailableTitles", DefaultDontShowNotAvailableTitles);
    const std::string englishName = win::GetLocaleInfo(win::LOCALE_EN_US, win::LOCALE_SLANGUAGE);
    DefaultAudioLang = ini.ReadString(SettingsSection, "DefaultAudioLang", englishName);
    DefaultSubtitleLang = ini.ReadString(SettingsSection, "DefaultSubtitleLang", englishName);
    ClearExistsTasks = ini.ReadBool(SettingsSection, "ClearExistsTasks", DefaultClearExistsTasks);
}

void VantlorSettings::Save() {
    TIniFile ini(GetSettingsFilePath());
    ini.WriteString(SettingsSection, "DefaultDVDRom", DefaultDVDRom);
    ini.WriteString(SettingsSection, "DefaultOutputFolder", DefaultOutputFolder);
    ini.WriteString(SettingsSection, "SingleFileSymbols", SingleFileSymbols);
    ini.WriteString(SettingsSection, "MultiFilesSymbols", MultiFilesSymbols);
    ini.WriteString(SettingsSection, "ByChapterMultiFilesSymbols", ByChapterMultiFilesSymbols);
    ini.WriteBool(SettingsSection, "Shutdown", Shutdown);
    ini.WriteBool(SettingsSection, "PreviewMovie", PreviewMovie);
    ini.WriteBool(SettingsSection, "OnlySelectMainMovie", OnlySelectMainMovie);
    ini.WriteBool(SettingsSection, "DontShowNotAvailableTitles", DontShowNotAvailableTitles);
    ini.WriteString(SettingsSection, "DefaultAudioLang", DefaultAudioLang);
    ini.WriteString(SettingsSection, "DefaultSubtitleLang", DefaultSubtitleLang);
    ini.WriteBool(SettingsSection, "ClearExistsTasks", ClearExistsTasks);
}

VantlorSettings* GetVantlorSettings() {
    if (!TheSettings) {
        TheSettings = std::make_unique<VantlorSettings>();
        TheSettings->Load();
    }
    return TheSettings.get();
}

void FreeVantlorSettings() {
    // The object goes even when writing the file fails.
    std::unique_ptr<VantlorSettings> settings = std::move(TheSettings);
    if (settings) settings->Save();
}

VantlorSettingsInit::VantlorSettingsInit() {
    GetVantlorSettings();
}

VantlorSettingsInit::~VantlorSettingsInit() {
    try {
        FreeVantlorSettings();
    } catch (...) {
        // At exit there is nobody left to tell that the settings file could not be written.
    }
}

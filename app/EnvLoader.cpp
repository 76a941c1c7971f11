/*
 * Turns the scrambled environment file into the fields of one process-wide object. The constructor
 * fills in the built-in values; Load then reads the whole file into a string, unscrambles it,
 * parses it as INI text and reads its keys over those values. Texts, numbers and flags hand in the
 * current field as the fallback, so a missing key keeps it, whereas a missing rectangle key gives
 * four zeros. The per-format tables and records are matched by index alone. EnvLoader only builds
 * the object, so code that needs the installation's own values must run after Load.
 */
#include "app/EnvLoader.h"

#include "platform/core/Files.h"
#include "platform/core/IniFiles.h"
#include "platform/core/Stream.h"
#include "platform/core/Strings.h"
#include "platform/core/Text.h"

#include <algorithm>

namespace {

// Must stay parseable by StrToRect: a text that fails there would leave the old rectangle standing
// instead of clearing it.
const char* const kMissingRectText = "0,0,0,0";

// Runs parallel to kEnvFormatWords, so both lists must change together: index 2 pairs "RMVB,RM"
// with the word REAL, index 4 pairs "MPEG1/2" with MPEG.
const char* const kDefaultFormatTexts[kEnvFormatCount] = {
    "AVI", "WMV", "RMVB,RM", "MP4", "MPEG1/2", "MOV", "3GP,3G2", "FLV", "MP3",
    "WMA", "WAV", "OGG",     "RA",  "AAC",     "APE", "MPC",     "FLAC"};

// The unscrambled text, read as the platform's settings file reads a file on disk: one pair of double
// quotes around a stored value is removed, for numbers and flags as well as for texts.
class EnvironmentText : public TMemIniFile {
public:
    explicit EnvironmentText(const std::string& Text) : TMemIniFile("") {
        TStringList lines;
        lines.SetText(Text);
        SetStrings(&lines);
    }

    std::string ReadString(const std::string& Section, const std::string& Ident,
                           const std::string& Default) override {
        // The fallback goes back untouched, so quotes that belong to a default are kept.
        if (!ValueExists(Section, Ident)) return Default;
        std::string value = TMemIniFile::ReadString(Section, Ident, Default);
        // The length test keeps a single quote character from counting as both the opening and the
        // closing one. A stored "" becomes an empty text, and only the outer pair goes when quotes
        // are nested.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        return value;
    }
};

std::string ReadText(TCustomIniFile& Ini, const std::string& Key, const std::string& Default) {
    return Ini.ReadString(kEnvironmentSection, Key, Default);
}

int ReadNumber(TCustomIniFile& Ini, const std::string& Key, int Default) {
    return Ini.ReadInteger(kEnvironmentSection, Key, Default);
}

bool ReadFlag(TCustomIniFile& Ini, const std::string& Key, bool Default) {
    return Ini.ReadBool(kEnvironmentSection, Key, Default);
}

// A rectangle key that is missing reads as an empty rectangle; one that does not parse leaves the
// rectangle as it was.
void ReadRect(TCustomIniFile& Ini, const std::string& Key, win::RECT& Rect) {
    StrToRect(ReadText(Ini, Key, kMissingRectText), Rect);
}

// Other programs may read the file meanwhile but not write to it, so the size taken here still
// fits when the bytes are read. A file that cannot be opened or read in full raises an exception
// instead of returning a partial text.
std::string ReadWholeFile(const std::string& Path) {
    TFileStream file(Path, fmOpenRead | fmShareDenyWrite);
    std::string bytes(static_cast<size_t>(file.Size()), '\0');
    if (!bytes.empty()) file.ReadBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
    return bytes;
}

} // namespace

// A word is part of the key names in the file, so changing one makes Load look for other keys. It
// also gives the default picture name. The video formats must stay in the first
// kEnvVideoFormatCount places, because the constructor decides by index which formats are shown.
const char* const kEnvFormatWords[kEnvFormatCount] = {"AVI", "WMV", "REAL", "MP4", "MPEG", "MOV",
                                                      "3GP", "FLV", "MP3",  "WMA", "WAV",  "OGG",
                                                      "RA",  "AAC", "APE",  "MPC", "FLAC"};

// Cuts off a number at each of three commas and takes the whole remainder as the fourth.
// "16,0,636,83" gives 16, 0, 636 and 83; "1,2,3" fails in the third round for want of a comma, and
// "1,2,3,4,5" fails because "4,5" is no integer.
bool StrToRect(const std::string& Text, win::RECT& Rect) {
    int parts[3];
    std::string rest = Text;
    for (int& part : parts) {
        size_t comma = rest.find(',');
        if (comma == std::string::npos || !TryStrToInt(rest.substr(0, comma), part)) return false;
        rest = rest.substr(comma + 1);
    }
    int bottom;
    if (!TryStrToInt(rest, bottom)) return false;
    // The numbers are collected in locals and stored only here, so a failure half way leaves the
    // caller's rectangle whole.
    Rect = win::RECT{parts[0], parts[1], parts[2], bottom};
    return true;
}

// Works on its own copy of the bytes and keeps their number. With the key 0xD6 the letter A (0x41)
// becomes 0x97, and a second pass turns 0x97 back into 0x41.
std::string ScrambleEnvironment(std::string Bytes) {
    for (char& c : Bytes)
        c = static_cast<char>(static_cast<unsigned char>(c) ^ kEnvironmentScrambleKey);
    return Bytes;
}

TarselVCEnvLoader::TarselVCEnvLoader() {
    for (int i = 0; i < kEnvFormatCount; ++i) {
        // The word REAL, for example, gives "real.png".
        MainFormIconFiles[i] = LowerCase(kEnvFormatWords[i]) + ".png";
        // Indexes 0 to 7 start out shown and 8 to 16 hidden, until the file's Show keys say
        // otherwise.
        FormatInfos[i].Show = i < kEnvVideoFormatCount;
        FormatInfos[i].Text = kDefaultFormatTexts[i];
    }
}

// The file is read and parsed before the first field is assigned, so an exception while opening or
// reading it leaves the values as they were.
bool TarselVCEnvLoader::Load(const std::string& Path) {
    if (!FileExists(Path)) return false;

    // The unscrambled text is parsed where it lies in memory: the installation's data never reaches
    // the disk in readable form.
    EnvironmentText ini(ScrambleEnvironment(ReadWholeFile(Path)));

    ApplicationName = ReadText(ini, "ApplicationName", ApplicationName);
    ApplicationVersion = ReadText(ini, "ApplicationVersion", ApplicationVersion);
    ApplicationBuild = ReadText(ini, "ApplicationBuild", ApplicationBuild);
    SkinPath = ReadText(ini, "SkinPath", SkinPath);
    ApplicationIcon = ReadText(ini, "ApplicationIcon", ApplicationIcon);
    ProfilePath = ReadText(ini, "ProfilePath", ProfilePath);
    HelpFile = ReadText(ini, "HelpFile", HelpFile);
    ConfigFile = ReadText(ini, "ConfigFile", ConfigFile);
    DefaultOutputFolder = ReadText(ini, "DefaultOutputFolder", DefaultOutputFolder);
    LastVideoProfileFileName = ReadText(ini, "LastVideoProfileFileName", LastVideoProfileFileName);
    AudioEncoderPluginPath = ReadText(ini, "AudioEncoderPluginPath", AudioEncoderPluginPath);
    nDefaultFormat = ReadNumber(ini, "nDefaultFormat", nDefaultFormat);
    CoverFormBackgroundFile = ReadText(ini, "CoverFormBackgroundFile", CoverFormBackgroundFile);
    CoverVersionTextPosX = ReadNumber(ini, "CoverVersionTextPosX", CoverVersionTextPosX);
    CoverVersionTextPosY = ReadNumber(ini, "CoverVersionTextPosY", CoverVersionTextPosY);
    CoverVersionTextColor = ReadNumber(ini, "CoverVersionTextColor", CoverVersionTextColor);
    CoverCopyrightText = ReadText(ini, "CoverCopyrightText", CoverCopyrightText);
    CoverCopyrightTextPosX = ReadNumber(ini, "CoverCopyrightTextPosX", CoverCopyrightTextPosX);
    CoverCopyrightTextPosY = ReadNumber(ini, "CoverCopyrightTextPosY", CoverCopyrightTextPosY);
    CoverCopyrightTextColor = ReadNumber(ini, "CoverCopyrightTextColor", CoverCopyrightTextColor);
    CoverLoadInfoTextPosX = ReadNumber(ini, "CoverLoadInfoTextPosX", CoverLoadInfoTextPosX);
    CoverLoadInfoTextPosY = ReadNumber(ini, "CoverLoadInfoTextPosY", CoverLoadInfoTextPosY);
    CoverLoadInfoTextColor = ReadNumber(ini, "CoverLoadInfoTextColor", CoverLoadInfoTextColor);
    MainFormFileListBackgroundFile =
        ReadText(ini, "MainFormFileListBackgroundFile", MainFormFileListBackgroundFile);
    MainFormShowPSPTransfer = ReadFlag(ini, "MainFormShowPSPTransfer", MainFormShowPSPTransfer);
    MainFormStarTimeTagLeft = ReadNumber(ini, "MainFormStarTimeTagLeft", MainFormStarTimeTagLeft);
    MainFormEndTimeTagLeft = ReadNumber(ini, "MainFormEndTimeTagLeft", MainFormEndTimeTagLeft);
    MainFormProfileListIconWidth =
        ReadNumber(ini, "MainFormProfileListIconWidth", MainFormProfileListIconWidth);
    MainFormProfileListIconHeight =
        ReadNumber(ini, "MainFormProfileListIconHeight", MainFormProfileListIconHeight);
    // Index 0 reads "MainFormAVIIconFile" and falls back on the "avi.png" set by the constructor.
    for (int i = 0; i < kEnvFormatCount; ++i) {
        std::string key = std::string("MainForm") + kEnvFormatWords[i] + "IconFile";
        MainFormIconFiles[i] = ReadText(ini, key, MainFormIconFiles[i]);
    }
    DVDSourceFormImageFile = ReadText(ini, "DVDSourceFormImageFile", DVDSourceFormImageFile);
    IconsPanelHeight = ReadNumber(ini, "IconsPanelHeight", IconsPanelHeight);
    OutputSettingsIconsBackgroundFile =
        ReadText(ini, "OutputSettingsIconsBackgroundFile", OutputSettingsIconsBackgroundFile);

    // Whatever the file holds, the help file is taken from the executable's folder.
    HelpFile = ExecutableFolder() + HelpFile;

    // Here the built-in 16,0,636,83 survives only a text that does not parse; a file without the
    // key sets the rectangle to zeros.
    ReadRect(ini, "IconsBackgroundRect", IconsBackgroundRect);

    for (int i = 0; i < kEnvFormatCount; ++i) {
        const std::string word = kEnvFormatWords[i];
        // For the word AVI the keys are "ShowAVIFormat", "AVIIconRect", "AVIText" and
        // "AVITextRect".
        ReadFormatInfo(ini, "Show" + word + "Format", word + "IconRect", word + "Text", word + "TextRect",
                       FormatInfos[i]);
    }

    // Never more modes than slots: a larger count reads the four slots and is stored as four. A count
    // of 0 or below reads none and is kept as it is.
    PreviewModeCount = std::min(ReadNumber(ini, "PreviewModeCount", PreviewModeCount), kPreviewModeSlotCount);
    // Keys count from 1 and slots from 0, so "PreviewModeName1" fills slot 0. Slots beyond the
    // count keep their built-in contents.
    for (int n = 1; n <= PreviewModeCount; ++n) {
        PreviewModeInfo& slot = AddtionalPreviewMode[n - 1];
        const std::string number = IntToStr(n);
        slot.Name = ReadText(ini, "PreviewModeName" + number, slot.Name);
        slot.FixAspectRatio = ReadFlag(ini, "PreviewModeFixAspectRatio" + number, slot.FixAspectRatio);
        slot.Width = ReadNumber(ini, "PreviewModeWidth" + number, slot.Width);
        slot.Height = ReadNumber(ini, "PreviewModeHeight" + number, slot.Height);
    }
    return true;
}

// The record has to hold its defaults already: Show and Text fall back on them, while both
// rectangles are cleared when their keys are missing.
void TarselVCEnvLoader::ReadFormatInfo(TCustomIniFile& Ini, const std::string& ShowKey,
                                       const std::string& IconRectKey, const std::string& TextKey,
                                       const std::string& TextRectKey, FormatInfo& Info) {
    Info.Show = ReadFlag(Ini, ShowKey, Info.Show);
    Info.Text = ReadText(Ini, TextKey, Info.Text);
    ReadRect(Ini, TextRectKey, Info.TextRect);
    ReadRect(Ini, IconRectKey, Info.IconRect);
}

// The local static is built once, on the first call, and later calls return the same object.
// Calling it reads no file.
TarselVCEnvLoader& EnvLoader() {
    static TarselVCEnvLoader loader;
    return loader;
}

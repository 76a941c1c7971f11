#pragma once
// The installation's fixed data from the environment file beside the executable: application texts,
// picture files and positions, one icon, text and pair of rectangles per output format, the profile
// and plug-in folders and up to four extra preview modes. The file is an INI text scrambled byte by
// byte; it is read once at start and never written.
#include "platform/gdi/Types.h"

#include <string>

class TCustomIniFile;

// The key every byte of the environment file is XOR-ed with; the scrambling is its own inverse.
constexpr unsigned char kEnvironmentScrambleKey = 0xD6;
inline constexpr const char* kEnvironmentFileName = "Vantlor.dat";
inline constexpr const char* kEnvironmentSection = "Environment";

constexpr int kEnvFormatCount = 17;
// The format words in record order; they name each format's keys.
extern const char* const kEnvFormatWords[kEnvFormatCount];
constexpr int kEnvVideoFormatCount = 8; // AVI to FLV come first, then the nine audio formats

constexpr int kPreviewModeSlotCount = 4;

struct FormatInfo {
    bool Show = false;
    win::RECT IconRect;
    std::string Text;
    win::RECT TextRect;
};

struct PreviewModeInfo {
    std::string Name;
    bool FixAspectRatio = false;
    int Width = 0;
    int Height = 0;
};

// Parses "left,top,right,bottom" (the last number is all that follows the third comma). Only when all
// four are integers is Rect written and true returned.
bool StrToRect(const std::string& Text, win::RECT& Rect);

// Scrambles or unscrambles the bytes of the environment file.
std::string ScrambleEnvironment(std::string Bytes);

class TarselVCEnvLoader {
public:
    TarselVCEnvLoader();

    // False when no file exists at Path (nothing changes). Otherwise unscrambles the file in memory,
    // reads every key over the current values and returns true; nothing of it is ever written to disk.
    bool Load(const std::string& Path);
    // Reads one format's four keys into its record.
    void ReadFormatInfo(TCustomIniFile& Ini, const std::string& ShowKey, const std::string& IconRectKey,
                        const std::string& TextKey, const std::string& TextRectKey, FormatInfo& Info);

    std::string ApplicationName = "Tarsel Ostrel";
    std::string ApplicationVersion = "3.5.0";
    std::string ApplicationBuild = "20080101";
    std::string SkinPath = ".\\Skin\\Ostrel\\";
    std::string ApplicationIcon = "AppIcon.ico";
    std::string ProfilePath = ".\\profiles\\";
    std::string HelpFile = ".\\tarselostrel.chm"; // made absolute by Load
    std::string ConfigFile = ".\\LastSettings.ini";
    std::string DefaultOutputFolder = "My Videos";
    std::string LastVideoProfileFileName = "LastVideoProfile.pf";
    std::string AudioEncoderPluginPath = ".\\";
    int nDefaultFormat = 0;
    std::string CoverFormBackgroundFile = "Cover.jpg";
    int CoverVersionTextPosX = 370;
    int CoverVersionTextPosY = 15;
    int CoverVersionTextColor = 0;
    std::string CoverCopyrightText = "Copyright (C) Tarsel Ostrel. All rights reserved.";
    int CoverCopyrightTextPosX = 9;
    int CoverCopyrightTextPosY = 236;
    int CoverCopyrightTextColor = 0;
    int CoverLoadInfoTextPosX = 373;
    int CoverLoadInfoTextPosY = 209;
    int CoverLoadInfoTextColor = 16777215; // white
    std::string MainFormFileListBackgroundFile = "MainBackground.jpg";
    bool MainFormShowPSPTransfer = false;
    int MainFormStarTimeTagLeft = 541;
    int MainFormEndTimeTagLeft = 711;
    int MainFormProfileListIconWidth = 36;
    int MainFormProfileListIconHeight = 13;
    // MainForm<FMT>IconFile, in format order.
    std::string MainFormIconFiles[kEnvFormatCount];
    std::string DVDSourceFormImageFile = "DVDSourceImage.jpg";
    int IconsPanelHeight = 113;
    std::string OutputSettingsIconsBackgroundFile = "OutputSettingsIconsBackgroundFile.png";
    win::RECT IconsBackgroundRect{16, 0, 636, 83};
    FormatInfo FormatInfos[kEnvFormatCount];
    // How many preview-mode slots were read from the file; never more than the four slots.
    int PreviewModeCount = 3;
    PreviewModeInfo AddtionalPreviewMode[kPreviewModeSlotCount] = {
        {"Output Movie - Play on iPod", false, 320, 240},
        {"Output Movie - Play on PSP", true, 480, 272},
        {"Output Movie - Play on iPhone", true, 480, 320},
        {}};
};

// The one environment loader of the process: built with the defaults on first use, loaded by the
// start-up routine.
TarselVCEnvLoader& EnvLoader();

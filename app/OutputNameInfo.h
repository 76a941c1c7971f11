#pragma once
// The naming record the DVD engine hands to the open-output callback and the options dialog fills for
// its preview. Its layout is the exchange layout shared with the engine (little-endian, 530 bytes read).
#include <cstddef>
#include <cstdint>
#include <string>

constexpr std::size_t OutputNameLangSize = 256;

struct OutputNameInfo {
    std::int32_t TitleIndex = 0;   // 0-based
    std::int32_t AngleIndex = 0;   // 0-based; 0 is the first angle
    std::int32_t ChapterIndex = 0; // 0-based
    std::int32_t ClipsNumber = 0;  // count or ordinal of the output piece, used as it is
    char AudioLang[OutputNameLangSize] = {};
    std::uint8_t AudioKind = 0; // the DVD audio code extension
    char SubtitleLang[OutputNameLangSize] = {};
    std::uint8_t SubtitleKind = 0; // the DVD sub-picture code extension
};

static_assert(offsetof(OutputNameInfo, AudioLang) == 16);
static_assert(offsetof(OutputNameInfo, AudioKind) == 272);
static_assert(offsetof(OutputNameInfo, SubtitleLang) == 273);
static_assert(offsetof(OutputNameInfo, SubtitleKind) == 529);

// The text of a language field: up to its zero byte, and never beyond the field when the engine
// filled all of it.
std::string OutputNameLangText(const char (&Field)[OutputNameLangSize]);
// Stores Text in a language field, cut to leave room for the zero byte.
void SetOutputNameLangText(char (&Field)[OutputNameLangSize], const std::string& Text);

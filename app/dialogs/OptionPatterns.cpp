// The naming patterns the options dialog offers. A pattern's backslashes make folders; the entries that
// make one hold two backslashes, as they always have.
#include "app/dialogs/OptionFrm.h"

// A macro and not a constant, because the tables below rely on the compiler joining neighbouring
// string literals, which it cannot do with a variable. An edit here changes each pattern that uses
// it.
#define AUDIO_SUBTITLE "(Audio_<audio_lang><audio_ext>)(Subtitle_<subtitle_lang> <subtitle_ext>)"
// The same four placeholders without parentheses. It brings its own leading underscore, so
// patterns append it directly.
#define AUDIO_SUBTITLE_FLAT "_Audio_<audio_lang><audio_ext>_Subtitle_<subtitle_lang> <subtitle_ext>"

// Entry order is list order. The array size is fixed: a tenth entry does not compile, but a
// missing one does and leaves a null pointer at the end, so PatternEntryCount has to change along
// with the tables. In this table the clip number stands in square brackets throughout.
const char* const kSingleFilePatterns[TOptionForm::PatternEntryCount] = {
    "<volumelabel>_T<title_index>[angle_index][clips_number]",
    "<volumelabel>\\\\T<title_index>[clips_number]",
    "<volumelabel>\\\\T<title_index>_A<angle_index>[clips_number]",
    "<volumelabel>_Title<title_index>" AUDIO_SUBTITLE "[clips_number]",
    "<volumelabel>_Title<title_index>_Angle<angle_index>" AUDIO_SUBTITLE "[clips_number]",
    "<volumelabel>_Title<title_index>" AUDIO_SUBTITLE_FLAT "[clips_number]",
    "<volumelabel>_Title<title_index>_Angle<angle_index>" AUDIO_SUBTITLE_FLAT "[clips_number]",
    "<volumelabel>\\\\Title<title_index>" AUDIO_SUBTITLE_FLAT "[clips_number]",
    "<volumelabel>\\\\Title<title_index>_Angle<angle_index>" AUDIO_SUBTITLE_FLAT "[clips_number]",
};

// Each entry writes the clip number as <clips_number>, not in the square brackets
// kSingleFilePatterns uses. Entries 1, 2, 7 and 8, counted from 0, are the ones that make a
// folder, as in the other two tables.
const char* const kMultiFilesPatterns[TOptionForm::PatternEntryCount] = {
    "<volumelabel>_T<title_index>[angle_index]_<clips_number>",
    "<volumelabel>\\\\T<title_index>_<clips_number>",
    "<volumelabel>\\\\T<title_index>[angle_index]_<clips_number>",
    "<volumelabel>_Title<title_index>_<clips_number>" AUDIO_SUBTITLE,
    "<volumelabel>_Title<title_index>_Angle<angle_index>_<clips_number>" AUDIO_SUBTITLE,
    "<volumelabel>_Title<title_index>_<clips_number>" AUDIO_SUBTITLE_FLAT,
    "<volumelabel>_Title<title_index>_Angle<angle_index>_<clips_number>" AUDIO_SUBTITLE_FLAT,
    "<volumelabel>\\\\Title<title_index>_<clips_number>" AUDIO_SUBTITLE_FLAT,
    "<volumelabel>\\\\Title<title_index>_Angle<angle_index>_<clips_number>" AUDIO_SUBTITLE_FLAT,
};

// Follows kMultiFilesPatterns entry by entry with the chapter in place of the clip number: where
// entry 0 there ends in "_<clips_number>", here it ends in "_C<chapter_index>". No entry holds a
// clip number.
const char* const kByChapterPatterns[TOptionForm::PatternEntryCount] = {
    "<volumelabel>_T<title_index>[angle_index]_C<chapter_index>",
    "<volumelabel>\\\\T<title_index>_C<chapter_index>",
    "<volumelabel>\\\\T<title_index>[angle_index]_C<chapter_index>",
    "<volumelabel>_Title<title_index>_Chapter<chapter_index>" AUDIO_SUBTITLE,
    "<volumelabel>_Title<title_index>_Angle<angle_index>_Chapter<chapter_index>" AUDIO_SUBTITLE,
    "<volumelabel>_Title<title_index>_Chapter<chapter_index>" AUDIO_SUBTITLE_FLAT,
    "<volumelabel>_Title<title_index>_Angle<angle_index>_Chapter<chapter_index>" AUDIO_SUBTITLE_FLAT,
    "<volumelabel>\\\\Title<title_index>_Chapter<chapter_index>" AUDIO_SUBTITLE_FLAT,
    "<volumelabel>\\\\Title<title_index>_Angle<angle_index>_Chapter<chapter_index>" AUDIO_SUBTITLE_FLAT,
};

/*
 * Builds output file names from patterns with tokens, and supplies folder paths, help paths and
 * small text conversions. BuildOutputFileName turns the disc's data into texts and hands them one
 * by one to NameBuilder, which splits the pattern around each token it replaces; the pieces are
 * then joined and trimmed. Substituted texts are not searched again, so a volume label that looks
 * like a token stays as it is. The functions keep no state between calls.
 */
#include "app/Myshelllib.h"

#include "engine/dvd/DVDEngine.h"
#include "platform/core/Files.h"
#include "platform/core/Text.h"
#include "platform/sys/Folders.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

const char* const kHelpFileName = "VantlorHelp.chm";
// Ends in a separator because GetHelpPagePath joins it directly to the page name.
const char* const kHelpPagesFolder = "VantlorHelp/";
const char* const kHelpFirstPage = "index.html";

// Audio code extensions with a name of their own.
constexpr std::uint8_t kAudioKindVisuallyImpaired = 2;
constexpr std::uint8_t kAudioKindDirectorsComments = 3;
constexpr std::uint8_t kAudioKindDirectorsComments2 = 4;

// An angle other than the first, and a second output piece or more, show in the bracketed tokens.
constexpr int kFirstAngleIndex = 0;
constexpr int kFirstSplitPieceCount = 2;

// Codes without a text of their own, such as 0, 4 or 8, give an empty string, which makes the
// token vanish from the name.
const char* SubtitleKindText(std::uint8_t Kind) {
    switch (Kind) {
    case 1:
        return "Normal Captions";
    case 2:
        return "Big Captions";
    case 3:
        return "Captions For Children";
    case 5:
        return "Normal Closed Captions";
    case 6:
        return "Big Closed Captions";
    case 7:
        return "Closed Captions For Children";
    case 9:
        return "Forcedly Activated";
    case 13:
        return "Director's Comments";
    case 14:
        return "Large-Sized Director's Comments";
    case 15:
        return "Director's Comments for Children";
    default:
        return "";
    }
}

// Codes 3 and 4 share one text; codes outside 2 to 4 give an empty string.
const char* AudioKindText(std::uint8_t Kind) {
    if (Kind == kAudioKindVisuallyImpaired) return "Visually Impaired";
    if (Kind == kAudioKindDirectorsComments || Kind == kAudioKindDirectorsComments2)
        return "Director's Comments";
    return "";
}

// Two digits are the least, not the most: 7 gives "07" and 123 gives "123".
std::string TwoDigits(int Value) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d", Value);
    return text;
}

// A text from the disc made fit to stand inside one file name.
std::string SafeNamePart(std::string Text) {
    // An empty text starts as false and stays empty. A text made only of dots, such as "..", would
    // name a folder, so it becomes "__".
    bool onlyDots = !Text.empty();
    for (char& c : Text) {
        unsigned char b = static_cast<unsigned char>(c);
        // Compared as an unsigned byte, since with a signed char the bytes from 0x80 up, as in
        // UTF-8 letters, would count as below 0x20 and be replaced.
        if (c == '/' || c == '\\' || b < 0x20 || b == 0x7F) c = '_';
        onlyDots = onlyDots && c == '.';
    }
    if (onlyDots) Text.assign(Text.size(), '_');
    return Text;
}

// The name being built: pieces of the pattern, in which tokens are looked for, alternating with
// substituted texts, which are taken as they are.
class NameBuilder {
public:
    explicit NameBuilder(const std::string& Pattern) { FPieces.push_back({Pattern, true}); }

    // Counter: the value counts the pieces of a task.
    void ReplaceFirst(const std::string& Token, const std::string& Value, bool Counter = false) {
        // Replaces one occurrence at most, the leftmost in the pattern pieces; a second copy of
        // the same token stays in the name.
        for (size_t i = 0; i < FPieces.size(); ++i) {
            if (!FPieces[i].fromPattern) continue;
            size_t at = FPieces[i].text.find(Token);
            if (at == std::string::npos) continue;
            std::string before = FPieces[i].text.substr(0, at);
            std::string after = FPieces[i].text.substr(at + Token.size());
            if (Value.empty()) {
                // Nothing stands between the two sides, so they read on as one piece of pattern.
                FPieces[i].text = before + after;
            } else {
                // Replacing <title_index> by 03 in "T<title_index>.x" turns one piece into "T",
                // "03" and ".x". The insertion may move the vector's contents, so the pieces are
                // reached by index and both sides are copied out beforehand.
                FPieces[i].text = std::move(before);
                FPieces.insert(FPieces.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                               {Piece{Value, false, Counter}, Piece{std::move(after), true}});
            }
            return;
        }
    }

    std::string Text() const {
        std::string text;
        for (const Piece& p : FPieces)
            text += p.text;
        return text;
    }
    // Where the first counter stands in Text(); npos when none does.
    std::size_t CounterAt() const {
        std::size_t at = 0;
        for (const Piece& p : FPieces) {
            if (p.counter) return at;
            at += p.text.size();
        }
        return std::string::npos;
    }

private:
    // Only pieces with fromPattern set are searched for tokens. A counter replaced by an empty
    // value leaves no piece, so CounterAt does not see it.
    struct Piece {
        std::string text;
        bool fromPattern;
        bool counter = false;
    };
    std::vector<Piece> FPieces;
};

} // namespace

// The search for the end stops at FieldSize, so a field filled to its last byte without a
// terminator can be read too.
std::string OutputNameLangText(const char* Field, std::size_t FieldSize) {
    return std::string(Field, strnlen(Field, FieldSize));
}

// Cuts the text to leave room for the terminator and clears the rest, so nothing of a longer old
// text remains: in a field of 4 bytes "english" is kept as "eng". A size of 0 must return first,
// because FieldSize - 1 would wrap round.
void SetOutputNameLangText(char* Field, std::size_t FieldSize, const std::string& Text) {
    if (FieldSize == 0) return;
    size_t length = std::min(Text.size(), FieldSize - 1);
    std::memcpy(Field, Text.data(), length);
    std::memset(Field + length, 0, FieldSize - length);
}

// The last argument asks for the folder to be created when it does not exist.
std::string GetMyDocumentsFolder() {
    return win::SHGetSpecialFolderPath(nullptr, win::CSIDL_PERSONAL, true);
}

std::string GetTempFolder() {
    return win::GetLongPathName(win::GetTempPath());
}

// An empty folder or one that begins with a path delimiter is returned unchanged; a relative one
// such as "My Videos" is placed under the user's profile folder. Nothing is created here.
std::string ResolveOutputFolder(const std::string& Folder) {
    if (Folder.empty() || IsPathDelimiter(Folder.front())) return Folder;
    return win::SHGetSpecialFolderPath(nullptr, win::CSIDL_PROFILE, false) + PathDelim + Folder;
}

std::string GetHelpFilePath() {
    return ExecutableFolder() + kHelpFileName;
}

std::string GetHelpPagePath() {
    return ExecutableFolder() + kHelpPagesFolder + kHelpFirstPage;
}

// An empty Find would match at position 0 and put Replacement in front, so it returns the source
// unchanged.
std::string ReplaceFirst(const std::string& Source, const std::string& Find, const std::string& Replacement) {
    if (Find.empty()) return Source;
    size_t at = Source.find(Find);
    if (at == std::string::npos) return Source;
    return Source.substr(0, at) + Replacement + Source.substr(at + Find.size());
}

// Title, chapter and angle count from 0 in Info and from 1 in the name, while ClipsNumber is used
// as it stands. CounterAt may be null; otherwise it receives the place of the first counter in the
// returned name, or npos.
std::string BuildOutputFileName(const std::string& Pattern, const std::string& VolumeLabel,
                                const OutputNameInfo& Info, std::size_t* CounterAt) {
    const std::string clips = TwoDigits(Info.ClipsNumber);
    const std::string title = TwoDigits(Info.TitleIndex + 1);
    const std::string chapter = TwoDigits(Info.ChapterIndex + 1);
    const std::string angle = TwoDigits(Info.AngleIndex + 1);

    NameBuilder name(Pattern);
    name.ReplaceFirst("<volumelabel>", SafeNamePart(VolumeLabel));
    name.ReplaceFirst("<title_index>", title);
    name.ReplaceFirst("<chapter_index>", chapter, true);
    name.ReplaceFirst("<angle_index>", angle);
    // The bracketed form brings its own prefix and vanishes for the first angle: index 0 adds
    // nothing, index 1 adds "_Angle02".
    name.ReplaceFirst("[angle_index]", Info.AngleIndex != kFirstAngleIndex ? "_Angle" + angle : "");
    name.ReplaceFirst("<clips_number>", clips, true);
    // One piece adds nothing, two add "_Clips02". The whole text is the counter here, so its
    // position is that of the underscore.
    name.ReplaceFirst("[clips_number]", Info.ClipsNumber >= kFirstSplitPieceCount ? "_Clips" + clips : "",
                      true);
    name.ReplaceFirst("<audio_lang>",
                      SafeNamePart(OutputNameLangText(Info.AudioLanguage, sizeof Info.AudioLanguage)));
    name.ReplaceFirst("<audio_ext>", AudioKindText(Info.AudioKind));
    name.ReplaceFirst("<subtitle_lang>",
                      SafeNamePart(OutputNameLangText(Info.SubtitleLanguage, sizeof Info.SubtitleLanguage)));
    name.ReplaceFirst("<subtitle_ext>", SubtitleKindText(Info.SubtitleKind));
    const std::string text = name.Text();
    const std::string trimmed = Trim(text);
    if (CounterAt) {
        // Trimming takes blanks and control characters from the ends, never a counter's digits.
        const std::size_t lead = trimmed.empty() ? 0 : text.find(trimmed);
        // The position is counted in the untrimmed text, so the blanks cut from the front are
        // taken off: in " 01" the counter stands at 1 and lead is 1, which gives 0.
        const std::size_t at = name.CounterAt();
        *CounterAt = at == std::string::npos || at < lead || at - lead >= trimmed.size() ? std::string::npos
                                                                                         : at - lead;
    }
    return trimmed;
}

// Hours are not wrapped into days and may take more than two digits. 3725 seconds give "01:02:05
// ", with the blank at the end as part of the result.
std::string FormatSecondsHMS(unsigned Seconds) {
    constexpr unsigned SecondsPerHour = 3600;
    constexpr unsigned SecondsPerMinute = 60;
    char text[32];
    std::snprintf(text, sizeof text, "%02u:%02u:%02u ", Seconds / SecondsPerHour,
                  Seconds % SecondsPerHour / SecondsPerMinute, Seconds % SecondsPerMinute);
    return text;
}

#pragma once
// Shell helpers shared across the application: special folders, the help file, a first-occurrence
// replace, the output file name builder and the seconds-to-clock text.
#include <cstddef>
#include <functional>
#include <string>

// The naming record the DVD engine hands to the open-output callback (engine/dvd/DVDEngine.h).
struct OutputNameInfo;

// The user's documents folder (created when missing), without a trailing separator.
std::string GetMyDocumentsFolder();
// The system's temporary folder, with a trailing separator.
std::string GetTempFolder();
// The output folder a user typed, as the program uses it: a folder given without its root lies in
// the user's home folder (where the default output folder lives), never in whatever folder the
// program was started from. "" stays "".
std::string ResolveOutputFolder(const std::string& Folder);
// The help file beside the executable.
std::string GetHelpFilePath();
// The first of the help's pages, which ship as they are in a folder beside the help file.
std::string GetHelpPagePath();

// Hands the help file to the shell. When the desktop's MIME database names no program for it, or the
// program it names does not open it (a desktop without a viewer for the compiled file), the help's
// pages go to the shell instead; when nothing opens those either, a message says so and names the
// first page. The shell's answer comes while the event loop runs, under the busy cursor. Tell, when
// given, gets HelpOpeningText before the desktop is asked (which takes seconds) and "" once the busy
// cursor goes: a line for the window to show meanwhile.
void OpenHelpFile(const std::function<void(const std::string& Line)>& Tell = {});
inline constexpr const char* HelpOpeningText = "Opening the help...";
// True while the shell's answer to OpenHelpFile is awaited.
bool HelpFileOpening();

// Source with the first occurrence of Find (exact, case-sensitive) replaced; Source unchanged when
// Find is empty or does not occur.
std::string ReplaceFirst(const std::string& Source, const std::string& Find, const std::string& Replacement);

// The output file name, without folder and extension, made from a naming pattern: the first occurrence
// of each token is replaced, in this order: <volumelabel>, <title_index>, <chapter_index>,
// <angle_index>, [angle_index], <clips_number>, [clips_number], <audio_lang>, <audio_ext>,
// <subtitle_lang>, <subtitle_ext>; then blanks and control characters are trimmed from both ends.
//
// The volume label and the language names come from the disc, so they are made safe for a file name
// first: "/", "\" and control characters become "_", and a name made only of dots becomes underscores.
// A separator in the pattern itself still makes a folder. Substituted texts are never read as tokens
// again: a label that reads "<title_index>" stays literal.
//
// CounterAt, when given, receives where in the name the piece's counter begins (the text of the first
// of <chapter_index>, <clips_number> and [clips_number] that gave any), or npos: a name too long for
// a file keeps it.
std::string BuildOutputFileName(const std::string& Pattern, const std::string& VolumeLabel,
                                const OutputNameInfo& Info, std::size_t* CounterAt = nullptr);

// The text of a zero-terminated language field of the naming record: up to its zero byte, and never
// beyond the field when all of it is filled.
std::string OutputNameLangText(const char* Field, std::size_t FieldSize);
// Stores Text in such a field, cut to leave room for the zero byte.
void SetOutputNameLangText(char* Field, std::size_t FieldSize, const std::string& Text);

// "hh:mm:ss " (the hours not limited to two digits), with one trailing blank.
std::string FormatSecondsHMS(unsigned Seconds);

// A modal message box through the application object; returns the id of the button pressed (IDYES
// for Yes). The callers pass 16 (error icon, OK), 64 (information icon, OK) or 68 (information icon,
// Yes and No). The box shows the normal cursor, also when it is asked under the busy one.
int ShowMessageBox(const std::string& Text, const std::string& Caption, unsigned Flags);
// The flags of a box that informs: the information icon and OK.
constexpr unsigned kMessageBoxInformation = 64;

// Shows Cursor on the screen for the guard's lifetime. Its end sets the default cursor, not the one
// that was there before: an inner guard ending ends the busy look of an outer one too.
class MyCursor {
public:
    explicit MyCursor(int Cursor);
    ~MyCursor();
    MyCursor(const MyCursor&) = delete;
    MyCursor& operator=(const MyCursor&) = delete;
};

// Shows the normal cursor while a dialog waits for the user, and gives back the cursor that was there
// before at its end: busy work around the dialog keeps its busy look, the dialog does not wear it.
// Every message box takes one; work that asks the user in a dialog of its own wraps the dialog in one.
class NormalCursor {
public:
    NormalCursor();
    ~NormalCursor();
    NormalCursor(const NormalCursor&) = delete;
    NormalCursor& operator=(const NormalCursor&) = delete;

private:
    int FBefore;
};

#pragma once
// The shell's shortcuts: freedesktop desktop entries (".desktop" files). A shortcut to a program is
// an application entry that runs the program with its arguments in its working folder; a shortcut
// to any other file or folder is a link entry to its address. What the format has no key for (the
// icon's index in its file, the hot key, the show command, a link's arguments) goes into keys of the
// entry's own ("X-Vantlor-..."), so that every shortcut reads back as it was written.
#include <string>
#include <vector>

namespace sys {

struct ShellLink {
    // A program (a path, or a name found on $PATH) or any file or folder.
    std::string Target;
    // One command line: blanks and tabs outside double quotes separate the program's arguments, and
    // a double quote starts or ends a quoted part. A program's command line reads back with one blank
    // between its arguments and quotes around those that hold a blank or a tab or are empty.
    std::string Arguments;
    std::string WorkingDir;
    std::string Description;
    std::string IconPath;
    int IconIndex = 0;
    int HotKey = 0;
    int ShowCmd = 0;
};

enum class ShellLinkResult { Done, NotFound, Unreadable, NotAShortcut, CannotWrite };

// Writes Link as the desktop entry File, named after the file (less its ".desktop"), through a
// temporary file renamed into place. A file of that name that cannot be read is not written over
// (Unreadable).
ShellLinkResult SaveShellLink(const std::string& File, const ShellLink& Link);
// Reads the desktop entry File into Link.
ShellLinkResult LoadShellLink(const std::string& File, ShellLink& Link);
// The full path of Link's target where it exists (a program found on $PATH, a file or a folder);
// "" when it does not.
std::string ShellLinkTargetPath(const ShellLink& Link);

// The text of the desktop entry of Link named Name, and back: false (Link untouched) when Text is
// no application or link entry.
std::string DesktopEntryText(const std::string& Name, const ShellLink& Link);
bool ParseDesktopEntry(const std::string& Text, ShellLink& Link);

// The arguments of a command line as ShellLink::Arguments splits it, and a command line of them.
std::vector<std::string> SplitCommandLine(const std::string& CommandLine);
std::string JoinCommandLine(const std::vector<std::string>& Arguments);

} // namespace sys

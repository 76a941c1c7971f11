// What the conversion tools take from their command line before they open a disc: a call for help, the
// encoder plug-in and the video profile by name, each checked against what is installed beside the
// program, so that a name that is not there is told with the names that are, before anything is begun.
#pragma once

#include "platform/core/FailureLog.h"
#include "platform/core/Files.h"
#include "platform/core/Module.h"
#include "platform/core/SystemErrorText.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

// The plug-ins are found beside the program under their shared-object names ("Encoder_lame.so"), and
// are named as the application names them ("Encoder_lame.dll").
constexpr const char* kPluginPrefix = "Encoder_";
constexpr const char* kModuleExtension = ".so";
constexpr const char* kPluginExtension = ".dll";
// The video profiles the application offers: files of this folder beside the program.
constexpr const char* kProfileFolder = "profiles/";
constexpr const char* kProfileExtension = ".pf";

// The tools' exit statuses besides the engine's results, which a run that fails exits with (1 the
// source could not be read, 2 its encoder could not begin, 3 reading, 4 encoding or writing failed):
// a request refused before anything is begun, and a run that completed whose result could not take
// the name asked for (a name beside it, or its temporary name, told on stderr). A run that could not
// open a file it needed because this program may open no more (its limit of open files, or the
// system's) exits with a status of its own wherever that struck (a source's information file, a title's
// VOB, the output, the plug-in), in the one wording of SystemErrorText: it is no fault of the source, of
// the output or of the arguments.
constexpr int kExitRefused = 2;
constexpr int kExitKeptElsewhere = 6;
constexpr int kExitOutOfFiles = 7;

// The tool tells its user every cause itself: the libraries' own log of failures would say each twice.
inline void StartTool() {
    SetFailureLog(false);
}

// Whether the only argument asks for help (--help or -h).
inline bool AskedForHelp(int Argc, char** Argv) {
    return Argc == 2 && (std::strcmp(Argv[1], "--help") == 0 || std::strcmp(Argv[1], "-h") == 0);
}

// Whether Output names a file to write; false, told on stderr as the wrong argument it is, where it is
// empty (a script's variable left unset) or names a folder ("out/", "."), which no file can be written as.
inline bool OutputNamed(const char* Tool, const std::string& Output) {
    const std::size_t Slash = Output.find_last_of('/');
    const std::string Name = Slash == std::string::npos ? Output : Output.substr(Slash + 1);
    if (!Output.empty() && !Name.empty() && Name != "." && Name != "..") return true;
    if (Output.empty())
        std::fprintf(stderr, "%s: OUTPUT is empty: give the name of the file to write\n", Tool);
    else
        std::fprintf(stderr, "%s: OUTPUT %s names a folder: give the name of the file to write\n", Tool,
                     Output.c_str());
    return false;
}

// The names (without Extension) of the files of Folder whose names start with Prefix and end with
// Extension, sorted.
inline std::vector<std::string> NamesIn(const std::string& Folder, const std::string& Prefix,
                                        const std::string& Extension) {
    std::vector<std::string> Names;
    std::error_code Error;
    for (const auto& Entry : std::filesystem::directory_iterator(Folder, Error)) {
        const std::string Name = Entry.path().filename().string();
        if (Name.size() > Prefix.size() + Extension.size() && Name.starts_with(Prefix) &&
            Name.ends_with(Extension))
            Names.push_back(Name.substr(0, Name.size() - Extension.size()));
    }
    std::sort(Names.begin(), Names.end());
    return Names;
}

inline std::string JoinedNames(const std::vector<std::string>& Names, const char* Extension) {
    std::string Text;
    for (const std::string& Name : Names)
        Text += (Text.empty() ? "" : ", ") + Name + Extension;
    return Text.empty() ? "none" : Text;
}

// A list of names ("a, b, c") broken into lines of at most kHelpWidth characters for a tool's help,
// each line after the first indented by Indent blanks.
constexpr std::size_t kHelpWidth = 100;
inline std::string WrappedList(const std::string& List, std::size_t Indent) {
    std::string Text, Line;
    std::size_t At = 0;
    while (At < List.size()) {
        const std::size_t Comma = List.find(", ", At);
        const std::string Item =
            List.substr(At, Comma == std::string::npos ? std::string::npos : Comma - At + 1);
        if (!Line.empty() && Indent + Line.size() + 1 + Item.size() > kHelpWidth) {
            Text += Line + "\n" + std::string(Indent, ' ');
            Line.clear();
        }
        Line += (Line.empty() ? "" : " ") + Item;
        At = Comma == std::string::npos ? List.size() : Comma + 2;
    }
    return Text + Line;
}

// The encoder plug-ins installed beside the program, as they are named: "Encoder_lame.dll, ...".
inline std::string InstalledPlugins() {
    return JoinedNames(NamesIn(ExecutableFolder(), kPluginPrefix, kModuleExtension), kPluginExtension);
}

// The path of the plug-in Name (as the application names it, or by its module's own name) beside the
// program; "" with the cause told on stderr, naming the plug-ins there are, when it is not installed.
inline std::string InstalledPlugin(const char* Tool, const std::string& Name) {
    const std::string Path = ExecutableFolder() + Name;
    if (Name.find('/') == std::string::npos && (FileExists(win::ModuleFileName(Path)) || FileExists(Path)))
        return Path;
    std::fprintf(stderr, "%s: there is no encoder plug-in %s; the plug-ins are %s\n", Tool, Name.c_str(),
                 InstalledPlugins().c_str());
    return "";
}

inline std::string ProfileFolder() {
    return ExecutableFolder() + kProfileFolder;
}

// The video profiles installed beside the program, by the names the tool takes: "MP4_H264, ...".
inline std::string InstalledProfiles() {
    return JoinedNames(NamesIn(ProfileFolder(), "", kProfileExtension), "");
}

// The profile file Name stands for: a file of that path, else the profile of that name (with or
// without ".pf") in the profiles folder; "" with the cause told, naming the installed profiles, when
// there is none.
inline std::string ProfileFile(const char* Tool, const std::string& Name) {
    if (FileExists(Name)) return Name;
    if (!Name.empty() && Name.find('/') == std::string::npos) {
        const std::string Installed =
            ProfileFolder() + Name + (Name.ends_with(kProfileExtension) ? "" : kProfileExtension);
        if (FileExists(Installed)) return Installed;
    }
    std::fprintf(stderr, "%s: there is no video profile %s; the profiles in %s are %s\n", Tool, Name.c_str(),
                 ProfileFolder().c_str(), InstalledProfiles().c_str());
    return "";
}

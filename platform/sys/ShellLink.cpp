/*
 * Turns a ShellLink into the text of a desktop entry and back, and loads and saves such entries.
 * Saving builds the text with DesktopEntryText, which picks an application or a link entry by
 * whether the target is found as a program, and writes it through TWholeFileWriter. Loading reads
 * a bounded amount of text and has ParseDesktopEntry take it apart. A command line passes two
 * layers of escaping, argument quoting first and string escapes second, and reading undoes them in
 * the reverse order, so a change to one side needs its counterpart on the other.
 */
#include "platform/sys/ShellLink.h"

#include "platform/core/Files.h"
#include "platform/core/WholeFile.h"
#include "platform/sys/Spawn.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace sys {

namespace {

constexpr const char* kGroup = "Desktop Entry";
constexpr const char* kApplication = "Application";
constexpr const char* kLink = "Link";
constexpr const char* kExtension = ".desktop";
constexpr const char* kFileScheme = "file://";
// These names are stored in saved entries: under another spelling, the values already written
// would read back as 0 or empty.
constexpr const char* kIconIndexKey = "X-Vantlor-IconIndex";
constexpr const char* kHotKeyKey = "X-Vantlor-HotKey";
constexpr const char* kShowCmdKey = "X-Vantlor-ShowCmd";
constexpr const char* kLinkArgumentsKey = "X-Vantlor-Arguments";
// A desktop entry is a few lines; a larger file is something else.
constexpr std::streamsize kMaxEntryBytes = 1 << 20;
constexpr mode_t kEntryMode = 0644;
// An argument of a command line in an application entry is quoted when it holds one of these.
constexpr const char* kReserved = " \t\n\"'\\><~|&;$*?#()`";
// Inside quotes these take a backslash before them.
constexpr const char* kQuotedEscapes = "\"`$\\";
constexpr int kHexBase = 16;

// A string value as the format writes it: backslashes, line breaks and tabs escaped, and a leading
// blank, which a reader would take for the blank after the "=", written "\s".
std::string EscapeValue(const std::string& Text) {
    std::string out;
    for (std::size_t i = 0; i < Text.size(); ++i) {
        const char c = Text[i];
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\t')
            out += "\\t";
        else if (c == '\r')
            out += "\\r";
        else if (c == ' ' && i == 0)
            out += "\\s";
        else
            out += c;
    }
    return out;
}

// Undoes EscapeValue in one pass from left to right, so that an escaped backslash followed by "n"
// comes back as those two characters and not as a line break. A lone backslash at the end is kept.
std::string UnescapeValue(const std::string& Text) {
    std::string out;
    for (std::size_t i = 0; i < Text.size(); ++i) {
        if (Text[i] != '\\' || i + 1 == Text.size()) {
            out += Text[i];
            continue;
        }
        const char c = Text[++i];
        if (c == 's')
            out += ' ';
        else if (c == 'n')
            out += '\n';
        else if (c == 't')
            out += '\t';
        else if (c == 'r')
            out += '\r';
        else if (c == '\\')
            out += '\\';
        else
            out += std::string("\\") + c; // no escape of the format: kept as it stands
    }
    return out;
}

// One argument of an application entry's command line (before the string escapes).
std::string ExecArgument(const std::string& Argument) {
    // An empty argument is quoted too, as it would otherwise vanish between the blanks. A percent
    // sign alone needs no quotes: 50% becomes 50%%, while a b becomes "a b".
    const bool quote = Argument.empty() || Argument.find_first_of(kReserved) != std::string::npos;
    std::string out = quote ? "\"" : "";
    for (char c : Argument) {
        if (quote && std::string_view(kQuotedEscapes).find(c) != std::string_view::npos) out += '\\';
        // A lone percent sign would start a field code.
        if (c == '%') out += '%';
        out += c;
    }
    return quote ? out + "\"" : out;
}

// The arguments of an application entry's command line (after the string escapes). Field codes,
// which the desktop fills in when it starts the program, are left out.
std::vector<std::string> ExecArguments(const std::string& Line) {
    std::vector<std::string> args;
    std::string arg;
    // inArg tells an empty quoted argument, which counts, from the gap between two blanks, which
    // does not.
    bool inArg = false, quoted = false;
    for (std::size_t i = 0; i < Line.size(); ++i) {
        const char c = Line[i];
        if (!quoted && (c == ' ' || c == '\t')) {
            if (inArg) args.push_back(arg);
            arg.clear();
            inArg = false;
            continue;
        }
        if (c == '"') {
            quoted = !quoted;
        } else if (quoted && c == '\\' && i + 1 < Line.size()) {
            // Inside quotes a backslash makes the next character literal, so an escaped quote does
            // not end the quoted part.
            arg += Line[++i];
        } else if (c == '%' && i + 1 < Line.size()) {
            // The step past the percent sign consumes the code's letter as well. The line x %f y
            // gives x and y; x%f gives x alone.
            if (Line[++i] == '%')
                arg += '%';
            else if (!inArg)
                continue; // a field code standing alone is no argument
        } else {
            arg += c;
        }
        inArg = true;
    }
    if (inArg) args.push_back(arg);
    return args;
}

std::string FileUri(const std::string& Path) {
    std::string out = kFileScheme;
    static constexpr char kHex[] = "0123456789ABCDEF";
    // The byte must be unsigned: a negative char would index before kHex and is not a valid
    // argument of isalnum.
    for (unsigned char c : Path) {
        const bool plain = std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~';
        if (plain) {
            out += char(c);
        } else {
            out += '%';
            out += kHex[c / kHexBase];
            out += kHex[c % kHexBase];
        }
    }
    return out;
}

// The path of a file address; another address stays as it is.
std::string PathOfUri(const std::string& Uri) {
    const std::string scheme = kFileScheme;
    if (Uri.compare(0, scheme.size(), scheme) != 0) return Uri;
    std::string out;
    for (std::size_t i = scheme.size(); i < Uri.size(); ++i) {
        // Both digits must be there and be hexadecimal, which also keeps std::stoi from throwing.
        // Any other percent sign is copied as it stands.
        if (Uri[i] == '%' && i + 2 < Uri.size() && std::isxdigit(static_cast<unsigned char>(Uri[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(Uri[i + 2]))) {
            out += char(std::stoi(Uri.substr(i + 1, 2), nullptr, kHexBase));
            i += 2;
        } else {
            out += Uri[i];
        }
    }
    return out;
}

// Decides which kind of entry a target gets. A folder is ruled out on its own, whatever
// FindProgram returns for it.
bool IsProgram(const std::string& Target) {
    return !FindProgram(Target).empty() && !DirectoryExists(Target);
}

// Text without a leading number gives 0, so a missing key reads as the value that DesktopEntryText
// leaves out.
int ToInt(const std::string& Text) {
    return static_cast<int>(std::strtol(Text.c_str(), nullptr, 10));
}

// The keys of the entry's group, unescaped; false when the text has no such group.
bool EntryKeys(const std::string& Text, std::vector<std::pair<std::string, std::string>>& Keys) {
    std::istringstream in(Text);
    std::string line;
    bool inGroup = false, found = false;
    while (std::getline(in, line)) {
        // getline leaves the carriage return of a CRLF line end, which would otherwise become part
        // of the value or spoil the group's name.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line[start] == '#') continue;
        if (line[start] == '[') {
            // Each group header sets this anew, so the keys of other groups, and those before the
            // first header, are skipped.
            inGroup = line.substr(start) == std::string("[") + kGroup + "]";
            found = found || inGroup;
            continue;
        }
        // The first "=" ends the key; later ones belong to the value.
        const std::size_t eq = line.find('=');
        if (!inGroup || eq == std::string::npos) continue;
        std::string key = line.substr(start, eq - start);
        // For an empty key the search gives npos, and npos + 1 wraps to 0, which is still a valid
        // place to erase from.
        key.erase(key.find_last_not_of(" \t") + 1);
        std::string value = line.substr(eq + 1);
        // The blanks after the "=" go before the value is unescaped, so a leading blank written as
        // "\s" survives. A value of blanks alone becomes empty.
        value.erase(0, value.find_first_not_of(" \t") == std::string::npos ? value.size()
                                                                           : value.find_first_not_of(" \t"));
        Keys.emplace_back(key, UnescapeValue(value));
    }
    return found;
}

} // namespace

// Quotes switch splitting off and on and are dropped, even in the middle of an argument: a"b c"d
// gives the single argument ab cd. A backslash is an ordinary character here, unlike in
// ExecArguments.
std::vector<std::string> SplitCommandLine(const std::string& CommandLine) {
    std::vector<std::string> args;
    std::string arg;
    bool inArg = false, quoted = false;
    for (char c : CommandLine) {
        if (c == '"') {
            quoted = !quoted;
            // Set at the quote itself, so that "" yields an empty argument.
            inArg = true;
        } else if (!quoted && (c == ' ' || c == '\t')) {
            if (inArg) args.push_back(arg);
            arg.clear();
            inArg = false;
        } else {
            arg += c;
            inArg = true;
        }
    }
    if (inArg) args.push_back(arg);
    return args;
}

std::string JoinCommandLine(const std::vector<std::string>& Arguments) {
    std::string line;
    for (const std::string& arg : Arguments) {
        // An empty argument is written as "", so the line is empty only before the first argument
        // and no separator is lost.
        if (!line.empty()) line += ' ';
        const bool quote = arg.empty() || arg.find_first_of(" \t") != std::string::npos;
        line += quote ? "\"" + arg + "\"" : arg;
    }
    return line;
}

std::string DesktopEntryText(const std::string& Name, const ShellLink& Link) {
    std::string text = std::string("[") + kGroup + "]\n";
    // Leaves out a key whose value is empty, which reads back as empty all the same. Values must
    // come already escaped, as nothing is escaped here.
    auto put = [&](const std::string& Key, const std::string& Value) {
        if (!Value.empty()) text += Key + "=" + Value + "\n";
    };
    auto putNumber = [&](const char* Key, int Value) {
        if (Value != 0) put(Key, std::to_string(Value));
    };
    // Judged at the time of writing: a program that is not found now is saved as a link entry.
    const bool program = IsProgram(Link.Target);
    put("Type", program ? kApplication : kLink);
    // Written without put, so that the key is there even for an empty name: the format requires
    // it.
    text += "Name=" + EscapeValue(Name) + "\n";
    if (program) {
        // Each argument is quoted on its own, then the whole line gets the string escapes. For the
        // arguments "a b" 5% the line ends in "a b" 5%%.
        std::string exec = ExecArgument(Link.Target);
        for (const std::string& arg : SplitCommandLine(Link.Arguments))
            exec += " " + ExecArgument(arg);
        put("Exec", EscapeValue(exec));
    } else {
        // A relative target is made a full path first, as a file address has no current folder to
        // start from.
        put("URL", EscapeValue(FileUri(Link.Target.empty() ? Link.Target : ExpandFileName(Link.Target))));
        put(kLinkArgumentsKey, EscapeValue(Link.Arguments));
    }
    put("Path", EscapeValue(Link.WorkingDir));
    put("Comment", EscapeValue(Link.Description));
    put("Icon", EscapeValue(Link.IconPath));
    putNumber(kIconIndexKey, Link.IconIndex);
    putNumber(kHotKeyKey, Link.HotKey);
    putNumber(kShowCmdKey, Link.ShowCmd);
    return text;
}

bool ParseDesktopEntry(const std::string& Text, ShellLink& Link) {
    std::vector<std::pair<std::string, std::string>> keys;
    if (!EntryKeys(Text, keys)) return false;
    // Names must match exactly, so a translated key such as "Comment[de]" is not taken for
    // "Comment". Of duplicate keys the first one counts, and a missing key gives an empty string.
    auto value = [&](const std::string& Key) {
        for (const auto& [key, text] : keys)
            if (key == Key) return text;
        return std::string();
    };
    // Filled on the side and moved into Link at the end, so that the early returns leave the
    // caller's record as it was.
    ShellLink link;
    const std::string type = value("Type");
    if (type == kApplication) {
        std::vector<std::string> args = ExecArguments(value("Exec"));
        // A missing Exec, or one that holds nothing but field codes, leaves no program to name,
        // and front() needs at least one element.
        if (args.empty()) return false;
        link.Target = args.front();
        link.Arguments = JoinCommandLine({args.begin() + 1, args.end()});
    } else if (type == kLink) {
        link.Target = PathOfUri(value("URL"));
        if (link.Target.empty()) return false;
        // A link's arguments are kept as raw text and are not split and joined as a program's are.
        link.Arguments = value(kLinkArgumentsKey);
    } else {
        return false;
    }
    link.WorkingDir = value("Path");
    link.Description = value("Comment");
    link.IconPath = value("Icon");
    link.IconIndex = ToInt(value(kIconIndexKey));
    link.HotKey = ToInt(value(kHotKeyKey));
    link.ShowCmd = ToInt(value(kShowCmdKey));
    Link = std::move(link);
    return true;
}

std::string ShellLinkTargetPath(const ShellLink& Link) {
    // Programs come first, so a bare name is looked up as a program before it is tried as a file
    // in the current folder.
    if (IsProgram(Link.Target)) return FindProgram(Link.Target);
    if (Link.Target.empty()) return {};
    const std::string path = ExpandFileName(Link.Target);
    return FileExists(path) || DirectoryExists(path) ? path : std::string();
}

ShellLinkResult LoadShellLink(const std::string& File, ShellLink& Link) {
    if (!FileExists(File)) return ShellLinkResult::NotFound;
    std::ifstream in(File, std::ios::binary);
    if (!in) return ShellLinkResult::Unreadable;
    // Room for one byte above the limit tells a file of exactly 1048576 bytes, which is accepted,
    // from a larger one, of which 1048577 bytes arrive.
    std::string text(std::size_t(kMaxEntryBytes) + 1, '\0');
    in.read(text.data(), kMaxEntryBytes + 1);
    // A file shorter than the buffer sets the end and fail flags, which is the normal case here;
    // only bad() means a read error.
    if (in.bad()) return ShellLinkResult::Unreadable;
    text.resize(std::size_t(in.gcount()));
    if (std::streamsize(text.size()) > kMaxEntryBytes) return ShellLinkResult::NotAShortcut;
    return ParseDesktopEntry(text, Link) ? ShellLinkResult::Done : ShellLinkResult::NotAShortcut;
}

ShellLinkResult SaveShellLink(const std::string& File, const ShellLink& Link) {
    // Has to be tested explicitly: renaming a new file into place needs rights on the folder, not
    // on the file it replaces.
    if (FileExists(File) && !std::ifstream(File, std::ios::binary)) return ShellLinkResult::Unreadable;
    std::string name = ExtractFileName(File);
    const std::string extension = kExtension;
    // "notes.desktop" is named "notes"; a file called just ".desktop" keeps its name, as nothing
    // would be left of it.
    if (name.size() > extension.size() &&
        name.compare(name.size() - extension.size(), extension.size(), extension) == 0)
        name.resize(name.size() - extension.size());
    const std::string text = DesktopEntryText(name, Link);
    // A new shortcut is readable by all; one that was there keeps its mode (a launcher its user made
    // executable stays so) and owner.
    TWholeFileOptions options;
    options.NewFileMode = kEntryMode;
    TWholeFileWriter out(File, options);
    // Commit is reached only after a complete Write, so a text that failed to go out is not
    // committed over the old file.
    if (out.Write(text) && out.Commit(true)) return ShellLinkResult::Done;
    return ShellLinkResult::CannotWrite;
}

} // namespace sys

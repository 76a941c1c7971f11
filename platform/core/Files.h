#pragma once
// File names and file-system access. Stored names and naming patterns use "\" as the separator, so
// every function here takes both "\" and "/" as separators. The name-splitting helpers keep the text
// as given (only splitting it); functions that touch the file system normalise the name to "/" first.
#include "platform/core/DateTime.h"

#include <cstdint>
#include <memory>
#include <string>

constexpr char PathDelim = '/';

bool IsPathDelimiter(char C);
// Every "\" becomes "/".
std::string NormalizePath(const std::string& FileName);

// "a\b\c.txt" -> "a\b\" (keeps the separator); "c.txt" -> "".
std::string ExtractFilePath(const std::string& FileName);
// "a\b\c.txt" -> "a\b"; the root keeps its separator ("/x" -> "/").
std::string ExtractFileDir(const std::string& FileName);
// "a\b\c.txt" -> "c.txt".
std::string ExtractFileName(const std::string& FileName);
// "c.tar.gz" -> ".gz"; "" when the name part has no dot.
std::string ExtractFileExt(const std::string& FileName);
// Replaces (or appends) the extension of the name part; Extension includes its dot or is "".
std::string ChangeFileExt(const std::string& FileName, const std::string& Extension);
// Adds "/" unless the text already ends in "\" or "/". "" stays "".
std::string IncludeTrailingPathDelimiter(const std::string& Path);
std::string IncludeTrailingBackslash(const std::string& Path);
// Removes one trailing separator, except from a lone root "/".
std::string ExcludeTrailingPathDelimiter(const std::string& Path);
std::string ExcludeTrailingBackslash(const std::string& Path);
// Absolute, normalised name: relative names start from the current folder; "." and ".." are resolved
// by text (links are not followed).
std::string ExpandFileName(const std::string& FileName);

// True for existing regular files (after following links), not folders.
bool FileExists(const std::string& FileName);
bool DirectoryExists(const std::string& Dir);
// Creates the folder and every missing parent. True when the folder exists afterwards; else false
// with errno from the creation that failed.
bool ForceDirectories(const std::string& Dir);
// Creates one folder; its parent must exist.
bool CreateDir(const std::string& Dir);
// Removes an empty folder.
bool RemoveDir(const std::string& Dir);
bool DeleteFile(const std::string& FileName);
// Fails when NewName already exists (the platform never replaces a file by renaming). A failure
// leaves the system's error code in errno (SysErrorMessage gives its text).
bool RenameFile(const std::string& OldName, const std::string& NewName);
// Gives OldName the name NewName in one step, replacing a file of that name; errno as RenameFile.
bool RenameFileReplacing(const std::string& OldName, const std::string& NewName);
// RenameFile (or, with Replace, RenameFileReplacing) of names in the system's form already
// (NormalizePath), with nothing allocated.
bool RenamePath(const char* OldName, const char* NewName, bool Replace);
// The system's text for an error code (an errno value): "No space left on device".
std::string SysErrorMessage(int ErrorCode);
// Size in bytes, -1 when there is no such regular file.
std::int64_t FileSize(const std::string& FileName);
// Last modification time as a packed date and time (the FAT layout, local time, 2-second steps);
// -1 when there is no such file.
int FileAge(const std::string& FileName);
TDateTime FileDateToDateTime(int FileDate);
int DateTimeToFileDate(TDateTime Value);

// Called at start: a write past the process's file-size limit then fails like one onto a full disk
// (and is reported as such), where the limit's signal would end the process with a half file.
void IgnoreFileSizeLimitSignal();

std::string GetCurrentDir();
bool SetCurrentDir(const std::string& Dir);

// The folder of the running program with a trailing "/". Tests may substitute another folder;
// an empty text goes back to the real one.
std::string ExecutableFolder();
void SetExecutableFolderForTesting(const std::string& Folder);

// File attributes as the directory search reports them. On this system faHidden marks names that
// begin with ".", faReadOnly entries the user may not write, faArchive every regular file.
constexpr int faReadOnly = 0x01;
constexpr int faHidden = 0x02;
constexpr int faSysFile = 0x04;
constexpr int faVolumeID = 0x08;
constexpr int faDirectory = 0x10;
constexpr int faArchive = 0x20;
constexpr int faAnyFile = 0x3F;

struct SearchState;

struct TSearchRec {
    int Time = 0;          // packed date and time, as FileAge
    std::int64_t Size = 0; // bytes; 0 for folders
    int Attr = 0;
    std::string Name; // name only, as stored on disk
    int ExcludeAttr = 0;
    std::shared_ptr<SearchState> FindHandle;
};

// Directory search. Path is a folder and a mask ("Lang\*.ini", "profiles/*.*", "VTS_??_0.IFO"):
// "*" matches any run of characters, "?" one character, letters match regardless of case, and "*.*"
// matches every name. Plain files are always reported; folders, hidden and system entries only when
// Attr asks for them (faAnyFile asks for all). A folder search reports "." and ".." as the platform
// does. Entries come in name order, letter case ignored. Returns 0 when an entry was found (in F),
// else a non-zero error code; FindClose releases the search (also safe after a failed FindFirst).
int FindFirst(const std::string& Path, int Attr, TSearchRec& F);
int FindNext(TSearchRec& F);
void FindClose(TSearchRec& F);

// True when Name matches the search mask (the rules of FindFirst).
bool MatchesFileMask(const std::string& Name, const std::string& Mask);

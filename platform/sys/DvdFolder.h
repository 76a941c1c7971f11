#pragma once
// Where the files of a DVD folder lie. A DVD folder is given as the folder that holds its VIDEO_TS
// folder or as the VIDEO_TS folder itself, and copies write either name and the files' names in any
// case. Everything that looks for a DVD folder's files (opening it, showing it to the disc library,
// asking its medium whether it still answers, naming a drive) asks here, so that they all find the
// same file.

#include <string>
#include <vector>

// Whether Name is the name of a VIDEO_TS folder, whatever the case of its letters.
bool IsVideoTsName(const std::string& Name);

// The folders a DVD folder's files are looked for in, in order: Folder itself, then each of its
// VIDEO_TS folders (any case; "VIDEO_TS" and then "video_ts" first, as the disc library looks for those
// two itself). With Error the system's error of a folder that could not be listed, else 0.
std::vector<std::string> DvdFilePlaces(const std::string& Folder, int& Error);

// The file Name ("VTS_01_1.VOB") of the DVD folder Folder: in the first of its places that lists an
// entry of that name whatever the case of its letters, the first such entry. Empty where there is none,
// with Error the system's error (ENOENT, or why a folder could not be listed).
std::string FindDvdFile(const std::string& Folder, const std::string& Name, int& Error);

// Every file of the DVD folder Folder as FindDvdFile finds it: of the names that differ only in case,
// the one it finds. Paths in the order of its places.
std::vector<std::string> DvdFolderFiles(const std::string& Folder);

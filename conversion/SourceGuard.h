// A conversion never writes over the DVD it converts. An output that is one of the source's files
// (under whatever name: a link to it, a hard link elsewhere) or lies in the folder that holds the
// disc's files (its VIDEO_TS folder, or a folder that holds them itself) would replace a file the
// disc is made of, or add one to it; the window's run and the tools both ask here before anything is
// written. Files are known by their device and inode and folders as they resolve, so no spelling of
// a path (a link, "..", another case on a folder of any case) slips past.
#pragma once

#include <string>
#include <vector>

// Why Output may not be written while Sources are converted, in words naming both; "" when it may.
// A source is a DVD folder (the folder that holds VIDEO_TS, or VIDEO_TS itself), an information file
// of one, an image file or a disc device, a drive of Drives.ini ("D:\"), or one file of a VOB set.
std::string OutputOverSource(const std::string& Output, const std::vector<std::string>& Sources);

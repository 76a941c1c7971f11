#pragma once
// What the user must hear about the program's own files. A file that is there but cannot be read
// leaves the program on its defaults, and the file as it is (it is never written over): the user is
// told which file and why, once for each file.
#include <string>

// "Cannot read FILE (Permission denied): ..." through the application's error handler while a window
// is up; before that (at start-up) the text waits for the main window's status bar.
void ReportUnreadableFile(const std::string& FileName, const std::string& Cause);

// The texts that waited for the main window, joined by "; ", handed out once ("" when none).
std::string TakeStartupNotices();

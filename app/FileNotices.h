#pragma once
// What the user must hear about the program's own files. A file that is there but cannot be read
// leaves the program on its defaults, and the file as it is (it is never written over); a settings,
// profile or list file that cannot be written leaves the program on what it holds in memory. Either
// way the user is told which file and why, once for each file and cause, and the program goes on.
#include <functional>
#include <string>

// "Cannot read FILE (Permission denied): ..." through the application's error handler while a window
// is up; before that (at start-up) the text waits for the main window's status bar.
void ReportUnreadableFile(const std::string& FileName, const std::string& Cause);

// Text names a file that could not be written and the system's reason ("Unable to write to FILE
// (No space left on device)"): told as ReportUnreadableFile tells, once for each text.
void ReportUnwritableFile(const std::string& Text);
// Runs Write, which writes one of the program's files; what it raises is told by ReportUnwritableFile
// instead of going further. False when the write failed.
bool WriteOrTell(const std::function<void()>& Write) noexcept;
// At exit, when nobody reads the status bar any more: on stderr, and in a message box while the main
// window is still shown.
void ReportUnwritableFileAtExit(const std::string& Text);
// Runs Write at exit; what it raises is told by ReportUnwritableFileAtExit.
void WriteAtExitOrTell(const std::function<void()>& Write) noexcept;
// Runs Write where nobody may be at the screen (the countdown to an automatic shutdown): what it
// raises is told on stderr and in the main window's status line, never in a box that would wait for
// an answer, and the caller goes on. False when the write failed.
bool WriteUnattendedOrTell(const std::function<void()>& Write) noexcept;
// Where WriteUnattendedOrTell shows its text in the window: set by whoever makes the main window.
void SetNoticeLine(std::function<void(const std::string&)> Show);

// The texts that waited for the main window, joined by "; ", handed out once ("" when none).
std::string TakeStartupNotices();

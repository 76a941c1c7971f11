#pragma once
// The desktop's MIME database (xdg-mime): which program the desktop would open a file with. The
// desktop's opener hands a file whose type no program claims to whatever takes any file (a web browser
// offering it as a download) and reports success, so a caller that has another way to show the
// content asks first.
#include <optional>
#include <string>

namespace sys {

// The desktop entry ("viewer.desktop") of the program the desktop opens File with, asked as its
// opener asks: the file's type, then the default program for that type. "" when the database names
// none; nullopt when it could not be asked (no query program, a failed or unanswered query).
std::optional<std::string> DesktopProgramFor(const std::string& File);

// The query program ("xdg-mime" when empty); tests put a stand-in in its place.
void SetMimeQueryProgram(const std::string& Program);

} // namespace sys

#pragma once
// Showing files to the user in the desktop's file manager, each selected, where opening their folder
// would not show them (a file manager hides the names that begin with a dot, and a folder of many
// files hides one among them). Through the freedesktop file manager interface (the service
// org.freedesktop.FileManager1, its call ShowItems) over the session bus, where a file manager answers
// it there: one that runs, or one the bus starts for it. Where none answers (no session bus, no file
// manager of that interface, a call that fails), the folder is opened with the shell's "open" as any
// folder is.
#include <string>
#include <vector>

namespace sys {

// Shows Files (full paths) selected in their folder, else opens Folder. Returns at once: the bus is
// asked, and a file manager it starts waited for, on a thread of its own.
void ShowFilesInFolder(const std::vector<std::string>& Files, const std::string& Folder);

// What the session bus answered for Files: "" once a file manager took them, else why not (the folder
// is opened instead). Asks on the caller's thread and waits for the answer.
std::string ShowFilesOnBus(const std::vector<std::string>& Files);

} // namespace sys

// Shortcuts: a desktop entry file as read from disk, and the entry written again from what was read.
#include "platform/sys/ShellLink.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    const std::string path = (fuzz::ScratchFolder() / "shortcut.desktop").string();
    fuzz::WriteFile(path, Data, Size);
    sys::ShellLink link;
    if (sys::LoadShellLink(path, link) != sys::ShellLinkResult::Done) return 0;
    sys::ShellLinkTargetPath(link);
    sys::ShellLink again;
    sys::ParseDesktopEntry(sys::DesktopEntryText("again", link), again);
    return 0;
}

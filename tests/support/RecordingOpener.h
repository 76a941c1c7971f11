#pragma once
// Puts a recording program in place of the desktop's opener for one test: a script passes what it
// received ("<argument count>|<first argument>|<standard input>") into a FIFO that Received reads,
// so nothing is waited for beyond the script itself. Each Received takes the next recording. The
// desktop's MIME database is a stand-in too, which names a program for every file, so that the opener
// receives whatever the program hands it, whatever this machine's desktop holds.
#include "platform/sys/DesktopMime.h"
#include "platform/sys/Shell.h"

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace testing_support {

class RecordingOpener {
public:
    // Folder is where the script and its FIFO are made; it must outlive this object.
    explicit RecordingOpener(const std::string& Folder) : FFifo(Folder + "/received") {
        if (mkfifo(FFifo.c_str(), 0600) != 0) throw std::runtime_error("cannot make the FIFO");
        const std::string script = Folder + "/opener.sh";
        std::ofstream(script) << "#!/bin/sh\nprintf '%s|%s|%s' \"$#\" \"$1\" \"$(cat)\" > '" << FFifo
                              << "'\n";
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        OpenFifo();
        sys::SetShellOpenProgram(script);
        const std::string mime = Folder + "/mime.sh";
        std::ofstream(mime) << "#!/bin/sh\ncase \"$2\" in filetype) echo application/octet-stream;; "
                               "default) echo recording-viewer.desktop;; esac\n";
        std::filesystem::permissions(mime, std::filesystem::perms::owner_all);
        sys::SetMimeQueryProgram(mime);
    }
    ~RecordingOpener() {
        sys::SetMimeQueryProgram("");
        sys::SetShellOpenProgram("");
        close(FFd);
    }
    RecordingOpener(const RecordingOpener&) = delete;
    RecordingOpener& operator=(const RecordingOpener&) = delete;

    // What the opener received, waiting up to ten seconds for it.
    std::string Received() {
        std::string received;
        pollfd p{FFd, POLLIN, 0};
        while (poll(&p, 1, 10000) > 0) {
            char buffer[512];
            ssize_t got = read(FFd, buffer, sizeof buffer);
            if (got <= 0) break;
            received.append(buffer, static_cast<size_t>(got));
        }
        // The FIFO that has seen its writer go would answer every later poll at once: opened anew, it
        // waits for the next recording (whose script waits for this reader to open it).
        close(FFd);
        OpenFifo();
        return received;
    }

private:
    void OpenFifo() {
        FFd = open(FFifo.c_str(), O_RDONLY | O_NONBLOCK);
        if (FFd < 0) throw std::runtime_error("cannot open the FIFO");
    }

    std::string FFifo;
    int FFd = -1;
};

} // namespace testing_support

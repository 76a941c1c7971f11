#pragma once
// The stretches of a title a run filled because its data was missing there (blocks that could not be
// read, a stream that ended early), gathered from the threads that find them (the reading thread's
// decoder, the run's own), and told in words for the window once the run has completed.

#include <mutex>
#include <string>
#include <vector>

namespace dvd {

class GapLog {
public:
    // A gap of Length seconds at Seconds of the title. Gaps that overlap or lie close together (the
    // sound's and the picture's of one stretch of damage) are one stretch.
    void Add(double Seconds, double Length);
    // "1:33–2:51 could not be read and is silent", the stretches in whole seconds and in the order of
    // the title ("0:12–0:14, 1:33–2:51 and 2 more could not be read and are silent"); "" with none.
    std::string Told() const;

private:
    struct Stretch {
        double Start, End;
    };
    mutable std::mutex FLock;
    std::vector<Stretch> FStretches; // in the order of the title, none touching another
};

} // namespace dvd

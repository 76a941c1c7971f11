#pragma once
// What of a title a run could not read, told in words for the window once the run has completed.
//
// The reading tells where data could not be read (blocks passed over, blocks that hold no stream, an
// end that could not be read), in title time around them; the decoders and the run tell every stretch
// they filled (silence, a picture held). Only what could not be read is told, with the fills that meet
// it: a stream read whole whose time stamps step (sound that ends before its clip's picture, a still
// picture) is filled as ever, and told nowhere but the log.

#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace dvd {

// What a stretch was filled with.
enum class GapFill { Sound, Picture };

class GapLog {
public:
    // A stretch of Length seconds at Seconds of the title was filled (from any thread).
    void Add(double Seconds, double Length, GapFill With);
    // What lies between the title moments Start and End could not be read; End may be infinite (up
    // to the title's end).
    void AddUnread(double Start, double End);
    // For a title of Duration seconds (where an unread end ends), of which the run wrote the stretches
    // Written (from, to; none: all of it): "1:33–2:51 could not be read and is silent", what of them
    // could not be read, in whole seconds and in the order of the title ("0:12–0:14, 1:33–2:51 and 2
    // more could not be read and are silent"); without "and is silent" where the sound was not filled;
    // "" with none.
    std::string Told(double Duration, std::vector<std::pair<double, double>> Written = {}) const;

private:
    struct Stretch {
        double Start, End;
        bool Silent;
    };
    mutable std::mutex FLock;
    std::vector<Stretch> FFilled; // in the order of the title per kind, none touching another of its kind
    std::vector<Stretch> FUnread;
};

} // namespace dvd

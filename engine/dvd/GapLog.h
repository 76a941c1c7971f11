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

// A run whose files hold less than kLeastReadSeconds of the title's own sound (of its pictures or its
// sound, for a video), the rest standing in for what could not be read, read nothing one would know the
// title by: not a word, not a phrase of its music. That is no conversion of the title, however long its
// files: the run fails as a failed read does, saying why, rather than end as completed with files of
// silence. A run too short to hold that much fails only where less than kLeastReadShare of what it wrote
// is the title's own. A run that met nothing it could not read is never failed by this (a title that is
// silent throughout is converted as it is).
constexpr double kLeastReadSeconds = 1.0;
constexpr double kLeastReadShare = 0.5;
// Whether Read seconds of the title's own, in files of Written seconds, are too little (see above).
bool ReadTooLittle(double Read, double Written);
// Why such a run failed, Unread telling what could not be read (GapLog::Unread): "less than a second of
// the title could be read: 0:00–2:30 could not be read".
std::string TooLittleRead(const std::string& Unread);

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
    // As Told, without what filled the stretches: "0:00–2:30 could not be read"; "" with none.
    std::string Unread(double Duration, std::vector<std::pair<double, double>> Written) const;
    // The seconds of the stretches Within (from, to; apart from each other) that fills of the kind With
    // cover, whether or not anything there could not be read.
    double Filled(GapFill With, const std::vector<std::pair<double, double>>& Within) const;

private:
    struct Stretch {
        double Start, End;
        bool Silent;
    };
    // What Told tells, with or without the fills.
    std::string Telling(double Duration, std::vector<std::pair<double, double>> Written, bool Fills) const;
    mutable std::mutex FLock;
    std::vector<Stretch> FFilled; // in the order of the title per kind, none touching another of its kind
    std::vector<Stretch> FUnread;
};

} // namespace dvd

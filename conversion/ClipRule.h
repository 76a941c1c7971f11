// Which clips of a title can be converted: one rule for the tools' clip lists and the window's clip
// editor, so that a clip the title does not hold is refused in the same words wherever it is asked for,
// before anything is written, rather than cut short or left to a run that writes nothing for it.
#pragma once

#include "engine/dvd/DVDEngine.h"

#include <cstddef>
#include <string>

// The shortest picture of a DVD (NTSC, 1001/30000 s): a clip shorter than that holds no picture.
constexpr double kShortestPictureSeconds = 1001.0 / 30000.0;

// How far past a title's length a clip's end is still its end: lengths are listed to the hundredth,
// rounded, so a length copied from a listing may lie half a hundredth past the title's.
constexpr double kClipEndSlackSeconds = 0.005;

// Why clip Number (counted from 1) cannot be converted from a title of Duration seconds, in words
// ("clip 2 ends at 999 s, past the title's end (150 s)"); "" when it can. An End of -1 runs to the
// title's end. With an infinite Duration (the title not known yet) only what the clip says of itself
// is asked: an end before its start, or too little between them.
std::string ClipFault(const SplitClip& Clip, std::size_t Number, double Duration);

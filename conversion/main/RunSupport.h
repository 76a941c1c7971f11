// Small pieces of the conversion run that need no window: the file list of a VOB set, the status a
// run's result gives, the progress line, the output name that a batch may still use and what a
// task's row and the status bar tell of a task that has ended.
#pragma once

#include "engine/dvd/DVDEngine.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

// The paths of a ";"-joined list, in order; empty entries are dropped.
std::vector<std::string> SplitFileList(const std::string& List);

// The task status for a result of DVDEngine::Convert: 0..5 give "Completed" .. "Interrupted by user",
// any other value leaves the task "Processing".
std::uint8_t StatusOfConvertResult(std::uint8_t Result);

// "Frames:d/t  Time:...  Passed:...  Remain:...  FPS:f  Percent:p%", every number from the engine.
std::string ProgressText(const ConvertProgress& Progress);

// Path itself unless this batch already wrote it; then the first "name (n).ext" (n from 2) that is
// neither written by the batch nor present on disk, so one batch never overwrites its own output.
// Names are compared as they are written: shortened where they are too long for a file, keeping the
// part from KeepFrom on, which for a numbered name is moved back to its number.
std::string UniqueBatchOutputPath(const std::string& Path, const std::set<std::string>& Written,
                                  std::size_t& KeepFrom);

// The engine's cause of a failure, told as a clause ("the disc stopped answering: ..."), as the window
// shows it: a sentence, as it shows the system's error texts. Causes that may start with a file's name
// are left as told.
std::string CauseSentence(const std::string& Cause);

// What the status bar says of a task whose row has a hint: "<status>: <hint>".
std::string TaskStatusLine(std::uint8_t Status, const std::string& Hint);

// The hint of a task's row once the task has ended: for a failed one its Cause (when known) and the
// files it finished and kept (Files), or that nothing was written; for a completed or stopped one what
// became of its files (Files, "" when each took its name), and for a completed one what of its title
// was filled for want of data (Gaps, "" when nothing was).
std::string TaskHint(std::uint8_t Status, const std::string& Cause, const std::string& Files,
                     const std::string& Gaps = "");

// What the status bar says of a task that has ended, its hint made as TaskHint makes it ("" when that is
// empty): its status line, but where a failed task wrote nothing while the batch wrote files before it
// (BatchWritten), those files in place of "nothing was written": the batch's last word is never that
// nothing was written while files of it stand complete.
std::string TaskStatusBarLine(std::uint8_t Status, const std::string& Cause, const std::string& Files,
                              const std::string& Gaps, const std::vector<std::string>& BatchWritten);

// The sizes of a video output, all rounded toward zero as the encoders expect.
struct OutputGeometry {
    int DisplayWidth = 0, DisplayHeight = 0; // the source at its display aspect, multiples of 8
    int OutputWidth = 0, OutputHeight = 0;   // what the encoder receives after scaling, multiples of 8
    double Scale = 1.0;                      // output height / display height
    int EncoderWidth = 0, EncoderHeight = 0; // a profile's 0 x 0 filled in for the encoder
};

// Source W x H with aspect A (0 or below: W / H), crop L, R, T, B, unsqueeze U, the profile's size
// (HasProfile false: 320 x 240). Never divides by zero.
OutputGeometry ComputeOutputGeometry(int W, int H, double A, int L, int R, int T, int B, bool U,
                                     bool HasProfile, int ProfileWidth, int ProfileHeight);

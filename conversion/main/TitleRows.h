// The record each row of the title list carries, and the texts of its cells.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class DVDConvertTask;
class TListItem;

enum TTitleRowKind : std::uint8_t {
    trkDriveGroup = 0,
    trkIfoGroup = 1,
    trkVobGroup = 2,
    trkTask = 3,
    trkChapterTask = 4, // a task split by chapters: its chapters are rows under it
    trkChapter = 5,
};

struct TitleRowData {
    std::uint8_t Kind = trkTask;
    DVDConvertTask* Task = nullptr;              // null for group rows
    std::vector<TListItem*>* Children = nullptr; // groups: their task rows; chapter tasks: their chapter rows
    std::int32_t Chapter = 0;
    ~TitleRowData() { delete Children; }
    bool IsGroup() const { return Kind <= trkVobGroup; }
    bool IsTask() const { return Kind == trkTask || Kind == trkChapterTask; }
};

// The pictures of the main window's image list the rows use.
enum TTitleListImage {
    tliFilm = 0,
    tliChapter = 1,
    tliDisc = 2,
    tliIfoDisc = 3,
    tliCross = 5,
    tliBoxOff = 6,
    tliBoxOn = 7,
    tliMinus = 8,
    tliPlus = 9,
    tliPartialDisc = 10,
};

// "1024 KB" up to 1024 kilobytes, whole megabytes above.
std::string TitleSizeText(std::int32_t Kilobytes);
// The destination of a task, or of one of its chapters when Chapter is not negative.
std::string TitleDestination(const DVDConvertTask& Task, int Chapter);
// The estimated size cell of a duration: "-" without a video profile.
std::string TitleSizeCell(const DVDConvertTask& Task, double Seconds);
// The profile cell: the upper-cased format name and the video profile's or audio preset's name.
std::string TitleProfileCell(const DVDConvertTask& Task);
// The status cell of a task's row, or of one of its chapters when Chapter is not negative: the task's
// status, but "Completed" for a chapter whose file the task's last run finished whole, though the task
// as a whole did not complete.
const char* TitleStatusCell(const DVDConvertTask& Task, int Chapter);

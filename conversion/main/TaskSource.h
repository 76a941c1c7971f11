// Opening a task's source in the engine again, as the run and the preview both do before they use it.
#pragma once

#include <string>
#include <vector>

class DVDConvertTask;
class DVDEngine;
class TComponent;

// The paths the task's source is given by: its drive or folder, its IFO file, or each file of its VOB set.
std::vector<std::string> TaskSourcePaths(const DVDConvertTask& Task);

// The drive or folder, the IFO file, or the VOB/VRO set (its first files, scanned with a scan window
// owned by ScanOwner). True when the engine could open it.
bool OpenTaskSource(DVDEngine* Engine, const DVDConvertTask& Task, TComponent* ScanOwner);

// The task's title, angle, streams and picture values, as the engine plays or converts them.
void SetEngineTitle(DVDEngine* Engine, const DVDConvertTask& Task);

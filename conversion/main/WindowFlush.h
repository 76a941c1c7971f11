// The window's runner of the flushes of complete files (TTaskOutputs::RunFlushesWith).
#pragma once

#include "platform/core/EndingSignals.h"

#include <functional>

// Takes a complete file to the disk and gives it its name on a thread of its own, while the window's
// loop goes on (timers, paints, Stop, the session's end): on a slow stick or a network share that may
// take seconds. Meanwhile the signals are answered as EndingSignals.h says: each says which file is being
// finished; one that ends the program all the same (the flush does not return) keeps the file where it
// is and says where (FinishingFile.h). Where no thread can be made, whatever the cause (no resources, no
// memory), the flush runs on the window's own: the complete file is never given up for it.
void FlushWhileTheWindowAnswers(const std::function<void()>& Flush, const TFinishingThreadStart& Start = {});

/*
 * Gives FinishUnderHold the window's message loop as its way of waiting: messages are processed
 * until Done is set, and a posted empty message wakes a loop asleep in WaitMessage.
 */
#include "conversion/main/WindowFlush.h"

#include "platform/gui/Forms.h"
#include "platform/win/Messages.h"
#include "platform/win/WindowApi.h"

void FlushWhileTheWindowAnswers(const std::function<void()>& Flush, const TFinishingThreadStart& Start) {
    TFinishingWait Loop;
    Loop.Wait = [](const std::atomic<bool>& Done) {
        while (!Done) {
            if (Application) Application->ProcessMessages();
            if (!Done) win::WaitMessage();
        }
    };
    // Wakes the loop's wait.
    Loop.Wake = [] { win::PostMessage(nullptr, win::WM_NULL, 0, 0); };
    FinishUnderHold(Flush, Loop, Start);
}

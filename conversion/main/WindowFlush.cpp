#include "conversion/main/WindowFlush.h"

#include "platform/gui/Forms.h"
#include "platform/win/Messages.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowSystem.h"

#include <atomic>
#include <exception>

void FlushWhileTheWindowAnswers(const std::function<void()>& Flush, const TFlushThreadStart& Start) {
    std::atomic<bool> Done{false};
    std::exception_ptr Failure;
    const win::TSessionEndHold Hold;
    const std::function<void()> Run = [&] {
        try {
            Flush();
        } catch (...) {
            Failure = std::current_exception();
        }
        Done = true;
        win::PostMessage(nullptr, win::WM_NULL, 0, 0); // wakes the loop's wait
    };
    std::thread Flusher;
    try {
        Flusher = Start ? Start(Run) : std::thread(Run);
    } catch (...) {
        Flush();
        return;
    }
    while (!Done) {
        if (Application) Application->ProcessMessages();
        if (!Done) win::WaitMessage();
    }
    Flusher.join();
    if (Failure) std::rethrow_exception(Failure);
}

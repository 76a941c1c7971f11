#include "app/FileNotices.h"

#include "platform/core/Exception.h"
#include "platform/gui/Forms.h"

#include <mutex>
#include <set>
#include <utility>

namespace {

std::mutex NoticesLock;
std::set<std::string> Reported; // the files the user heard of, by name
std::string Waiting;

std::string UnreadableText(const std::string& FileName, const std::string& Cause) {
    return "Cannot read " + FileName + " (" + Cause +
           "): the defaults are used and the file is left as it is";
}

} // namespace

void ReportUnreadableFile(const std::string& FileName, const std::string& Cause) {
    const std::string Text = UnreadableText(FileName, Cause);
    {
        std::lock_guard<std::mutex> Guard(NoticesLock);
        if (!Reported.insert(FileName).second) return;
        if (!Application || !Application->MainForm()) {
            Waiting += (Waiting.empty() ? "" : "; ") + Text;
            return;
        }
    }
    Application->ShowException(Exception(Text));
}

std::string TakeStartupNotices() {
    std::lock_guard<std::mutex> Guard(NoticesLock);
    return std::exchange(Waiting, std::string());
}

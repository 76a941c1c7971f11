#include "app/FileNotices.h"

#include "platform/core/Exception.h"
#include "platform/gui/Forms.h"

#include <cstdio>
#include <exception>
#include <mutex>
#include <set>
#include <utility>

namespace {

std::mutex NoticesLock;
std::set<std::string> Reported; // what the user heard of: files that could not be read, write failures
std::string Waiting;
std::function<void(const std::string&)> NoticeLine;

std::string UnreadableText(const std::string& FileName, const std::string& Cause) {
    return "Cannot read " + FileName + " (" + Cause +
           "): the defaults are used and the file is left as it is";
}

// Tells Text once for Key: by the error handler while the main window exists, else in its status bar
// once it does.
void TellOnce(const std::string& Key, const std::string& Text) {
    {
        std::lock_guard<std::mutex> Guard(NoticesLock);
        if (!Reported.insert(Key).second) return;
        if (!Application || !Application->MainForm()) {
            Waiting += (Waiting.empty() ? "" : "; ") + Text;
            return;
        }
    }
    Application->ShowException(Exception(Text));
}

// The text of what a write raised.
std::string FailureText(std::exception_ptr Failure) {
    try {
        std::rethrow_exception(Failure);
    } catch (const Exception& E) {
        return E.Message;
    } catch (const std::exception& E) {
        return E.what();
    } catch (...) {
        return "Unable to write a settings file";
    }
}

} // namespace

void ReportUnreadableFile(const std::string& FileName, const std::string& Cause) {
    TellOnce(FileName, UnreadableText(FileName, Cause));
}

void ReportUnwritableFile(const std::string& Text) {
    TellOnce(Text, Text);
}

namespace {

// Runs Write; what it raises goes to Tell instead of going further.
bool WriteTelling(const std::function<void()>& Write, void (*Tell)(const std::string&)) noexcept {
    try {
        Write();
        return true;
    } catch (...) {
        try {
            Tell(FailureText(std::current_exception()));
        } catch (...) {
            // Telling it failed too (no memory): the program goes on all the same.
        }
        return false;
    }
}

// On stderr and in the main window's status line.
void TellUnattended(const std::string& Text) {
    std::fprintf(stderr, "vantlor: %s\n", Text.c_str());
    std::fflush(stderr);
    if (NoticeLine) NoticeLine(Text);
}

} // namespace

bool WriteOrTell(const std::function<void()>& Write) noexcept {
    return WriteTelling(Write, ReportUnwritableFile);
}

void ReportUnwritableFileAtExit(const std::string& Text) {
    std::fprintf(stderr, "vantlor: %s\n", Text.c_str());
    std::fflush(stderr);
    if (Application && Application->MainForm() && Application->MainForm()->Visible())
        Application->ShowException(Exception(Text));
}

void WriteAtExitOrTell(const std::function<void()>& Write) noexcept {
    WriteTelling(Write, ReportUnwritableFileAtExit);
}

bool WriteUnattendedOrTell(const std::function<void()>& Write) noexcept {
    return WriteTelling(Write, TellUnattended);
}

void SetNoticeLine(std::function<void(const std::string&)> Show) {
    NoticeLine = std::move(Show);
}

std::string TakeStartupNotices() {
    std::lock_guard<std::mutex> Guard(NoticesLock);
    return std::exchange(Waiting, std::string());
}

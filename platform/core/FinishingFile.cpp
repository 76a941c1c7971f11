#include "platform/core/FinishingFile.h"

#include "platform/core/KeptResults.h"
#include "platform/core/WholeFile.h"

#include <cerrno>
#include <ctime>
#include <exception>
#include <fcntl.h>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct TSlot {
    std::atomic<bool> Taken{false};
    TFinishingFile File;
};
// More than the files finished at once: a tool's one, the window's one, a hold of a test's own.
TSlot Slots[4];

// How long a handler that ends the program waits for a renaming under way on another thread to
// return, so that it can tell which name the result has: a renaming on a slow stick or a share takes
// a second or so, and one that returns later leaves the result under either name.
constexpr long long kRenamingWaitMs = 5000;
constexpr long kLookAgainNs = 1000000;

// The first handler that ends the program does what the records ask; a later signal's handler, on
// another thread, waits until it has done so before the program ends.
std::atomic<pid_t> Cutter{0};
std::atomic<bool> Cut{false};

TFinishingFile* TakeSlot() noexcept {
    for (TSlot& Slot : Slots) {
        bool Free = false;
        if (Slot.Taken.compare_exchange_strong(Free, true)) return &Slot.File;
    }
    return nullptr;
}

std::string Said(const std::string& Text) {
    return std::string(program_invocation_short_name) + ": " + Text + "\n";
}

// A path as the system's calls take it: ending in a NUL. A path longer than a note is none.
void SetPath(TSignalNote& Note, const std::string& Path) noexcept {
    if (Path.empty() || Path.size() + 1 > TSignalNote::kMaxBytes)
        Note.Clear();
    else
        Note.Set(std::string_view(Path.c_str(), Path.size() + 1));
}

// Removes the file at Path (a note's text ending in a NUL; nothing when clear). Safe in a signal handler.
void RemoveNamed(const TSignalNote& Path) noexcept {
    const std::string_view Text = Path.Text();
    if (!Text.empty()) ::unlink(Text.data());
}

} // namespace

void TFinishingFile::Begin(const std::string& Final, const std::string& Temporary, int Fd) noexcept {
    try {
        FFinal = Final;
        FTemporaryPath = Temporary;
        FHeard.Set(
            Said("finishing " + Final + ": it is complete, and takes its name once it is on the disk"));
        const std::string Kept =
            Final + " had not taken its name when the program ended: the complete result is in " + Temporary;
        FKept.Set(Said(Kept));
        FUnkept.Set(Said(Kept + UnmarkedResultNote("")));
        SetPath(FTemporary, Temporary);
    } catch (const std::exception&) {
        // Out of memory: the notes stay as they were made for the file before, or empty.
    }
    FFd = Fd;
    FMarked = false;
    FRecordable = false;
    FMarkRecord.Clear();
    FStage = Keeping;
}

void TFinishingFile::BeginNotes(std::string_view Heard, std::string_view Cut) noexcept {
    FHeard.Set(Heard);
    FKept.Set(Cut);
    FFd = -1;
    FStage = Safe;
}

void TFinishingFile::RecordWith(const TKeptRecord& Record) noexcept {
    FRecordable = false;
    if (Record.Text.size() > TSignalNote::kMaxBytes) return;
    SetPath(FRecordPath, Record.Path);
    SetPath(FRecordAlso, Record.Also);
    SetPath(FRecordTemporary, Record.Temporary);
    FRecordText.Set(Record.Text);
    FRecordable = !FRecordPath.Text().empty() && !FRecordTemporary.Text().empty();
}

void TFinishingFile::Kept(bool Kept, const std::string& Why) noexcept {
    if (!Kept && !Why.empty()) {
        try {
            FUnkept.Set(std::string(FKept.Text().substr(0, FKept.Text().size() - 1)) +
                        UnmarkedResultNote(Why) + "\n");
        } catch (const std::exception&) {
        }
    }
    FStage = Kept ? Safe : Unkept;
}

void TFinishingFile::Naming(const std::string& Path, bool Marked, const std::string& MarkRecord) noexcept {
    const int Before = FStage.load();
    try {
        const std::string Taking = Path == FFinal ? " its name" : " the name " + Path;
        FNamed.Set(Said(FFinal + (Path == FFinal ? " took its name" : " took the name " + Path) +
                        " when the program ended: the complete result is in " + Path));
        const std::string Where = FFinal + " was taking" + Taking +
                                  " when the program ended: the complete result is in " + FTemporaryPath +
                                  ", or in " + Path + " where that went through";
        FRenamingNote.Set(Said(Before == Unkept ? Where + UnmarkedResultNote("") : Where));
        SetPath(FName, Path);
        SetPath(FMarkRecord, MarkRecord);
    } catch (const std::exception&) {
    }
    FMarked = Marked;
    FRenamer = static_cast<pid_t>(::gettid());
    FBefore = Before;
    FStage = Renaming;
    // A handler is ending the program: no renaming begins that it would have to wait for. It sees
    // either this stage and waits for the renaming, or the stage before.
    if (Cutter.load() != 0) {
        FStage = Before;
        for (;;)
            ::pause();
    }
}

void TFinishingFile::NotNamed() noexcept {
    FStage = FBefore.load();
}

void TFinishingFile::Named() noexcept {
    FStage = HasName;
}

void TFinishingFile::End() noexcept {
    FStage = Idle;
    FFd = -1;
}

void TFinishingFile::WriteHeard() const noexcept {
    if (FStage.load() != Idle) FHeard.Write();
}

bool TFinishingFile::NameHolds(const TSignalNote& Path) const noexcept {
    const std::string_view Name = Path.Text();
    struct stat Held, Named;
    return !Name.empty() && ::fstat(FFd.load(), &Held) == 0 &&
           ::fstatat(AT_FDCWD, Name.data(), &Named, AT_SYMLINK_NOFOLLOW) == 0 &&
           Held.st_dev == Named.st_dev && Held.st_ino == Named.st_ino;
}

void TFinishingFile::CutNamed() noexcept {
    // Under its name the file is no kept temporary: the mark goes with the program, and so do the
    // records of it.
    if (FMarked.load()) UnmarkKeptNow(FFd.load());
    RemoveNamed(FMarkRecord);
    if (FRecordable.load()) {
        // The name the sweep reads goes last.
        RemoveNamed(FRecordAlso);
        RemoveNamed(FRecordPath);
    }
    FNamed.Write();
}

void TFinishingFile::CutWhileRenaming() noexcept {
    // Where the renaming runs on another thread, it is given time to return: the name it gives is
    // then told for sure.
    const bool Here = static_cast<pid_t>(::gettid()) == FRenamer.load();
    const long long Until = MonotonicMs() + kRenamingWaitMs;
    while (!Here && FStage.load() == Renaming && MonotonicMs() < Until) {
        const timespec Pause{0, kLookAgainNs};
        ::nanosleep(&Pause, nullptr);
    }
    if (const int Stage = FStage.load(); Stage != Renaming) {
        CutAt(Stage);
        return;
    }
    if (NameHolds(FName)) {
        CutNamed();
        return;
    }
    // On this very thread the renaming returned before the handler ran: it failed, and the file
    // stays where it is, its mark (a kept result's) on.
    if (Here) {
        RemoveNamed(FMarkRecord);
        CutAt(FBefore.load());
        return;
    }
    // Still under way: the result is under its temporary name now, and the renaming may yet give it
    // the name, after the program's end. The record of the mark stays for the sweep that takes it off.
    if (!NameHolds(FTemporary) && NameHolds(FName)) {
        CutNamed();
        return;
    }
    FRenamingNote.Write();
}

void TFinishingFile::CutAt(int Stage) noexcept {
    switch (Stage) {
    case Keeping: {
        // Ended before the file was kept: the handler keeps it, by the mark or by its record.
        const std::string_view Text = FRecordText.Text();
        const bool Kept =
            MarkKeptNow(FFd.load()) ||
            (FRecordable.load() &&
             WriteRecordWhole(AT_FDCWD, FRecordTemporary.Text().data(), FRecordPath.Text().data(),
                              FRecordAlso.Text().empty() ? "" : FRecordAlso.Text().data(), Text, false));
        (Kept ? FKept : FUnkept).Write();
        break;
    }
    case Safe:
        FKept.Write();
        break;
    case Unkept:
        FUnkept.Write();
        break;
    case Renaming:
        CutWhileRenaming();
        break;
    case HasName:
        CutNamed();
        break;
    default:
        break;
    }
}

void TFinishingFile::Cut() noexcept {
    CutAt(FStage.load());
}

TFinishing::TFinishing(const std::string& Final, TWholeFileWriter& Writer) noexcept : FFile(TakeSlot()) {
    if (!FFile) return;
    FFile->Begin(Final, Writer.Path(), Writer.Handle());
    FWriter = &Writer;
    Writer.FinishWith(FFile);
}

TFinishing::TFinishing(std::string_view Heard, std::string_view Cut) noexcept : FFile(TakeSlot()) {
    if (FFile) FFile->BeginNotes(Heard, Cut);
}

TFinishing::~TFinishing() {
    if (!FFile) return;
    if (FWriter) FWriter->FinishWith(nullptr);
    FFile->End();
    for (TSlot& Slot : Slots)
        if (&Slot.File == FFile) Slot.Taken = false;
}

void WriteFinishingHeard() noexcept {
    for (const TSlot& Slot : Slots)
        if (Slot.Taken.load()) Slot.File.WriteHeard();
}

void CutFinishing() noexcept {
    const auto Self = static_cast<pid_t>(::gettid());
    pid_t None = 0;
    if (!Cutter.compare_exchange_strong(None, Self)) {
        while (None != Self && !Cut.load()) {
            const timespec Pause{0, kLookAgainNs};
            ::nanosleep(&Pause, nullptr);
        }
        return;
    }
    for (TSlot& Slot : Slots)
        if (Slot.Taken.load()) Slot.File.Cut();
    Cut = true;
}

#include "platform/core/FinishingFile.h"

#include "platform/core/KeptResults.h"
#include "platform/core/WholeFile.h"

#include <cerrno>
#include <exception>
#include <iterator>

namespace {

struct TSlot {
    std::atomic<bool> Taken{false};
    TFinishingFile File;
};
// More than the files finished at once: a tool's one, the window's one, a hold of a test's own.
TSlot Slots[4];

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

} // namespace

void TFinishingFile::Begin(const std::string& Final, const std::string& Temporary, int Fd) noexcept {
    try {
        FFinal = Final;
        FHeard.Set(
            Said("finishing " + Final + ": it is complete, and takes its name once it is on the disk"));
        const std::string Kept =
            Final + " had not taken its name when the program ended: the complete result is in " + Temporary;
        FKept.Set(Said(Kept));
        FUnkept.Set(Said(Kept + UnmarkedResultNote("")));
        FNamed.Set(Said(Final + " took its name when the program ended: the complete result is in " + Final));
    } catch (const std::exception&) {
        // Out of memory: the notes stay as they were made for the file before, or empty.
    }
    FFd = Fd;
    FMarked = false;
    FListable = false;
    FStage = Keeping;
}

void TFinishingFile::BeginNotes(std::string_view Heard, std::string_view Cut) noexcept {
    FHeard.Set(Heard);
    FKept.Set(Cut);
    FFd = -1;
    FStage = Safe;
}

void TFinishingFile::ListWith(const std::string& List, const std::string& Lines) noexcept {
    FListable = false;
    // The path ends in a NUL for open(2); a text cut to the note's bound is no entry.
    if (List.size() + 1 > TSignalNote::kMaxBytes || Lines.size() > TSignalNote::kMaxBytes) return;
    FList.Set(std::string_view(List.c_str(), List.size() + 1));
    FLines.Set(Lines);
    FListable = true;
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

void TFinishingFile::Named(const std::string& Path, bool Marked) noexcept {
    if (Path != FFinal) {
        try {
            FNamed.Set(Said(FFinal + " took the name " + Path +
                            " when the program ended: the complete result is in " + Path));
        } catch (const std::exception&) {
        }
    }
    FMarked = Marked;
    FStage = HasName;
}

void TFinishingFile::End() noexcept {
    FStage = Idle;
    FFd = -1;
}

void TFinishingFile::WriteHeard() const noexcept {
    if (FStage.load() != Idle) FHeard.Write();
}

void TFinishingFile::Cut() noexcept {
    switch (FStage.load()) {
    case Keeping: {
        // Ended before the file was kept: the handler keeps it, by the mark or on the list.
        const std::string_view List = FList.Text();
        const std::string_view Lines = FLines.Text();
        const bool Kept = MarkKeptNow(FFd.load()) ||
                          (FListable.load() && AppendKeptLinesNow(List.data(), Lines.data(), Lines.size()));
        (Kept ? FKept : FUnkept).Write();
        break;
    }
    case Safe:
        FKept.Write();
        break;
    case Unkept:
        FUnkept.Write();
        break;
    case HasName:
        // Under its name the file is no kept temporary: the mark goes with the program.
        if (FMarked.load()) UnmarkKeptNow(FFd.load());
        FNamed.Write();
        break;
    default:
        break;
    }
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
    for (TSlot& Slot : Slots)
        if (Slot.Taken.load()) Slot.File.Cut();
}

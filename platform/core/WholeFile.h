#pragma once
// Files the user owns are replaced whole: the new content goes into a temporary file in the same
// folder, which takes the file's name in one step only once it is complete. A write that fails at any
// point (a full disk, a file-size limit, a crash or a kill) leaves the earlier file as it was.
//
// Every writer of a whole file in the program goes through TWholeFileWriter, so that there is one
// naming rule for temporaries, one write loop, one sweep of what killed writers left behind and one
// policy for a finished file that cannot take its name (KeepFinishedFile). A temporary says by its own
// name what it holds and who may still write it, on whatever medium it lies and whoever looks at it:
// - while it is written it is ".NAME.~vantlor-PID-N-BOOT-SPACE[-FINISHER].writing" (or, where the
//   extension must stay last because the writer chooses its format by it, ".STEM.~vantlor-...writing.EXT",
//   unless that extension leaves no room in a folder entry); the "~vantlor-" part is the program's own,
//   and a name is read only from its end, so that no name a user gives a file is taken for one; PID is
//   the writer's process, N its serial, BOOT the system's boot the writer ran in and SPACE its process
//   namespace (WriterPlace), and FINISHER the process that finishes the file (FinishingFile.h), started
//   before the name is made: every process that may still write or name the file is named in it. Its
//   writers hold a lock on it for as long as they live, and the file itself carries the mark of a file
//   being written (the sticky bit, where its medium holds it);
// - a finished result, the moment its last byte is written, becomes ".NAME.~vantlor-...written" (the same
//   name with ".written") and loses the mark, before it is flushed and given its name: a complete
//   result, which no sweep of any release takes, wherever it is moved with its name;
// - a sweep removes only what it can tell is a dead writer's: a temporary being written that carries the
//   mark, where the entry removed is the very file that was checked, and whose writers it can tell have
//   ended: one of this boot and namespace whose processes (the writer and its finisher) have all ended
//   and whose lock no one holds, or one of this boot written and seen on a file system this machine
//   answers itself from its own medium, not through a view, whose lock no one holds (the lock is this
//   system's on that very file, whatever process namespace took it). Whatever it
//   cannot tell stays: another boot's or another host's temporaries (nothing tells an earlier boot of this
//   host from another machine sharing the folder), another namespace's on a share (a process number says
//   nothing there, and a share may keep its locks to itself), a file without the mark (a medium that holds
//   no such bit, a result nothing could name, a file a tag editor rewrote), the temporaries of the earlier
//   forms of this name (".NAME.~vantlor-PID-N[-WHERE].writing") and of earlier releases
//   (".NAME.~vantlor-PID-N.part[.EXT]", ".NAME.PID-N.new"), which only their lost records could tell from
//   results. What stays that no writer can be told to hold, a later run in the folder tells the user once
//   (LeftoversIn), read only.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

struct stat;
class TFinishingFile;

// The longest name a folder entry may have, in bytes.
constexpr std::size_t kMaxFileNameBytes = 255;

// Whether a folder with the sticky bit keeps this process from an entry that Owner owns: there only
// the entry's owner and the folder's may rename or remove an entry (the superuser passes that rule),
// and in such a folder that every user may write, the system follows a link only for them.
bool StickyFolderBars(const struct stat& Folder, uid_t Owner);

// The file a name stands for: a symbolic link is followed, link by link (a relative one from the
// link's own folder), to the name it points at, which need not exist yet; any other name is itself.
// A link in a sticky folder every user may write is followed only when the writer or the folder's
// owner owns it, as the system itself follows such links: else false, with errno EACCES.
bool ResolveFileLinks(const std::string& FileName, std::string& Resolved);

// Flushes what was written to a file, or the entries of a folder, to the disk; false with errno.
bool SyncFile(const std::string& FileName);
bool SyncFolder(const std::string& Folder);

// Writes every byte of Bytes at Offset of the file open at Fd; false with errno.
bool WriteFileAt(int Fd, std::string_view Bytes, off_t Offset);

// Takes the file open at Fd to the disk as fsync does (or as the test's stand-in,
// SetFileFlushForTesting): every file the program keeps is flushed through it.
int FlushFileToDisk(int Fd);

// Whether the user may change the file: its permission bits grant this process the right to write
// (for the superuser, some write bit is set: a file made read-only stays so for everyone).
bool MayWriteFile(const std::string& FileName);
// Whether the file open at Fd lies on a file system this machine's system answers itself from a medium
// of its own: none of its calls waits on a daemon or a server that may stop answering. One not known
// here is taken as served.
bool AnsweredOnThisMachine(int Fd);

// Where this process runs, as a temporary's name tells it: "BOOT-SPACE", two words of letters and
// digits, one made from the identity of the system's boot (which every process namespace and container
// of this system shares, and no other boot and no other machine has), the other from this process's
// namespace, in which its process numbers and its finisher's mean what they say. The boot's word is
// another for a file written through a view of its folder (a FUSE mount, an overlay: ThroughAView), whose
// lock is the view's and not seen by a process that reaches the folder another way. Where one of them
// cannot be read, its word is this process's own alone (no other matches it), so that what the process
// leaves is never taken for another's nor swept by a rule it cannot prove.
const std::string& WriterPlace(bool ThroughAView = false);

// The temporary name a writer of Target tries with serial N of this process, whose file the process
// Finisher finishes (0: none), in a folder reached through a view or not (see above): the name of a file
// being written; the name part is shortened, never by half a character, to what a folder entry may hold,
// and the extension is kept only where it leaves room for the program's part.
std::string TemporaryFileName(const std::string& Target, unsigned N, bool KeepExtension, pid_t Finisher = 0,
                              bool ThroughAView = false);
// The name the temporary Temporary (a path) takes once its content is complete: as long as it is.
std::string CompleteFileName(const std::string& Temporary);

// A folder entry's name read as one of this program's temporaries, from its end: ".STEM" (the name
// asked for, or its stem), ".~vantlor-PID-N[-BOOT-SPACE[-FINISHER]]" (or the earlier ".~vantlor-PID-N-
// WHERE"), ".writing" or ".written", and at most one extension after. False where the name is none.
struct TTemporaryName {
    pid_t Pid = 0;
    pid_t Finisher = 0;     // the process that finishes it (0: none named)
    std::string_view Place; // "BOOT-SPACE", or an earlier form's WHERE ("": the form without it)
    std::string_view Boot;  // "" in the earlier forms
    std::string_view Space;
    bool Complete = false; // ".written": a complete result
};
bool ReadTemporaryFileName(std::string_view Name, TTemporaryName& Read);

// Whether a folder entry's name is that of a file being written, in this program's form; its
// writer's process in Pid. A complete result's name is none.
bool IsTemporaryFileName(const std::string& Name, pid_t& Pid);

// Whether the process Pid (of this process's namespace) has ended: no process has that number now.
bool ProcessEnded(pid_t Pid);

// Removes the files being written in Folder that processes which have ended left behind, and nothing
// else (see above).
void RemoveDeadTemporaries(const std::string& Folder);

// What lies in a folder under this program's hidden names that no writer can be told to hold, as paths:
// complete results whose writers have ended ("...written": written whole, perhaps not all on the disk
// where the run ended before it was flushed), and files whose writers this process cannot judge (of
// another boot, host or, on a share, process namespace, or written on a medium that holds no mark):
// still being written or named elsewhere, or left, complete or not. Read only, for a later run to tell
// the user once. A file a writer of this system still holds (a run in parallel finishing it) is neither.
struct TFolderLeftovers {
    std::vector<std::string> Results;
    std::vector<std::string> Unjudged;
};
TFolderLeftovers LeftoversIn(const std::string& Folder);
// What the user is told of them, one note each kind; none when there are none.
std::vector<std::string> LeftoversNotes(const TFolderLeftovers& Leftovers);

// "Name" shortened to fit MaxBytes bytes (the name part only; the folder is kept): its extension stays,
// and so does the end of its stem from offset KeepFrom of the name on (a piece's counter, " (n)"); the
// stem is cut before that, by whole UTF-8 characters. Only when that part alone is too long is it cut
// at its end too.
std::string ShortenFileName(const std::string& Path, std::size_t MaxBytes,
                            std::size_t KeepFrom = std::string::npos);

// "name (N).ext" for "name.ext". KeepFrom (where the part of the name that a shortening keeps
// begins) is moved back to " (N)" where it lay beyond, so that ShortenFileName keeps the number.
std::string NumberedFileName(const std::string& Path, int N, std::size_t& KeepFrom);

// The name of the thread that takes a file to the disk behind its writing (TWholeFileOptions::
// SyncBehind), as the system's process lists show it.
constexpr const char* kSyncBehindThreadName = "file-sync";

struct TWholeFileOptions {
    // The temporary ends in the final name's extension (an encoder chooses its container by it).
    bool KeepExtension = false;
    // A file that cannot be replaced (read-only, another user's in a sticky folder) still gets a
    // temporary, which the caller may then give a name of its own with CommitBeside.
    bool MayEndBeside = false;
    // Where the folder takes no temporary file but the file is there and the user may write it, the
    // file is written in place, as it stands (it is then not replaced whole).
    bool InPlaceFallback = false;
    // The permission bits of a file that did not exist before (less what the user's mask takes away).
    mode_t NewFileMode = 0666;
    // The bytes are taken to the disk while the file grows (written by this writer or by another
    // writer of Path), on a thread of the writer's own, so that a durable Commit waits only for the
    // last of them rather than for the whole file: for large files, such as a conversion's output.
    // When the writing ends the thread is told to stop and let go: nothing waits for a sync it has
    // under way (a file abandoned on a slow disk goes at once), and its descriptor closes when that
    // sync returns.
    bool SyncBehind = false;
    // The folder's temporaries of ended processes are removed first (once per file in a process);
    // a writer of many files sweeps their folders itself.
    bool SweepFolder = true;
    // The file is finished by a small program of its own (FinishingFile.h), started as the temporary is
    // made, which holds the file (and its lock) from then on and, with SyncBehind, takes it to the
    // disk as it grows: Complete only tells it so, and it takes the complete name at once and does
    // every slow thing after, on its own, so that nothing of the finish may hang this process (a
    // share gone away), and a kill of this process once Complete told it loses nothing. Where it cannot
    // be started (a limit on processes), this process finishes the file itself.
    bool FinishApart = false;
    // Where the finished file's name may be shortened or numbered, the part of it from here on stays
    // (KeepFinishedFile).
    std::size_t KeepFrom = std::string::npos;
};

class TWholeFileWriter {
public:
    // Starts the replacement of FileName, or of the file a link of that name stands for (the link
    // stays). Failed() tells whether the temporary file could be made; Error() then holds why.
    explicit TWholeFileWriter(const std::string& FileName, const TWholeFileOptions& Options = {});
    // A replacement that did not commit removes its temporary file; the earlier file stays.
    ~TWholeFileWriter();
    TWholeFileWriter(const TWholeFileWriter&) = delete;
    TWholeFileWriter& operator=(const TWholeFileWriter&) = delete;

    bool Failed() const { return !FMade; }
    // The errno value of the last failure (0 when none).
    int Error() const { return FError; }
    // Whether the last failure was the disk's: a write, or a flush of the file or of its folder's
    // entry, failed (a full disk or quota, a failing device). The file is then not whole on the disk.
    bool DiskRefused() const { return FDiskRefused; }
    // The file replaced, links followed.
    const std::string& Target() const { return FTarget; }
    // Where the bytes go: the temporary file, or the file itself when written in place.
    const std::string& Path() const { return FPath; }
    bool InPlace() const { return FInPlace; }
    // Whether the file under the name is still as it was before the writer began (a write in place
    // that failed before it changed a byte, or any replacement that did not commit).
    bool Untouched() const { return !FInPlace ? !FCommitted : !FChanged; }
    // The temporary file (or, in place, the file), open until the writer goes (but see AnsweredHere).
    int Handle() const { return FFd; }
    // Whether the temporary has its complete name (Complete).
    bool IsComplete() const { return FComplete; }
    // Appends every byte; false with errno. Written in place, the bytes wait in memory until Commit.
    bool Write(std::string_view Bytes);
    // The bytes written so far (by Write or by another writer of Path) on the disk; false with errno.
    bool Sync();
    // The content is complete: nothing more is written, and the temporary takes its complete name and
    // loses the mark of a file being written, so that no sweep takes it (see above). With a finisher
    // (TWholeFileOptions::FinishApart) the finisher is told, which takes the name where this process does
    // not: on a file system this machine does not answer itself, this process makes no call on it here.
    // False with errno where the folder refused the name (it keeps the name of a file being written,
    // without the mark), or where the finisher could not be told (it ended): the file is then finished
    // here.
    bool Complete();
    // Whether a finisher holds the file and finishes it (FinishingFile.h).
    bool FinishedApart() const { return FFinisher.Pid > 0; }
    // Gives the temporary file the name, replacing the earlier file with the earlier file's permission
    // bits (and owner, where the system allows); with Durable the bytes reach the disk before (the
    // temporary's name still standing for the file) and the folder's entry after. False with errno,
    // the earlier file untouched; the temporary then stays until the writer goes, for CommitBeside or
    // Leave.
    // Written in place, the space the new content needs is taken first (the part past the file's end
    // is written before a byte of the file changes): where it cannot be had, the file stays byte for
    // byte as it was (Untouched).
    bool Commit(bool Durable = false);
    // Gives the temporary file the name Name, which must hold nothing (errno EEXIST when it does).
    bool CommitBeside(const std::string& Name, bool Durable = true);
    // Leaves the temporary file where it is, as a result: the writer no longer removes it, and no
    // sweep does, by its complete name, or where the folder refused that name too, as it carries no
    // mark of a file being written. False where it still carries the mark (the medium refused its
    // removal): a later sweep may take it. Its path is in Path().
    bool Leave();
    // Removes the temporary file now.
    void Abandon();
    // The file is written no more: what syncs behind its writing is told to stop; waited for until it
    // let go of the file where Wait.
    void EndSyncBehind(bool Wait = false);
    // Nothing of this process holds the file open any more (the lock is held by whoever else has it
    // open: the process that finishes it). Handle() is -1 then.
    void LetGoOfHandle();
    // Finds the file where it lies now by what it is (this writer holds it open), as another process
    // may have named it: under its temporary name, its complete name, the name asked for or another name
    // in its folder; false (errno ENOENT) where no name stands for it. Path() tells where, and the writer
    // takes it from there, open again where this process had let go of it.
    bool Refind();
    // The file was finished elsewhere (FinishingFile.h): it lies at Path, or is gone (""); the writer
    // no longer owns it.
    void FinishedAt(const std::string& Path);
    // Whether the name Path stands for the file this writer made.
    bool IsFileAt(const std::string& Path) const;
    // Whether the temporary took a name (Commit, CommitBeside).
    bool TookName() const { return FNamed; }
    // The record a signal's handler reads while the file is finished (FinishingFile.h), told here how
    // far naming it got; null: none.
    void FinishWith(TFinishingFile* Finishing) { FFinishing = Finishing; }
    TFinishingFile* Finishing() const { return FFinishing; }

    // The finisher of the file (FinishingFile.h): its process, this process's end of the socket they
    // talk over and of the pipe its standard error goes to (-1 once let go of). A pid of 0: none.
    struct TFinisher {
        pid_t Pid = 0;
        int Socket = -1;
        int Errors = -1;
    };
    const TFinisher& Finisher() const { return FFinisher; }
    // The finisher told where the file ended, or ended: this process no longer talks to it (what it
    // still says goes on to this process's standard error, and it is waited for once it ends, unless
    // WaitedFor already).
    void EndFinisher(bool WaitedFor = false);
    // With a finisher: whether the file lies on a file system this machine answers itself (this process
    // takes the complete name, and holds the file open until the finisher let go of it). On another, whose
    // daemon may stop answering at any call (its close among them, and nothing ends a process waiting
    // so), this process lets go of the file once the finisher holds it, at its start: Handle() is -1
    // from then on, the file being written by another opener (an encoder, by its path).
    bool AnsweredHere() const { return FNamesItself; }
    // In the finisher: the file open at Fd, written at Temporary for Target, as the program's writer
    // made it; it is finished here.
    TWholeFileWriter(int Fd, const std::string& Temporary, const std::string& Target);

private:
    class TSyncBehind;

    void Open(const std::string& FileName, const TWholeFileOptions& Options, bool FinishApart);
    bool Fail(int Error);
    bool FailDisk(int Error);
    bool Committed(bool Durable);
    bool OpenInPlace();
    // Opens the file at Path again where this process let go of it (to finish it itself); false with errno.
    bool OpenAgain();
    bool CommitInPlace(bool Durable);
    // The temporary is about to take the name Name (told to the finishing record); it did, or not.
    void Renaming(const std::string& Name);
    bool Renamed(bool Done, const std::string& Name);
    // The file no longer carries the mark of a file being written: true where it carries none now.
    bool Unmark();

    std::string FTarget;       // the file replaced, links followed
    std::string FPath;         // the temporary, or the target written in place
    std::string FTemporary;    // the temporary's name, as made
    std::string FCompletePath; // the name the temporary takes once complete
    bool FPending = false;     // FPath is a temporary this writer still owns
    bool FInPlace = false;
    bool FCommitted = false; // the temporary took the name
    bool FNamed = false;     // the temporary took a name, this or another
    bool FComplete = false;  // the temporary has its complete name
    bool FChanged = false;   // written in place, the file's bytes began to change
    int FFd = -1;
    bool FMade = false; // the temporary (or, in place, the file) was opened
    int FError = 0;
    bool FDiskRefused = false;
    std::uint64_t FWritten = 0;
    TFinishingFile* FFinishing = nullptr;
    std::unique_ptr<TSyncBehind> FBehind; // with TWholeFileOptions::SyncBehind, until the writing ends
    std::string FInPlaceBytes;            // the new content of a file written in place, until Commit
    TFinisher FFinisher;                  // with TWholeFileOptions::FinishApart, where one started
    bool FMarked = false;                 // the file carries the mark of a file being written
    bool FNamesItself = false;            // with a finisher, this process takes the complete name
    dev_t FDevice = 0;                    // the file made, as the system knows it
    ino_t FInode = 0;
};

// Where a finished file ended up.
struct TKeptFile {
    enum TPlace {
        Named,     // under the name asked for
        Renamed,   // under a shortened or numbered name beside it
        Left,      // where it was written: the folder takes no new name
        Unwritten, // the disk refused it (DiskRefused): removed, or where it had taken a name, kept
                   // there though it may be incomplete
        Lost,      // gone: its folder or the file vanished
    };
    TPlace Place = Lost;
    std::string Path;   // the file that holds the result ("" when lost or removed)
    int Error = 0;      // why the name asked for was not taken, or why the file was not kept whole
    bool Marked = true; // Left: no sweep takes it (it has its complete name, or lost the mark)
    // How the process that was finishing it ended before it said where the file is ("ended by SIGKILL"),
    // which this process then finished it in its stead; "" where it said.
    std::string FinisherEnd;

    // What the user is told of it ("" when it took its name, or was lost, and its finisher said so): the
    // name asked for, why it could not take it or could not be written, and where the result is, or that
    // it was removed; how its finisher ended where the program finished it in its stead.
    std::string Note(const std::string& Asked) const;
};

// What the user is told of a file that was begun and not finished, whose temporary went: where a file
// stood under its name before, that file stays as it was (Earlier); else nothing is left under it.
std::string UnfinishedFileNote(const std::string& Name, bool Earlier);

// What the user is told of a result left where it was written that the sweep cannot know for one
// (Leave): the next sweep there may take it, under this name wherever it lies; another name keeps it.
std::string UnmarkedResultNote();

// The one policy for a file whose content is complete: it takes its complete name at once, is taken to
// the disk and is never removed while it is whole there. It takes Final, replacing what stood there;
// where that cannot be, it takes
// the shortened name (a name too long for a folder entry) or the first free "name (n).ext" beside it
// (both keeping the part of the name from KeepFrom on); where the folder takes no new name, it stays
// where it was written (Leave). Where the disk refuses it (a flush fails) it is no result: it is
// removed, and what stood under Final stays as it was; only where it took a name before the folder's
// entry failed to flush does it stay there (Unwritten, with its Path). A file that vanished is Lost.
TKeptFile KeepFinishedFile(TWholeFileWriter& Writer, const std::string& Final,
                           std::size_t KeepFrom = std::string::npos);

// For tests: the thread of TWholeFileOptions::SyncBehind takes a file to the disk with Sync (which
// returns as fdatasync does) instead of fdatasync; null goes back to fdatasync.
using TFileSync = int (*)(int Fd);
void SetSyncBehindForTesting(TFileSync Sync);

// For tests: a writer flushes the file it keeps (Sync, a durable Commit) with Flush (which returns as
// fsync does) instead of fsync; null goes back to fsync. A stand-in lives in this process alone: while
// one is set (this one or SetSyncBehindForTesting's), a writer starts no finisher and finishes its
// file here.
void SetFileFlushForTesting(TFileSync Flush);

#pragma once
// Files the user owns are replaced whole: the new content goes into a temporary file in the same
// folder, which takes the file's name in one step only once it is complete. A write that fails at any
// point (a full disk, a file-size limit, a crash or a kill) leaves the earlier file as it was.
#include <string>
#include <string_view>

// The file a name stands for: a symbolic link is followed, link by link (a relative one from the
// link's own folder), to the name it points at, which need not exist yet; any other name is itself.
std::string ResolveFileLinks(const std::string& FileName);

// Flushes what was written to a file, or the entries of a folder, to the disk; false with errno.
bool SyncFile(const std::string& FileName);
bool SyncFolder(const std::string& Folder);

class TWholeFileWriter {
public:
    // Starts the replacement of FileName, or of the file a link of that name stands for (the link
    // stays). Failed() tells whether the temporary file could be made; errno then holds why.
    explicit TWholeFileWriter(const std::string& FileName);
    // A replacement that did not commit removes its temporary file; the earlier file stays.
    ~TWholeFileWriter();
    TWholeFileWriter(const TWholeFileWriter&) = delete;
    TWholeFileWriter& operator=(const TWholeFileWriter&) = delete;

    bool Failed() const { return FFd < 0; }
    // The temporary file, open for writing until the writer goes.
    int Handle() const { return FFd; }
    // Appends every byte; false with errno.
    bool Write(std::string_view Bytes);
    // Gives the temporary file the name, replacing the earlier file with the earlier file's permission
    // bits (and owner, where the system allows); with Durable the bytes reach the disk before and the
    // folder's entry after. False with errno, the earlier file untouched.
    bool Commit(bool Durable = false);

private:
    std::string FTarget;    // the file replaced, links followed
    std::string FTemporary; // "" once committed
    int FFd = -1;
};

#include "platform/sys/MimeTypes.h"

#include <gio/gio.h>

#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace sys {

namespace {

// The first bytes of a file that its content is judged by: what the database's magic rules look at
// in nearly every type.
constexpr std::size_t kSniffBytes = 4096;
constexpr const char* kSymbolicSuffix = "-symbolic";

struct GFreeDeleter {
    void operator()(gchar* Text) const { g_free(Text); }
};
using GText = std::unique_ptr<gchar, GFreeDeleter>;

struct GObjectDeleter {
    void operator()(gpointer Object) const { g_object_unref(Object); }
};

// The MIME type GIO guesses from a name and bytes; Certain tells whether it had to guess.
std::string Guess(const std::string& Name, const std::vector<unsigned char>& Data, bool& Certain) {
    gboolean uncertain = FALSE;
    GText type(
        g_content_type_guess(Name.c_str(), Data.empty() ? nullptr : Data.data(), Data.size(), &uncertain));
    Certain = !uncertain;
    GText mime(g_content_type_get_mime_type(type.get()));
    return mime ? mime.get() : kUnknownMimeType;
}

std::string BaseName(const std::string& Path) {
    const std::size_t slash = Path.find_last_of('/');
    return slash == std::string::npos ? Path : Path.substr(slash + 1);
}

// The type of a file that is neither a folder nor a regular file, by its mode.
std::string SpecialFileType(mode_t Mode) {
    if (S_ISFIFO(Mode)) return kFifoMimeType;
    if (S_ISCHR(Mode)) return kCharDeviceMimeType;
    if (S_ISBLK(Mode)) return kBlockDeviceMimeType;
    if (S_ISSOCK(Mode)) return kSocketMimeType;
    return kUnknownMimeType;
}

// The first bytes of a regular file; none when it cannot be read. It is opened without waiting and
// read only when it is still a regular file once open, as the name may have been replaced since it
// was looked at.
std::vector<unsigned char> ReadHead(const std::string& Path) {
    std::vector<unsigned char> head;
    const int fd = ::open(Path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return head;
    struct stat st;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        head.resize(kSniffBytes);
        std::size_t filled = 0;
        while (filled < head.size()) {
            const ssize_t got = ::read(fd, head.data() + filled, head.size() - filled);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) break;
            filled += std::size_t(got);
        }
        head.resize(filled);
    }
    ::close(fd);
    return head;
}

} // namespace

std::string MimeTypeOfName(const std::string& Name) {
    bool certain = false;
    return Guess(BaseName(Name), {}, certain);
}

std::string MimeTypeOfFile(const std::string& Path) {
    struct stat st;
    if (::stat(Path.c_str(), &st) != 0) return {};
    if (S_ISDIR(st.st_mode)) return kFolderMimeType;
    // Opening anything but a regular file can wait for ever (a named pipe without a writer) or act
    // on a device, so those are typed by their mode alone.
    if (!S_ISREG(st.st_mode)) return SpecialFileType(st.st_mode);
    const std::string name = BaseName(Path);
    bool certain = false;
    std::string type = Guess(name, {}, certain);
    if (certain) return type;
    // The name does not decide: the bytes do, where they can be read.
    std::vector<unsigned char> head = ReadHead(Path);
    return head.empty() ? type : Guess(name, head, certain);
}

std::vector<std::string> MimeTypeIconNames(const std::string& MimeType) {
    std::vector<std::string> names;
    GText type(g_content_type_from_mime_type(MimeType.c_str()));
    if (!type) return names;
    std::unique_ptr<GIcon, GObjectDeleter> icon(g_content_type_get_icon(type.get()));
    if (!icon || !G_IS_THEMED_ICON(icon.get())) return names;
    const std::string suffix = kSymbolicSuffix;
    for (const gchar* const* name = g_themed_icon_get_names(G_THEMED_ICON(icon.get())); name && *name;
         ++name) {
        const std::string text = *name;
        const bool symbolic = text.size() > suffix.size() &&
                              text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
        if (!symbolic) names.push_back(text);
    }
    return names;
}

} // namespace sys

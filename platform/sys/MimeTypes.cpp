#include "platform/sys/MimeTypes.h"

#include <gio/gio.h>

#include <fstream>
#include <memory>
#include <sys/stat.h>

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

} // namespace

std::string MimeTypeOfName(const std::string& Name) {
    bool certain = false;
    return Guess(BaseName(Name), {}, certain);
}

std::string MimeTypeOfFile(const std::string& Path) {
    struct stat st;
    if (::stat(Path.c_str(), &st) != 0) return {};
    if (S_ISDIR(st.st_mode)) return kFolderMimeType;
    const std::string name = BaseName(Path);
    bool certain = false;
    std::string type = Guess(name, {}, certain);
    if (certain) return type;
    // The name does not decide: the bytes do, where they can be read.
    std::vector<unsigned char> head(kSniffBytes);
    std::ifstream in(Path, std::ios::binary);
    in.read(reinterpret_cast<char*>(head.data()), std::streamsize(head.size()));
    head.resize(std::size_t(std::max<std::streamsize>(in.gcount(), 0)));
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

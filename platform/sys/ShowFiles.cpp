#include "platform/sys/ShowFiles.h"

#include "platform/sys/Shell.h"

#include <gio/gio.h>
#include <sys/stat.h>

#include <cstdlib>
#include <memory>
#include <system_error>
#include <thread>

namespace sys {
namespace {

constexpr const char* kFileManager = "org.freedesktop.FileManager1";
constexpr const char* kFileManagerPath = "/org/freedesktop/FileManager1";
constexpr const char* kBus = "org.freedesktop.DBus";
constexpr const char* kBusPath = "/org/freedesktop/DBus";
// A file manager the bus starts for the call may take this long to come up and answer; one that
// answers later has shown nothing the user waits for.
constexpr int kShowTimeoutMs = 20000;
constexpr int kBusTimeoutMs = 5000;

struct TObjectUnref {
    void operator()(gpointer Object) const { g_object_unref(Object); }
};
struct TVariantUnref {
    void operator()(GVariant* Value) const { g_variant_unref(Value); }
};
struct TErrorFree {
    void operator()(GError* Error) const { g_error_free(Error); }
};
using TBusPtr = std::unique_ptr<GDBusConnection, TObjectUnref>;
using TVariantPtr = std::unique_ptr<GVariant, TVariantUnref>;
using TErrorPtr = std::unique_ptr<GError, TErrorFree>;

// The session bus's address: the one the session names, else the socket a user session keeps in its
// runtime folder; "" where there is none. No bus is ever started for the call.
std::string SessionBusAddress() {
    if (const char* Named = std::getenv("DBUS_SESSION_BUS_ADDRESS"); Named && *Named) return Named;
    const char* Runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!Runtime || !*Runtime) return "";
    const std::string Socket = std::string(Runtime) + "/bus";
    struct stat Info;
    return ::stat(Socket.c_str(), &Info) == 0 && S_ISSOCK(Info.st_mode) ? "unix:path=" + Socket : "";
}

// Calls Method of the bus itself with one name; its answer, null (Why set) where it failed.
TVariantPtr AskBus(GDBusConnection* Bus, const char* Method, GVariant* Arguments, const GVariantType* Answer,
                   std::string& Why) {
    GError* Failure = nullptr;
    TVariantPtr Reply(g_dbus_connection_call_sync(Bus, kBus, kBusPath, kBus, Method, Arguments, Answer,
                                                  G_DBUS_CALL_FLAGS_NONE, kBusTimeoutMs, nullptr, &Failure));
    if (!Reply) Why = TErrorPtr(Failure)->message;
    return Reply;
}

// Whether a file manager answers the interface: one owns its name, or the bus can start one for it.
bool FileManagerAnswers(GDBusConnection* Bus, std::string& Why) {
    const TVariantPtr Owned =
        AskBus(Bus, "NameHasOwner", g_variant_new("(s)", kFileManager), G_VARIANT_TYPE("(b)"), Why);
    if (!Owned) return false;
    gboolean Has = FALSE;
    g_variant_get(Owned.get(), "(b)", &Has);
    if (Has) return true;
    const TVariantPtr Startable = AskBus(Bus, "ListActivatableNames", nullptr, G_VARIANT_TYPE("(as)"), Why);
    if (!Startable) return false;
    TVariantPtr Names(g_variant_get_child_value(Startable.get(), 0));
    const gchar** Listed = g_variant_get_strv(Names.get(), nullptr);
    bool Found = false;
    for (const gchar** Name = Listed; Name && *Name && !Found; ++Name)
        Found = g_strcmp0(*Name, kFileManager) == 0;
    g_free(Listed);
    if (!Found) Why = "no file manager on the session bus";
    return Found;
}

} // namespace

std::string ShowFilesOnBus(const std::vector<std::string>& Files) {
    const std::string Address = SessionBusAddress();
    if (Address.empty()) return "no session bus";
    GError* Failure = nullptr;
    // A connection of its own: the one the library shares ends the program when the bus goes away.
    const TBusPtr Bus(g_dbus_connection_new_for_address_sync(
        Address.c_str(),
        GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                             G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, &Failure));
    if (!Bus) return TErrorPtr(Failure)->message;
    g_dbus_connection_set_exit_on_close(Bus.get(), FALSE);
    std::string Why;
    if (FileManagerAnswers(Bus.get(), Why)) {
        GVariantBuilder Uris;
        g_variant_builder_init(&Uris, G_VARIANT_TYPE("as"));
        for (const std::string& File : Files)
            if (gchar* Uri = g_filename_to_uri(File.c_str(), nullptr, nullptr)) {
                g_variant_builder_add(&Uris, "s", Uri);
                g_free(Uri);
            }
        TVariantPtr Shown(g_dbus_connection_call_sync(Bus.get(), kFileManager, kFileManagerPath, kFileManager,
                                                      "ShowItems", g_variant_new("(ass)", &Uris, ""), nullptr,
                                                      G_DBUS_CALL_FLAGS_NONE, kShowTimeoutMs, nullptr,
                                                      &Failure));
        if (!Shown) Why = TErrorPtr(Failure)->message;
    }
    g_dbus_connection_close_sync(Bus.get(), nullptr, nullptr);
    return Why;
}

void ShowFilesInFolder(const std::vector<std::string>& Files, const std::string& Folder) {
    const auto Show = [Files, Folder] {
        if (!Files.empty() && ShowFilesOnBus(Files).empty()) return;
        win::ShellExecute(nullptr, "open", Folder.c_str(), nullptr, nullptr, win::SW_SHOWNORMAL);
    };
    // Without files to show, the folder opens at once, as it always did.
    if (Files.empty()) return Show();
    try {
        std::thread(Show).detach();
    } catch (const std::system_error&) {
        Show(); // no thread to be had: the window waits for the answer instead
    }
}

} // namespace sys

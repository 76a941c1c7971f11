#pragma once
// A session bus of the test's own (dbus-daemon), a file manager on it answering the freedesktop file
// manager interface as one does (recording each ShowItems call's addresses), and the process's
// session bus set to it for a while: what showing files selected in the desktop's file manager meets.
#include "tests/platform/win/RunProgram.h"
#include "tests/support/WaitFor.h"

#include <gio/gio.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace testing_support {

// A session bus listening at Socket; it ends with the object.
class TBusDaemon {
public:
    explicit TBusDaemon(const std::string& Socket) : FAddress("unix:path=" + Socket) {
        if (!FBus.Start({"dbus-daemon", "--session", "--nofork", "--nopidfile", "--address=" + FAddress}, {},
                        true))
            FWhy = "no dbus-daemon (scripts/setup --test)";
        else if (!RunUntil([&] { return ::access(Socket.c_str(), F_OK) == 0; }, [] { ::usleep(1000); }))
            FWhy = "the session bus did not come up";
    }
    const std::string& Why() const { return FWhy; }
    const std::string& Address() const { return FAddress; }

private:
    std::string FAddress;
    std::string FWhy;
    wintest::ChildProcess FBus;
};

inline constexpr const char* kFileManagerInterface = R"(<node>
  <interface name="org.freedesktop.FileManager1">
    <method name="ShowItems">
      <arg type="as" name="URIs" direction="in"/>
      <arg type="s" name="StartupId" direction="in"/>
    </method>
  </interface>
</node>)";

// A file manager on the bus at Address, on a thread of its own, that records each ShowItems call's
// addresses.
class TFileManager {
public:
    explicit TFileManager(const std::string& Address) {
        FContext = g_main_context_new();
        FLoop = g_main_loop_new(FContext, FALSE);
        FThread = std::thread([this, Address] {
            g_main_context_push_thread_default(FContext);
            FBus = g_dbus_connection_new_for_address_sync(
                Address.c_str(),
                GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                     G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
                nullptr, nullptr, nullptr);
            if (FBus) {
                g_dbus_connection_set_exit_on_close(FBus, FALSE);
                GDBusNodeInfo* Node = g_dbus_node_info_new_for_xml(kFileManagerInterface, nullptr);
                static const GDBusInterfaceVTable Table = {&TFileManager::Called, nullptr, nullptr, {}};
                g_dbus_connection_register_object(FBus, "/org/freedesktop/FileManager1", Node->interfaces[0],
                                                  &Table, this, nullptr, nullptr);
                g_dbus_node_info_unref(Node);
                GVariant* Owned = g_dbus_connection_call_sync(
                    FBus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                    "RequestName", g_variant_new("(su)", "org.freedesktop.FileManager1", 4u),
                    G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
                if (Owned) g_variant_unref(Owned);
                FReady = Owned != nullptr;
            }
            FStarted = true;
            g_main_loop_run(FLoop);
            if (FBus) {
                g_dbus_connection_close_sync(FBus, nullptr, nullptr);
                g_object_unref(FBus);
            }
            g_main_context_pop_thread_default(FContext);
        });
        testing_support::RunUntil([this] { return FStarted.load(); }, [] { ::usleep(1000); });
    }
    ~TFileManager() {
        g_main_loop_quit(FLoop);
        FThread.join();
        g_main_loop_unref(FLoop);
        g_main_context_unref(FContext);
    }
    bool Ready() const { return FReady; }
    std::vector<std::string> Shown() {
        std::lock_guard<std::mutex> Hold(FLock);
        return FShown;
    }

private:
    static void Called(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                       GVariant* Arguments, GDBusMethodInvocation* Call, gpointer Self) {
        auto* Manager = static_cast<TFileManager*>(Self);
        GVariant* Uris = g_variant_get_child_value(Arguments, 0);
        const gchar** Each = g_variant_get_strv(Uris, nullptr);
        {
            std::lock_guard<std::mutex> Hold(Manager->FLock);
            for (const gchar** Uri = Each; *Uri; ++Uri)
                Manager->FShown.emplace_back(*Uri);
        }
        g_free(Each);
        g_variant_unref(Uris);
        // The answer on the bus before this handler ends, and so before the manager can be closed: a
        // test that closes it once it sees the call leaves the caller its answer, as a file manager that
        // shows the files and is then closed does.
        g_dbus_method_invocation_return_value(Call, nullptr);
        (void)g_dbus_connection_flush_sync(Manager->FBus, nullptr, nullptr);
    }

    GMainContext* FContext;
    GMainLoop* FLoop;
    GDBusConnection* FBus = nullptr;
    std::thread FThread;
    std::atomic<bool> FStarted{false}, FReady{false};
    std::mutex FLock;
    std::vector<std::string> FShown;
};

// The process's session bus for the test's time: the one named, or none.
class TSessionBus {
public:
    explicit TSessionBus(const std::string& Address) {
        for (const char* Name : {"DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR"})
            if (const char* Was = std::getenv(Name)) FWas.emplace_back(Name, Was);
        ::unsetenv("XDG_RUNTIME_DIR");
        if (Address.empty())
            ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
        else
            ::setenv("DBUS_SESSION_BUS_ADDRESS", Address.c_str(), 1);
    }
    ~TSessionBus() {
        ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
        for (const auto& [Name, Value] : FWas)
            ::setenv(Name.c_str(), Value.c_str(), 1);
    }

private:
    std::vector<std::pair<std::string, std::string>> FWas;
};

} // namespace testing_support

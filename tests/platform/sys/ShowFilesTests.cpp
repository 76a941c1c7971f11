// Showing files selected in the desktop's file manager, over a real session bus of the test's own
// (dbus-daemon) with a file manager of the test's own on it, answering the freedesktop file manager
// interface as one does: the files go to it as addresses, a name beginning with a dot among them; where
// no file manager owns the name, or there is no bus, the folder goes to the shell's opener instead.
#include "platform/sys/Shell.h"
#include "platform/sys/ShowFiles.h"
#include "tests/platform/win/RunProgram.h"
#include "tests/support/RecordingOpener.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WaitFor.h"

#include <gio/gio.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

constexpr const char* kInterface = R"(<node>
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
                GDBusNodeInfo* Node = g_dbus_node_info_new_for_xml(kInterface, nullptr);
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
        g_dbus_method_invocation_return_value(Call, nullptr);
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

TEST(ShowFiles, AFileManagerOnTheSessionBusShowsTheFilesElseTheFolderOpens) {
    testing_support::TempFolder Scratch;
    const std::string Socket = Scratch / "bus";
    const std::string Address = "unix:path=" + Socket;
    wintest::ChildProcess Bus;
    ASSERT_TRUE(
        Bus.Start({"dbus-daemon", "--session", "--nofork", "--nopidfile", "--address=" + Address}, {}, true));
    ASSERT_TRUE(testing_support::RunUntil([&] { return ::access(Socket.c_str(), F_OK) == 0; },
                                          [] { ::usleep(1000); }));
    const std::string Folder = Scratch / "out folder";
    const std::string Hidden = Folder + "/.title.wav.~vantlor-12-1.written.wav";
    std::filesystem::create_directories(Folder);
    testing_support::RecordingOpener Opener(Scratch.Path());
    {
        TSessionBus Session(Address);
        {
            TFileManager Manager(Address);
            ASSERT_TRUE(Manager.Ready());
            EXPECT_EQ(sys::ShowFilesOnBus({Hidden}), "");
            EXPECT_EQ(Manager.Shown(),
                      std::vector<std::string>{"file://" + Scratch.Path() +
                                               "/out%20folder/.title.wav.~vantlor-12-1.written.wav"});
            // As the window asks: on a thread of its own, nothing opened meanwhile.
            sys::ShowFilesInFolder({Hidden}, Folder);
            EXPECT_TRUE(testing_support::RunUntil([&] { return Manager.Shown().size() == 2; },
                                                  [] { ::usleep(1000); }));
        }
        // The file manager gone: the bus names no owner, and none it could start.
        EXPECT_EQ(sys::ShowFilesOnBus({Hidden}), "no file manager on the session bus");
        sys::ShowFilesInFolder({Hidden}, Folder);
        EXPECT_EQ(Opener.Received(), "1|" + Folder + "|");
    }
    {
        TSessionBus NoBus("");
        EXPECT_EQ(sys::ShowFilesOnBus({Hidden}), "no session bus");
    }
}

} // namespace

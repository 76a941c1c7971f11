// Start-up and exit: their order, the splash, the resource form's skins and lists, the missing
// environment file and a start-up that fails.
#include "app/base/BaseForm.h"
#include "app/start/CoverFrm.h"
#include "app/start/ResourceFrm.h"
#include "app/start/Startup.h"
#include "app/start/Version.h"
#include "conversion/Profilemanager.h"
#include "conversion/VendorEncoderLibraries.h"
#include "engine/dvd/DVDEngine.h"
#include "platform/core/Exception.h"
#include "platform/core/Files.h"
#include "platform/core/IniFiles.h"
#include "platform/core/Module.h"
#include "platform/gdi/Color.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Draw.h"
#include "platform/win/Input.h"
#include "platform/win/WindowApi.h"
#include "rz/base/RzThemeSrv.h"
#include "skin/controls/SkinStatusBar.h"
#include "skin/form/SkinForm.h"
#include "skin/menus/SkinPopupMenu.h"
#include "skin/model/SkinData.h"
#include "tests/engine/vendor/RecordingVendorLibrary.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TestPaths.h"
#include "tests/support/app/AppHarness.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using testing_support::AppHarness;

namespace {

// Every so many pixels of the splash are compared between the screen and the window's picture.
constexpr int kSplashSampleStep = 3;

TEST(Startup, RunsInItsOrderAndTearsDownInReverse) {
    AppHarness H;
    std::vector<std::string> SplashTexts;
    bool MainShownUnderSplash = false;
    H.OnStep = [&](const std::string& Step) {
        if (auto* Cover = dynamic_cast<TCoverForm*>(H.FindForm("CoverForm"))) {
            if (Step == "splash") {
                EXPECT_EQ(Cover->lblVersion->Caption(), "Version: 5.8.5(Build: 20090224)");
                EXPECT_TRUE(Cover->StdImage->Visible());
                EXPECT_EQ(Cover->StdImage->Top(), 34);
                EXPECT_EQ(Cover->Width(), 553);
                EXPECT_EQ(Cover->Height(), 260);
                EXPECT_EQ(Screen->Cursor(), crHourGlass);
            }
            SplashTexts.push_back(Cover->lblInfoText->Caption());
            if (Step == "main form shown") {
                // The splash is still up once the main window is on the screen (which may cover it
                // now): nothing of ours leaves the screen between the two.
                TCustomForm* Main = Application->MainForm();
                ASSERT_NE(Main, nullptr);
                MainShownUnderSplash = Cover->Visible() && Main->Visible();
                return;
            }
            // What it painted is on the screen, not only in its window's memory: the start-up runs no
            // loop that would show it.
            const TRect Bounds = Cover->BoundsRect();
            const std::unique_ptr<gdi::Surface> Shown =
                H.Display().CaptureScreen(win::RECT{Bounds.Left, Bounds.Top, Bounds.Right, Bounds.Bottom});
            win::HDC Window = win::GetWindowDC(Cover->Handle());
            int Differ = 0;
            for (int Y = 0; Y < Cover->Height(); Y += kSplashSampleStep)
                for (int X = 0; X < Cover->Width(); X += kSplashSampleStep) {
                    const win::COLORREF Drawn = win::GetPixel(Window, X, Y);
                    const gdi::Pixel P = Shown->Row32(Y)[X];
                    Differ += win::RGB((P >> 16) & 0xFF, (P >> 8) & 0xFF, P & 0xFF) != Drawn;
                }
            win::ReleaseDC(Cover->Handle(), Window);
            EXPECT_EQ(Differ, 0) << "after " << Step;
            if (Step == "splash" || Step.back() == '.') {
                const std::string Name = "app-start-splash-" + std::to_string(SplashTexts.size()) + ".png";
                EXPECT_TRUE(H.SavePng(Cover, Name));
            }
        }
    };
    bool Ran = false;
    const int Status = H.Run([&] {
        Ran = true;
        EXPECT_EQ(Application->Title, "Vantlor v5.8.5");
        EXPECT_EQ(H.FindForm("CoverForm"), nullptr);
        EXPECT_EQ(Screen->Cursor(), crDefault);
        ASSERT_NE(ResourceForm, nullptr);
        EXPECT_EQ(ResourceForm->Caption(), "ResourceForm");
        EXPECT_FALSE(ResourceForm->Visible());
        // Both skins loaded from the runtime folder, sharing one set of strings.
        EXPECT_FALSE(ResourceForm->FormSkinData->Empty);
        EXPECT_FALSE(ResourceForm->MainFormSkinData->Empty);
        EXPECT_EQ(ResourceForm->FormSkinData->ResourceStrData(), ResourceForm->spResourceStrData);
        EXPECT_EQ(ResourceForm->MainFormSkinData->ResourceStrData(), ResourceForm->spResourceStrData);
        EXPECT_GT(ResourceForm->ProfileManager->GetCount(), 0);
        EXPECT_EQ(Application->MainForm(), H.FindForm("MainForm"));
        EXPECT_TRUE(H.SavePng(Application->MainForm(), "app-start-main.png"));
    });
    EXPECT_TRUE(Ran);
    EXPECT_EQ(Status, 0);
    const std::vector<std::string> Expected = {"stores",
                                               "shadow map",
                                               "application",
                                               "shadow class",
                                               "environment",
                                               "splash",
                                               "resource form",
                                               "Loading UI resources...",
                                               "skins",
                                               "Loading Profiles...",
                                               "profiles",
                                               "Starting...",
                                               "main form",
                                               "main form shown",
                                               "splash gone",
                                               "loop",
                                               "loop ended",
                                               "shadow map freed",
                                               "stores written",
                                               "forms destroyed",
                                               "theme binding released"};
    EXPECT_EQ(H.Trace, Expected);
    const std::vector<std::string> Texts = {"",
                                            "",
                                            "Loading UI resources...",
                                            "Loading UI resources...",
                                            "Loading Profiles...",
                                            "Loading Profiles...",
                                            "Starting...",
                                            "Starting...",
                                            "Starting..."};
    EXPECT_EQ(SplashTexts, Texts);
    EXPECT_TRUE(MainShownUnderSplash);
    EXPECT_EQ(ResourceForm, nullptr);
    // The stores wrote the settings file at exit.
    TIniFile Ini(H.Folder().Bin() + "Vantlor.ini");
    EXPECT_TRUE(Ini.ValueExists("Settings", "LangIndex"));
    EXPECT_TRUE(Ini.ValueExists("Settings", "ClearExistsTasks"));
}

// The settings file's Settings section after a run: the twelve settings and the language index.
std::vector<std::string> SettingsKeys(const std::string& Path) {
    TIniFile Ini(Path);
    TStringList Keys;
    Ini.ReadSection("Settings", &Keys);
    std::vector<std::string> Out;
    for (int I = 0; I < Keys.Count(); ++I)
        Out.push_back(Keys[I]);
    std::sort(Out.begin(), Out.end());
    return Out;
}

TEST(Startup, WithoutTheEnvironmentFileItSaysSoAndEndsWithMinusOne) {
    // In a child process, as the program itself: main's -1 becomes the exit status 255.
    const pid_t Child = fork();
    ASSERT_GE(Child, 0);
    if (Child == 0) {
        int Code = 0;
        {
            AppHarness H;
            std::filesystem::remove(H.Folder().Bin() + "Vantlor.dat");
            H.AnswerMessageBox("Initialization error!", "OK");
            bool MainMade = false;
            H.MakeMainForm = [&](TApplication&) -> TCustomForm* {
                MainMade = true;
                return nullptr;
            };
            const int Status = H.Run();
            const bool Told =
                H.Messages.size() == 1 &&
                H.Messages[0].Text ==
                    "Application failed to initialize properly, Please reinstall the application!" &&
                H.Messages[0].Buttons == std::vector<std::string>{"OK"};
            const bool NoForms =
                !MainMade && std::find(H.Trace.begin(), H.Trace.end(), "splash") == H.Trace.end();
            const auto Keys = SettingsKeys(H.Folder().Bin() + "Vantlor.ini");
            const bool Written = Keys.size() == 13 && std::count(Keys.begin(), Keys.end(), "LangIndex") == 1;
            Code = Told && NoForms && Written ? Status : 3;
        }
        _exit(Code);
    }
    int WaitStatus = 0;
    ASSERT_EQ(waitpid(Child, &WaitStatus, 0), Child);
    ASSERT_TRUE(WIFEXITED(WaitStatus));
    EXPECT_EQ(WEXITSTATUS(WaitStatus), 255) << "3: the message, the forms or the settings file were wrong";
}

// A process that may start no thread (a limit on the user's processes, which the superuser does not
// meet: the program runs as an ordinary user) cannot preview or convert: the program says why on its
// error output and ends with the start-up's failure status, not with an abort.
TEST(Startup, WithNoThreadToBeHadItSaysWhyAndEndsWithAFailureStatus) {
    const std::string Program = testing_support::BinDir() + "/vantlor";
    const std::string Shot = testing_support::BinaryDir() + "/pngs/no-thread.png";
    int Told[2];
    ASSERT_EQ(::pipe(Told), 0);
    const pid_t Child = ::fork();
    ASSERT_GE(Child, 0);
    if (Child == 0) {
        ::dup2(Told[1], STDERR_FILENO);
        ::close(Told[0]);
        ::close(Told[1]);
        testing_support::BecomeOrdinaryUser();
        // The one process it is counts already: not one thread more.
        const rlimit NoMore{1, 1};
        if (::setrlimit(RLIMIT_NPROC, &NoMore) != 0) ::_exit(126);
        ::setenv("VANTLOR_BACKEND", "headless", 1);
        // The address sanitizer's leak check at exit needs a thread of its own, which no one gets here.
        const char* Sanitizer = std::getenv("ASAN_OPTIONS");
        ::setenv("ASAN_OPTIONS", (std::string(Sanitizer ? Sanitizer : "") + ":detect_leaks=0").c_str(), 1);
        ::execl(Program.c_str(), Program.c_str(), "--screenshot", Shot.c_str(), nullptr);
        ::_exit(127);
    }
    ::close(Told[1]);
    std::string Error;
    char Buffer[256];
    for (ssize_t Got; (Got = ::read(Told[0], Buffer, sizeof Buffer)) > 0;)
        Error.append(Buffer, std::size_t(Got));
    ::close(Told[0]);
    int Status = 0;
    ASSERT_EQ(::waitpid(Child, &Status, 0), Child);
    ASSERT_TRUE(WIFEXITED(Status)) << "ended by signal " << WTERMSIG(Status) << ": " << Error;
    EXPECT_EQ(WEXITSTATUS(Status), StartupFailedExitCode) << Error;
    EXPECT_EQ(Error, "Vantlor cannot start: no thread can be started: Resource temporarily unavailable\n");
}

// A start-up that fails, in the stores' start as in the main routine, is shown with its message,
// leaves no splash behind and does not end as a success.
TEST(Startup, AnExceptionEndsWithItsMessageAndAFailureStatus) {
    struct Case {
        const char* Name;
        std::function<void()> Throw;
        std::string Message;
        // Thrown while the stores start, before the application object and its title exist.
        bool InStores = false;
    };
    const Case Cases[] = {
        {"library exception", [] { throw Exception("The main window could not be made"); },
         "The main window could not be made"},
        {"other exception", [] { throw std::runtime_error("out of handles"); }, "out of handles"},
        {"not an exception", [] { throw 42; }, ""},
        {"the stores' start", [] { throw Exception("The settings could not be read"); },
         "The settings could not be read", true},
    };
    for (const Case& C : Cases) {
        AppHarness H;
        bool SplashAtMessage = true;
        H.WhenForm(C.InStores ? "" : "Vantlor v5.8.5", [&](TCustomForm* Box) {
            SplashAtMessage = H.FindForm("CoverForm") != nullptr;
            H.Messages.push_back({Box->Caption(), "", {}});
            Box->SetModalResult(mrOk);
        });
        if (C.InStores)
            H.OnStep = [&](const std::string& Step) {
                if (Step == "stores") C.Throw();
            };
        else
            H.MakeMainForm = [&](TApplication&) -> TCustomForm* {
                C.Throw();
                return nullptr;
            };
        bool LoopRan = false;
        const int Status = H.Run([&] { LoopRan = true; });
        EXPECT_NE(Status, 0) << C.Name;
        EXPECT_FALSE(LoopRan) << C.Name;
        EXPECT_EQ(H.Messages.size(), 1u) << C.Name;
        EXPECT_FALSE(SplashAtMessage) << C.Name;
        EXPECT_EQ(Screen->Cursor(), crDefault) << C.Name;
        // The exit still ran: the settings were written.
        EXPECT_FALSE(SettingsKeys(H.Folder().Bin() + "Vantlor.ini").empty()) << C.Name;
    }
}

// The native window shown at a form's place on the display, 0 for none.
win::backend::NativeId NativeAt(AppHarness& H, TCustomForm* Form) {
    for (win::backend::NativeId Id : H.Display().Stacking()) {
        const auto* Info = H.Display().Info(Id);
        const win::RECT& R = Info->Desc.Rect;
        if (Info->Shown && R.left == Form->Left() && R.top == Form->Top() &&
            R.right - R.left == Form->Width() && R.bottom - R.top == Form->Height())
            return Id;
    }
    return 0;
}

// A profile file that cannot be read is told in a box that stands above the splash, where the user
// sees it and can answer it, with the system's reason; the start goes on to the main window. An X
// server keeps a window that its manager does not manage above every managed one shown later, so the
// splash must be one the manager stacks.
TEST(Startup, AnUnreadableProfileIsToldAboveTheSplashWithItsReason) {
    AppHarness H;
    const std::string Broken = H.Folder().Bin() + TResourceForm::ProfileFolder + "broken.pf";
    std::filesystem::create_directories(Broken);
    bool SplashUp = false;
    H.AnswerMessageBox("Vantlor v5.8.5", "OK", [&](TCustomForm* Box) {
        TCustomForm* Cover = H.FindForm("CoverForm");
        SplashUp = Cover && Cover->Visible();
        if (!SplashUp) return;
        const auto Order = H.Display().Stacking();
        const auto Splash = std::find(Order.begin(), Order.end(), NativeAt(H, Cover));
        const auto Told = std::find(Order.begin(), Order.end(), NativeAt(H, Box));
        ASSERT_NE(Splash, Order.end());
        ASSERT_NE(Told, Order.end());
        EXPECT_LT(Told, Splash) << "the box is beneath the splash";
        EXPECT_EQ(H.Display().Info(*Splash)->Desc.Kind, win::backend::NativeKind::Managed);
        const TPoint Centre = Box->ClientToScreen(TPoint(Box->ClientWidth() / 2, Box->ClientHeight() / 2));
        EXPECT_EQ(win::GetAncestor(win::WindowFromPoint({Centre.X, Centre.Y}), win::GA_ROOT),
                  Box->WindowHandle());
        EXPECT_TRUE(H.SavePng(Box, "app-start-profile-box.png"));
    });
    bool Ran = false;
    EXPECT_EQ(H.Run([&] { Ran = true; }), 0);
    EXPECT_TRUE(Ran);
    EXPECT_TRUE(SplashUp);
    ASSERT_EQ(H.Messages.size(), 1u);
    EXPECT_EQ(H.Messages[0].Text,
              "Failed to read the Profiles file:\n" + Broken + " (" + SysErrorMessage(EISDIR) + ")");
}

TEST(Startup, TheResourceFormListsWhatTheVendorLibrariesOffer) {
    const std::string Lacking = testing_support::BinaryDir() + "/tests/lacking/";
    struct Case {
        const char* Name;
        bool WithWindowsMedia;
        bool RealLacksAnEntryPoint;
    };
    for (const Case C :
         {Case{"both libraries", true, false}, Case{"no Windows Media, Real lacking one", false, true}}) {
        AppHarness H;
        const std::string Bin = H.Folder().Bin();
        if (!C.WithWindowsMedia) std::filesystem::remove(Bin + "Encoder_WindowsMediaV9.so");
        if (C.RealLacksAnEntryPoint)
            std::filesystem::copy_file(Lacking + "Encoder_RealMedia.so", Bin + "Encoder_RealMedia.so",
                                       std::filesystem::copy_options::overwrite_existing);
        std::vector<std::string> WMV, System;
        std::vector<std::pair<std::string, int>> Real;
        bool Wm9 = false, RealWrapper = false;
        H.Run([&] {
            Wm9 = ResourceForm->WM9Wrapper != nullptr;
            RealWrapper = ResourceForm->RealWrapper != nullptr;
            for (int I = 0; I < ResourceForm->cbWMVAudioFormat->Items()->Count(); ++I)
                WMV.push_back(ResourceForm->cbWMVAudioFormat->Items()->Get(I));
            for (int I = 0; I < ResourceForm->cbSystemProfile->Items()->Count(); ++I)
                System.push_back(ResourceForm->cbSystemProfile->Items()->Get(I));
            auto* Items = ResourceForm->cbRealAudioFormat->Items();
            for (int I = 0; I < Items->Count(); ++I)
                Real.emplace_back(Items->Get(I),
                                  static_cast<int>(reinterpret_cast<std::intptr_t>(Items->Objects(I))));
            if (!WMV.empty()) EXPECT_EQ(ResourceForm->cbWMVAudioFormat->ItemIndex(), 0);
            if (!Real.empty()) EXPECT_EQ(ResourceForm->cbRealAudioFormat->ItemIndex(), 0);
        });
        EXPECT_EQ(Wm9, C.WithWindowsMedia) << C.Name;
        EXPECT_EQ(RealWrapper, !C.RealLacksAnEntryPoint) << C.Name;
        if (C.WithWindowsMedia) {
            EXPECT_EQ(WMV, WMVAudioFormatNames(TheVendorLibraries().WM9.get())) << C.Name;
            EXPECT_EQ(System, WMVSystemProfileNames(TheVendorLibraries().WM9.get())) << C.Name;
            EXPECT_FALSE(WMV.empty());
            EXPECT_EQ(Real, RealAudioFormats(TheVendorLibraries().Real.get())) << C.Name;
            EXPECT_FALSE(Real.empty());
        } else {
            EXPECT_TRUE(WMV.empty() && System.empty() && Real.empty()) << C.Name;
        }
    }
}

TEST(Startup, TheShadowMapOutlivesTheMainWindowsCloseAndGoesBeforeTheStores) {
    AppHarness H;
    bool Attached = false;
    H.Run([&] {
        auto* Main = dynamic_cast<TBaseForm*>(Application->MainForm());
        ASSERT_NE(Main, nullptr);
        Attached = Main->Shadow().ShadowWindow() != nullptr && IsWindowVisible(Main->Shadow().ShadowWindow());
        ASSERT_NE(ShadowWindowMap(), nullptr);
    });
    EXPECT_TRUE(Attached);
    EXPECT_EQ(ShadowWindowMap(), nullptr);
}

} // namespace

namespace {

// The engine's long calls keep the windows alive through the pump the start-up gives it.
TEST(Startup, TheEngineGetsTheApplicationsMessagePump) {
    AppHarness H;
    const std::string Vob = H.Folder().Tmp() + "/not-mpeg.vob";
    std::ofstream(Vob) << std::string(4096, 'x');
    bool HandledDuringTheScan = false;
    H.Run([&] {
        constexpr win::UINT Probe = win::WM_APP + 7;
        bool Seen = false;
        Application->OnMessage = [&](win::MSG& M, bool&) {
            if (M.message == Probe) Seen = true;
        };
        win::PostMessage(Application->MainForm()->Handle(), Probe, 0, 0);
        const char* Paths[] = {Vob.c_str()};
        CreateDVDEngine()->OpenVOBFiles(Paths, 1, nullptr, nullptr, nullptr, nullptr);
        HandledDuringTheScan = Seen;
        Application->OnMessage = nullptr;
    });
    EXPECT_TRUE(HandledDuringTheScan);
}

} // namespace

namespace {

TEST(Startup, ExitReleasesTheComponentLibrarysThemeBinding) {
    AppHarness H;
    H.Run([&] {
        ThemeServices();
        InitThemeLibrary(); // a reference nobody gave back
        EXPECT_GT(rz_theme::ThemeLibraryReferences(), 0);
    });
    EXPECT_EQ(rz_theme::ThemeLibraryReferences(), 0);
    EXPECT_EQ(H.Trace.back(), "theme binding released");
}

} // namespace

namespace {

// The skinning libraries installed at start-up reach every skinned form: Alt+Space opens the skinned
// system menu, and maximising hides the status bar's sizing grip.
TEST(Startup, SkinnedMenusAndControlsAreInEffect) {
    AppHarness H;
    bool MenuOpened = false, GripBefore = false, GripMaximised = true;
    H.Run([&] {
        auto* Probe = new TBaseForm(Application);
        Probe->SetName("SkinProbe");
        Probe->SetBounds(100, 100, 400, 300);
        auto* Skin = new TspSkinForm(Probe);
        Skin->SetSkinData(ResourceForm->MainFormSkinData);
        auto* Bar = new TspSkinStatusBar(Probe);
        Bar->SetName("StatusBar");
        Bar->SetAlign(alBottom);
        Bar->SetSizeGrip(true);
        Bar->SetParent(Probe);
        Skin->StatusBar = Bar;
        Probe->Show();
        H.Pump();
        H.Display().KeyDown(win::VK_MENU);
        H.Display().KeyPress(win::VK_SPACE, " ");
        H.Display().KeyUp(win::VK_MENU);
        H.Pump();
        TspSkinMenu* Menu = SkinMenuHost().SkinMenu(Skin);
        MenuOpened = Menu && Menu->Visible;
        H.SavePng(Probe, "app-start-skinned-probe.png");
        H.Display().KeyPress(win::VK_ESCAPE);
        H.Pump();
        GripBefore = Bar->ShowGrip();
        Skin->SetWindowState(wsMaximized); // what the frame's maximise button does
        H.Pump();
        GripMaximised = Bar->ShowGrip();
        Probe->Close();
        H.Pump();
    });
    EXPECT_TRUE(MenuOpened);
    EXPECT_TRUE(GripBefore);
    EXPECT_FALSE(GripMaximised);
}

} // namespace

namespace {

// The resource form's lists on a vendor library that answers what the test sets: the Windows Media
// audio codec is the first whose name is one of the accepted ones exactly, and the Real names drop
// the voice and multichannel codecs and the "(music)" mark.
class ResourceListsTest : public ::testing::Test {
protected:
    // A copy of the recording library under the vendor library's file name, loaded here first so that
    // the start-up's load is the same module.
    win::HMODULE Install(AppHarness& H, const std::string& FileName) {
        const std::string Path = H.Folder().Bin() + FileName;
        std::filesystem::copy_file(testing_support::BinaryDir() + "/tests/recording_vendor.so", Path,
                                   std::filesystem::copy_options::overwrite_existing);
        win::HMODULE M = win::LoadLibrary(Path);
        EXPECT_NE(M, nullptr) << win::LastModuleError();
        Proc<RecordingResetProc>(M, "RecordingReset")();
        return M;
    }
    template <class P> static P Proc(win::HMODULE M, const char* Name) {
        return reinterpret_cast<P>(win::GetProcAddress(M, Name));
    }
    static void Answer(win::HMODULE M, const char* Name, long long Value) {
        Proc<RecordingSetResultProc>(M, "RecordingSetResult")(Name, Value);
    }
    static void Names(win::HMODULE M, const char* Name, const std::vector<std::string>& Names) {
        Proc<RecordingSetNamesProc>(M, "RecordingSetNames")(Name, &Names);
    }
    static std::vector<std::string> Items(TComboBox* List) {
        std::vector<std::string> Out;
        for (int I = 0; I < List->Items()->Count(); ++I)
            Out.push_back(List->Items()->Get(I));
        return Out;
    }
};

TEST_F(ResourceListsTest, WindowsMediaAudioCodecIsChosenByExactName) {
    const struct {
        std::vector<std::string> Codecs;
        int Chosen;
    } Cases[] = {
        {{"Windows Media Audio 9 Voice", "Windows Media Audio 10.3"}, 1}, // a name that only begins
        {{"Other", "Windows Media Audio 8.5", "Windows Media Audio 9"}, 1},
        {{"Windows Media Audio 9 Pro", "Windows Media Audio 10 Professional"}, 0}, // none: codec 0
        {{"Windows Media Audio 10", "Windows Media Audio 9.2"}, 0},
    };
    for (const auto& C : Cases) {
        AppHarness H;
        win::HMODULE M = Install(H, "Encoder_WindowsMediaV9.so");
        Answer(M, "WMV_GetAudioCodecCount", static_cast<long long>(C.Codecs.size()));
        Names(M, "WMV_GetAudioCodecName", C.Codecs);
        Answer(M, "WMV_GetAudioFormatCount", 3);
        const std::vector<std::string> Formats = {" 64 kbps, 44 kHz, stereo ", "32 kbps\t", "\t\n"};
        Names(M, "WMV_GetAudioFormat", Formats);
        Answer(M, "WMV_GetUseSystemProfileCount", 2);
        const std::vector<std::string> Profiles = {" Profile A", "Profile B "};
        Names(M, "WMV_GetUseSystemProfileName", Profiles);
        std::vector<std::string> Audio, System;
        H.Run([&] {
            Audio = Items(ResourceForm->cbWMVAudioFormat);
            System = Items(ResourceForm->cbSystemProfile);
        });
        std::vector<std::string> Log = *Proc<RecordingLogProc>(M, "RecordingLog")();
        const std::string Asked = "WMV_GetAudioFormatCount(h1," + std::to_string(C.Chosen) + ")";
        EXPECT_NE(std::find(Log.begin(), Log.end(), Asked), Log.end()) << C.Codecs[0];
        EXPECT_EQ(Audio, (std::vector<std::string>{"64 kbps, 44 kHz, stereo", "32 kbps", ""})) << C.Codecs[0];
        // The system profiles go in as the library gives them.
        EXPECT_EQ(System, Profiles);
        win::FreeLibrary(M);
    }
}

TEST_F(ResourceListsTest, RealNamesAreFilteredAndCarryTheirCodecIndex) {
    AppHarness H;
    win::HMODULE M = Install(H, "Encoder_RealMedia.so");
    const std::vector<std::string> Codecs = {
        "32 Kbps Speech - RealAudio ", "44 Kbps Music - RealAudio (voice)",
        "44 Kbps Multichannel Music - RealAudio", "  64 Kbps Music (music) - RealAudio (music) ",
        "\tStereo Music\t"};
    Answer(M, "Real_GetAudioCodecCount", static_cast<long long>(Codecs.size()));
    Names(M, "Real_GetAudioCodecName", Codecs);
    std::vector<std::pair<std::string, int>> Real;
    H.Run([&] {
        auto* Items = ResourceForm->cbRealAudioFormat->Items();
        for (int I = 0; I < Items->Count(); ++I)
            Real.emplace_back(Items->Get(I),
                              static_cast<int>(reinterpret_cast<std::intptr_t>(Items->Objects(I))));
    });
    const std::vector<std::pair<std::string, int>> Expected = {
        {"32 Kbps Speech - RealAudio", 0}, {"64 Kbps Music  - RealAudio (music)", 3}, {"Stereo Music", 4}};
    EXPECT_EQ(Real, Expected);
    win::FreeLibrary(M);
}

} // namespace

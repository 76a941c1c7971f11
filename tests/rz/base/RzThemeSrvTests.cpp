#include "platform/gui/Edits.h"
#include "platform/gui/ExtCtrls.h"
#include "rz/base/RzShellUtils.h"
#include "rz/base/RzThemeSrv.h"
#include "tests/platform/gui/AppTest.h"
#include "tests/rz/base/RzThemeStandIn.h"

#include <algorithm>
#include <gtest/gtest.h>

using rz_test::ThemeStandIn;

namespace {

// Each test starts without a service object and with the library unloaded.
class ThemeServicesTest : public AppTest {
protected:
    void TearDown() override {
        FreeThemeServices();
        AppTest::TearDown();
    }
};

// Part and state alone are not enough: tbPushButtonNormal and tcDropDownButtonNormal are both 1, 1
// and differ only in the element.
bool SameDetails(const TThemedElementDetails& A, const TThemedElementDetails& B) {
    return A.Element == B.Element && A.Part == B.Part && A.State == B.State;
}

// Records the messages that reach the application window's own procedure.
std::vector<win::UINT> appMessages;
// The procedure RecordingProc forwards to. It has to be set before RecordingProc is installed,
// since the window may receive a message straight away.
win::WNDPROC appProc = nullptr;
win::LRESULT RecordingProc(win::HWND H, win::UINT M, win::WPARAM W, win::LPARAM L) {
    appMessages.push_back(M);
    return win::CallWindowProc(appProc, H, M, W, L);
}

} // namespace

// Several rows share a part, so that the state is checked as an offset within it:
// tebHeaderPinNormal is state 1 and tebHeaderPinSelectedPressed state 6 of part 3. The root and
// don't-care values both have part 0 and are told apart by states 2 and 1.
TEST(ThemeElementsTest, ValuesMapToPartAndState) {
    struct Case {
        TThemedElementDetails actual, expected;
        const char* name;
    } cases[] = {
        {GetElementDetails(tbPushButtonNormal), {teButton, 1, 1}, "tbPushButtonNormal"},
        {GetElementDetails(tbCheckBoxUncheckedNormal), {teButton, 3, 1}, "tbCheckBoxUncheckedNormal"},
        {GetElementDetails(tbButtonRoot), {teButton, 0, 2}, "tbButtonRoot"},
        {GetElementDetails(tbButtonDontCare), {teButton, 0, 1}, "tbButtonDontCare"},
        {GetElementDetails(tbUserButton), {teButton, 5, 1}, "tbUserButton"},
        {GetElementDetails(tcDropDownButtonNormal), {teComboBox, 1, 1}, "tcDropDownButtonNormal"},
        {GetElementDetails(tcDropDownButtonDisabled), {teComboBox, 1, 4}, "tcDropDownButtonDisabled"},
        {GetElementDetails(teEditTextNormal), {teEdit, 1, 1}, "teEditTextNormal"},
        {GetElementDetails(teEditCaret), {teEdit, 2, 1}, "teEditCaret"},
        {GetElementDetails(tebHeaderPinNormal), {teExplorerBar, 3, 1}, "tebHeaderPinNormal"},
        {GetElementDetails(tebHeaderPinSelectedPressed),
         {teExplorerBar, 3, 6},
         "tebHeaderPinSelectedPressed"},
        {GetElementDetails(tpChunk), {teProgress, 3, 1}, "tpChunk"},
        {GetElementDetails(tsSizeBoxLeftAlign), {teScrollBar, 10, 2}, "tsSizeBoxLeftAlign"},
        {GetElementDetails(ttBody), {teTab, 10, 1}, "ttBody"},
        {GetElementDetails(twFrameBottomInactive), {teWindow, 9, 2}, "twFrameBottomInactive"},
        {GetElementDetails(twVertThumbDisabled), {teWindow, 28, 4}, "twVertThumbDisabled"},
        {GetElementDetails(twSmallFrameBottomSizingTemplate),
         {teWindow, 37, 1},
         "twSmallFrameBottomSizingTemplate"},
    };
    // A wrong row does not stop the loop, so one run reports every mismatch with its name and the
    // values found.
    for (const Case& c : cases)
        EXPECT_TRUE(SameDetails(c.actual, c.expected))
            << c.name << ": " << c.actual.Element << "," << c.actual.Part << "," << c.actual.State;
}

// No visual-styles library here: every answer is the failure path, and nothing throws.
TEST_F(ThemeServicesTest, WithoutTheLibraryEverythingAnswersClassic) {
    EXPECT_EQ(COMCTL32_VER.MS, 0u);
    EXPECT_EQ(SHELL32_VER.MS, 0u);
    TThemeServices* services = ThemeServices();
    EXPECT_FALSE(services->ThemesAvailable());
    EXPECT_FALSE(services->ThemesEnabled());
    EXPECT_FALSE(UseThemes());
    EXPECT_EQ(services->GetTheme(teButton), 0u);
    win::RECT bounds{0, 0, 20, 10};
    win::RECT content = services->ContentRect(nullptr, GetElementDetails(teEditTextNormal), bounds);
    // The failure result is an empty rectangle, not the bounds passed in: {0, 0, 20, 10} comes
    // back as four zeros.
    EXPECT_TRUE(content.left == 0 && content.top == 0 && content.right == 0 && content.bottom == 0);
    EXPECT_FALSE(services->DrawElement(nullptr, GetElementDetails(tbPushButtonNormal), bounds));
    EXPECT_FALSE(services->HasTransparentParts(GetElementDetails(tbPushButtonNormal)));
    TThemedElementDetails details = GetElementDetails(tbPushButtonNormal);
    EXPECT_EQ(services->ColorToRGB(clBtnFace, &details), clBtnFace);
    EXPECT_EQ(rz_theme::ThemeEntryPoints().OpenThemeData, nullptr);
}

TEST_F(ThemeServicesTest, LibraryStaysLoadedUntilTheLastFree) {
    ThemeStandIn standIn;
    EXPECT_TRUE(InitThemeLibrary());
    // The second call only adds a reference, so Loads stays at 1 and two frees are needed to
    // unload.
    EXPECT_TRUE(InitThemeLibrary());
    EXPECT_EQ(standIn.Loads, 1);
    EXPECT_EQ(standIn.LoadedName, "uxtheme.dll");
    FreeThemeLibrary();
    EXPECT_EQ(standIn.Unloads, 0);
    EXPECT_NE(rz_theme::ThemeEntryPoints().OpenThemeData, nullptr);
    EXPECT_TRUE(UseThemes());
    // The count goes from 1 to 0: the library is unloaded and the entry points are cleared, so no
    // stale pointer can be called.
    FreeThemeLibrary();
    EXPECT_EQ(standIn.Unloads, 1);
    EXPECT_EQ(rz_theme::ThemeEntryPoints().OpenThemeData, nullptr);
    EXPECT_FALSE(UseThemes());
    FreeThemeLibrary(); // never below zero
    EXPECT_EQ(rz_theme::ThemeLibraryReferences(), 0);
    // One call is enough to load again, because the surplus free left the count at 0 and not at
    // -1.
    EXPECT_TRUE(InitThemeLibrary());
    EXPECT_EQ(standIn.Loads, 2);
    FreeThemeLibrary();
}

TEST_F(ThemeServicesTest, HandlesAreOpenedOncePerElementAndClosedOnUnload) {
    ThemeStandIn standIn;
    TThemeServices* services = ThemeServices();
    ASSERT_TRUE(services->ThemesEnabled());
    rz_theme::HTHEME button = services->GetTheme(teButton);
    EXPECT_NE(button, 0u);
    EXPECT_EQ(services->GetTheme(teButton), button);
    services->GetTheme(teComboBox);
    auto opened = standIn.CallsOf("OpenThemeData");
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0].Text, L"button");
    EXPECT_EQ(opened[1].Text, L"combobox");

    // Drawing forwards the element's handle with the part and state.
    EXPECT_TRUE(services->DrawElement(nullptr, GetElementDetails(tbCheckBoxCheckedHot), {0, 0, 13, 13}));
    auto drawn = standIn.CallsOf("DrawThemeBackground");
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].Theme, button);
    EXPECT_EQ(drawn[0].Part, 3);
    EXPECT_EQ(drawn[0].State, 6);
    win::RECT content = services->ContentRect(nullptr, GetElementDetails(teEditTextNormal), {0, 0, 20, 10});
    EXPECT_EQ(content.left, 2);
    EXPECT_EQ(content.bottom, 8);

    // A plain colour never reaches the library; a system colour goes with its top bit cleared.
    TThemedElementDetails details = GetElementDetails(tbPushButtonNormal);
    EXPECT_EQ(services->ColorToRGB(clRed, &details), clRed);
    EXPECT_TRUE(standIn.CallsOf("GetThemeSysColor").empty());
    // Without details there is no element to ask about, so the colour is returned as it is. The
    // single logged call further down confirms that this one never reached the library.
    EXPECT_EQ(services->ColorToRGB(clBtnFace), clBtnFace);
    EXPECT_EQ(services->ColorToRGB(clBtnFace, &details), static_cast<TColor>(0x123456));
    auto asked = standIn.CallsOf("GetThemeSysColor");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].Part, win::COLOR_BTNFACE);

    services->UnloadThemeData();
    EXPECT_EQ(standIn.CallsOf("CloseThemeData").size(), 3u); // button, combo box, edit
    EXPECT_NE(services->GetTheme(teButton), button);
    FreeThemeServices();
    EXPECT_EQ(standIn.Unloads, 1);
}

// The service listens on the application's window; the window's own procedure still hears the
// change, and the cached handles are reopened afterwards.
TEST_F(ThemeServicesTest, ThemeChangeReachesServiceAndApplicationWindow) {
    ThemeStandIn standIn;
    appMessages.clear();
    win::HWND app = FApp->Handle();
    // Read before the next line replaces it; read afterwards it would be RecordingProc itself,
    // which would then forward to itself without end.
    appProc = reinterpret_cast<win::WNDPROC>(win::GetWindowLongPtr(app, win::GWLP_WNDPROC));
    win::SetWindowLongPtr(app, win::GWLP_WNDPROC, reinterpret_cast<win::LONG_PTR>(&RecordingProc));

    // Created after RecordingProc is in place, so the service hooks in on top of it and must pass
    // messages down to it.
    TThemeServices* services = ThemeServices();
    int changes = 0;
    services->OnThemeChange = [&](TObject* Sender) {
        EXPECT_EQ(Sender, services);
        ++changes;
    };
    rz_theme::HTHEME before = services->GetTheme(teButton);
    win::SendMessage(app, win::WM_THEMECHANGED, 0, 0);
    EXPECT_EQ(changes, 1);
    // Exactly one: the service neither swallows the message nor forwards it twice.
    EXPECT_EQ(std::count(appMessages.begin(), appMessages.end(), win::WM_THEMECHANGED), 1);
    EXPECT_EQ(standIn.CallsOf("CloseThemeData").size(), 1u);
    EXPECT_NE(services->GetTheme(teButton), before);

    // Freeing the service gives the window its procedure back.
    FreeThemeServices();
    // The service restores what it found, which is RecordingProc. The test then removes its own
    // hook, undoing the two in reverse order.
    EXPECT_EQ(reinterpret_cast<win::WNDPROC>(win::GetWindowLongPtr(app, win::GWLP_WNDPROC)), &RecordingProc);
    win::SetWindowLongPtr(app, win::GWLP_WNDPROC, reinterpret_cast<win::LONG_PTR>(appProc));
}

// The themed border of a control with a client edge is the edit element over its whole window; a
// control without one is left alone.
TEST_F(ThemeServicesTest, PaintBorderDrawsTheEditElement) {
    ThemeStandIn standIn;
    TThemeServices* services = ThemeServices();
    auto* host = new TPanel(FApp.get());
    host->SetBounds(0, 0, 100, 60);
    host->HandleNeeded();
    auto* edit = new TEdit(FApp.get());
    edit->SetBounds(5, 5, 80, 21);
    edit->SetParent(host);
    edit->HandleNeeded();
    // A precondition: without a client edge PaintBorder would draw nothing and the checks below
    // would say little about the edit element.
    ASSERT_TRUE(win::GetWindowLong(edit->Handle(), win::GWL_EXSTYLE) & win::WS_EX_CLIENTEDGE);
    services->PaintBorder(edit, true);
    auto drawn = standIn.CallsOf("DrawThemeBackground");
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].Part, 1);
    EXPECT_EQ(drawn[0].State, 1);
    EXPECT_EQ(drawn[0].Theme, services->GetTheme(teEdit));

    services->PaintBorder(host, true);
    // The log still holds only the edit's call, so the panel added none.
    EXPECT_EQ(standIn.CallsOf("DrawThemeBackground").size(), 1u);
}

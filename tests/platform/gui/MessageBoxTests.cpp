// The application's message box on the headless display: the icon its flags ask for beside the text
// (error 16, information 64, the yes/no question 68 with the information icon, the warning and the
// question mark, none for 0), the same icon in the caption while the application has none, the
// buttons of the flags and the id of the one pressed.
#include "tests/support/DialogTestSupport.h"
#include "tests/support/TestPaths.h"

#include "platform/gdi/Color.h"
#include "platform/gui/StdCtrls.h"
#include "platform/win/Input.h"
#include "platform/win/System.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

using namespace win;

namespace {

// Points of a 32 x 32 stock icon and the colour each shows: inside the sign, on the body beside it,
// and the corner the shape leaves to the form's colour.
struct IconProbe {
    int X, Y;
    TColor Colour;
};

struct BoxCase {
    const char* Name;
    UINT Flags;
    int IconId; // 0: no icon
    std::vector<IconProbe> Probes;
    std::vector<std::string> Buttons;
    const char* Press;
    int Result;
};

// The case's name where a test lists its parameter.
void PrintTo(const BoxCase& C, std::ostream* Out) {
    *Out << C.Name;
}

constexpr TColor kErrorBody = RGB(224, 32, 32);
constexpr TColor kBalloonSign = RGB(0, 64, 192);

const BoxCase kBoxCases[] = {
    {"error",
     MB_OK | MB_ICONHAND,
     IDI_ERROR,
     {{16, 16, clWhite}, {16, 6, kErrorBody}, {0, 0, clBtnFace}},
     {"OK"},
     "OK",
     IDOK},
    {"information",
     MB_OK | MB_ICONASTERISK,
     IDI_INFORMATION,
     {{16, 9, kBalloonSign}, {16, 20, kBalloonSign}, {8, 16, clWhite}, {0, 0, clBtnFace}},
     {"OK"},
     "OK",
     IDOK},
    {"question",
     MB_YESNO | MB_ICONASTERISK,
     IDI_INFORMATION,
     {{16, 9, kBalloonSign}, {8, 16, clWhite}},
     {"Yes", "No"},
     "Yes",
     IDYES},
    {"warning",
     MB_OKCANCEL | MB_ICONEXCLAMATION,
     IDI_WARNING,
     {{16, 15, clBlack}, {8, 26, RGB(255, 204, 0)}, {0, 0, clBtnFace}},
     {"OK", "Cancel"},
     "Cancel",
     IDCANCEL},
    {"question_mark",
     MB_YESNOCANCEL | MB_ICONQUESTION,
     IDI_QUESTION,
     {{16, 18, kBalloonSign}, {6, 16, clWhite}},
     {"Yes", "No", "Cancel"},
     "No",
     IDNO},
    {"plain", MB_YESNO, 0, {}, {"Yes", "No"}, "No", IDNO},
};

class MessageBoxTest : public DialogTest, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(MessageBoxTest, TheFlagsChooseTheIconAndTheButtons) {
    const BoxCase& C = GetParam();
    Script({[&] {
                TCustomForm* Box = Dialog();
                ASSERT_NE(Box, nullptr);
                EXPECT_EQ(Box->Caption(), "Vantlor");
                auto* Icon = Part<TControl>("Icon");
                if (!C.IconId) {
                    EXPECT_EQ(Icon, nullptr);
                } else {
                    ASSERT_NE(Icon, nullptr);
                    EXPECT_EQ(Box->Icon(), LoadIcon(0, C.IconId)) << "the caption shows the same icon";
                    for (const IconProbe& P : C.Probes) {
                        const TPoint S = Icon->ClientToScreen(TPoint(P.X, P.Y));
                        EXPECT_EQ(gdi::PixelRGB(Display().PixelAt(S.X, S.Y)),
                                  gdi::PixelRGB(gdi::PixelFromColorRef(ColorToRGB(P.Colour))))
                            << "at " << P.X << "," << P.Y;
                    }
                }
                for (const std::string& B : C.Buttons)
                    EXPECT_NE(Part<TButton>(B.c_str()), nullptr) << B;
                const std::string Pngs = testing_support::BinaryDir() + "/pngs";
                std::filesystem::create_directories(Pngs);
                EXPECT_TRUE(Display().SaveScreenPng(Pngs + "/message-box-" + C.Name + ".png"));
            },
            [&] { ClickCentre(Part<TButton>(C.Press)); }});
    EXPECT_EQ(Application->MessageBox("Are you sure you want to stop converting?", "Vantlor", C.Flags),
              C.Result);
}

std::string BoxCaseName(const ::testing::TestParamInfo<BoxCase>& Info) {
    return Info.param.Name;
}

INSTANTIATE_TEST_SUITE_P(Flags, MessageBoxTest, ::testing::ValuesIn(kBoxCases), BoxCaseName);

} // namespace

// A line longer than the screen can show (a deep path and the cause the system gives for it) wraps at
// its words: the whole box stays on the screen, every word of it inside the box.
TEST_F(DialogTest, ALongLineWrapsWithinTheScreen) {
    std::string Text = "D:\\ is not a readable DVD source.\n/home/user";
    for (int I = 0; I < 12; ++I)
        Text += "/a folder of the user's discs";
    Text += ": VIDEO_TS.IFO is damaged (the file has no information signature)";
    const int ScreenWidth = GetSystemMetrics(SM_CXSCREEN);
    Script({[&] {
                TCustomForm* Box = Dialog();
                ASSERT_NE(Box, nullptr);
                EXPECT_GE(Box->Left(), 0);
                EXPECT_LE(Box->Left() + Box->Width(), ScreenWidth);
                TLabel* Text = nullptr;
                for (int I = 0; I < Box->ComponentCount() && !Text; ++I)
                    Text = dynamic_cast<TLabel*>(Box->Components(I));
                ASSERT_NE(Text, nullptr);
                EXPECT_LE(Text->Left() + Text->Width(), Box->ClientWidth());
                EXPECT_GT(Text->Height(), 3 * Text->Canvas()->TextHeight("Ag")) << "it took more lines";
            },
            [&] { ClickCentre(Part<TButton>("OK")); }});
    EXPECT_EQ(Application->MessageBox(Text, "Vantlor", MB_OK | MB_ICONASTERISK), IDOK);
}

// The skinned frame component: the frame's background from the skin (plain, tiled, stretched in its
// three ways, from a background picture), the skin handed to the frame's controls, its window
// procedure's extra rows, and the frame getting its own procedure back.
#include "SkinFormFixture.h"
#include "SkinStandIns.h"

#include "platform/gdi/Color.h"
#include "platform/gui/ExtCtrls.h"
#include "platform/gui/Frame.h"
#include "platform/gui/Messages.h"

using namespace skin_form_test;
using win::CM_CANCELMODE;
using win::WM_ERASEBKGND;

namespace {

constexpr int kFrameW = 250, kFrameH = 100;
// The skin's client part: 100 x 80 at (10, 10) of a 120 x 100 picture.
const TRect kPart{10, 10, 110, 90};
constexpr TColor kMarker = 0x123456;
// The background picture's pixels: like the frame picture's, with another blue.
TColor BGCoded(int X, int Y) {
    return static_cast<TColor>(X | (Y << 8) | (0x90 << 16));
}

class SkinFrameTest : public SkinFormTest {
protected:
    void SetUp() override {
        SkinFormTest::SetUp();
        FForm = new TForm(FApp.get());
        FForm->SetBounds(0, 0, 400, 300);
        Frame = new TFrame(FForm);
        Frame->SetParent(FForm);
        Frame->SetBounds(0, 0, kFrameW, kFrameH);
        FForm->HandleNeeded();
        S = std::make_unique<TspSkinData>(nullptr);
        S->Picture = MakeBitmap(120, 100, Coded);
        S->ClientRect = kPart;
        S->ActivePictures.push_back(MakeBitmap(50, 40, BGCoded));
        S->Empty = false;
    }
    void TearDown() override {
        delete FForm;
        S.reset();
        SkinFormTest::TearDown();
    }
    // What an erase of the frame leaves on a marker-filled surface of the frame's size.
    std::unique_ptr<TBitmap> Erase() {
        auto B = MakeBitmap(kFrameW, kFrameH, [](int, int) { return kMarker; });
        Frame->Perform(WM_ERASEBKGND, reinterpret_cast<win::WPARAM>(B->Canvas()->Handle()), 0);
        return B;
    }

    TFrame* Frame = nullptr;
    std::unique_ptr<TspSkinData> S;
    TTrace Trace;
};

// Where a frame pixel comes from: a colour, or a pixel of the frame picture or the background picture.
struct Expect {
    int X, Y;
    TColor Colour;
};

} // namespace

TEST_F(SkinFrameTest, TheBackgroundIsLaidOutFromTheSkinsFormDescription) {
    const TColor Face = ColorToRGB(clBtnFace);
    auto P = [](int X, int Y) { return Coded(kPart.Left + X, kPart.Top + Y); };
    struct Case {
        const char* Name;
        std::function<void(TspSkinData&)> Skin; // null: no skin given
        bool DrawBackground;
        std::vector<Expect> Points;
    } Cases[] = {
        {"no skin", nullptr, true, {{0, 0, Face}, {249, 99, Face}}},
        {"background off", nullptr, false, {{0, 0, kMarker}, {249, 99, kMarker}}},
        {"empty skin", [](TspSkinData& D) { D.Empty = true; }, true, {{0, 0, Face}, {125, 50, Face}}},
        {"no client part",
         [](TspSkinData& D) { D.ClientRect = TRect{}; },
         true,
         {{0, 0, Face}, {249, 99, Face}}},
        // 3 x 2 tiles of the 100 x 80 part.
        {"tiled",
         [](TspSkinData&) {},
         true,
         {{0, 0, P(0, 0)}, {99, 79, P(99, 79)}, {100, 0, P(0, 0)}, {200, 80, P(0, 0)}, {249, 99, P(49, 19)}}},
        // Three copies, each 100 wide and stretched to the frame's height.
        {"horizontal strips",
         [](TspSkinData& D) {
             D.StretchEffect = true;
             D.StretchType = spstHorz;
         },
         true,
         {{0, 0, P(0, 0)}, {150, 50, P(50, 40)}, {249, 99, P(49, 79)}, {99, 99, P(99, 79)}}},
        // Strips as wide as the frame, repeated down every 80 rows.
        {"vertical strips",
         [](TspSkinData& D) {
             D.StretchEffect = true;
             D.StretchType = spstVert;
         },
         true,
         {{0, 0, P(0, 0)}, {125, 85, P(50, 5)}, {249, 79, P(99, 79)}}},
        {"stretched",
         [](TspSkinData& D) {
             D.StretchEffect = true;
             D.StretchType = spstFull;
         },
         true,
         {{0, 0, P(0, 0)}, {125, 50, P(50, 40)}, {249, 99, P(99, 79)}}},
        // The background picture, whole, tiled.
        {"background picture",
         [](TspSkinData& D) { D.BGPictureIndex = 0; },
         true,
         {{0, 0, BGCoded(0, 0)}, {60, 45, BGCoded(10, 5)}, {249, 99, BGCoded(49, 19)}}},
        // An index the skin does not hold falls back to the client part instead of failing each erase.
        {"background picture missing",
         [](TspSkinData& D) { D.BGPictureIndex = 7; },
         true,
         {{0, 0, P(0, 0)}, {249, 99, P(49, 19)}}},
        // So does a picture that failed to load: the erase is reported done and must cover the frame.
        {"background picture empty",
         [](TspSkinData& D) {
             D.ActivePictures[0] = std::make_unique<TBitmap>();
             D.BGPictureIndex = 0;
         },
         true,
         {{0, 0, P(0, 0)}, {249, 99, P(49, 19)}}},
    };
    for (const Case& K : Cases) {
        auto* SF = new TspSkinFrame(Frame);
        SF->DrawBackground = K.DrawBackground;
        std::unique_ptr<TspSkinData> Own;
        if (K.Skin) {
            Own = std::make_unique<TspSkinData>(nullptr);
            Own->Picture = MakeBitmap(120, 100, Coded);
            Own->ClientRect = kPart;
            Own->ActivePictures.push_back(MakeBitmap(50, 40, BGCoded));
            Own->Empty = false;
            K.Skin(*Own);
            SF->SetSkinData(Own.get());
        }
        auto B = Erase();
        for (const Expect& E : K.Points)
            EXPECT_EQ(B->Canvas()->Pixels(E.X, E.Y), E.Colour) << K.Name << " at " << E.X << "," << E.Y;
        delete SF;
    }
}

TEST_F(SkinFrameTest, ControlsSkinGoesToEverySkinnedControlTheFrameOwns) {
    TStandInClasses Classes;
    auto* Windowed = new TTracedControl(Frame, Trace, "windowed");
    auto* Graphic = new TTracedGraphic(Frame, Trace, "graphic");
    auto* Page = new TPageControlStandIn(Frame, Trace, "page");
    auto* Memo = new TMemoStandIn(Frame, Trace, "memo");
    auto* Button = new TButton(Frame);
    auto* Elsewhere = new TTracedControl(FForm, Trace, "elsewhere");
    for (TControl* C : std::initializer_list<TControl*>{Windowed, Graphic, Page, Memo, Button, Elsewhere})
        C->SetParent(Frame);
    auto* SF = new TspSkinFrame(Frame);
    SF->SetCtrlsSkinData(S.get());
    EXPECT_EQ(Windowed->SkinData(), S.get());
    EXPECT_EQ(Graphic->SkinData(), S.get());
    EXPECT_EQ(Page->SkinData(), S.get());
    EXPECT_EQ(Memo->SkinData(), S.get());
    EXPECT_EQ(Elsewhere->SkinData(), nullptr);
    EXPECT_EQ(Trace.Lines,
              (std::vector<std::string>{"after windowed", "after graphic", "set page", "set memo"}));
    // The component lets go of a skin that is freed.
    S.reset();
    EXPECT_EQ(SF->CtrlsSkinData(), nullptr);
    Windowed->SetSkinData(nullptr);
    Graphic->SetSkinData(nullptr);
}

TEST_F(SkinFrameTest, CancelModeReachesEveryChildAndAStretchedResizeRefreshesTheWindowedOnes) {
    std::vector<std::string> Seen;
    auto Hook = [&Seen](TControl* C, const std::string& Name) {
        auto Old = C->WindowProc;
        C->WindowProc = [&Seen, Old, Name](TMessage& M) {
            if (M.Msg == CM_CANCELMODE && M.WParam == 0 && M.LParam == 0) Seen.push_back(Name + " cancel");
            if (M.Msg == WM_CHECKPARENTBG) Seen.push_back(Name + " background");
            Old(M);
        };
    };
    auto* Panel = new TPanel(FForm);
    Panel->SetParent(Frame);
    auto* Label = new TLabel(FForm);
    Label->SetParent(Frame);
    Hook(Panel, "panel");
    Hook(Label, "label");
    Hook(Frame, "frame"); // under the component: what it passes on
    auto* SF = new TspSkinFrame(Frame);
    SF->SetSkinData(S.get());
    FForm->HandleNeeded();
    Panel->HandleNeeded();
    Frame->Perform(CM_CANCELMODE, 0, 0);
    EXPECT_EQ(Seen, (std::vector<std::string>{"panel cancel", "label cancel", "frame cancel"}));
    struct Case {
        bool Stretch;
        std::vector<std::string> Expected;
    } Cases[] = {{false, {}}, {true, {"panel background"}}};
    for (const Case& K : Cases) {
        S->StretchEffect = K.Stretch;
        Seen.clear();
        Frame->SetBounds(0, 0, kFrameW + (K.Stretch ? 20 : 10), kFrameH);
        EXPECT_EQ(Seen, K.Expected) << K.Stretch;
    }
    delete SF;
}

TEST_F(SkinFrameTest, TheFrameGetsItsOwnProcedureBackAndLaterHooksStay) {
    Frame->SetColor(clRed);
    auto* SF = new TspSkinFrame(Frame);
    SF->SetSkinData(S.get());
    EXPECT_TRUE(SF->WndProcInstalled());
    EXPECT_EQ(Erase()->Canvas()->Pixels(0, 0), Coded(kPart.Left, kPart.Top));
    delete SF;
    EXPECT_EQ(Erase()->Canvas()->Pixels(0, 0), ColorToRGB(clRed));

    // A hook installed over the component's stays when the component goes (its owner takes it off
    // before calling through it again).
    struct TLaterHook {
        std::function<void(TMessage&)> Under;
        void operator()(TMessage& M) const { Under(M); }
    };
    const auto Original = Frame->WindowProc;
    SF = new TspSkinFrame(Frame);
    Frame->WindowProc = TLaterHook{Frame->WindowProc};
    delete SF;
    EXPECT_NE(Frame->WindowProc.target<TLaterHook>(), nullptr);
    Frame->WindowProc = Original;
}

TEST_F(SkinFrameTest, AComponentNotOnAFrameServesNothingAndAFrameMayGoWithItsComponent) {
    auto* Loose = new TspSkinFrame(FForm);
    EXPECT_EQ(Loose->Frame(), nullptr);
    Loose->SetSkinData(S.get());
    Loose->SetCtrlsSkinData(S.get());
    EXPECT_FALSE(Loose->WndProcInstalled());
    delete Loose;
    auto* SF = new TspSkinFrame(Frame);
    SF->SetSkinData(S.get());
    delete Frame;
    Frame = nullptr;
}

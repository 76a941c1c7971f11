#include "platform/core/Filer.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Text.h"
#include "platform/sys/Shell.h"
#include "rz/base/RzColors.h"
#include "rz/base/RzLabel.h"
#include "tests/rz/controls/RzControlsFixture.h"
#include "tests/support/RecordingOpener.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <set>

namespace {

class RzLabelTest : public RzControlsTest {
protected:
    TRzLabel* Label(const char* Caption, TRect R) {
        auto* label = Make<TRzLabel>(FHost, R);
        label->SetCaption(Caption);
        return label;
    }
    // The colours on the screen inside R (the screen composed once).
    std::set<TColor> ColorsIn(const TRect& R) {
        Pump();
        std::unique_ptr<gdi::Surface> screen = FSession->Display().Compose();
        std::set<TColor> out;
        for (int y = R.Top; y < R.Bottom; ++y)
            for (int x = R.Left; x < R.Right; ++x)
                out.insert(static_cast<TColor>(gdi::ColorRefFromPixel(screen->Row32(y)[x])));
        return out;
    }
    void Tick(unsigned Ms) {
        FSession->Clock().Advance(Ms);
        Pump();
    }
};

} // namespace

TEST_F(RzLabelTest, AnglesAreNormalised) {
    struct Case {
        int set, expected;
    } cases[] = {{-90, 270}, {450, 90}, {-400, 320}, {360, 0}, {-360, 0}, {45, 45}, {-1, 359}};
    for (const Case& c : cases)
        EXPECT_EQ(NormalizeAngle(c.set), c.expected) << c.set;
    TRzLabel* label = Label("Turned", Rect(0, 0, 60, 60));
    label->SetAngle(-400);
    EXPECT_EQ(label->Angle(), 320);
    EXPECT_EQ(label->Rotation(), roFlat);
    label->SetRotation(roNone);
    EXPECT_EQ(label->Angle(), 0);
}

// How far each border style moves the text in, on the chosen sides only, and the size auto-size
// adds for the same borders.
TEST_F(RzLabelTest, BorderInsetsPerStyle) {
    TRzLabel* label = Label("x", Rect(0, 0, 40, 20));
    label->SetAutoSize(false);
    label->SetBevelWidth(3);
    struct Case {
        TFrameStyleEx style;
        int inset;
    } cases[] = {{fsNone, 0},    {fsFlat, 1},       {fsGroove, 2},   {fsBump, 2},
                 {fsLowered, 2}, {fsButtonDown, 2}, {fsRaised, 2},   {fsButtonUp, 2},
                 {fsStatus, 3},  {fsPopup, 3},      {fsFlatBold, 0}, {fsFlatRounded, 0}};
    for (const Case& c : cases) {
        label->SetBorderOuter(c.style);
        label->SetBorderInner(fsNone);
        label->SetBorderSides(TSides{sdLeft, sdTop});
        label->SetBorderWidth(0);
        TRect r(0, 0, 40, 20);
        label->FixClientRect(r, true);
        EXPECT_EQ(r, TRect(c.inset, c.inset, 40, 20)) << FrameStyleToText(c.style);
        // Outer and inner together, with the border width taken off first on every side.
        label->SetBorderInner(c.style);
        label->SetBorderSides(sdAllSides);
        label->SetBorderWidth(4);
        r = TRect(0, 0, 40, 20);
        label->FixClientRect(r, true);
        const int in = 4 + 2 * c.inset;
        EXPECT_EQ(r, TRect(in, in, 40 - in, 20 - in)) << FrameStyleToText(c.style);
        TRect grown(0, 0, 10, 10);
        label->AdjustForBorders(grown);
        EXPECT_EQ(grown, TRect(0, 0, 10 + 2 * in, 10 + 2 * in)) << FrameStyleToText(c.style);
    }
    // A shadow needs room for its depth.
    label->SetBorderOuter(fsNone);
    label->SetBorderInner(fsNone);
    label->SetBorderWidth(0);
    label->SetTextStyle(tsShadow);
    TRect grown(0, 0, 10, 10);
    label->AdjustForBorders(grown);
    EXPECT_EQ(grown, TRect(0, 0, 12, 12));
}

TEST_F(RzLabelTest, AutoSizeKeepsTheRightEdgeOfRightAlignedText) {
    TRzLabel* label = Label("ab", Rect(100, 10, 10, 10));
    label->SetAlignment(taRightJustify);
    label->SetAutoSize(true);
    const int right = label->Left() + label->Width();
    const int narrow = label->Width();
    label->SetCaption("a much longer caption");
    EXPECT_GT(label->Width(), narrow);
    EXPECT_EQ(label->Left() + label->Width(), right);
}

TEST_F(RzLabelTest, LabelsShareOneBlinkTimer) {
    ASSERT_EQ(BlinkingControls, nullptr);
    TRzLabel* first = Label("one", Rect(0, 0, 40, 20));
    ASSERT_NE(BlinkingControls, nullptr);
    TRzLabel* second = Label("two", Rect(0, 30, 40, 20));
    EXPECT_EQ(BlinkingControls->Count(), 2);
    first->Font()->SetColor(clBlack);
    first->SetBlinkColor(clRed);
    first->SetBlinking(true);
    second->SetBlinkIntervalOn(100);
    EXPECT_EQ(first->BlinkIntervalOn(), 100);

    const TColor normal = first->CurrentColor();
    EXPECT_EQ(normal, clBlack);
    Tick(500); // off -> on: the normal colour for the off interval
    EXPECT_EQ(first->CurrentColor(), normal);
    EXPECT_EQ(BlinkingControls->TimerInterval(), 500u);
    Tick(500); // on -> off: the blink colour for the on interval
    EXPECT_EQ(first->CurrentColor(), clRed);
    EXPECT_EQ(BlinkingControls->TimerInterval(), 100u);
    EXPECT_EQ(second->CurrentColor(), second->Font()->Color()); // it does not blink
    Tick(100);
    EXPECT_EQ(first->CurrentColor(), normal);
    Tick(500);
    EXPECT_EQ(first->CurrentColor(), clRed);
    first->SetBlinking(false); // back at once, without waiting for the timer
    EXPECT_EQ(first->CurrentColor(), normal);

    first->Free();
    EXPECT_NE(BlinkingControls, nullptr);
    second->Free();
    EXPECT_EQ(BlinkingControls, nullptr);
}

// Text effects by the colours they leave: a raised light label shows only its highlight copy, a
// recessed heading both copies, a disabled label its engraved pair and no text colour.
TEST_F(RzLabelTest, TextEffectsByColour) {
    struct Case {
        TTextStyle style;
        bool light, enabled;
        bool highlight, shadow, text;
        const char* what;
    } cases[] = {
        {tsRaised, true, true, true, false, true, "raised, light"},
        {tsRaised, false, true, true, true, true, "raised"},
        {tsRecessed, false, true, true, true, true, "recessed heading"},
        {tsNormal, false, false, true, true, false, "disabled"},
        {tsNormal, false, true, false, false, true, "plain"},
    };
    int y = 0;
    for (const Case& c : cases) {
        TRzLabel* label = Label("HIM", Rect(0, y, 80, 30));
        label->SetAutoSize(false);
        label->SetParentColor(false);
        label->SetColor(clBlue);
        label->Font()->SetSize(16);
        label->Font()->SetStyle(TFontStyles{fsBold});
        label->Font()->SetColor(clRed);
        label->SetHighlightColor(clWhite);
        label->SetShadowColor(clBlack);
        label->SetTextStyle(c.style);
        label->SetLightTextStyle(c.light);
        label->SetEnabled(c.enabled);
        label->SetBounds(0, y, 80, 30);
        std::set<TColor> colors = ColorsIn(Rect(0, y, 80, y + 30));
        const TColor highlight = c.enabled ? clWhite : ColorToRGB(clBtnHighlight);
        const TColor shadow = c.enabled ? clBlack : ColorToRGB(clBtnShadow);
        EXPECT_EQ(colors.count(highlight) == 1, c.highlight) << c.what;
        EXPECT_EQ(colors.count(shadow) == 1, c.shadow) << c.what;
        EXPECT_EQ(colors.count(clRed) == 1, c.text) << c.what;
        y += 32;
    }
    SavePng("rz_label_text_effects.png");
}

// A condensed caption is drawn as the platform draws it with an end ellipsis, and stops sizing.
TEST_F(RzLabelTest, CondensedCaptionEndsWithAnEllipsis) {
    const char* caption = "A caption much too long for the label";
    TRzLabel* label = Label(caption, Rect(0, 0, 60, 20));
    label->SetAutoSize(true);
    label->SetCondenseCaption(ccAtEnd);
    EXPECT_FALSE(label->AutoSize());
    label->SetBounds(0, 0, 60, 20);
    label->SetParentColor(false);
    label->SetColor(clWhite);
    label->Font()->SetColor(clBlack);
    Pump();

    auto expected = std::make_unique<TBitmap>();
    expected->SetSize(60, 20);
    TCanvas* canvas = expected->Canvas();
    canvas->Brush()->SetColor(clWhite);
    canvas->FillRect(Rect(0, 0, 60, 20));
    canvas->Font()->Assign(label->Font());
    win::RECT r{0, 0, 60, 20};
    win::SetBkMode(canvas->Handle(), win::TRANSPARENT);
    win::HGDIOBJ old = win::SelectObject(canvas->Handle(), win::ToObject(canvas->Font()->Handle()));
    win::DrawText(canvas->Handle(), caption, -1, &r, win::DT_EXPANDTABS | win::DT_END_ELLIPSIS);
    win::SelectObject(canvas->Handle(), old);
    std::unique_ptr<gdi::Surface> screen = FSession->Display().Compose();
    int differences = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 60; ++x)
            differences +=
                canvas->Pixels(x, y) != static_cast<TColor>(gdi::ColorRefFromPixel(screen->Row32(y)[x]));
    EXPECT_EQ(differences, 0);
}

// The hyperlink opens its caption when URL is empty or blank, turns visited, and keeps no process
// handle of the shell call.
TEST_F(RzLabelTest, UrlLabelOpensItsCaption) {
    for (const char* url : {"", "   "}) {
        testing_support::TempFolder tmp;
        testing_support::RecordingOpener opener(tmp.Path());
        auto* link = Make<TRzURLLabel>(FHost, Rect(0, 0, 200, 20));
        link->SetCaption(tmp.Path());
        link->URL = url;
        EXPECT_EQ(link->Cursor(), TRzURLLabel::kHandCursor);
        EXPECT_EQ(link->Font()->Color(), clHighlight);
        link->Click();
        EXPECT_EQ(opener.Received(), "1|" + tmp.Path() + "|") << "URL '" << url << "'";
        EXPECT_TRUE(link->Visited());
        EXPECT_EQ(link->Font()->Color(), clPurple);
        EXPECT_EQ(sys::OpenShellProcessHandles(), 0);
        link->Free();
    }
}

// A label under a frame controller takes the controller's frame only while the controller shows one.
TEST_F(RzLabelTest, FrameControllerSetsTheBorderWhenItsFrameIsVisible) {
    TRzLabel* label = Label("Framed", Rect(0, 0, 60, 20));
    label->SetBorderOuter(fsRaised);
    auto* controller = new TRzFrameController(FOwner.get());
    label->SetFrameController(controller);
    controller->SetFrameStyle(fsGroove);
    controller->SetColor(clYellow);
    EXPECT_EQ(label->BorderOuter(), fsRaised);
    EXPECT_EQ(label->FlatColorAdjustment(), TRzLabel::kDefaultFlatColorAdjustment);

    controller->SetFrameSides(TSides{sdTop, sdBottom});
    controller->SetFrameVisible(true);
    EXPECT_EQ(label->BorderOuter(), fsGroove);
    EXPECT_EQ(label->BorderSides(), (TSides{sdTop, sdBottom}));
    EXPECT_EQ(label->FlatColor(), clBtnShadow);
    EXPECT_EQ(label->FlatColorAdjustment(), 0);
    EXPECT_EQ(label->Color(), clYellow);
    EXPECT_EQ(label->BorderHighlight(), LighterColor(clYellow, 100));
    EXPECT_EQ(label->BorderShadow(), DarkerColor(clYellow, 50));

    // Either side may go first.
    controller->Free();
    EXPECT_EQ(label->FrameController(), nullptr);
    auto* second = new TRzFrameController(FOwner.get());
    label->SetFrameController(second);
    label->Free();
    EXPECT_FALSE(second->HasControlList());
}

TEST_F(RzLabelTest, OldFrameSidesAreReadAndDropped) {
    TRzLabel* label = Label("Old", Rect(0, 0, 60, 20));
    TReader reader("FrameSides = [sdLeft, sdTop]");
    EXPECT_NO_THROW(reader.ReadProperties(label));
    EXPECT_EQ(label->BorderSides(), sdAllSides);
}

// The fly-by colour shows while the pointer is over the label, and only a colour saved at entry is
// put back.
TEST_F(RzLabelTest, FlyByColourWhileThePointerIsOver) {
    TRzLabel* label = Label("Hover", Rect(10, 10, 60, 20));
    label->Font()->SetColor(clBlack);
    label->SetFlyByColor(clRed);
    label->SetFlyByEnabled(true);
    int entered = 0, left = 0;
    label->OnMouseEnter = [&](TObject*) { ++entered; };
    label->OnMouseLeave = [&](TObject*) { ++left; };
    label->Perform(win::CM_MOUSEENTER, 0, 0);
    EXPECT_EQ(label->Font()->Color(), clRed);
    EXPECT_EQ(label->CurrentColor(), clRed);
    label->Perform(win::CM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(label->Font()->Color(), clBlack);
    EXPECT_EQ(label->CurrentColor(), clBlack);
    EXPECT_EQ(entered, 1);
    EXPECT_EQ(left, 1);

    // Switched off while over the label: the colour goes back at once.
    label->Perform(win::CM_MOUSEENTER, 0, 0);
    label->SetFlyByEnabled(false);
    EXPECT_EQ(label->Font()->Color(), clBlack);
    // Switched on while over it, then a colour of the program's own: leaving keeps that colour.
    label->SetFlyByEnabled(true);
    label->Font()->SetColor(clGreen);
    label->Perform(win::CM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(label->Font()->Color(), clGreen);
}

// Turned text: at 90 degrees the caption runs upwards, so its pixels stand taller than wide; on an
// arc it spreads along the curve.
TEST_F(RzLabelTest, RotatedAndArcedText) {
    auto make = [&](TRect R) {
        TRzLabel* label = Label("Rotated", R);
        label->SetAutoSize(false);
        label->SetBounds(R.Left, R.Top, R.Right - R.Left, R.Bottom - R.Top);
        label->SetParentColor(false);
        label->SetColor(clWhite);
        label->Font()->SetColor(clBlack);
        label->Font()->SetSize(12);
        return label;
    };
    TRzLabel* turned = make(Rect(0, 0, 40, 100));
    turned->SetAngle(90);
    TRzLabel* arced = make(Rect(50, 0, 150, 100));
    arced->SetRotation(roCurve);
    arced->SetCenterPoint(cpLowerCenter);
    arced->SetAngle(60);
    Pump();
    std::unique_ptr<gdi::Surface> screen = FSession->Display().Compose();
    auto inkBounds = [&](const TRect& R) {
        TRect ink(R.Right, R.Bottom, R.Left, R.Top);
        for (int y = R.Top; y < R.Bottom; ++y)
            for (int x = R.Left; x < R.Right; ++x) {
                if (static_cast<TColor>(gdi::ColorRefFromPixel(screen->Row32(y)[x])) == clWhite) continue;
                ink = TRect(std::min(ink.Left, x), std::min(ink.Top, y), std::max(ink.Right, x + 1),
                            std::max(ink.Bottom, y + 1));
            }
        return ink;
    };
    const TRect up = inkBounds(Rect(0, 0, 40, 100));
    EXPECT_GT(up.Height(), 2 * up.Width());
    const TRect arc = inkBounds(Rect(50, 0, 150, 100));
    EXPECT_GT(arc.Width(), 20);
    EXPECT_GT(arc.Height(), 10);
    SavePng("rz_label_rotated.png");
}

// The frame objects on a live skinned form: which object each description makes, the enabled and
// visible rules of the caption buttons, the caption's text and hints, access by name, the looks of an
// object by state, and the animation and morph timers on the virtual clock.
#include "SkinFormFixture.h"

#include "platform/core/Strings.h"
#include "platform/gui/Menus.h"
#include "platform/win/Messages.h"
#include "skin/form/SkinFrameAnimateObject.h"
#include "skin/form/SkinFrameValueObjects.h"
#include "skin/model/ResourceStrData.h"
#include "skin/model/SPUtils.h"
#include "skin/model/SPUtilsControls.h"

#include <typeinfo>
#include <vector>

using namespace skin_form_test;

namespace {

// Each look in the second active picture is one flat colour, so a single pixel read back from a
// drawing tells which look was used. The strip's shades 1 to 4 stay clear of these three values,
// and so does clWhite, the colour the test bitmaps are filled with.
constexpr TColor kHover = 0x00AA00;
constexpr TColor kInactive = 0x0000AA;
constexpr TColor kDown = 0xAA0000;

// Shared setup for the tests below. A test calls MakeSkin, adds or edits descriptions in FSkin,
// and only then calls Apply, because the form makes its objects from the descriptions when it
// takes the skin. After that the test finds objects by name through Object and moves time forward
// with Tick.
class SkinFrameObjectsTest : public SkinFormTest {
protected:
    void TearDown() override {
        // The form goes before the skin because its skin form was given a bare pointer to FSkin.
        // Tests that delete their form themselves set FForm to null, which delete ignores.
        delete FForm;
        FSkin.reset(); // before the application that owns it
        SkinFormTest::TearDown();
    }
    // The fixture skin with a second active picture (index 1): three 10 x 10 looks side by side
    // (hover, inactive, pressed) and from x 30 a strip of four 20 x 10 pictures shaded 1..4.
    TspSkinData& MakeSkin() {
        FSkin = Skin();
        // The width of 110 is 30 for the three looks plus 4 x 20 for the strip. A strip pixel's
        // colour is its picture number: X = 70 gives (70 - 30) / 20 + 1 = 3, so tests can compare
        // a pixel directly with a frame number.
        FSkin->ActivePictures.push_back(MakeBitmap(110, 10, [](int X, int) -> TColor {
            if (X < 10) return kHover;
            if (X < 20) return kInactive;
            if (X < 30) return kDown;
            return static_cast<TColor>((X - 30) / 20 + 1);
        }));
        return *FSkin;
    }
    // Appends a description of type D to the skin and returns it for further setup. The skin's
    // list takes ownership. The reference stays good as more descriptions are added, because the
    // description lives on the heap and only the pointer to it is moved.
    template <class D> D& Add(const char* Name) {
        auto P = std::make_unique<D>(Name);
        D& R = *P;
        FSkin->ObjectList.push_back(std::move(P));
        return R;
    }
    // Makes the form and gives it FSkin as it stands now, so the descriptions have to be complete
    // first. Tests that need a form caption in place before the skin arrives call MakeSkinForm and
    // SetSkinData themselves instead.
    TspSkinForm* Apply(int W = 300, int H = 200) {
        TspSkinForm* SF = MakeSkinForm(W, H);
        SF->SetSkinData(FSkin.get());
        return SF;
    }
    // Returns null both for a name the form does not know and for an object of another class than
    // T. The negative index has to be caught before the cast to size_t, which would turn -1 into a
    // huge index.
    template <class T> T* Object(TspSkinForm* SF, const std::string& Name) {
        int I = SF->GetIndex(Name);
        return I < 0 ? nullptr : dynamic_cast<T*>(SF->ObjectList[static_cast<size_t>(I)].get());
    }
    // One call is one beat of the animation timer by default. The clock is advanced first and the
    // messages are pumped after, so a timer that has come due gets to run before the test looks at
    // the result.
    void Tick(int Ms = kAnimateTimerInterval) {
        FSession->Clock().Advance(Ms);
        Pump();
    }
    // Owned by the test rather than by the form, so one skin can serve several forms in turn, as
    // in the loops that delete FForm and make it again.
    std::unique_ptr<TspSkinData> FSkin;
};

} // namespace

TEST_F(SkinFrameObjectsTest, EachDescriptionMakesItsObjectInSkinOrder) {
    MakeSkin();
    // The fixture's own objects would shift the positions, and the check below compares the two
    // lists index by index.
    FSkin->ObjectList.clear();
    Add<TspDataSkinGauge>("gauge");
    Add<TspDataSkinMainMenuBarButton>("barbutton"); // belongs to the menu bar, not the frame
    Add<TspDataSkinStdButton>("std");
    Add<TspDataSkinButton>("button");
    Add<TspDataSkinCaption>("caption");
    Add<TspDataUserObject>("user");
    Add<TspDataSkinSwitch>("switch");
    Add<TspDataSkinTrackBar>("track");
    Add<TspDataSkinLabel>("label");
    Add<TspDataSkinAnimate>("animate");
    Add<TspDataSkinBitLabel>("bitlabel");
    Add<TspDataSkinFrameRegulatorObject>("regulator");
    Add<TspDataSkinFrameGaugeObject>("framegauge");
    TspSkinForm* SF = Apply();
    // Thirteen descriptions go in and twelve objects are expected: "barbutton" has no entry, and
    // the objects after it keep the order of their descriptions.
    const std::vector<std::pair<std::string, const std::type_info*>> Want{
        {"gauge", &typeid(TspSkinGaugeObject)},
        {"std", &typeid(TspSkinStdButtonObject)},
        {"button", &typeid(TspSkinButtonObject)},
        {"caption", &typeid(TspSkinCaptionObject)},
        {"user", &typeid(TspUserObject)},
        {"switch", &typeid(TspSkinSwitchObject)},
        {"track", &typeid(TspSkinTrackBarObject)},
        {"label", &typeid(TspSkinLabelObject)},
        {"animate", &typeid(TspSkinAnimateObject)},
        {"bitlabel", &typeid(TspSkinBitLabelObject)},
        {"regulator", &typeid(TspSkinFrameRegulatorObject)},
        {"framegauge", &typeid(TspSkinFrameGaugeObject)},
    };
    // An assertion and not an expectation, because the loop indexes the form's list by the size of
    // Want.
    ASSERT_EQ(SF->ObjectList.size(), Want.size());
    for (size_t I = 0; I < Want.size(); ++I) {
        EXPECT_EQ(SF->ObjectList[I]->IDName, Want[I].first);
        // typeid of the dereferenced pointer gives the exact class of the object. A dynamic_cast
        // would also accept a class derived from the wanted one and so let a wrong choice pass.
        EXPECT_EQ(typeid(*SF->ObjectList[I]), *Want[I].second) << Want[I].first;
    }
}

TEST_F(SkinFrameObjectsTest, CaptionButtonsFollowTheBorderIconsAndTheFormsSwitches) {
    MakeSkin();
    // A maximize button painted into the frame picture besides the fixture's buttons of their own.
    auto& Painted = Add<TspDataSkinStdButton>("paintedmax");
    Painted.Command = cmMaximize;
    // The rectangle lies on the frame picture and SkinRectInAPicture is left unset. That is why
    // this button can lose Enabled but stays Visible in the whole table: its image is part of the
    // frame.
    Painted.SkinRect = TRect{40, 3, 50, 13};
    auto& Anim = Add<TspDataSkinAnimate>("animmin");
    Anim.ButtonStyle = true;
    Anim.Command = cmMinimize;
    Anim.SkinRectInAPicture = true;
    auto& Plain = Add<TspDataSkinAnimate>("anim"); // no button style: the icons leave it alone
    Plain.Command = cmMinimize;
    Plain.SkinRectInAPicture = true;
    TspSkinForm* SF = Apply();

    using Icons = TspBorderIcons;
    using B = TspBorderIcon;
    // One row sets the border icons and the two form switches and gives the expected flags. The
    // positions in On and Shown match the order of Names below, so a new object has to be added in
    // all three places.
    struct Case {
        const char* What;
        Icons Set;
        bool Hide, NoSysMenu;
        // enabled, visible of: maxbutton, paintedmax, sysmenubutton, closebutton, animmin, anim
        bool On[6], Shown[6];
    };
    // Reading a row: with the system menu icon alone, maxbutton is neither enabled nor visible,
    // while paintedmax is disabled but still visible. The close button does not depend on the
    // icons, as the row "none" shows, and goes away only with HideCaptionButtons. That switch also
    // takes "anim", which the icons leave alone.
    const Case Cases[] = {
        {"all",
         Icons{B::biSystemMenu, B::biMinimize, B::biMaximize, B::biRollUp},
         false,
         false,
         {1, 1, 1, 1, 1, 1},
         {1, 1, 1, 1, 1, 1}},
        {"system menu only", Icons{B::biSystemMenu}, false, false, {0, 0, 1, 1, 0, 1}, {0, 1, 1, 1, 0, 1}},
        {"system menu disabled", Icons{B::biSystemMenu}, false, true, {0, 0, 0, 1, 0, 1}, {0, 1, 0, 1, 0, 1}},
        {"none", Icons{}, false, false, {0, 0, 0, 1, 0, 1}, {0, 1, 0, 1, 0, 1}},
        {"hidden buttons",
         Icons{B::biSystemMenu, B::biMaximize},
         true,
         false,
         {0, 0, 0, 0, 0, 0},
         {0, 1, 0, 0, 0, 0}},
    };
    const char* Names[] = {"maxbutton", "paintedmax", "sysmenubutton", "closebutton", "animmin", "anim"};
    for (const Case& C : Cases) {
        // Puts all flags back to true, so that a flag cleared by the previous row cannot make this
        // row pass.
        for (auto& O : SF->ObjectList)
            O->Enabled = O->Visible = true;
        // Both switches are set before SetBorderIcons, the last call before the checks, so that
        // the rules are worked out with the whole row in place.
        SF->HideCaptionButtons = C.Hide;
        SF->DisableSystemMenu = C.NoSysMenu;
        SF->SetBorderIcons(C.Set);
        for (int I = 0; I < 6; ++I) {
            auto* O = Object<TspActiveSkinObject>(SF, Names[I]);
            ASSERT_NE(O, nullptr) << Names[I];
            EXPECT_EQ(O->Enabled, C.On[I]) << C.What << ": " << Names[I];
            EXPECT_EQ(O->Visible, C.Shown[I]) << C.What << ": " << Names[I];
        }
    }
}

TEST_F(SkinFrameObjectsTest, ACustomButtonShowsOnlyWhenTheFormAsksForIt) {
    MakeSkin();
    auto& Custom = Add<TspDataSkinStdButton>("custom");
    // The buttons with a standard command are not asked about. The list of names at the end holds
    // "custom" alone, although the fixture's caption buttons go through the same CheckObjects
    // calls.
    Custom.Command = cmDefault;
    TspSkinForm* SF = Apply();
    EXPECT_FALSE(Object<TspActiveSkinObject>(SF, "custom")->Visible) << "no handler";
    std::vector<std::string> Asked;
    for (bool Answer : {true, false}) {
        // The handler receives Active as false and has to set it to show the button, so a handler
        // that does nothing leaves the button hidden.
        SF->OnActivateCustomObject = [&](const std::string& Name, bool& Active) {
            Asked.push_back(Name);
            EXPECT_FALSE(Active);
            Active = Answer;
        };
        // Assigning the handler does not ask it anything. The question comes with CheckObjects,
        // once per call, which is why two rounds leave exactly two entries in Asked.
        SF->CheckObjects();
        EXPECT_EQ(Object<TspActiveSkinObject>(SF, "custom")->Visible, Answer);
    }
    EXPECT_EQ(Asked, (std::vector<std::string>{"custom", "custom"}));
}

TEST_F(SkinFrameObjectsTest, TheFirstCaptionShowsTheFormsTextWhenNoneIsMarked) {
    MakeSkin();
    FSkin->ObjectList.pop_back(); // the fixture's marked caption
    Add<TspDataSkinCaption>("title");
    Add<TspDataSkinCaption>("subtitle");
    // Apply is not used because the form's caption has to be set before the skin is, to show that
    // the object takes its text while the skin is being applied.
    TspSkinForm* SF = MakeSkinForm(300, 200);
    FForm->SetCaption("Main");
    SF->SetSkinData(FSkin.get());
    auto* Title = Object<TspSkinCaptionObject>(SF, "title");
    auto* Sub = Object<TspSkinCaptionObject>(SF, "subtitle");
    // Neither description is marked as the default caption. The form marks the object made from
    // the first one, and the second stays empty until it is given a text by name.
    EXPECT_TRUE(Title->DefaultCaption);
    EXPECT_EQ(Title->TextValue, "Main");
    EXPECT_EQ(Sub->TextValue, "");
    SF->CaptionSetText("subtitle", "Second");
    EXPECT_EQ(Sub->TextValue, "Second");
}

// The caption object holds its own copy of its description's look; setting its text draws it, the
// simple setter only stores it.
TEST_F(SkinFrameObjectsTest, ACaptionCopiesItsDescriptionAndDrawsTheTextItIsGiven) {
    MakeSkin();
    FSkin->ObjectList.pop_back();
    auto& D = Add<TspDataSkinCaption>("caption");
    D.SkinRect = kCaption;
    // The values set here differ from one another where the types allow it, so a field copied into
    // the wrong place would show in the comparisons after the form is made.
    D.TextRect = TRect{5, 0, 80, 17};
    D.FontName = "Verdana";
    D.FontHeight = 11;
    D.FontColor = clGray;
    D.ActiveFontColor = clBlack;
    D.Alignment = taCenter;
    D.Shadow = true;
    D.ShadowColor = clSilver;
    D.ReflectionColor = clBlue;
    D.GlowSize = 5;
    TspSkinForm* SF = MakeSkinForm(300, 200);
    SF->SetSkinData(FSkin.get());
    ShowForm();
    auto* Cap = Object<TspSkinCaptionObject>(SF, "caption");
    ASSERT_NE(Cap, nullptr);
    EXPECT_EQ(Cap->TextRect, D.TextRect);
    EXPECT_EQ(Cap->FontName, "Verdana");
    EXPECT_EQ(Cap->FontHeight, 11);
    EXPECT_EQ(Cap->FontColor, clGray);
    EXPECT_EQ(Cap->ActiveFontColor, clBlack);
    EXPECT_EQ(Cap->Alignment, taCenter);
    EXPECT_TRUE(Cap->Shadow);
    EXPECT_EQ(Cap->ShadowColor, clSilver);
    EXPECT_EQ(Cap->ReflactionColor, clBlue);
    EXPECT_EQ(Cap->GlowSize, 5);
    int Paints = 0;
    // Attached after ShowForm, so the painting done while showing is not counted. From here the
    // count rises by one for a text set through SetTextValue or CaptionSetText and stays put for
    // SimpleSetTextValue.
    SF->OnCaptionPaint = [&](TCanvas*, TRect, bool) { ++Paints; };
    Cap->SimpleSetTextValue("stored");
    EXPECT_EQ(Cap->TextValue, "stored");
    EXPECT_EQ(Paints, 0);
    Cap->SetTextValue("drawn");
    EXPECT_EQ(Cap->TextValue, "drawn");
    EXPECT_EQ(Paints, 1);
    SF->CaptionSetText("caption", "by name");
    EXPECT_EQ(Cap->TextValue, "by name");
    EXPECT_EQ(Paints, 2);
    // The handler holds a reference to the local Paints, and the form lives on until TearDown. A
    // repaint after the end of the test body would otherwise write to a variable that is gone.
    SF->OnCaptionPaint = nullptr;
}

TEST_F(SkinFrameObjectsTest, CaptionTextKeepsItsAlignmentAndRightMarginAsTheFormWidens) {
    MakeSkin();
    FSkin->ObjectList.pop_back();
    auto& C = Add<TspDataSkinCaption>("caption");
    C.SkinRect = kCaption;
    C.TextRect = TRect{5, 0, 80, 17}; // a right margin of 10 inside the 90-wide caption
    C.DefaultCaption = true;
    C.FontColor = C.ActiveFontColor = clBlack;
    // A form is made anew for each alignment because the caption object copies its description
    // when it is made. Changing C.Alignment would not reach an object that already exists.
    for (TAlignment A : {taLeftJustify, taRightJustify, taCenter}) {
        C.Alignment = A;
        TspSkinForm* SF = MakeSkinForm(300, 200);
        // A short, narrow text leaves most of the 185 pixel wide text area free, so the three
        // alignments put it in clearly separate places.
        FForm->SetCaption("ii");
        SF->SetSkinData(FSkin.get());
        auto* Cap = Object<TspSkinCaptionObject>(SF, "caption");
        ASSERT_NE(Cap, nullptr);
        // The object goes from 90 to 200 pixels wide. The right margin of 90 - 80 = 10 has to
        // stay, which moves the right end of the text area to 200 - 10 = 190.
        Cap->ObjectRect = TRect{0, 0, 200, 17}; // widened by the form
        // Text pixels: where the drawing differs from the same caption without text.
        auto Drawn = [&](const std::string& Text) {
            Cap->TextValue = Text;
            auto B = MakeBitmap(200, 17, [](int, int) { return clWhite; });
            Cap->Draw(B->Canvas(), true);
            return B;
        };
        // The same caption is drawn with and without text, so whatever differs between the two
        // pictures is text and the background need not be known.
        auto With = Drawn("ii"), Without = Drawn("");
        // -1 means that no differing column has been found. Columns are walked from left to right
        // in the outer loop, so First keeps the leftmost and Last ends as the rightmost.
        int First = -1, Last = -1;
        for (int X = 0; X < 200; ++X)
            for (int Y = 0; Y < 17; ++Y)
                if (With->Canvas()->Pixels(X, Y) != Without->Canvas()->Pixels(X, Y)) {
                    if (First < 0) First = X;
                    Last = X;
                }
        // Without this the later checks could pass on nothing: First = -1 is also less than 10.
        ASSERT_GE(First, 0);
        // The text area runs from 5 to 190 at this width.
        if (A == taLeftJustify) EXPECT_LT(First, 10);
        // Both bounds are needed. The text has to reach close to the right end, and its last
        // column has to stay inside the area, whose last column is 189.
        if (A == taRightJustify) {
            EXPECT_GT(Last, 180);
            EXPECT_LT(Last, 190);
        }
        // The middle of the area is (5 + 190) / 2 = 97 in integers. The tolerance of 4 allows for
        // the blank space a font leaves around its letters and for rounding.
        if (A == taCenter) EXPECT_NEAR((First + Last) / 2, (5 + 190) / 2, 4);
        // The next round makes a new form, and TearDown deletes whatever FForm still holds, so the
        // pointer must not keep the old address.
        delete FForm;
        FForm = nullptr;
    }
}

// A right-to-left form's caption reads right to left, in its plain look and with each text effect:
// the caption shows what the turned text shows left to right.
TEST_F(SkinFrameObjectsTest, ARightToLeftFormsCaptionReadsRightToLeft) {
    MakeSkin();
    FSkin->ObjectList.pop_back();
    auto& C = Add<TspDataSkinCaption>("caption");
    C.SkinRect = kCaption;
    C.TextRect = TRect{5, 0, 80, 17};
    C.FontColor = C.ActiveFontColor = clBlack;
    // Centred text keeps its place whichever side reading starts from, so the comparison below
    // depends on the order of the characters and not on the alignment.
    C.Alignment = taCenter;
    // Round 0 is the plain look, round 1 the shadow and round 2 the glow. The flags are set on the
    // description before the form is made, as the object takes its copy then.
    for (int Effect = 0; Effect < 3; ++Effect) {
        C.Shadow = Effect == 1;
        C.GlowEffect = Effect == 2;
        C.GlowSize = 2;
        TspSkinForm* SF = MakeSkinForm(300, 200);
        SF->SetSkinData(FSkin.get());
        auto* Cap = Object<TspSkinCaptionObject>(SF, "caption");
        ASSERT_NE(Cap, nullptr);
        Cap->ObjectRect = TRect{0, 0, 200, 17};
        // Draws the text on a white bitmap in the given reading direction and returns all pixels
        // row by row, so that two drawings can be compared with ==.
        auto Drawn = [&](TBiDiMode Mode, const std::string& Text) {
            FForm->SetBiDiMode(Mode);
            Cap->TextValue = Text;
            auto B = MakeBitmap(RectWidth(Cap->ObjectRect), 17, [](int, int) { return clWhite; });
            Cap->Draw(B->Canvas(), true);
            std::vector<TColor> Out;
            for (int Y = 0; Y < 17; ++Y)
                for (int X = 0; X < B->Width(); ++X)
                    Out.push_back(B->Canvas()->Pixels(X, Y));
            return Out;
        };
        const auto Turned = Drawn(bdRightToLeft, "Open!");
        // In a right-to-left line the Latin word keeps its own letter order, but the closing "!"
        // belongs to the right-to-left paragraph and moves to the left end. "Open!" therefore
        // looks like "!Open" set left to right.
        EXPECT_EQ(Turned, Drawn(bdLeftToRight, "!Open")) << Effect;
        // Guards against a reading direction that is ignored altogether: the turned picture has to
        // differ from the same text drawn left to right.
        EXPECT_NE(Turned, Drawn(bdLeftToRight, "Open!")) << Effect;
        delete FForm;
        FForm = nullptr;
    }
}

TEST_F(SkinFrameObjectsTest, CaptionTextTakesTheCharacterSetOfTheSkinsTextsOrOfTheDefaultCaptionFont) {
    MakeSkin();
    FSkin->ObjectList.pop_back();
    auto& C = Add<TspDataSkinCaption>("caption");
    C.SkinRect = kCaption;
    C.TextRect = TRect{5, 0, 80, 17};
    C.DefaultCaption = true;
    TspSkinForm* SF = Apply();
    FForm->SetCaption("text");
    SF->SetDefaultCaptionText();
    auto* Cap = Object<TspSkinCaptionObject>(SF, "caption");
    ASSERT_NE(Cap, nullptr);
    // The two sources get different numbers, and both differ from the 0 put on the canvas before
    // each drawing, so the number found afterwards tells where it came from.
    SF->DefCaptionFont()->SetCharSet(238);
    TspResourceStrData Res(nullptr);
    Res.CharSet = 204;
    const struct {
        const char* What;
        TspResourceStrData* Texts;
        TFontCharset Want;
    } Cases[] = {{"the skin's texts", &Res, 204}, {"no texts: the default caption font", nullptr, 238}};
    for (const auto& K : Cases) {
        FSkin->SetResourceStrData(K.Texts);
        auto B = MakeBitmap(200, 17, [](int, int) { return clWhite; });
        // Draw leaves its font settings on the canvas it was given. Starting from a known other
        // value shows that the character set read back was written by this call.
        B->Canvas()->Font()->SetCharSet(0);
        Cap->Draw(B->Canvas(), false);
        EXPECT_EQ(B->Canvas()->Font()->CharSet(), K.Want) << K.What;
    }
    // Res is a local variable and the skin outlives the test body, so the skin has to let go of
    // the pointer before Res is destroyed.
    FSkin->SetResourceStrData(nullptr);
}

TEST_F(SkinFrameObjectsTest, CaptionButtonsGetStandardHintsFromTheSkinOrBuiltIn) {
    MakeSkin();
    TspSkinForm* SF = Apply();
    EXPECT_EQ(Object<TspActiveSkinObject>(SF, "closebutton")->Hint, "Close");
    EXPECT_EQ(Object<TspActiveSkinObject>(SF, "rollupbutton")->Hint, "Roll Up");
    EXPECT_EQ(Object<TspActiveSkinObject>(SF, "maxbutton")->RestoreHint, "Restore");
    // Assigning the field changes the state without going through SetWindowState, so the hints
    // have to be brought up to date by the explicit call. Hint then takes the restore text, while
    // NormalHint keeps the usual one for the way back.
    SF->WindowState = wsMaximized;
    SF->CheckObjectsHint();
    EXPECT_EQ(Object<TspActiveSkinObject>(SF, "maxbutton")->Hint, "Restore");
    EXPECT_EQ(Object<TspActiveSkinObject>(SF, "maxbutton")->NormalHint, "Maximize");

    TspResourceStrData Res(nullptr);
    TStringList L;
    // Texts are given as name=value lines. A name that is missing, like one with an empty value,
    // leaves the button with its built-in hint.
    L.Add("CLOSEBUTTON_HINT=Shut");
    L.Add("RESTORE_HINT="); // an empty text falls back to the built-in one
    Res.SetResStrs(&L);
    // The skin tells its forms of new texts; the buttons take them without a reload.
    FSkin->SetResourceStrData(&Res);
    EXPECT_EQ(Object<TspActiveSkinObject>(SF, "closebutton")->Hint, "Shut");
    EXPECT_EQ(Object<TspActiveSkinObject>(SF, "maxbutton")->Hint, "Restore");
    // Taking the texts away also reaches the buttons at once and brings the built-in hint back. It
    // is needed in any case, since Res and L end with the test body while the skin goes on.
    FSkin->SetResourceStrData(nullptr);
    EXPECT_EQ(Object<TspActiveSkinObject>(SF, "closebutton")->Hint, "Close");
}

TEST_F(SkinFrameObjectsTest, ObjectsAreReachedByTheirExactNameAndOtherKindsAreLeftAlone) {
    MakeSkin();
    Add<TspDataSkinSwitch>("switch");
    auto& T = Add<TspDataSkinTrackBar>("track");
    T.EndPoint = TPoint{100, 0};
    // The value 7 set further down has to lie inside the track bar's range to be read back
    // unchanged.
    T.MaxValue = 10;
    Add<TspDataSkinButton>("button");
    Add<TspDataSkinLabel>("label").TextValue = "from the skin";
    TspSkinForm* SF = Apply();
    EXPECT_EQ(SF->GetIndex("CloseButton"), -1) << "names compare case-sensitively";
    EXPECT_EQ(SF->GetIndex("closebutton"), 0);
    // A getter asked for an unknown name, or for an object of another kind, returns the resting
    // value of its type and does not fail: off, 0 or false. The setters ignore such a name in the
    // same way.
    EXPECT_EQ(SF->SwitchGetState("nothing"), swsOff);
    EXPECT_EQ(SF->TrackBarGetValue("nothing"), 0);
    EXPECT_EQ(SF->TrackBarGetValue("switch"), 0) << "another kind reads the default";
    EXPECT_EQ(SF->FrameRegulatorGetValue("track"), 0);
    EXPECT_FALSE(SF->ButtonGetDown("nothing"));

    SF->SwitchSetState("switch", swsOn);
    EXPECT_EQ(SF->SwitchGetState("switch"), swsOn);
    SF->TrackBarSetValue("track", 7);
    EXPECT_EQ(SF->TrackBarGetValue("track"), 7);
    SF->TrackBarSetValue("switch", 3); // nothing happens
    EXPECT_EQ(SF->SwitchGetState("switch"), swsOn);
    SF->ButtonSetDown("button", true);
    EXPECT_TRUE(SF->ButtonGetDown("button"));
    auto* L = Object<TspSkinLabelObject>(SF, "label");
    EXPECT_EQ(L->TextValue, "from the skin");
    SF->LabelSetText("label", "set");
    // The label is not a bit label, so the call has to leave it alone. The check after it shows
    // that the text set through LabelSetText has survived.
    SF->BitLabelSetText("label", "not a bit label");
    EXPECT_EQ(L->TextValue, "set");
    SF->SetEnabled("track", false);
    EXPECT_FALSE(Object<TspActiveSkinObject>(SF, "track")->Enabled);

    // A skin change makes the objects again: values return to the descriptions'.
    SF->ChangeSkinData();
    EXPECT_EQ(SF->TrackBarGetValue("track"), 0);
    EXPECT_EQ(SF->SwitchGetState("switch"), swsOff);
}

TEST_F(SkinFrameObjectsTest, AnObjectWithoutItsPictureHasNoActiveLookAndTheSkinIsNotChanged) {
    MakeSkin();
    auto& B = Add<TspDataSkinButton>("button");
    // The skin has active pictures 0 and 1, so index 7 points to none. The rectangle is valid by
    // itself, which leaves the missing picture as the one reason for having no active look.
    B.ActivePictureIndex = 7;
    B.ActiveSkinRect = TRect{0, 0, 10, 10};
    TspSkinForm* SF = Apply();
    auto* O = Object<TspActiveSkinObject>(SF, "button");
    EXPECT_FALSE(O->HasActiveLook());
    EXPECT_EQ(O->ActivePicture, nullptr);
    EXPECT_EQ(B.ActiveSkinRect, (TRect{0, 0, 10, 10})) << "the description stays as loaded";
}

TEST_F(SkinFrameObjectsTest, AButtonShowsItsLookForEachState) {
    MakeSkin();
    auto& D = Add<TspDataSkinButton>("button");
    D.SkinRect = TRect{20, 5, 30, 15}; // on the frame picture
    D.ActivePictureIndex = 1;
    D.ActiveSkinRect = TRect{0, 0, 10, 10};
    D.InActiveSkinRect = TRect{10, 0, 20, 10};
    D.ActiveMaskPictureIndex = 1; // black only in the strip's first picture
    TspSkinForm* SF = Apply();
    auto* O = Object<TspActiveSkinObject>(SF, "button");
    // Draws the button at the origin of a small white bitmap and returns one pixel from inside it.
    // ObjectRect is moved for the drawing and put back after, so that the form goes on with the
    // button's real place.
    auto Look = [&](bool UpDate) {
        auto Bm = MakeBitmap(10, 10, [](int, int) { return clWhite; });
        TRect Saved = O->ObjectRect;
        O->ObjectRect = TRect{0, 0, 10, 10};
        O->Draw(Bm->Canvas(), UpDate);
        O->ObjectRect = Saved;
        return Bm->Canvas()->Pixels(3, 3);
    };
    ShowForm();
    ASSERT_TRUE(SF->GetFormActive());
    // White is the untouched bitmap. Without UpDate a button whose resting look is part of the
    // frame picture draws nothing, because whole-frame painting has already put it there.
    EXPECT_EQ(Look(false), clWhite) << "the frame picture already shows the resting look";
    // Drawn alone, the button has to bring its own background. The sampled pixel (3, 3) inside the
    // look at (20, 5) is the frame picture's pixel (23, 8).
    EXPECT_EQ(Look(true), Coded(23, 8));
    std::vector<std::string> Events;
    SF->OnMouseEnterEvent = [&](const std::string& N) { Events.push_back("enter " + N); };
    SF->OnMouseLeaveEvent = [&](const std::string& N) { Events.push_back("leave " + N); };
    O->MouseEnter();
    EXPECT_EQ(Look(false), kHover);
    O->MouseLeave();
    EXPECT_EQ(Look(true), Coded(23, 8));
    EXPECT_EQ(Events, (std::vector<std::string>{"enter button", "leave button"}));
    // A second form is shown to take the activation away, since the inactive look depends on the
    // form's state and not on the object. It is deleted before the test ends.
    auto* Other = new TForm(FApp.get()); // takes the activation
    Other->SetBounds(500, 100, 100, 100);
    Other->Show();
    Pump();
    ASSERT_FALSE(SF->GetFormActive());
    EXPECT_EQ(Look(true), kInactive);
    // The form is still inactive at this point, so this also shows which rule wins: a disabled
    // object shows its normal look and not the inactive one.
    O->Enabled = false;
    EXPECT_EQ(Look(true), Coded(23, 8)) << "a disabled object keeps its normal look";
    delete Other;

    // The mask: its black pixels belong to the object, anything else or outside does not.
    EXPECT_TRUE(O->InActiveMask(0, 0) == false); // the hover look is green, not black
    auto& M = *FSkin->ActivePictures[1];
    // The mask is the same picture as the looks. Blackening one pixel after the form was made is
    // enough to change the answer, so the object consults the picture when it is asked. The x of
    // 500 lies outside the 110 pixel wide picture.
    M.Canvas()->SetPixels(1, 0, clBlack);
    EXPECT_TRUE(O->InActiveMask(1, 0));
    EXPECT_FALSE(O->InActiveMask(500, 0));
}

TEST_F(SkinFrameObjectsTest, AMorphTakesSixTicksEachWayAndTheTimerStopsAfter) {
    MakeSkin();
    auto& D = Add<TspDataSkinButton>("button");
    D.SkinRect = TRect{0, 0, 10, 10};
    // Both looks of the morph come from the active picture: the resting one from x 0..10 and the
    // active one from x 10..20.
    D.SkinRectInAPicture = true;
    D.ActivePictureIndex = 1;
    D.ActiveSkinRect = TRect{10, 0, 20, 10};
    D.Morphing = true;
    TspSkinForm* SF = Apply();
    ShowForm();
    auto* O = Object<TspActiveSkinObject>(SF, "button");
    O->MouseEnter();
    EXPECT_TRUE(SF->MorphTimer()->Enabled());
    std::vector<double> Kf;
    // MorphKf is the share of the active look and grows by 0.2 a tick. The fifth tick ends a hair
    // under 1, so a sixth is needed, and that one is cut off at exactly 1.0.
    for (int I = 0; I < 6; ++I) {
        Tick();
        Kf.push_back(O->MorphKf);
    }
    // Steps of 0.2 added in extended precision fall just short after five.
    EXPECT_LT(Kf[4], 1.0);
    EXPECT_EQ(Kf[5], 1.0);
    // Reaching 1.0 does not stop the timer by itself. It is still on after the sixth tick, and the
    // seventh switches it off because no object has a step left.
    EXPECT_TRUE(SF->MorphTimer()->Enabled());
    Tick();
    EXPECT_FALSE(SF->MorphTimer()->Enabled()) << "the next tick finds nothing to do";
    O->MouseLeave();
    // Three steps back take the share from 1.0 to 0.4. Entering again turns the direction without
    // a jump, so one more tick gives 0.6. The comparison allows for the rounding of the steps.
    for (int I = 0; I < 3; ++I)
        Tick();
    O->MouseEnter(); // reverses midway
    Tick();
    EXPECT_NEAR(O->MorphKf, 0.6, 1e-9);
    // Resets the object at once, without running the morph back to 0 tick by tick, and also
    // forgets that the mouse was inside.
    SF->UpDateActiveObjects();
    EXPECT_EQ(O->MorphKf, 0);
    EXPECT_FALSE(O->MouseIn);
}

TEST_F(SkinFrameObjectsTest, ActivationAndASizeMoveLoopStopHoverMorphsAndAnimationsButKeepDownButtons) {
    MakeSkin();
    auto& G = Add<TspDataSkinButton>("group");
    G.SkinRect = TRect{0, 0, 10, 10};
    G.SkinRectInAPicture = true;
    G.ActivePictureIndex = 1;
    // A group button's down state is set by the application through ButtonSetDown. It is here to
    // show that the reset clears what hovering has started but not this.
    G.GroupIndex = 1;
    G.DownRect = TRect{20, 0, 30, 10};
    auto& M = Add<TspDataSkinButton>("morph");
    M.SkinRect = TRect{0, 0, 10, 10};
    M.SkinRectInAPicture = true;
    M.ActivePictureIndex = 1;
    M.ActiveSkinRect = TRect{10, 0, 20, 10};
    M.Morphing = true;
    auto& A = Add<TspDataSkinAnimate>("anim");
    A.SkinRect = TRect{0, 0, 20, 10};
    A.SkinRectInAPicture = true;
    A.ActivePictureIndex = 1;
    A.ActiveSkinRect = TRect{30, 0, 110, 10};
    A.CountFrames = 4;
    // A cycling animation never ends by itself, so when it stands still later it has been stopped
    // and has not simply run out.
    A.Cycle = true;
    A.Command = cmDefault;
    TspSkinForm* SF = Apply();
    ShowForm();
    auto* Morph = Object<TspActiveSkinObject>(SF, "morph");
    auto* Anim = Object<TspSkinAnimateObject>(SF, "anim");
    // Both messages have to lead to the same reset, so one sequence of steps serves both and the
    // failure texts name the message.
    struct Case {
        const char* What;
        win::UINT Msg;
        win::WPARAM W;
    } Cases[] = {{"activation", win::WM_ACTIVATE, win::WA_ACTIVE},
                 {"size-move loop", win::WM_ENTERSIZEMOVE, 0}};
    for (const Case& C : Cases) {
        SF->ButtonSetDown("group", true);
        Morph->MouseEnter();
        SF->AnimateStart("anim");
        for (int I = 0; I < 5; ++I)
            Tick();
        // Checks that the morph and the animation are really under way. If they had never started,
        // the zero and first-picture checks after the message would pass without proving anything.
        ASSERT_GT(Morph->MorphKf, 0) << C.What;
        ASSERT_GT(Anim->Frame, 1) << C.What;
        FForm->Perform(C.Msg, C.W, 0);
        EXPECT_TRUE(SF->ButtonGetDown("group")) << C.What << ": the application's down state stays";
        EXPECT_FALSE(Morph->MouseIn || Morph->Active) << C.What;
        EXPECT_EQ(Morph->MorphKf, 0) << C.What;
        EXPECT_FALSE(Anim->MouseIn) << C.What;
        EXPECT_EQ(Anim->Frame, 1) << C.What;
        // A reset that left a timer step pending would look right immediately after the message.
        // Five more ticks give such a step time to show.
        for (int I = 0; I < 5; ++I)
            Tick();
        EXPECT_EQ(Morph->MorphKf, 0) << C.What << ": no morph runs on";
        EXPECT_EQ(Anim->Frame, 1) << C.What << ": no animation runs on";
        // Ends the loop that the case has opened, so that the form is not left in the middle of a
        // size-move when it is torn down.
        if (C.Msg == win::WM_ENTERSIZEMOVE) FForm->Perform(win::WM_EXITSIZEMOVE, 0, 0);
    }
}

TEST_F(SkinFrameObjectsTest, AnAnimationPlaysItsStripOnTheVirtualClock) {
    MakeSkin();
    auto& D = Add<TspDataSkinAnimate>("anim");
    D.SkinRect = TRect{0, 0, 20, 10};
    D.SkinRectInAPicture = true;
    D.ActivePictureIndex = 1;
    D.ActiveSkinRect = TRect{30, 0, 110, 10}; // four pictures of 20 side by side
    D.CountFrames = 4;
    D.TimerInterval = 50;
    TspSkinForm* SF = Apply();
    ShowForm();
    auto* A = Object<TspSkinAnimateObject>(SF, "anim");
    ASSERT_NE(A, nullptr);
    // Runs the given number of ticks and records the picture number after each, which shows both
    // the order of the pictures and how long each one stays.
    auto Frames = [&](int Ticks) {
        std::vector<int> F;
        for (int I = 0; I < Ticks; ++I) {
            Tick();
            F.push_back(A->Frame);
        }
        return F;
    };
    SF->AnimateStart("anim");
    EXPECT_TRUE(SF->AnimateTimer()->Enabled());
    // With 25 ms ticks the picture changes at ticks 2, 4 and 6, that is after 50, 100 and 150 ms.
    // The last picture also gets its full time, and the run is over by the eighth tick.
    EXPECT_EQ(Frames(8), (std::vector<int>{1, 2, 2, 3, 3, 4, 4, 4})) << "every second tick at 50 ms";
    EXPECT_FALSE(A->MouseIn) << "a single run ends on its last picture";
    EXPECT_FALSE(SF->AnimateTimer()->Enabled());

    // Draws the current picture at the origin and returns its colour as a number. The strip is
    // coloured by picture number, so the result can be compared with Frame directly.
    auto Picture = [&] {
        auto Bm = MakeBitmap(20, 10, [](int, int) { return clWhite; });
        TRect Saved = A->ObjectRect;
        A->ObjectRect = TRect{0, 0, 20, 10};
        A->Draw(Bm->Canvas(), true);
        A->ObjectRect = Saved;
        return static_cast<int>(Bm->Canvas()->Pixels(5, 5));
    };
    // Frame counts from 1, so picture 3 starts at 30 + (3 - 1) * 20 = 70.
    A->Frame = 3;
    EXPECT_EQ(Picture(), 3) << "picture 3 of the strip is x 70..90";
    SF->AnimateStop("anim");
    EXPECT_EQ(A->Frame, 1);
    EXPECT_EQ(Picture(), 1);

    // Below one tick counts as one tick; a cycle goes round; backwards it wraps to the last picture.
    A->TimerInterval = 25;
    A->Cycle = true;
    SF->AnimateStart("anim");
    // The interval now equals one tick, so every tick moves on by one picture, and after picture 4
    // the cycle goes on with 1.
    EXPECT_EQ(Frames(5), (std::vector<int>{2, 3, 4, 1, 2}));
    A->Forward = false;
    // SetFrame takes a number outside 1..4 and wraps it by direction: 0 while going backwards
    // becomes 4, and 5 while going forward becomes 1.
    A->SetFrame(0);
    EXPECT_EQ(A->Frame, 4);
    A->Forward = true;
    A->SetFrame(5);
    EXPECT_EQ(A->Frame, 1);
    SF->AnimateStop("anim");
    // The timer is checked two ticks after the stop, which leaves it time to find that nothing is
    // running and to switch itself off.
    Frames(2);
    EXPECT_FALSE(SF->AnimateTimer()->Enabled());
}

TEST_F(SkinFrameObjectsTest, AButtonStyleAnimationPlaysForwardWhileHoveredAndBackAfter) {
    MakeSkin();
    auto& D = Add<TspDataSkinAnimate>("anim");
    D.SkinRect = TRect{0, 0, 20, 10};
    D.SkinRectInAPicture = true;
    D.ActivePictureIndex = 1;
    D.ActiveSkinRect = TRect{30, 0, 110, 10};
    D.CountFrames = 4;
    D.TimerInterval = 10; // taken as 25
    D.ButtonStyle = true;
    D.Command = cmClose;
    D.DownSkinRect = TRect{20, 0, 30, 10};
    TspSkinForm* SF = Apply();
    ShowForm();
    auto* A = Object<TspSkinAnimateObject>(SF, "anim");
    std::vector<TStdCommand> Ran;
    // The handler receives the command in place of the standard action. Without one cmClose would
    // close the form in the middle of the test.
    SF->OnObjectCommand = [&](TspActiveSkinObject*, TStdCommand C) { Ran.push_back(C); };
    A->MouseEnter();
    // Pictures 2, 3 and 4 take three ticks. The other two show that the animation waits on its
    // last picture while the mouse stays inside.
    for (int I = 0; I < 5; ++I)
        Tick();
    EXPECT_EQ(A->Frame, 4);
    A->MouseDown(0, 0, mbLeft);
    EXPECT_TRUE(A->Pressed);
    A->MouseUp(0, 0, mbLeft);
    EXPECT_EQ(Ran, (std::vector<TStdCommand>{cmClose})) << "the command runs on the release";
    A->MouseLeave();
    // The mouse has left, so this press and release do not count as a click and Ran keeps its
    // single entry.
    A->MouseDown(0, 0, mbLeft);
    A->MouseUp(0, 0, mbLeft);
    EXPECT_EQ(Ran.size(), 1u) << "a release away from the object runs nothing";
    // Going from picture 4 back to 1 takes three ticks. The spare ones let the timer notice that
    // the animation is done and stop.
    for (int I = 0; I < 6; ++I)
        Tick();
    EXPECT_EQ(A->Frame, 1);
    EXPECT_FALSE(SF->AnimateTimer()->Enabled());
}

TEST_F(SkinFrameObjectsTest, CaptionButtonsRunTheirCommandOnTheReleaseInTheirOrder) {
    MakeSkin();
    TspSkinForm* SF = Apply();
    std::vector<std::string> Trace;
    SF->OnObjectCommand = [&](TspActiveSkinObject* O, TStdCommand C) {
        Trace.push_back(O->IDName + " command " + std::to_string(C));
    };
    SF->OnMouseUpEvent = [&](const std::string& N, int, int, TRect, TMouseButton) {
        Trace.push_back(N + " up");
    };
    // Listens for presses to show that none of these clicks reports one: the expected trace has no
    // entry ending in "down".
    SF->OnMouseDownEvent = [&](const std::string& N, int, int, TRect, TMouseButton) {
        Trace.push_back(N + " down");
    };
    // Plays a whole click through the object's mouse methods. The place of MouseLeave decides the
    // outcome: before MouseUp the release happens outside the button, after it the release counts.
    auto Click = [&](const char* Name, bool ReleaseInside) {
        auto* B = Object<TspSkinStdButtonObject>(SF, Name);
        B->MouseEnter();
        B->MouseDown(1, 1, mbLeft);
        if (!ReleaseInside) B->MouseLeave();
        B->MouseUp(1, 1, mbLeft);
        if (ReleaseInside) B->MouseLeave();
    };
    Click("closebutton", true);
    Click("maxbutton", true);
    Click("minbutton", false);
    Click("sysmenubutton", true);
    EXPECT_EQ(Trace,
              (std::vector<std::string>{"closebutton up", "closebutton command 0", "maxbutton command 1",
                                        "maxbutton up", "sysmenubutton command 3", "sysmenubutton up"}))
        << "close reports its release before it runs; a release outside runs nothing; the system menu "
           "opens on the press";

    // Without the form's command handler close still closes; a double click on the system-menu
    // button closes too.
    SF->OnObjectCommand = nullptr;
    bool Closed = false;
    // The handler notes the request and answers caNone, which keeps the form open so that the
    // second way of closing can be tried on it.
    FForm->OnClose = [&](TObject*, TCloseAction& A) {
        Closed = true;
        A = caNone;
    };
    Object<TspSkinStdButtonObject>(SF, "sysmenubutton")->DblClick();
    EXPECT_TRUE(Closed);
    Closed = false;
    Click("closebutton", true);
    EXPECT_TRUE(Closed);
}

// The commands' steps of a standard button and of a button-style animation, one by one.
TEST_F(SkinFrameObjectsTest, TheCommandStepsOfButtonsAndAnimationsChangeTheForm) {
    MakeSkin();
    auto& A = Add<TspDataSkinAnimate>("anim");
    A.SkinRect = TRect{0, 0, 20, 10};
    A.ButtonStyle = true;
    TspSkinForm* SF = Apply();
    ShowForm();
    // The steps are called directly, so one maximize button can run all four of them whatever its
    // own command is.
    auto* B = Object<TspSkinStdButtonObject>(SF, "maxbutton");
    auto* N = Object<TspSkinAnimateObject>(SF, "anim");
    ASSERT_NE(B, nullptr);
    ASSERT_NE(N, nullptr);
    // Wraps the four steps of either class in plain functions, so that one sequence can check the
    // standard button and the button-style animation alike.
    struct TSteps {
        std::function<void()> Max, Min, RollUp, Close;
    };
    const TSteps Steps[] = {
        {[B] { B->DoMax(); }, [B] { B->DoMin(); }, [B] { B->DoRollUp(); }, [B] { B->DoClose(); }},
        {[N] { N->DoMax(); }, [N] { N->DoMin(); }, [N] { N->DoRollUp(); }, [N] { N->DoClose(); }}};
    for (const TSteps& S : Steps) {
        // The steps are toggles and the order matters. Each pair starts from a normal window and
        // returns to it, so the next pair and the second round begin from the same state.
        S.Max();
        EXPECT_EQ(SF->WindowState, wsMaximized);
        S.Max();
        EXPECT_EQ(SF->WindowState, wsNormal);
        S.Min();
        EXPECT_EQ(SF->WindowState, wsMinimized);
        S.Min(); // a minimized form that paints its frame comes back
        EXPECT_EQ(SF->WindowState, wsNormal);
        S.RollUp();
        EXPECT_TRUE(SF->RollUpState);
        S.RollUp();
        EXPECT_FALSE(SF->RollUpState);
        S.Close();
        EXPECT_FALSE(FForm->Visible());
        // Closing has hidden the form, and the second round needs it visible again.
        ShowForm();
    }
}

TEST_F(SkinFrameObjectsTest, CaptionButtonsChangeTheWindowAndOpenTheSystemMenuWithoutAHandler) {
    MakeSkin();
    TspSkinForm* SF = Apply();
    ShowForm();
    std::vector<TPoint> MenuAt;
    // Without the menus' own popup the button asks the tracker at its bottom-left corner.
    ScopedSeam<TspSkinForm::TSystemMenuPopup> NoPopup(TspSkinForm::SystemMenuPopup(), nullptr);
    // Records the point the menu is asked for and opens nothing, so the test does not wait for a
    // real menu. Both replacements last until the end of the test body.
    ScopedSeam<TspSkinForm::TSystemMenuTracker> OwnTracker(
        TspSkinForm::SystemMenuTracker(), [&](TspSkinForm*, TPoint P) { MenuAt.push_back(P); });
    auto Click = [&](const char* Name) {
        auto* B = Object<TspSkinStdButtonObject>(SF, Name);
        B->MouseEnter();
        B->MouseDown(1, 1, mbLeft);
        B->MouseUp(1, 1, mbLeft);
        B->MouseLeave();
    };
    Click("maxbutton");
    EXPECT_EQ(SF->WindowState, wsMaximized);
    Click("maxbutton");
    EXPECT_EQ(SF->WindowState, wsNormal);
    Click("minbutton");
    EXPECT_EQ(SF->WindowState, wsMinimized);
    // The previous click has minimized the window. It is put back to normal first, so that the
    // system menu button is tried on an ordinary window.
    SF->SetWindowState(wsNormal);
    Click("sysmenubutton");
    // Exactly one request is expected, and the entry has to exist before MenuAt[0] is read.
    ASSERT_EQ(MenuAt.size(), 1u);
    const TRect R = Object<TspSkinStdButtonObject>(SF, "sysmenubutton")->ScreenObjectRect();
    EXPECT_EQ(MenuAt[0].X, R.Left);
    EXPECT_EQ(MenuAt[0].Y, R.Bottom);
}

TEST_F(SkinFrameObjectsTest, GroupButtonsReleaseEachOtherAndPushButtonsPopBackUp) {
    MakeSkin();
    for (const char* N : {"left", "right", "push"}) {
        auto& D = Add<TspDataSkinButton>(N);
        D.ActivePictureIndex = 1;
        D.DownRect = TRect{20, 0, 30, 10};
        // The two buttons sharing number 1 form a group in which one stays down. The value -1
        // makes a push button, which is down only while it is pressed.
        D.GroupIndex = std::string(N) == "push" ? -1 : 1;
    }
    TspSkinForm* SF = Apply();
    // A full press and release with the mouse inside. What ButtonGetDown reports afterwards is
    // therefore the state that lasts, not the passing one during the press.
    auto Press = [&](const char* N) {
        auto* B = Object<TspSkinButtonObject>(SF, N);
        B->MouseEnter();
        B->MouseDown(0, 0, mbLeft);
        B->MouseUp(0, 0, mbLeft);
        B->MouseLeave();
    };
    Press("left");
    EXPECT_TRUE(SF->ButtonGetDown("left"));
    Press("right");
    EXPECT_FALSE(SF->ButtonGetDown("left"));
    EXPECT_TRUE(SF->ButtonGetDown("right"));
    Press("right");
    EXPECT_TRUE(SF->ButtonGetDown("right")) << "pressing a down group button changes nothing";
    Press("push");
    EXPECT_FALSE(SF->ButtonGetDown("push"));
    Object<TspSkinButtonObject>(SF, "push")->Enabled = false;
    Object<TspSkinButtonObject>(SF, "push")->MouseDown(0, 0, mbLeft);
    EXPECT_FALSE(SF->ButtonGetDown("push"));
}

TEST_F(SkinFrameObjectsTest, ButtonLooksByStateIncludingTheRestoreSet) {
    MakeSkin();
    auto& D = Add<TspDataSkinStdButton>("max2");
    D.Command = cmMaximize;
    D.SkinRectInAPicture = true;
    D.ActivePictureIndex = 1;
    D.SkinRect = TRect{30, 0, 40, 10};           // picture 1 of the strip
    D.ActiveSkinRect = TRect{0, 0, 10, 10};      // hover
    D.DownRect = TRect{20, 0, 30, 10};           // pressed
    D.DisableSkinRect = TRect{50, 0, 60, 10};    // picture 2
    D.RestoreRect = TRect{70, 0, 80, 10};        // picture 3
    D.RestoreActiveRect = TRect{90, 0, 100, 10}; // picture 4
    D.RestoreInActiveRect = TRect{10, 0, 20, 10};
    TspSkinForm* SF = Apply();
    ShowForm();
    auto* B = Object<TspSkinStdButtonObject>(SF, "max2");
    // Draws with UpDate off and still gets the resting look, unlike a button painted into the
    // frame picture: with SkinRectInAPicture set the frame does not contain the image, so the
    // button has to draw it.
    auto Look = [&] {
        auto Bm = MakeBitmap(10, 10, [](int, int) { return clWhite; });
        TRect Saved = B->ObjectRect;
        B->ObjectRect = TRect{0, 0, 10, 10};
        B->Draw(Bm->Canvas(), false);
        B->ObjectRect = Saved;
        return Bm->Canvas()->Pixels(3, 3);
    };
    EXPECT_EQ(Look(), 1);
    B->MouseEnter();
    EXPECT_EQ(Look(), kHover);
    // The fields are set directly to put the button into a state without the side effects of mouse
    // calls, such as running its command.
    B->Down = true;
    EXPECT_EQ(Look(), kDown);
    B->MouseLeave();
    B->Down = false;
    B->Enabled = false;
    EXPECT_EQ(Look(), 2);
    B->Enabled = true;

    SF->WindowState = wsMaximized; // the state the button reverses
    B->MouseIn = false;
    ASSERT_TRUE(SF->DrawnActive());
    // The maximized window makes the button use its restore rectangles. RestoreRect starts at x
    // 70, which is strip shade (70 - 30) / 20 + 1 = 3, and RestoreActiveRect at x 90 gives 4.
    EXPECT_EQ(Look(), 3);
    B->MouseIn = true;
    EXPECT_EQ(Look(), 4);
    B->Down = B->Active = true;
    EXPECT_EQ(Look(), 4) << "the restore set has no pressed look here";
    auto* Other = new TForm(FApp.get()); // takes the activation: the frame is drawn inactive
    Other->SetBounds(500, 100, 100, 100);
    Other->Show();
    Pump();
    ASSERT_FALSE(SF->DrawnActive());
    EXPECT_EQ(Look(), kInactive);
    // The extra form goes away and the window state is put back before TearDown, so the form is
    // taken down in its ordinary state.
    delete Other;
    SF->WindowState = wsNormal;
}

TEST_F(SkinFrameObjectsTest, ABitLabelDrawsItsTextFromTheSymbolGridAndCutsTheLastSymbol) {
    MakeSkin();
    // Symbol cells of 5 x 10 from the strip's left: row 0 "0123456789", row 1 ":"; each cell one
    // colour telling its row and column.
    FSkin->ActivePictures.push_back(MakeBitmap(
        50, 20, [](int X, int Y) { return static_cast<TColor>(0x100 * (Y / 10 + 1) + X / 5 + 1); }));
    auto& D = Add<TspDataSkinBitLabel>("clock");
    // The rectangle is 23 wide and a symbol 5, so 23 = 4 * 5 + 3 forces the fifth symbol of
    // "12:30" to be cut and not left out or drawn past the edge.
    D.SkinRect = TRect{0, 0, 23, 10}; // four whole symbols and three columns of a fifth
    D.ActivePictureIndex = 2;
    D.ActiveSkinRect = TRect{0, 0, 50, 20};
    D.SymbolWidth = 5;
    D.SymbolHeight = 10;
    // Each added line is one row of the grid, and a character's place in the line is its column.
    // "3" is found in row 0, column 3, so its cell has the colour 0x100 * 1 + 3 + 1 = 0x104.
    D.Symbols->Add("0123456789");
    D.Symbols->Add(":");
    D.TextValue = "12:30";
    TspSkinForm* SF = Apply();
    auto* L = Object<TspSkinBitLabelObject>(SF, "clock");
    ASSERT_NE(L, nullptr);
    // Samples one pixel in each of the four whole cells, one at x 21 inside the cut symbol
    // (20..22) and one at x 23, the first column outside the label, which has to stay white.
    auto Cells = [&] {
        auto Bm = MakeBitmap(30, 10, [](int, int) { return clWhite; });
        L->ObjectRect = TRect{0, 0, 23, 10};
        L->Draw(Bm->Canvas(), true);
        std::vector<TColor> C;
        for (int X : {2, 7, 12, 17, 21, 23})
            C.push_back(Bm->Canvas()->Pixels(X, 5));
        return C;
    };
    // "1" row 0 col 1, "2" col 2, ":" row 1 col 0, "3" col 3, "0" col 0 cut to 3 columns.
    EXPECT_EQ(Cells(), (std::vector<TColor>{0x102, 0x103, 0x201, 0x104, 0x101, clWhite}));
    SF->BitLabelSetText("clock", "1x");
    // The second sample lies at x 7, where "x" would stand. The label starts at (0, 0) of the
    // frame picture, so the background there is that picture's pixel (7, 5).
    EXPECT_EQ(Cells()[1], Coded(7, 5)) << "a character without a symbol leaves the background";
}

TEST_F(SkinFrameObjectsTest, ALabelIsDrawnInItsHoverColourAndNotAtAllWhenHoverChangesNothing) {
    MakeSkin();
    auto& D = Add<TspDataSkinLabel>("label");
    D.SkinRect = TRect{0, 0, 40, 16};
    D.TextValue = "WW";
    // Wide letters give enough solid pixels in the pure text colour for the counts below to find
    // some.
    D.FontColor = clBlack;
    D.ActiveFontColor = clBlack;
    TspSkinForm* SF = Apply();
    auto* L = Object<TspSkinLabelObject>(SF, "label");
    auto Draw = [&] {
        auto Bm = MakeBitmap(40, 16, [](int, int) { return clWhite; });
        L->ObjectRect = TRect{0, 0, 40, 16};
        L->Draw(Bm->Canvas(), false);
        return Bm;
    };
    auto Count = [](TBitmap& Bm, TColor C) {
        int N = 0;
        for (int Y = 0; Y < 16; ++Y)
            for (int X = 0; X < 40; ++X)
                N += Bm.Canvas()->Pixels(X, Y) == C;
        return N;
    };
    auto Normal = Draw();
    EXPECT_EQ(Count(*Normal, clWhite), 0) << "the label paints its whole picture";
    EXPECT_GT(Count(*Normal, clBlack), 0);
    L->MouseEnter();
    // All 640 pixels are still white, so nothing was drawn, not even the background. The two font
    // colours are equal, which makes the hovered label look the same as the resting one.
    EXPECT_EQ(Count(*Draw(), clWhite), 40 * 16) << "hover without a change of look draws nothing";
    // Changes the object's own copy of the colour. From then on hovering makes a visible
    // difference and the label has to be drawn.
    L->ActiveFontColor = clRed;
    EXPECT_GT(Count(*Draw(), clRed), 0);
}

TEST_F(SkinFrameObjectsTest, TheCaptionPlaysItsStripOnActivationAndBack) {
    MakeSkin();
    FSkin->ObjectList.pop_back();
    auto& C = Add<TspDataSkinCaption>("caption");
    C.SkinRect = TRect{0, 0, 20, 10};
    C.ActivePictureIndex = 1;
    C.AnimateSkinRect = TRect{30, 0, 110, 10}; // four frames of 20 side by side
    C.FrameCount = 4;
    C.AnimateInterval = 50;
    TspSkinForm* SF = Apply();
    auto* Cap = Object<TspSkinCaptionObject>(SF, "caption");
    // The wide strip is split across: 80 / 4 = 20 per frame, and frame 3 starts at 30 + 2 * 20 =
    // 70.
    EXPECT_EQ(Cap->AnimateFrameRect(3), (TRect{70, 0, 90, 10})) << "frame 3 is x 40..60 of the strip";
    C.AnimateSkinRect = TRect{30, 0, 50, 40};
    // Built directly from the changed description. The strip is now 20 x 40 and is split
    // downwards, 40 / 4 = 10 per frame, which puts frame 2 at y 10..20. The caption already on the
    // form keeps the strip it copied.
    TspSkinCaptionObject Stacked(SF, &C);
    EXPECT_EQ(Stacked.AnimateFrameRect(2), (TRect{30, 10, 50, 20}));

    // Activation starts the strip at its first picture; then a picture every 50 ms.
    ShowForm();
    EXPECT_EQ(Cap->AnimateFrame, 1);
    EXPECT_TRUE(SF->AnimateTimer()->Enabled());
    std::vector<int> Frames;
    for (int I = 0; I < 10; ++I) {
        Tick();
        Frames.push_back(Cap->AnimateFrame);
    }
    // AnimateFrame runs past the strip: 0 is the inactive look, 1 to 4 are the pictures and 5 is
    // the active look. At two ticks a picture, 5 is reached on the eighth tick and then stays.
    EXPECT_EQ(Frames, (std::vector<int>{1, 2, 2, 3, 3, 4, 4, 5, 5, 5}));
    EXPECT_FALSE(SF->AnimateTimer()->Enabled()) << "at the active look the timer stops";

    // Deactivation without an inactive animation goes straight to the inactive look; with one the
    // strip plays back from its last picture.
    for (bool Back : {false, true}) {
        Cap->InActiveAnimation = Back;
        auto* Other = new TForm(FApp.get());
        Other->SetBounds(500, 100, 100, 100);
        Other->Show();
        Pump();
        EXPECT_EQ(Cap->AnimateFrame, Back ? 4 : 0);
        // Playing back from picture 4 to 0 at two ticks a picture needs eight ticks, so ten are
        // enough. Without the inactive animation the frame is 0 from the start and has to stay
        // there.
        for (int I = 0; I < 10; ++I)
            Tick();
        EXPECT_EQ(Cap->AnimateFrame, 0);
        EXPECT_FALSE(SF->AnimateTimer()->Enabled());
        delete Other;
        // Gives the activation back to the skinned form, so that the second round again has
        // something to lose.
        FForm->SetFocus();
        Pump();
    }
    FSkin->EnableSkinEffects = false;
    EXPECT_FALSE(Cap->EnableAnimation());
    FSkin->EnableSkinEffects = true;
}

TEST_F(SkinFrameObjectsTest, AHoveredObjectShowsItsGlowOnTheLayerOfItsKind) {
    MakeSkin();
    for (const char* N : {"plain", "menu", "badglow"}) {
        auto& D = Add<TspDataSkinButton>(N);
        D.SkinRect = TRect{0, 0, 10, 10};
        // Index 9 points to no picture. Such a glow has to be left out quietly while the object
        // otherwise reacts to the mouse as usual.
        D.GlowLayerPictureIndex = std::string(N) == "badglow" ? 9 : 1;
        D.GlowLayerOffsetX = D.GlowLayerOffsetY = 2;
    }
    TspSkinForm* SF = Apply();
    ShowForm();
    ASSERT_TRUE(CheckW2KWXP());
    TMenuItem Menu(nullptr);
    // Having a menu item is what sends this button's glow to the second layer. The three
    // descriptions are otherwise alike except for the picture index.
    Object<TspSkinButtonObject>(SF, "menu")->MenuItem = &Menu;
    struct Case {
        const char* Name;
        TspLayerManager* Layer;
        bool Shows;
    };
    const Case Cases[] = {{"plain", SF->GlowLayer1(), true},
                          {"menu", SF->GlowLayer2(), true},
                          {"badglow", SF->GlowLayer1(), false}};
    for (const Case& C : Cases) {
        auto* B = Object<TspSkinButtonObject>(SF, C.Name);
        B->MouseEnter();
        EXPECT_EQ(C.Layer->Shown(), C.Shows) << C.Name;
        B->MouseLeave();
        EXPECT_FALSE(C.Layer->Shown()) << C.Name;
    }
    // The skin can switch these glows off as a whole. The same "plain" button that showed its glow
    // in the loop now has to show none.
    FSkin->ShowCaptionButtonGlowFrames = false;
    Object<TspSkinButtonObject>(SF, "plain")->MouseEnter();
    EXPECT_FALSE(SF->GlowLayer1()->Shown());
    Object<TspSkinButtonObject>(SF, "plain")->MouseLeave();
}

TEST_F(SkinFrameObjectsTest, AButtonWithALinkedMenuOpensItOnThePressAndStaysDown) {
    MakeSkin();
    auto& D = Add<TspDataSkinButton>("menubutton");
    D.SkinRect = TRect{30, 3, 40, 13};
    Add<TspDataSkinAnimate>("anim").Command = cmDefault; // no button style: takes no menu
    TspSkinForm* SF = Apply();
    ShowForm();
    TPopupMenu Menu(nullptr);
    struct Opened {
        std::string Name;
        TRect Screen;
        bool Up;
    };
    std::vector<Opened> Seen;
    // Receives the request to open the menu and opens nothing. It notes who asked, the button's
    // place on the screen and the direction, which comes from the last argument of LinkMenu.
    SF->OnTrackObjectMenu = [&](TspActiveSkinObject* O, TMenuItem* Item, TRect R, bool Up) {
        EXPECT_EQ(Item, Menu.Items());
        Seen.push_back({O->IDName, R, Up});
    };
    SF->LinkMenu("menubutton", &Menu, true);
    SF->LinkMenu("anim", &Menu, true);
    EXPECT_EQ(Object<TspSkinAnimateObject>(SF, "anim")->MenuItem, nullptr);
    auto* B = Object<TspSkinButtonObject>(SF, "menubutton");
    B->MouseEnter();
    B->MouseDown(31, 4, mbLeft);
    EXPECT_TRUE(Seen.empty()) << "a menu without items does not open";
    // The press on the empty menu has been handled by now. The button is put up again by hand so
    // that the next press starts from a released button.
    B->SetDown(false);
    Menu.Items()->Add(new TMenuItem(&Menu));
    B->MouseDown(31, 4, mbLeft);
    // An ordinary push button would come up on this release. With its menu requested the button
    // stays down, and it may not morph in that state either.
    B->MouseUp(31, 4, mbLeft);
    ASSERT_EQ(Seen.size(), 1u);
    EXPECT_TRUE(Seen[0].Up);
    // The expected rectangle is the object's place inside the form moved by the form's position,
    // that is, screen coordinates.
    EXPECT_EQ(Seen[0].Screen,
              (TRect{FForm->Left() + B->ObjectRect.Left, FForm->Top() + B->ObjectRect.Top,
                     FForm->Left() + B->ObjectRect.Right, FForm->Top() + B->ObjectRect.Bottom}));
    EXPECT_TRUE(B->Down) << "down until the menu closes";
    EXPECT_FALSE(B->CanMorphing());
}

TEST_F(SkinFrameObjectsTest, AWiderCaptionKeepsTheFixedPartsOfItsStrip) {
    MakeSkin(); // corner points (10, 22), (90, 22), (10, 50), (90, 50)
    // The fixture's marked caption is the last entry in the list. The cast to a reference throws
    // if that ever changes, so the test cannot go on with a wrong description.
    auto& Desc = dynamic_cast<TspDataSkinCaption&>(*FSkin->ObjectList.back());
    Desc.TextRect = TRect{5, 0, 85, 17};
    Desc.FontColor = Desc.ActiveFontColor = clBlack;
    TspSkinForm* SF = Apply();
    auto* Cap = Object<TspSkinCaptionObject>(SF, "caption");
    ASSERT_NE(Cap, nullptr);
    struct Case {
        TRect Skin;
        int Kind;
    };
    // The corner points decide the kind: a rectangle above y 22 belongs to the top, one below y 50
    // to the bottom, one left of x 10 to the left side and one right of x 90 to the right side.
    const Case Cases[] = {
        {{5, 3, 95, 20}, 1},   // top strip
        {{5, 52, 95, 58}, 2},  // bottom strip
        {{0, 10, 5, 55}, 3},   // left strip
        {{95, 30, 100, 40}, 4} // right strip
    };
    for (const Case& C : Cases) {
        Cap->SkinRect = C.Skin;
        // Grown by 40 both ways, so the kind has to come from where the strip lies in the skin and
        // not from the direction in which it grew.
        Cap->ObjectRect = TRect{0, 0, RectWidth(C.Skin) + 40, RectHeight(C.Skin) + 40};
        EXPECT_EQ(Cap->StretchKind(), C.Kind) << C.Skin.Left << "," << C.Skin.Top;
        Cap->ObjectRect = TRect{0, 0, RectWidth(C.Skin), RectHeight(C.Skin)};
        EXPECT_EQ(Cap->StretchKind(), 0) << "the skin's own size is copied as it is";
    }
    Cap->SkinRect = kCaption;
    Cap->TextValue = "";
    Cap->ObjectRect = TRect{0, 0, 190, 17};
    auto B = MakeBitmap(190, 17, [](int, int) { return clWhite; });
    Cap->Draw(B->Canvas(), true);
    // The caption covers x 5..95 of the skin, and the corner points at 10 and 90 leave five fixed
    // columns at either end. At 190 wide the left ones stay at 0..4 and the right ones move to
    // 185..189, which show skin columns 90..94. The part between takes up the extra 100 pixels.
    for (int Y : {0, 8, 16}) {
        EXPECT_EQ(B->Canvas()->Pixels(0, Y), Coded(5, 3 + Y));
        EXPECT_EQ(B->Canvas()->Pixels(4, Y), Coded(9, 3 + Y));
        EXPECT_EQ(B->Canvas()->Pixels(185, Y), Coded(90, 3 + Y));
        EXPECT_EQ(B->Canvas()->Pixels(189, Y), Coded(94, 3 + Y));
    }

    // Drawn alone, a caption puts its background under its text: an old text leaves no trace.
    auto Fresh = MakeBitmap(190, 17, [](int, int) { return clWhite; });
    // The caption without text serves as the reference for the comparisons below.
    Cap->Draw(Fresh->Canvas(), true);
    Cap->TextValue = "Hello there";
    Cap->Draw(B->Canvas(), true);
    auto Differing = [&] {
        int N = 0;
        for (int Y = 0; Y < 17; ++Y)
            for (int X = 0; X < 190; ++X)
                N += B->Canvas()->Pixels(X, Y) != Fresh->Canvas()->Pixels(X, Y);
        return N;
    };
    ASSERT_GT(Differing(), 0) << "the text shows";
    Cap->TextValue = "";
    // Drawn over the bitmap that still holds the old text. A difference of 0 shows that the
    // background was painted again over the whole caption.
    Cap->Draw(B->Canvas(), true);
    EXPECT_EQ(Differing(), 0);
}

TEST_F(SkinFrameObjectsTest, CaptionTextEffectsFollowTheFormsActivityAndReflectionComesFirst) {
    MakeSkin();
    auto& Desc = dynamic_cast<TspDataSkinCaption&>(*FSkin->ObjectList.back());
    Desc.TextRect = TRect{5, 0, 85, 17};
    Desc.FontColor = Desc.ActiveFontColor = clBlack;
    Desc.GlowColor = Desc.GlowActiveColor = clRed;
    Desc.GlowSize = 3;
    Desc.ReflectionColor = Desc.ReflectionActiveColor = clBlue;
    Desc.ReflectionOffset = -2;
    TspSkinForm* SF = MakeSkinForm(300, 200);
    FForm->SetCaption("Title");
    SF->SetSkinData(FSkin.get());
    auto* Cap = Object<TspSkinCaptionObject>(SF, "caption");
    // The text alone (whole-frame painting) on white, with the given effects.
    // The object holds its own copy of the description's effects.
    auto Text = [&](bool Glow, bool Reflection) {
        Cap->GlowEffect = Glow;
        Cap->ReflectionEffect = Reflection;
        auto B = MakeBitmap(90, 17, [](int, int) { return clWhite; });
        Cap->ObjectRect = TRect{0, 0, 90, 17};
        Cap->Draw(B->Canvas(), false);
        std::vector<TColor> P;
        for (int Y = 0; Y < 17; ++Y)
            for (int X = 0; X < 90; ++X)
                P.push_back(B->Canvas()->Pixels(X, Y));
        return P;
    };
    // The form has not been shown yet, which makes it inactive. The plain text is taken again
    // after ShowForm, so each comparison is made within one state of the form.
    ASSERT_FALSE(SF->GetFormActive());
    const auto PlainInactive = Text(false, false);
    EXPECT_EQ(Text(true, false), PlainInactive) << "no glow on an inactive form without the inactive glow";
    ShowForm();
    ASSERT_TRUE(SF->GetFormActive());
    const auto Plain = Text(false, false);
    EXPECT_NE(Text(true, false), Plain) << "an active form glows";
    // The two effects are not combined: turning the glow on as well must not change a single pixel
    // of the reflected text.
    EXPECT_EQ(Text(true, true), Text(false, true)) << "with both, only the reflection is drawn";
}

TEST_F(SkinFrameObjectsTest, AButtonStyleAnimationShowsItsRestoreSetInTheStateItReverses) {
    MakeSkin();
    for (const char* N : {"withrestore", "without"}) {
        auto& D = Add<TspDataSkinAnimate>(N);
        D.SkinRect = TRect{0, 0, 20, 10};
        D.SkinRectInAPicture = true;
        D.ActivePictureIndex = 1;
        D.ActiveSkinRect = TRect{30, 0, 110, 10}; // pictures 1..4
        D.CountFrames = 4;
        D.ButtonStyle = true;
        D.Command = cmMaximize;
        if (std::string(N) == "withrestore") {
            D.RestoreRect = TRect{0, 0, 20, 10};
            // The restore strip begins at x 70, so its first frame is shade 3 of the picture. The
            // frame number is 1 throughout, and the shade alone tells which set was used.
            D.RestoreActiveRect = TRect{70, 0, 110, 10}; // its strip starts at picture 3
        }
    }
    TspSkinForm* SF = Apply();
    ShowForm();
    auto Picture = [&](const char* N) {
        auto* A = Object<TspSkinAnimateObject>(SF, N);
        auto Bm = MakeBitmap(20, 10, [](int, int) { return clWhite; });
        TRect Saved = A->ObjectRect;
        A->ObjectRect = TRect{0, 0, 20, 10};
        A->Draw(Bm->Canvas(), true);
        A->ObjectRect = Saved;
        return Bm->Canvas()->Pixels(5, 5);
    };
    EXPECT_EQ(Picture("withrestore"), 1);
    // Both animations have the maximize command, which this state reverses. The one without
    // restore rectangles has to fall back to its normal set and not draw an empty rectangle.
    SF->WindowState = wsMaximized;
    EXPECT_EQ(Picture("withrestore"), 3);
    EXPECT_EQ(Picture("without"), 1) << "no restore set: the normal one";
    SF->WindowState = wsNormal;
    auto* A = Object<TspSkinAnimateObject>(SF, "without");
    // The frame is still 1 here, so the fourth picture comes from the open menu and not from a run
    // of the animation.
    A->MenuTracking = true; // with its menu open it shows its last picture
    EXPECT_EQ(Picture("without"), 4);
    A->MenuTracking = false;
}

TEST_F(SkinFrameObjectsTest, AUserObjectIsPaintedByTheApplication) {
    MakeSkin();
    Add<TspDataUserObject>("meter").SkinRect = TRect{20, 5, 40, 15};
    TspSkinForm* SF = Apply();
    ShowForm();
    std::vector<std::pair<std::string, TRect>> Painted;
    // An object of this kind has no picture of its own in the test. Its drawing consists of this
    // call with the object's name, canvas and rectangle.
    SF->OnPaintEvent = [&](const std::string& N, TCanvas* C, TRect R) {
        ASSERT_NE(C, nullptr);
        Painted.emplace_back(N, R);
    };
    SF->UserObjectDraw("meter");
    SF->UserObjectDraw("closebutton"); // another kind: nothing
    ASSERT_EQ(Painted.size(), 1u);
    EXPECT_EQ(Painted[0].first, "meter");
    EXPECT_EQ(Painted[0].second, Object<TspUserObject>(SF, "meter")->ObjectRect);
    FSkin->Empty = true; // without a usable skin the application still paints it
    Painted.clear();
    auto B = MakeBitmap(10, 10, [](int, int) { return clWhite; });
    Object<TspUserObject>(SF, "meter")->Draw(B->Canvas(), true);
    EXPECT_EQ(Painted.size(), 1u);
    // The skin is made usable again before TearDown, as the form still refers to it.
    FSkin->Empty = false;
}

// An inactive form's frame is drawn through the skin's inactive effect when the skin asks for it. The
// caption drawn alone (a morph step, a new text) takes the effect itself; drawn onto a band during
// whole-frame painting it takes it with the band, once.
TEST_F(SkinFrameObjectsTest, AnInactiveCaptionDrawnAloneTakesTheSkinsInactiveEffect) {
    MakeSkin();
    auto& Desc = dynamic_cast<TspDataSkinCaption&>(*FSkin->ObjectList.back());
    Desc.ActivePictureIndex = 1;
    Desc.ActiveSkinRect = TRect{0, 0, 10, 10};
    Desc.Morphing = true;
    FSkin->InActiveEffect = ieGrayScale;
    TspSkinForm* SF = Apply();
    auto* Cap = Object<TspSkinCaptionObject>(SF, "caption");
    // The form is made but not shown, so it counts as inactive. The next two checks make sure that
    // the caption has a place on the form and is able to morph, without which the cases would test
    // nothing.
    ASSERT_FALSE(SF->GetFormActive());
    ASSERT_FALSE(IsNullRect(Cap->ObjectRect));
    ASSERT_TRUE(Cap->EnableMorphing());
    struct Case {
        const char* What;
        bool AutoRender;
        double Kf;
        bool UpDate;
        bool Grey;
    };
    // The result is grey only where automatic rendering is on and the caption is drawn alone,
    // whether it is morphing or at rest. Onto a band it keeps its colours, because the effect is
    // applied to the band later and would otherwise be applied twice.
    const Case Cases[] = {
        {"morphing away from the active look, drawn alone", true, 0.4, true, true},
        {"at rest, drawn alone", true, 0, true, true},
        {"morphing, onto a band", true, 0.4, false, false},
        {"morphing, without automatic inactive rendering", false, 0.4, true, false},
        {"at rest, without automatic inactive rendering", false, 0, true, false},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.What);
        FSkin->AutoRenderingInActiveImage = C.AutoRender;
        Cap->MorphKf = C.Kf;
        // Large enough to hold the caption at its real place on the form, as ObjectRect is not
        // moved to the origin in this test.
        auto B = MakeBitmap(300, 40, [](int, int) { return clWhite; });
        Cap->Draw(B->Canvas(), C.UpDate);
        const TColor P = B->Canvas()->Pixels(Cap->ObjectRect.Left + 3, Cap->ObjectRect.Top + 3);
        // The lowest byte of a TColor is red, then come green and blue. A pixel is grey when all
        // three are equal. White meets that too, so the check that something was drawn is needed
        // as well.
        const int R = P & 0xFF, G = (P >> 8) & 0xFF, Bl = (P >> 16) & 0xFF;
        EXPECT_NE(P, clWhite) << "the caption was drawn";
        EXPECT_EQ(R == G && G == Bl, C.Grey) << std::hex << P;
    }
}

/*
 * Checks how a frame controller delivers its framing settings to registered controls, stores them
 * in an ini file and reads them from text. One probe receives properties by name as text and logs
 * them; the other implements the notification interface and counts calls. Registration itself
 * already delivers once, so tests either clear the log after it or include that first call in the
 * expected count. Between BeginUpdate and the last EndUpdate changes are held back, then pushed
 * together. Other tests cover text conversion, old property names and the link between a control
 * and its controller.
 */
#include "platform/core/Filer.h"
#include "platform/core/Stream.h"
#include "platform/core/Text.h"
#include "rz/base/RzFraming.h"
#include "rz/base/RzRegIniFile.h"
#include "tests/rz/base/RzStorageFixture.h"

#include <gtest/gtest.h>
#include <map>

namespace {

// A control that takes the framing values by name and records every assignment.
class TFramedProbe : public TGraphicControl {
public:
    using TGraphicControl::TGraphicControl;
    std::vector<std::string> Assigned; // "Name=value" in order
    // Keeps the latest value for each name and survives a clearing of Assigned, so a test can
    // still read what an earlier push delivered.
    std::map<std::string, std::string> Values;
    void Take(const std::string& Name, const std::string& Value) {
        Assigned.push_back(Name + "=" + Value);
        Values[Name] = Value;
    }
    int Pushes(const std::string& Name) const {
        return static_cast<int>(std::count_if(Assigned.begin(), Assigned.end(), [&](const std::string& A) {
            return A.rfind(Name + "=", 0) == 0;
        }));
    }
};

// A control that hears of changes through the interface and pulls what it wants.
class TNotifiedProbe : public TGraphicControl, public IRzCustomFramingNotification {
public:
    using TGraphicControl::TGraphicControl;
    // The notification carries no arguments, so a call count is all that can be checked here.
    // Registration accounts for the first one.
    int Changes = 0;
    void CustomFramingChanged() override { ++Changes; }
};

// The table belongs to the class, not to one instance, and SetUp runs before each test, so the
// static flag lets only the first call in the process register it.
void RegisterProbeTable() {
    static bool done = false;
    if (done) return;
    done = true;
    std::vector<TRzFramingProperty> table;
    for (const char* name : {"ParentColor", "Color", "DisabledColor", "FocusColor", "FlatButtonColor",
                             "FlatButtons", "FrameColor", "FrameHotColor", "FrameHotTrack", "FrameHotStyle",
                             "FrameSides", "FrameStyle", "FrameVisible", "FramingPreference"}) {
        // The lambdas outlive this loop, so each captures its own copy of the name. Their
        // static_cast holds because the table is registered for TFramedProbe alone.
        std::string key = name;
        table.push_back(
            {name, fkColor,
             [key](TControl* C, const std::string& V) { static_cast<TFramedProbe*>(C)->Take(key, V); },
             [key](TControl* C) { return static_cast<TFramedProbe*>(C)->Values[key]; }});
    }
    RegisterFramingProperties<TFramedProbe>(std::move(table));
}

class FrameControllerTest : public RzStorageTest {
protected:
    // The base set-up has to run first because the objects below take FApp as their owner. The
    // fixture therefore has no deletes of its own.
    void SetUp() override {
        RzStorageTest::SetUp();
        RegisterProbeTable();
        FController = new TRzFrameController(FApp.get());
        FProbe = new TFramedProbe(FApp.get());
        FNotified = new TNotifiedProbe(FApp.get());
    }
    TRzFrameController* FController = nullptr;
    TFramedProbe* FProbe = nullptr;
    TNotifiedProbe* FNotified = nullptr;
};

} // namespace

// Writing uses a fixed order and spelling, while reading accepts another case, another order and
// blanks around the names. An unknown side or missing brackets raise EConvertError, but an unknown
// frame style is reported by a false result instead of an exception.
TEST(FramingTextTest, StylesAndSidesTravelAsText) {
    EXPECT_EQ(SidesToText(sdAllSides), "[sdLeft,sdTop,sdRight,sdBottom]");
    EXPECT_EQ(SidesToText(TSides{}), "[]");
    EXPECT_EQ(TextToSides("[ sdbottom , sdLeft ]"), (TSides{sdLeft, sdBottom}));
    EXPECT_EQ(TextToSides("[]"), TSides{});
    EXPECT_THROW(TextToSides("[sdMiddle]"), EConvertError);
    EXPECT_THROW(TextToSides("sdLeft"), EConvertError);
    TFrameStyleEx style = fsNone;
    EXPECT_TRUE(TextToFrameStyle("FSFLATBOLD", style));
    EXPECT_EQ(style, fsFlatBold);
    EXPECT_EQ(FrameStyleToText(fsButtonDown), "fsButtonDown");
    EXPECT_FALSE(TextToFrameStyle("fsSomething", style));
}

// The second AddControl must neither list the control twice nor push again: one entry in the list
// and one run of 14 assignments. The expected texts also pin down the controller's defaults, so
// changing a default breaks this test.
TEST_F(FrameControllerTest, RegistrationPushesEverythingOnce) {
    FController->AddControl(FProbe);
    FController->AddControl(FProbe);
    EXPECT_EQ(FController->Controls().size(), 1u);
    EXPECT_EQ(FProbe->Assigned,
              (std::vector<std::string>{
                  "ParentColor=False", "Color=" + IntToStr(static_cast<int>(clWindow)),
                  "DisabledColor=" + IntToStr(static_cast<int>(clBtnFace)),
                  "FocusColor=" + IntToStr(static_cast<int>(clWindow)),
                  "FlatButtonColor=" + IntToStr(static_cast<int>(clBtnFace)), "FlatButtons=True",
                  "FrameColor=" + IntToStr(static_cast<int>(clBtnShadow)),
                  "FrameHotColor=" + IntToStr(static_cast<int>(clBtnShadow)), "FrameHotTrack=False",
                  "FrameHotStyle=fsFlatBold", "FrameSides=[sdLeft,sdTop,sdRight,sdBottom]",
                  "FrameStyle=fsFlat", "FrameVisible=False", "FramingPreference=fpXPThemes"}));

    // The last control leaving frees the list; the next registration makes it again.
    FController->RemoveControl(FProbe);
    EXPECT_FALSE(FController->HasControlList());
    FController->AddControl(FNotified);
    EXPECT_TRUE(FController->HasControlList());
    EXPECT_EQ(FNotified->Changes, 1);
}

// Calls to BeginUpdate nest. With two of them open, the first EndUpdate only lowers the count from
// 2 to 1 and nothing may arrive; the second reaches zero and releases the push.
TEST_F(FrameControllerTest, UpdatesAreHeldUntilTheLastEndUpdate) {
    FController->AddControl(FProbe);
    FProbe->Assigned.clear();
    FController->BeginUpdate();
    FController->BeginUpdate();
    FController->SetFrameStyle(fsGroove);
    FController->SetFrameColor(clRed);
    FController->SetFrameVisible(true);
    FController->SetFocusColor(clYellow);
    FController->SetFlatButtons(false);
    FController->EndUpdate();
    EXPECT_TRUE(FProbe->Assigned.empty());
    FController->EndUpdate();
    // Five properties were set, yet all 14 arrive: the controller sends its whole state after an
    // update instead of replaying the single changes.
    EXPECT_EQ(FProbe->Assigned.size(), 14u); // one whole push
    EXPECT_EQ(FProbe->Values["FrameStyle"], "fsGroove");
    EXPECT_EQ(FProbe->Values["FocusColor"], IntToStr(static_cast<int>(clYellow)));
    FController->EndUpdate(); // unmatched: the counter stays at zero and pushes again
    // Drops the push caused by the unmatched EndUpdate, so the next check sees the effect of
    // SetFrameStyle alone. Had the counter gone below zero, that change might not have travelled
    // at once.
    FProbe->Assigned.clear();
    FController->SetFrameStyle(fsBump);
    EXPECT_EQ(FProbe->Assigned, (std::vector<std::string>{"FrameStyle=fsBump"}));
}

// Color and FocusColor both start as clWindow. While they are equal, setting Color moves
// FocusColor with it, and it also switches ParentColor off in the controller.
TEST_F(FrameControllerTest, ColorDragsAFollowingFocusColor) {
    FController->AddControl(FProbe);
    FProbe->Assigned.clear();
    FController->SetParentColor(true);
    FController->SetColor(clYellow);
    EXPECT_EQ(FController->FocusColor(), clYellow);
    EXPECT_FALSE(FController->ParentColor());
    // The by-name control gets the colour alone; its focus colour waits for the next whole push.
    EXPECT_EQ(FProbe->Assigned,
              (std::vector<std::string>{"ParentColor=True", "Color=" + IntToStr(clYellow)}));
    // This is still the value from registration, since only the log was cleared and not the map.
    EXPECT_EQ(FProbe->Values["FocusColor"], IntToStr(static_cast<int>(clWindow)));
    FController->UpdateControls();
    EXPECT_EQ(FProbe->Values["FocusColor"], IntToStr(static_cast<int>(clYellow)));

    // A focus colour of its own stays.
    FController->SetFocusColor(clAqua);
    // FocusColor is clAqua and Color is clYellow at this point, so they differ and the new Color
    // leaves FocusColor alone.
    FController->SetColor(clLime);
    EXPECT_EQ(FController->FocusColor(), clAqua);
}

// Turning hot tracking on makes the frame visible and replaces the chosen sides with all four.
// During loading the sides are left as they were set, otherwise a stored choice such as sdTop
// would be lost whenever hot tracking is read after it.
TEST_F(FrameControllerTest, HotTrackingShowsTheFrameOnAllSides) {
    FController->SetFrameSides(TSides{sdTop});
    FController->SetFrameHotTrack(true);
    EXPECT_TRUE(FController->FrameVisible());
    EXPECT_EQ(FController->FrameSides(), sdAllSides);

    TRzFrameController loading(nullptr);
    loading.BeginLoading();
    loading.SetFrameSides(TSides{sdTop});
    loading.SetFrameHotTrack(true);
    EXPECT_TRUE(loading.FrameVisible());
    EXPECT_EQ(loading.FrameSides(), TSides{sdTop});
    loading.EndLoading();
}

// The interface hears of every change, also of values it never uses; by name only the changed
// property travels.
TEST_F(FrameControllerTest, NotifiedControlsHearEveryChange) {
    FController->AddControl(FNotified);
    FController->AddControl(FProbe);
    FProbe->Assigned.clear();
    FController->SetFlatButtonColor(clRed);
    FController->SetFrameHotColor(clRed);
    FController->SetFramingPreference(fpCustomFraming);
    // One call from registration plus one for each of the three setters.
    EXPECT_EQ(FNotified->Changes, 4);
    EXPECT_EQ(FProbe->Assigned, (std::vector<std::string>{"FlatButtonColor=" + IntToStr(clRed),
                                                          "FrameHotColor=" + IntToStr(clRed),
                                                          "FramingPreference=fpCustomFraming"}));
    // A component that is no control is left alone.
    TComponent plain(nullptr);
    FController->AddControl(&plain);
    FController->SetFrameColor(clBlue);
    EXPECT_EQ(FNotified->Changes, 5);
    // The component lives on the stack while the controller outlives this test body, so it is
    // taken out before it goes out of scope.
    FController->RemoveControl(&plain);
}

TEST_F(FrameControllerTest, AssignCopiesFieldsWithOnePush) {
    TRzFrameController source(nullptr);
    source.SetFrameStyle(fsRaised);
    source.SetFrameSides(TSides{sdLeft});
    source.SetDisabledColor(clGray);
    FController->AddControl(FNotified);
    FController->Assign(&source);
    // One call from registration and one for the whole Assign, although three values differ from
    // the defaults.
    EXPECT_EQ(FNotified->Changes, 2);
    EXPECT_EQ(FController->FrameStyle(), fsRaised);
    EXPECT_EQ(FController->FrameSides(), TSides{sdLeft});
    EXPECT_EQ(FController->DisabledColor(), clGray);
}

// Saves one controller, inspects the raw keys, loads them into a second controller, and then
// damages the section to see the defaults step in.
TEST_F(FrameControllerTest, LoadAndSaveThroughStorage) {
    TRzRegIniFile storage(nullptr);
    storage.SetPath(FTmp / "frames.ini");
    // Without storage both raise and nothing changes.
    FController->SetFrameStyle(fsGroove);
    ExpectRaises([&] { FController->Load("Frames"); },
                 "Cannot load Custom Framing settings--No TRzRegIniFile component specified");
    ExpectRaises([&] { FController->Save("Frames"); },
                 "Cannot save Custom Framing settings--No TRzRegIniFile component specified");
    EXPECT_EQ(FController->FrameStyle(), fsGroove);

    FController->SetRegIniFile(&storage);
    FController->SetColor(clRed);
    FController->SetFrameHotStyle(fsButtonDown);
    FController->SetFrameSides(TSides{sdTop, sdBottom});
    FController->SetFramingPreference(fpCustomFraming);
    FController->SetParentColor(true);
    FController->Save("Frames");
    TIniFile ini(FTmp / "frames.ini");
    TStringList keys;
    ini.ReadSection("Frames", &keys);
    // ParentColor has no key of its own although it was set to true before saving, and the set of
    // sides is spread over four keys, one per side.
    EXPECT_EQ(Lines(keys), (std::vector<std::string>{
                               "Color", "FlatButtonColor", "FlatButtons", "DisabledColor", "FocusColor",
                               "FrameColor", "FrameHotColor", "FrameHotStyle", "FrameHotTrack",
                               "FrameSides_Left", "FrameSides_Top", "FrameSides_Right", "FrameSides_Bottom",
                               "FrameStyle", "FrameVisible", "FramingPreference"}));
    // Styles are stored as their ordinal number, not by name, so reordering the style enumeration
    // would change the meaning of existing files.
    EXPECT_EQ(ini.ReadString("Frames", "FrameHotStyle", ""), "5");
    EXPECT_EQ(ini.ReadString("Frames", "FrameSides_Left", ""), "0");
    EXPECT_EQ(ini.ReadString("Frames", "FocusColor", ""), "255"); // it followed Color to clRed
    EXPECT_EQ(ini.ReadString("Frames", "FrameColor", ""), IntToStr(static_cast<int>(clBtnShadow)));

    TRzFrameController loaded(nullptr);
    loaded.SetRegIniFile(&storage);
    loaded.AddControl(FNotified);
    loaded.Load("Frames");
    EXPECT_EQ(FNotified->Changes, 2); // registration, then one push for the whole load
    EXPECT_EQ(loaded.Color(), clRed);
    EXPECT_EQ(loaded.FrameHotStyle(), fsButtonDown);
    EXPECT_EQ(loaded.FrameSides(), (TSides{sdTop, sdBottom}));
    EXPECT_EQ(loaded.FramingPreference(), fpCustomFraming);
    EXPECT_FALSE(loaded.ParentColor());

    // Missing keys take the defaults; a missing disabled colour the controller's own.
    ini.DeleteKey("Frames", "DisabledColor");
    ini.DeleteKey("Frames", "FrameStyle");
    ini.WriteInteger("Frames", "FrameHotStyle", 99); // no style: the default
    // Moves the value away from clBtnFace first. Finding clBtnFace after the load then shows that
    // a missing key really resets the colour instead of leaving the current one.
    loaded.SetDisabledColor(clRed);
    loaded.Load("Frames");
    EXPECT_EQ(loaded.DisabledColor(), clBtnFace);
    EXPECT_EQ(loaded.FrameStyle(), fsFlat);
    EXPECT_EQ(loaded.FrameHotStyle(), fsFlatBold);
    // FNotified belongs to FApp and outlives this local controller, so the registration is undone
    // by hand.
    loaded.RemoveControl(FNotified);
}

// Reading the old names sets the present properties: together the three lines give hot tracking,
// the style fsStatus and the hot style fsButtonDown. With FrameFlat false, hot tracking stays off
// and the style keeps its default fsFlat.
TEST_F(FrameControllerTest, OldStoredNamesAreMappedAndNeverWritten) {
    TReader reader("FrameFlat = True\nFrameFocusStyle = fsButtonDown\nFrameFlatStyle = fsFlat\n");
    reader.ReadProperties(FController);
    EXPECT_TRUE(FController->FrameHotTrack());
    EXPECT_EQ(FController->FrameStyle(), fsStatus);
    EXPECT_EQ(FController->FrameHotStyle(), fsButtonDown);

    TRzFrameController plain(nullptr);
    TReader off("FrameFlat = False");
    off.ReadProperties(&plain);
    EXPECT_FALSE(plain.FrameHotTrack());
    EXPECT_EQ(plain.FrameStyle(), fsFlat);

    TStringStream out;
    TWriter writer(&out);
    writer.WriteProperties(FController);
    // The controller holds values other than its defaults by now, and still none of the old names
    // is written.
    EXPECT_EQ(out.DataString(), "");
}

// The FrameController property of a control: registered while set, forgotten when either side goes.
TEST_F(FrameControllerTest, ControlLinkFollowsBothSides) {
    // Created without an owner, so the test frees it itself, after the link that refers to it is
    // gone.
    auto* control = new TNotifiedProbe(nullptr);
    {
        // The link gets a scope of its own so that its destructor runs before the final check,
        // which expects the control to be unregistered by it.
        TRzFrameControllerLink link(control);
        link.Set(FController);
        EXPECT_EQ(FController->Controls().size(), 1u);
        auto* other = new TRzFrameController(nullptr);
        link.Set(other);
        EXPECT_FALSE(FController->HasControlList());
        EXPECT_EQ(other->Controls().size(), 1u);
        // Called by hand to play the removal of the controller. The link then forgets its pointer,
        // and the control is taken off the list separately before the controller is freed.
        link.Notification(other, opRemove);
        EXPECT_EQ(link.Controller(), nullptr);
        other->RemoveControl(control);
        other->Free();
        link.Set(FController);
    }
    EXPECT_FALSE(FController->HasControlList());
    control->Free();
}

/*
 * Gives picker tests a skin, a shown window and simulated input. SetUp prepares the base fixture
 * first, then the application, then a borderless 400 by 300 form, on which Place puts controls
 * that FOwner owns. ClickAt and Type send input through the headless display and pump messages
 * before returning, so results can be read at once. Script has to be called before the modal call
 * it drives, since that call blocks the test until a step closes it.
 */
#pragma once
// The pickers' fixture: a shown form over the control fixture's skin, with a "resizebutton" face (a
// plain picture in the face colour), a standard label's colours and a group box; and a script of steps
// a timer plays inside a modal loop.

#include "tests/skin/bases/SkinControlFixture.h"
#include "tests/skin/boxes/BoxTestSupport.h"

#include "platform/gui/Forms.h"
#include "tests/support/DialogTestSupport.h"

#include <cctype>
#include <deque>
#include <functional>
#include <memory>

namespace skin_pickers_test {

using namespace skin_controls_test;

// face.bmp: the face's normal half (0,0)-(10,10) and its down half (10,0)-(20,10).
constexpr TColor kFaceNormal = 0x306090, kFaceDown = 0x609030;
// These repeat the decimal values in the descriptions below and must change with them: 255 is
// 0x0000FF, 65280 is 0x00FF00 and 16711680 is 0xFF0000.
constexpr TColor kDayColor = 0x0000FF, kCaptionColor = 0x00FF00, kDownFontColor = 0xFF0000;

class PickerTest : public SkinControlTest {
protected:
    std::vector<TExtraPicture> ExtraPictures() const override {
        return {{"face.bmp", 20, 10, [](int X, int) { return X < 10 ? kFaceNormal : kFaceDown; }}};
    }
    std::vector<TExtraControl> ExtraControls() const override {
        // Picture indexes start at 0, so the count of the fixture's own pictures is the index of
        // the first extra one, face.bmp.
        const std::string Pic = "pictureindex=" + std::to_string(kFixturePictures) + "\n";
        return {{"resizebutton:button", Pic + "skinrect=0,0,10,10\ndownskinrect=10,0,20,10\n"
                                              "clientrect=2,2,8,8\nlefttoppoint=2,2\nrighttoppoint=8,2\n"
                                              "leftbottompoint=2,8\nrightbottompoint=8,8\n"
                                              "downfontcolor=16711680\n"},
                {"stdlabel:stdlabel", "fontcolor=255\nactivefontcolor=65280\n"},
                {"groupbox:panel", "pictureindex=0\nskinrect=0,8,8,16\nlefttoppoint=2,2\nrighttoppoint=6,2\n"
                                   "leftbottompoint=2,6\nrightbottompoint=6,6\nclientrect=2,2,6,6\n"}};
    }

    void SetUp() override {
        SkinControlTest::SetUp();
        FApp = std::make_unique<TApplication>(nullptr);
        FApp->Initialize();
        Form = new TForm(FOwner.get());
        Form->SetBorderStyle(bsNone);
        Form->SetBounds(0, 0, 400, 300);
        Form->Show();
        Pump();
    }
    void TearDown() override {
        // The form and its controls go while the application object still exists.
        FOwner.reset();
        FApp.reset();
        SkinControlTest::TearDown();
    }

    template <class T> T* Place(TRect R, const std::string& Skin = "") {
        auto* C = new T(FOwner.get());
        if (!Skin.empty()) C->SkinDataName = Skin;
        C->SetParent(Form);
        C->SetBoundsRect(R);
        if (!Skin.empty()) C->SetSkinData(FSkin);
        return C;
    }
    void ClickAt(TControl* C, int X, int Y) {
        const TPoint P = C->ClientToScreen(TPoint(X, Y));
        Display().Click(P.X, P.Y);
        Pump();
    }
    void Type(const std::string& S) {
        for (char C : S) {
            const auto U = static_cast<unsigned char>(C);
            // A letter is sent with its upper case code as the key and itself as the text: "a"
            // gives key 0x41 and text "a". Other characters use their own code, which suits digits
            // and the space.
            Display().KeyPress(std::isalpha(U) ? static_cast<unsigned>(std::toupper(U)) : U,
                               std::string(1, C));
        }
        Pump();
    }
    using HeadlessGuiTest::ScreenAt;
    TColor ScreenAt(TControl* C, int X, int Y) {
        Pump();
        const TPoint P = C->ClientToScreen(TPoint(X, Y));
        return ScreenAt(P.X, P.Y);
    }
    // Plays Steps one per tick once a modal loop waits.
    void Script(std::deque<std::function<void()>> Steps) {
        // Kept in a member because the timer takes steps from it after this method has returned.
        FSteps = std::move(Steps);
        PlaySteps(FOwner.get(), FSteps, kTick);
    }

    static constexpr unsigned kTick = 100;
    std::unique_ptr<TApplication> FApp;
    TForm* Form = nullptr;
    std::deque<std::function<void()>> FSteps;
};

} // namespace skin_pickers_test

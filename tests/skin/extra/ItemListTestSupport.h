#pragma once
// A shown borderless form over the control fixture's skin for the rich item lists, with a "listbox"
// description whose frame keeps uneven margins (1 left, 2 top, 4 right, 5 bottom) so that a rule
// measured from the control's edge instead of the items area's shows, plain-coloured item pieces and a
// "menuheader" description for the headers.

#include "tests/skin/bases/SkinControlFixture.h"
#include "tests/skin/controls/ControlTestSupport.h"
#include "tests/support/TestPaths.h"

#include "platform/core/Stream.h"
#include "platform/gdi/Codec.h"
#include "platform/gui/Forms.h"
#include "platform/win/Keys.h"
#include "skin/model/SpPngImageList.h"

#include <filesystem>
#include <memory>
#include <string>

namespace skin_item_list_test {

using namespace skin_controls_test;
using control_test::RunClock;

// office.bmp (60 x 30): the list frame (0,0)-(20,20), dark with a light client (1,2)-(16,15); the
// item pieces (20,0)-(40,10) normal, (20,10)-(40,20) active, (20,20)-(40,30) focused; the header piece
// (0,20)-(20,30); the frame again with a red border (40,0)-(60,20), the combo box's hot face.
constexpr TColor kListFrame = 0x303030, kListClient = 0xF0F0F0, kItemPiece = 0xE0E0E0;
constexpr TColor kActivePiece = 0x00C000, kFocusPiece = 0xC00000, kHeaderPiece = 0x0080FF;
constexpr TColor kHotFrame = 0x0000A0;
inline TColor OfficePicture(int X, int Y) {
    if (X >= 40 && Y < 20) return X - 40 >= 1 && X - 40 < 16 && Y >= 2 && Y < 15 ? kListClient : kHotFrame;
    if (X >= 40) return 0;
    if (X >= 20) return Y < 10 ? kItemPiece : Y < 20 ? kActivePiece : kFocusPiece;
    if (Y >= 20) return kHeaderPiece;
    return X >= 1 && X < 16 && Y >= 2 && Y < 15 ? kListClient : kListFrame;
}
// Icons of Size x Size: a disc of one colour per icon (0xAARRGGBB palette below) on a transparent
// square, so a glow shows around it and a reflection under it.
inline constexpr std::uint32_t kIconColours[] = {0xFFC00000, 0xFF00A000, 0xFF0000C0, 0xFFC0C000,
                                                 0xFFC000C0, 0xFF00C0C0, 0xFF804000, 0xFF404040};
inline TspPngImageList* MakeIcons(TComponent* Owner, int Count, int Size) {
    auto* L = new TspPngImageList(Owner);
    L->SetPngWidth(Size);
    L->SetPngHeight(Size);
    for (int I = 0; I < Count; ++I) {
        gdi::Surface S(Size, Size, 32);
        const double R = Size / 2.0 - 1;
        for (int Y = 0; Y < Size; ++Y)
            for (int X = 0; X < Size; ++X) {
                const double DX = X + 0.5 - Size / 2.0, DY = Y + 0.5 - Size / 2.0;
                S.Row32(Y)[X] = DX * DX + DY * DY <= R * R ? kIconColours[I % 8] : 0u;
            }
        TMemoryStream Data;
        gdi::WritePng(Data, S, gdi::PNG_COLOR_RGBA);
        Data.SetPosition(0);
        TspPngImage P;
        P.LoadFromStream(&Data);
        static_cast<TspPngImageItem*>(L->PngImages()->Add())->SetPngImage(&P);
    }
    return L;
}

// The skin's disabled text colour (its edit description's).
constexpr TColor kEditDisabled = 0x2060A0;
constexpr int kLeftMargin = 1, kTopMargin = 2, kRightMargin = 4, kBottomMargin = 5;

class ItemListTest : public SkinControlTest {
protected:
    std::vector<TExtraPicture> ExtraPictures() const override {
        return {{"office.bmp", 60, 30, OfficePicture}};
    }
    std::vector<TExtraControl> ExtraControls() const override {
        const std::string Pic = "pictureindex=" + std::to_string(kFixturePictures) + "\n";
        return {
            {"listbox:listbox",
             Pic + "skinrect=0,0,20,20\nlefttoppoint=1,2\nrighttoppoint=16,2\nleftbottompoint=1,15\n"
                   "rightbottompoint=16,15\nclientrect=1,2,16,15\nitemrect=20,0,40,10\n"
                   "activeitemrect=20,10,40,20\nfocusitemrect=20,20,40,30\nitemtextrect=2,2,18,8\n"
                   "fontcolor=0\nactivefontcolor=16777215\nfocusfontcolor=65535\n"},
            {"combobox:combobox",
             Pic +
                 "skinrect=0,0,20,20\nactiveskinrect=40,0,60,20\nlefttoppoint=1,2\nrighttoppoint=16,2\n"
                 "leftbottompoint=1,15\nrightbottompoint=16,15\nclientrect=1,2,16,15\n"
                 "buttonrect=16,2,19,15\nactivebuttonrect=40,2,43,15\nitemtextrect=1,1,14,12\nfontcolor=0\n"},
            {"edit:edit", "disabledfontcolor=" + std::to_string(kEditDisabled) + "\n"},
            {"menuheader:label", Pic + "skinrect=0,20,20,30\nclientrect=2,2,18,8\nfontcolor=16777215\n"}};
    }
    void SetUp() override {
        SkinControlTest::SetUp();
        FApp = std::make_unique<TApplication>(nullptr);
        Form = new TForm(FOwner.get());
        Form->SetBorderStyle(bsNone);
        Form->SetBounds(0, 0, 480, 360);
        Form->Show();
        Pump();
    }
    void TearDown() override {
        FOwner.reset();
        FApp.reset();
        SkinControlTest::TearDown();
    }
    // A control of kind T on the form at R, skinned under Skin ("" for none).
    template <class T> T* Place(TRect R, const std::string& Skin = "") {
        auto* C = new T(FOwner.get());
        C->SetParent(Form);
        C->SetBoundsRect(R);
        if (!Skin.empty()) {
            C->SkinDataName = Skin;
            C->SetSkinData(FSkin);
        }
        Pump();
        return C;
    }
    void ClickAt(TControl* C, int X, int Y) {
        const TPoint P = C->ClientToScreen(TPoint(X, Y));
        Display().Click(P.X, P.Y);
        Pump();
    }
    void MoveTo(TControl* C, int X, int Y) {
        const TPoint P = C->ClientToScreen(TPoint(X, Y));
        Display().MouseMove(P.X, P.Y);
        Pump();
    }
    void Key(TWinControl* C, unsigned Vk) {
        win::WORD K = static_cast<win::WORD>(Vk);
        C->Perform(win::WM_KEYDOWN, K, 0);
        Pump();
    }
    TColor ScreenPixel(TControl* C, int X, int Y) {
        const TPoint P = C->ClientToScreen(TPoint(X, Y));
        const std::uint32_t V = Display().PixelAt(P.X, P.Y);
        return static_cast<TColor>(((V >> 16) & 0xFF) | (V & 0xFF00) | ((V & 0xFF) << 16));
    }
    static std::string PngPath(const std::string& Name) {
        const std::string Dir = testing_support::BinaryDir() + "/pngs";
        std::filesystem::create_directories(Dir);
        return Dir + "/" + Name;
    }

    std::unique_ptr<TApplication> FApp;
    TForm* Form = nullptr;
};

} // namespace skin_item_list_test

// A shown form with its form-skinning component on a headless display of one 800 x 600 monitor (work
// area 800 x 560), menus built in code, and a small skin of flat colours for the skinned look: a 40 x 40
// popup window picture with a 4-pixel frame and an item picture whose normal, active and divider
// pieces are each one colour.
#pragma once

#include "platform/gdi/Color.h"
#include "platform/gui/Forms.h"
#include "platform/win/Geometry.h"
#include "platform/win/Keys.h"
#include "platform/win/WindowSystem.h"
#include "platform/win/backends/headless/HeadlessSession.h"
#include "skin/form/SkinForm.h"
#include "skin/menus/SkinPopupMenu.h"
#include "skin/model/SkinDataComponent.h"
#include "skin/model/SkinMenuData.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace skin_menu_test {

// Where a menu's picture is saved to look at: build/pngs, beside the other tests' pictures.
inline std::string ShotPath(const std::string& Name) {
    const std::string Folder = testing_support::BinaryDir() + "/pngs";
    std::filesystem::create_directories(Folder);
    return Folder + "/" + Name;
}

const TRect kWork{0, 0, 800, 560};
constexpr TColor kFrameColor = 0x203040;   // the popup picture's frame
constexpr TColor kInsideColor = 0x405060;  // the popup picture's inside
constexpr TColor kItemColor = 0x00C000;    // an item's normal piece
constexpr TColor kActiveColor = 0xC00000;  // an item's active piece
constexpr TColor kDividerColor = 0x0000C0; // the divider piece
constexpr int kSkinItemHeight = 18;
constexpr int kSkinDividerHeight = 6;
constexpr int kPopupBorder = 4;

inline TColor ScreenColor(std::uint32_t P) {
    return static_cast<TColor>(((P >> 16) & 0xFF) | (P & 0xFF00) | ((P & 0xFF) << 16));
}

inline std::unique_ptr<TBitmap> Flat(int W, int H, const std::function<TColor(int, int)>& Colour) {
    auto B = std::make_unique<TBitmap>();
    B->SetPixelFormat(pf24bit);
    B->SetSize(W, H);
    for (int Y = 0; Y < H; ++Y)
        for (int X = 0; X < W; ++X)
            B->Canvas()->SetPixels(X, Y, Colour(X, Y));
    return B;
}

// Picture 0: the popup window; picture 1: the item strip (normal 0..18, active 18..36, divider 36..42).
inline std::unique_ptr<TspSkinData> MakeMenuSkin(TComponent* Owner, int ItemPictureIndex = 1) {
    auto S = std::make_unique<TspSkinData>(Owner);
    S->ActivePictures.push_back(Flat(40, 40, [](int X, int Y) {
        bool Frame = X < kPopupBorder || Y < kPopupBorder || X >= 40 - kPopupBorder || Y >= 40 - kPopupBorder;
        return Frame ? kFrameColor : kInsideColor;
    }));
    S->ActivePictures.push_back(Flat(60, 42, [](int, int Y) {
        return Y < kSkinItemHeight ? kItemColor : Y < 2 * kSkinItemHeight ? kActiveColor : kDividerColor;
    }));
    S->PopupWindow = std::make_unique<TspDataSkinPopupWindow>();
    auto& P = *S->PopupWindow;
    P.WindowPictureIndex = 0;
    P.LTPoint = TPoint{kPopupBorder, kPopupBorder};
    P.RTPoint = TPoint{40 - kPopupBorder, kPopupBorder};
    P.LBPoint = TPoint{kPopupBorder, 40 - kPopupBorder};
    P.RBPoint = TPoint{40 - kPopupBorder, 40 - kPopupBorder};
    P.ItemsRect = TRect{kPopupBorder, kPopupBorder, 40 - kPopupBorder, 40 - kPopupBorder};
    auto I = std::make_unique<TspDataSkinMenuItem>("menuitem");
    I->ActivePictureIndex = ItemPictureIndex;
    I->SkinRect = TRect{0, 0, 60, kSkinItemHeight};
    I->ActiveSkinRect = TRect{0, kSkinItemHeight, 60, 2 * kSkinItemHeight};
    I->DividerRect = TRect{0, 2 * kSkinItemHeight, 60, 2 * kSkinItemHeight + kSkinDividerHeight};
    I->TextRect = TRect{4, 0, 56, kSkinItemHeight};
    I->FontName = "Arial";
    I->FontHeight = 12;
    I->FontColor = clBlack;
    I->ActiveFontColor = clWhite;
    I->UnEnabledFontColor = clGray;
    S->ObjectList.push_back(std::move(I));
    S->Empty = false;
    return S;
}

class SkinMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        FSession = std::make_unique<win::backend::HeadlessSession>();
        Display().SetMonitors({{win::RECT{0, 0, 800, 600}, win::RECT{0, 0, 800, 560}, true}});
        FApp = std::make_unique<TApplication>(nullptr);
        FApp->Initialize();
        Form = FApp->CreateForm<TForm>();
        Form->SetBounds(100, 100, 300, 200);
        SkinForm = new TspSkinForm(Form);
        Form->Show();
        Pump();
        Menu = SkinMenuHost().SkinMenu(SkinForm);
    }
    void TearDown() override {
        FApp.reset();
        FSession.reset();
    }
    win::backend::HeadlessBackend& Display() { return FSession->Display(); }
    void Pump() {
        FApp->ProcessMessages();
        win::FlushDisplay();
    }
    void Wait(unsigned Ms) {
        // Timers fire once per pump at most: step through the time.
        for (unsigned T = 0; T < Ms; T += 10) {
            FSession->Clock().Advance(10);
            Pump();
        }
    }
    void Key(unsigned VK) {
        Display().KeyDown(VK);
        Pump();
        Display().KeyUp(VK);
        Pump();
    }
    void AltSpace() {
        Display().KeyDown(win::VK_MENU);
        Display().KeyDown(win::VK_SPACE);
        Pump();
        Display().KeyUp(win::VK_SPACE);
        Display().KeyUp(win::VK_MENU);
        Pump();
    }

    // Items under Parent by caption; "Name=Caption" names the item too.
    static std::vector<TMenuItem*> AddItems(TMenuItem* Parent, std::initializer_list<const char*> Captions) {
        std::vector<TMenuItem*> Out;
        for (const char* C : Captions) {
            auto* I = new TMenuItem(Parent);
            I->SetCaption(C);
            Parent->Add(I);
            Out.push_back(I);
        }
        return Out;
    }
    TspSkinPopupMenu* NewPopupMenu(std::initializer_list<const char*> Captions) {
        auto* P = new TspSkinPopupMenu(Form);
        P->AutoLineReduction = maManual;
        AddItems(P->Items(), Captions);
        return P;
    }
    // Opens a menu of Root's children as the form component does, with its key hook.
    void Open(TMenuItem* Root, TRect R, TspSkinData* Skin = nullptr) {
        SkinMenuHost().SkinMenuOpen(SkinForm);
        Menu->Popup(nullptr, Skin, 0, R, Root, false);
    }
    TspSkinPopupWindow* Level(int I) { return Menu->LevelList.at(I); }
    // A point of an item of a level, in screen coordinates.
    TPoint ItemPoint(int LevelIndex, int Item, int Dx = 10) {
        TspSkinPopupWindow* L = Level(LevelIndex);
        TRect R = L->ItemList.at(Item)->ItemRect;
        return TPoint{L->Left() + R.Left + Dx, L->Top() + (R.Top + R.Bottom) / 2};
    }
    void Hover(TPoint P) {
        Display().MouseMove(P.X, P.Y);
        Pump();
        Wait(kMenuMouseInterval);
    }
    TColor LevelPixel(int LevelIndex, int X, int Y) {
        TspSkinPopupWindow* L = Level(LevelIndex);
        return ScreenColor(Display().PixelAt(L->Left() + X, L->Top() + Y));
    }

    std::unique_ptr<win::backend::HeadlessSession> FSession;
    std::unique_ptr<TApplication> FApp;
    TForm* Form = nullptr;
    TspSkinForm* SkinForm = nullptr;
    TspSkinMenu* Menu = nullptr;
};

} // namespace skin_menu_test

// The application's popup menus and the main window's system menu, with their real items (the main
// window's fixed menus taken from the window itself), shown with the application's own skins (the
// main window's menus with the main-window skin, the profile editor's with the dialog skin). Each open
// menu is compared with the pieces the skin gives it, then saved as a picture under <build>/menus/ for
// a look by eye.
#include "SkinMenuFixture.h"

#include "conversion/main/MainFrm.h"
#include "output/profiles/EditProfileFrm.h"

#include "output/AudioPreset.h"
#include "platform/core/Files.h"
#include "platform/core/Stream.h"
#include "platform/gdi/Codec.h"
#include "platform/gdi/Pictures.h"
#include "skin/menus/SkinFormMenus.h"
#include "skin/model/SkinImage.h"
#include "skin/model/SpPngImageList.h"
#include "tests/support/TestPaths.h"

#include <algorithm>
#include <filesystem>
#include <functional>

using namespace skin_menu_test;

namespace {

enum class TLook { MainWindow, Dialog };

// One item as the form description (or the handler that fills the menu) gives it.
struct TRow {
    const char* Name;    // empty for items the form does not name
    const char* Caption; // "-" for a separator
    TShortCut Key = scNone;
    int Image = -1;
    bool Checked = false;
    bool Enabled = true;
};

struct TMenuCase {
    const char* Name;
    TLook Look;
    std::vector<TRow> Rows;
    bool DriveImages = false; // the drive pictures of the main window's PNG image list
    bool Formats = false;     // filled when it opens with the audio formats and their presets
    int OpenSub = -1;         // the item whose submenu is opened for the picture
};

TShortCut Alt(char K) {
    return ShortCut(K, {ssAlt});
}
TShortCut Ctrl(char K) {
    return ShortCut(K, {ssCtrl});
}

template <class T> std::unique_ptr<PresetBase> MakePreset() {
    return std::make_unique<T>();
}

// The quick output-format menu: one entry per audio format, its presets under it, in menu order.
struct TFormat {
    const char* Caption;
    std::unique_ptr<PresetBase> (*Make)();
};
const TFormat kFormats[] = {
    {"To MP3", MakePreset<LamePreset>}, {"To WMA", MakePreset<WMA9Preset>},
    {"To WAV", MakePreset<WavPreset>},  {"To OGG", MakePreset<OggPreset>},
    {"To RA", MakePreset<RealPreset>},  {"To AAC", MakePreset<AacPreset>},
    {"To M4A", MakePreset<Mp4Preset>},  {"To APE", MakePreset<ApePreset>},
    {"To MPC", MakePreset<MpcPreset>},  {"To FLAC", MakePreset<FlacPreset>},
};

void FillFormats(TMenuItem* Root) {
    Root->Clear();
    for (const TFormat& F : kFormats) {
        auto* Top = new TMenuItem(Root);
        Top->SetCaption(F.Caption);
        Root->Add(Top);
        auto Preset = F.Make();
        for (int I = 0; I < Preset->GetPresetCount(); ++I) {
            auto* Entry = new TMenuItem(Top);
            Entry->SetCaption(Preset->GetPresetName(I));
            Top->Add(Entry);
        }
    }
}

const std::vector<TMenuCase>& Menus() {
    static const std::vector<TMenuCase> Cases = {
        {"HelpPopupMenu",
         TLook::MainWindow,
         {{"HelpContent1", "Help Content"},
          {"", "-"},
          {"Support1", "Support..."},
          {"VantlorHomeSite1", "Vantlor Home Site"},
          {"AboutVantlor1", "About Vantlor"}}},
        // A list with rows and one task row selected: the "Subitem" commands are off.
        {"TitlesPopupMenu",
         TLook::MainWindow,
         {{"mnuRemove", "&Remove"},
          {"mnuClear", "Clea&r"},
          {"", "-"},
          {"mnuCheck", "Check"},
          {"mnuUncheck", "Uncheck"},
          {"mnuCheckAll", "Check All"},
          {"mnuUncheckAll", "Uncheck All"},
          {"", "-"},
          {"mnuCheckAllChapters", "Check All Subitem", scNone, -1, false, false},
          {"mnuUncheckAllChapters", "Uncheck All Subitem", scNone, -1, false, false},
          {"", "-"},
          {"mnuSelectAll", "Select All"},
          {"mnuSelectAllChildren", "Select All Subitem", scNone, -1, false, false}}},
        {"OptionPopupMenu",
         TLook::MainWindow,
         {{"Option1", "Vantlor Option"}, {"", "-"}, {"EditProfiles1", "Edit Profiles"}}},
        {"OutputFormatPopupMenu", TLook::MainWindow, {}, false, true, 0},
        // Two disc drives, the second without a readable label.
        {"OpenDVDPopupMenu",
         TLook::MainWindow,
         {{"", "(D:) SAMPLE_DVD", scNone, 0},
          {"", "(E:)", scNone, 0},
          {"", "-"},
          {"mnuClearExistsTasks", "Clear exists tasks", scNone, -1, true}},
         true},
        // The source movie shown and the output aspect ratio kept.
        {"PreviewPopupMenu",
         TLook::MainWindow,
         {{"Play1", "Play"},
          {"Stop1", "Stop"},
          {"N8", "-"},
          {"PreviousChapter1", "Previous Chapter", Alt('P')},
          {"JumptoNextChapter1", "Next Chapter", Alt('N')},
          {"Jumpto1", "Jump to...", Alt('J')},
          {"N7", "-"},
          {"AutoCrop1", "Auto Crop", ShortCut(win::VK_F5, {})},
          {"RestCrop1", "Rest Crop", ShortCut(win::VK_F6, {})},
          {"N9", "-"},
          {"mnuRenderSourceMovie", "Render Source Movie", Alt('S'), -1, true},
          {"mnuRenderOutputMovie", "Render Output Movie", Alt('O')},
          {"N6", "-"},
          {"mnuResumeDVDSize", "Unsqueeze DVD Aspect Ratio", Ctrl('D')},
          {"mnuFixAspectRatio", "Keep Output Aspect Ratio", Ctrl('K'), -1, true}}},
        {"NewPopupMenu",
         TLook::Dialog,
         {{"mnuNewAVIProfile", "New AVI Profile"},
          {"mnuNewWMVProfile", "New WMV Profile"},
          {"mnuNewRealProfile", "New RealVideo Profile"},
          {"mnuNewMP4Profile", "New MP4 Profile"},
          {"mnuNewMPEGProfile", "New MPEG Profile"},
          {"mnuNew3GPProfile", "New 3GP Profile"},
          {"mnuNewMOVProfile", "New MOV Profile"},
          {"mnuNewFLVProfile", "New FLV Profile"}}},
    };
    return Cases;
}

} // namespace

class AppSkinMenusTest : public SkinMenuTest {
protected:
    void SetUp() override {
        SkinMenuTest::SetUp();
        // Room for the longest menu (the first format's presets) without scrolling.
        Display().SetMonitors({{win::RECT{0, 0, 1280, 1024}, win::RECT{0, 0, 1280, 984}, true}});
        Pump();
        // The build draws the skins; a missing one is a broken build, not a reason to skip.
        SetExecutableFolderForTesting(testing_support::BinDir());
        for (const char* File : {"MainFormSkin.ini", "Skin.ini"})
            ASSERT_TRUE(std::filesystem::exists(SkinFolder() + File)) << File;
        MainSkin = LoadSkin("MainFormSkin.ini");
        DialogSkin = LoadSkin("Skin.ini");
    }
    void TearDown() override {
        SkinMenuTest::TearDown();
        SetExecutableFolderForTesting("");
    }
    static std::string SkinFolder() { return testing_support::BinDir() + "/Skins/Vantlor/"; }
    TspSkinData* LoadSkin(const std::string& File) {
        auto* S = new TspSkinData(FApp.get());
        S->LoadFromFile(SkinFolder() + File);
        EXPECT_FALSE(S->Empty) << File;
        return S;
    }

    // The level is drawn from the skin: its corner is the popup picture's, separators are the divider
    // piece, and every other item not under the cursor is the item piece with its caption, a mark or
    // picture exactly when it is checked or shows one, its short cut and its submenu arrow.
    void ExpectSkinnedLevel(int LevelIndex, bool Images, bool CommandPictures = false) {
        TspSkinPopupWindow* L = Level(LevelIndex);
        ASSERT_NE(L->PopupWindowData, nullptr);
        ASSERT_NE(L->ItemData, nullptr);
        ASSERT_NE(L->WindowPicture, nullptr);
        EXPECT_FALSE(L->Scrollable) << "the menu fits on the screen";
        const auto Screen = Display().Compose();
        auto Pixel = [&](int X, int Y) { return ScreenColor(Screen->Row32(L->Top() + Y)[L->Left() + X]); };
        EXPECT_EQ(Pixel(0, 0), L->WindowPicture->Canvas()->Pixels(0, 0));
        const TspDataSkinMenuItem* D = L->ItemData;
        const int RightTerm = D->SkinRect.Width() - D->TextRect.Right;
        for (auto& P : L->ItemList) {
            TspSkinMenuItem* It = P.get();
            const TMenuItem* S = It->SourceItem;
            SCOPED_TRACE(S->Caption());
            const TRect IR = It->ItemRect;
            const int W = IR.Width(), H = IR.Height();
            TBitmap Piece;
            Piece.SetPixelFormat(pf24bit);
            // The pixels of R (item coordinates) that differ from the bare piece.
            auto Differing = [&](TRect R) {
                int N = 0;
                for (int Y = std::max<int>(R.Top, 0); Y < std::min<int>(R.Bottom, H); ++Y)
                    for (int X = std::max<int>(R.Left, 0); X < std::min<int>(R.Right, W); ++X)
                        if (Pixel(IR.Left + X, IR.Top + Y) != Piece.Canvas()->Pixels(X, Y)) ++N;
                return N;
            };
            if (S->IsLine()) {
                CreateHSkinImage(D->DividerLeftOffset, D->DividerRightOffset, &Piece, It->ItemPicture,
                                 D->DividerRect, W, H, D->DividerStretchEffect);
                EXPECT_EQ(Differing(TRect{0, 0, W, H}), 0) << "separator";
                continue;
            }
            if (It->Active || It->Down) continue;
            CreateHSkinImage(D->ItemLeftOffset, D->ItemRightOffset, &Piece, It->ItemPicture, It->SkinRect(),
                             W, H, D->InActiveStretchEffect);
            EXPECT_EQ(Differing(TRect{0, 0, 4, H}), 0) << "left edge";
            EXPECT_GT(Differing(TRect{D->TextRect.Left, 0, D->TextRect.Left + 20, H}), 8) << "caption";
            const bool Mark = S->Checked() || (Images && S->ImageIndex() >= 0) || CommandPictures;
            EXPECT_EQ(Differing(D->ImageRect) > 0, Mark) << "mark or picture";
            // Short cuts end where the arrow's room begins; captions end further left.
            const int TextRight = W - RightTerm;
            EXPECT_EQ(Differing(TRect{TextRight - 16 - 12, 0, TextRight - 16, H}) > 0,
                      S->ShortCut() != scNone)
                << "short cut";
            EXPECT_EQ(Differing(TRect{TextRight - 16, 0, TextRight, H}) > 0, S->Count() > 0)
                << "submenu arrow";
        }
    }

    // The open levels with a margin of the screen around them.
    void SaveMenuPicture(const std::string& Name) {
        TRect U{};
        for (TspSkinPopupWindow* L : Menu->LevelList) {
            const TRect R{L->Left(), L->Top(), L->Left() + L->Width(), L->Top() + L->Height()};
            U = U.Width() == 0 ? R
                               : TRect{std::min(U.Left, R.Left), std::min(U.Top, R.Top),
                                       std::max(U.Right, R.Right), std::max(U.Bottom, R.Bottom)};
        }
        auto Screen = Display().Compose();
        U = TRect{std::max(U.Left - 8, 0), std::max(U.Top - 8, 0), std::min(U.Right + 8, Screen->Width()),
                  std::min(U.Bottom + 8, Screen->Height())};
        gdi::Surface Shot(U.Width(), U.Height(), 32);
        for (int Y = 0; Y < U.Height(); ++Y)
            std::copy_n(Screen->Row32(U.Top + Y) + U.Left, U.Width(), Shot.Row32(Y));
        const std::string Folder = testing_support::BinaryDir() + "/menus";
        std::filesystem::create_directories(Folder);
        TFileStream F(Folder + "/" + Name + ".png", fmCreate);
        gdi::WritePng(F, Shot, gdi::PNG_COLOR_RGB);
    }

    TspSkinData* MainSkin = nullptr;
    TspSkinData* DialogSkin = nullptr;
};

TEST_F(AppSkinMenusTest, PopupMenusWearTheApplicationSkin) {
    auto* Drives = new TspPngImageList(Form);
    const std::string DrivePicture = testing_support::BinDir() + "/Resources/openmenu.png";
    ASSERT_TRUE(std::filesystem::exists(DrivePicture));
    TspPngImage Png;
    Png.LoadFromFile(DrivePicture);
    static_cast<TspPngImageItem*>(Drives->PngImages()->Add())->SetPngImage(&Png);

    // The main window's fixed menus are its own; the ones it fills as they open are built here.
    auto* Main = FApp->CreateForm<TMainForm>();
    Main->DSF->SetSkinData(MainSkin);
    // The profile editor's menu comes from the editor itself.
    auto* Editor = new TEditProfileForm(Main);
    Editor->DSF->SetSkinData(DialogSkin);
    TspSkinMenu* const FormMenu = Menu;
    for (const TMenuCase& C : Menus()) {
        SCOPED_TRACE(C.Name);
        SkinForm->SetSkinData(C.Look == TLook::MainWindow ? MainSkin : DialogSkin);
        auto* Real = dynamic_cast<TspSkinPopupMenu*>(Main->FindComponent(C.Name));
        TspSkinForm* RealForm = Main->DSF;
        if (!Real) {
            Real = dynamic_cast<TspSkinPopupMenu*>(Editor->FindComponent(C.Name));
            RealForm = Editor->DSF;
        }
        const bool FromForm = Real != nullptr && !C.DriveImages && !C.Formats;
        TspSkinPopupMenu* P = FromForm ? Real : new TspSkinPopupMenu(Form);
        Menu = FromForm ? SkinMenuHost().SkinMenu(RealForm) : FormMenu;
        if (FromForm) {
            ASSERT_EQ(P->Items()->Count(), static_cast<int>(C.Rows.size()));
            for (int Index = 0; Index < P->Items()->Count(); ++Index) {
                TMenuItem* I = P->Items()->Items(Index);
                const TRow& R = C.Rows[Index];
                if (*R.Name) EXPECT_EQ(I->Name(), R.Name);
                EXPECT_EQ(I->Caption(), R.Caption);
                EXPECT_EQ(I->ShortCut(), R.Key) << R.Caption;
                // The picture shows every entry in the state the row describes.
                I->SetAction(nullptr);
                I->SetVisible(true);
                I->SetChecked(R.Checked);
                I->SetEnabled(R.Enabled);
            }
        } else {
            P->SetName(C.Name);
            P->AutoLineReduction = maManual;
            if (C.DriveImages) P->SetImages(Drives);
            for (const TRow& R : C.Rows) {
                auto* I = new TMenuItem(P->Items());
                if (*R.Name) I->SetName(R.Name);
                I->SetCaption(R.Caption);
                I->SetShortCut(R.Key);
                I->SetImageIndex(R.Image);
                I->SetChecked(R.Checked);
                I->SetEnabled(R.Enabled);
                P->Items()->Add(I);
            }
        }
        if (C.Formats) P->OnPopup = [P](TObject*) { FillFormats(P->Items()); };
        P->Popup(440, 20);
        Pump();
        ASSERT_TRUE(Menu->Visible);
        ASSERT_EQ(Level(0)->ItemList.size(), static_cast<size_t>(P->Items()->Count()));
        if (C.OpenSub >= 0) {
            for (int Guard = 0; Level(0)->SelectedIndex != C.OpenSub && Guard < 50; ++Guard)
                Key(win::VK_DOWN);
            Key(win::VK_RIGHT);
            ASSERT_EQ(Menu->LevelList.size(), 2u);
            Pump();
        }
        for (int L = 0; L < static_cast<int>(Menu->LevelList.size()); ++L)
            ExpectSkinnedLevel(L, C.DriveImages && L == 0);
        SaveMenuPicture(C.Name);
        while (Menu->Visible)
            Key(win::VK_ESCAPE);
        if (!FromForm) delete P;
    }
    Menu = FormMenu;
}

TEST_F(AppSkinMenusTest, SystemMenuWearsTheMainWindowSkin) {
    SkinForm->SetSkinData(MainSkin);
    Pump();
    TspSkinFormMenus::Of(SkinForm)->TrackSystemMenu(Form->Left() + 40, Form->Top() + 20);
    Pump();
    ASSERT_TRUE(Menu->Visible);
    // Its items show the frame buttons' pictures.
    ExpectSkinnedLevel(0, false, true);
    SaveMenuPicture("SystemMenu");
    Key(win::VK_ESCAPE);
    EXPECT_FALSE(Menu->Visible);
}

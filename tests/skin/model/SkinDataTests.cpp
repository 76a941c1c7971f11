// A small skin folder, made by the test in a temporary folder, loaded, saved, stored, compressed and
// broken in the ways a skin on disk can be broken.

#include "platform/core/Exception.h"
#include "platform/core/Files.h"
#include "platform/core/IniFiles.h"
#include "platform/core/Stream.h"
#include "platform/core/Strings.h"
#include "platform/gdi/Codec.h"
#include "platform/gui/Forms.h"
#include "platform/win/backends/headless/HeadlessSession.h"
#include "skin/model/SkinData.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// ---- the fixture folder ---------------------------------------------------------------------------

// A picture of a few pixels, each pixel a different colour.
void WritePicture(const std::string& Path, int W, int H, int Seed, bool Jpeg = false) {
    // The surface has 24 bits a pixel, which is why the loop below steps three bytes for each
    // column.
    gdi::Surface S(W, H, 24);
    for (int Y = 0; Y < H; ++Y)
        for (int X = 0; X < W; ++X) {
            std::uint8_t* P = S.Row(Y) + X * 3;
            // Seed shifts the colours so that the fixture's pictures differ from one another. With
            // the sizes used the sums stay within a byte: the photo has seed 4 and last column 4,
            // giving 160 + 80 = 240.
            P[0] = static_cast<std::uint8_t>(Seed * 40 + X * 20);
            P[1] = static_cast<std::uint8_t>(Seed * 10 + Y * 30);
            P[2] = static_cast<std::uint8_t>(255 - X * Y);
        }
    TFileStream F(Path, fmCreate);
    if (Jpeg)
        gdi::WriteJpeg(F, S, 95);
    else
        gdi::WriteBmp(F, S);
}

// A small skin with oddities the tests count on: a cursor start of 0, a hit-test point with one
// zero coordinate, a mask area that reaches past the client area, type words that do not fit their
// list, and control names that repeat or differ only in case. ReplaceLine and the tests look up
// pieces of this text literally, so a changed line may have to be changed there too.
const char* const kFixtureIni = R"([VERSION]
skinname=Fixture
skinauthor=Tests
authoremail=tests@example.org
authorurl=
skincomments=small
[PICTURES]
picture=frame.bmp
mask=mask.bmp
activepicturescount=2
0=parts.bmp
1=sub/photo.jpg
[CURSORS]
startcursorindex=0
cursorscount=2
0=a.cur
1=b.cur
[FORMINFO]
lefttoppoint=10,30
righttoppoint=200,30
leftbottompoint=10,150
rightbottompoint=200,150
clientrect=5,35,205,140
hittestlefttoppoint=0,4
hittestrighttoppoint=7,8
inactiveeffect=iesepia
maskrectarea=-2,40,100,120
statusbarname=statusbar
[POPUPWINDOW]
windowpictureindex=0
itemsrect=1,2,3,4
[HINTWINDOW]
fontname=Tahoma
[SKINCOLORS]
cbtnface=12632256
[SKINAREAS]
count=2
0=client:1,2,30,40
1=left:-4,0,4,10
[SKINOBJECTS]
count=4
0=caption:caption
1=maxbutton:stdbutton
2=broken:nosuchword
3=menuitem:menuitem
[caption]
textrect=4,2,100,20
morphing=1
[maxbutton]
hint=Maximize
command=cmmaximize
skinrect=-3,0,10,10
[menuitem]
checkimagerect=1,1,9,9
[SKINCONTROLS]
count=6
0=first:stdbutton
1=button:button
2=Button:button
3=button:panel
4=updown:updown
5=lb:listbox
[button]
pictureindex=0
skinrect=0,0,4,4
fontname=Verdana
[Button]
pictureindex=1
[updown]
rightbottompoint=5,5
[lb]
itemrect=0,0,4,2
)";

// A form that tells what skin messages reach its window.
class TListeningForm : public TForm {
public:
    using TForm::TForm;
    // Can be left empty; Dispatch tests it first, because calling an empty std::function throws.
    std::function<void(unsigned Msg, std::intptr_t WParam, std::intptr_t LParam)> OnSkinMessage;
    // Listens without taking the message away: after the callback the message goes on to TForm as
    // usual.
    void Dispatch(TMessage& M) override {
        // The before, change and after messages have consecutive numbers, 1225 to 1227, so one
        // range check catches the three.
        if (M.Msg >= WM_BEFORECHANGESKINDATA && M.Msg <= WM_AFTERCHANGESKINDATA && OnSkinMessage)
            OnSkinMessage(M.Msg, static_cast<std::intptr_t>(M.WParam), static_cast<std::intptr_t>(M.LParam));
        TForm::Dispatch(M);
    }
};

// Collects what the forms hear.
struct TReceived {
    TComponent* Form;
    unsigned Msg;
    std::intptr_t WParam;
    std::intptr_t LParam;
};

// Gives each test its own skin folder, a headless window session and two listening forms, and
// records what the forms hear and which cursors are loaded. Tests that compare messages clear
// FHeard first, as loading the starting skin fills it as well.
class SkinDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep runs at the same time out of each other's folder.
        // The slash at the end lets the tests append file names directly.
        FFolder =
            (fs::temp_directory_path() / ("vantlor-skin-" + std::to_string(::getpid()) + "-" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name()))
                .string() +
            "/";
        // A run that was broken off may have left a folder of the same name, and its files would
        // mix with the new ones.
        fs::remove_all(FFolder);
        fs::create_directories(FFolder + "sub");
        WritePicture(FFolder + "frame.bmp", 8, 6, 1);
        WritePicture(FFolder + "mask.bmp", 8, 6, 2);
        WritePicture(FFolder + "parts.bmp", 4, 4, 3);
        WritePicture(FFolder + "sub/photo.jpg", 5, 3, 4, true);
        WriteText("Skin.ini", kFixtureIni);

        // The session comes before the forms because they get their windows from it; TearDown goes
        // the other way and frees the forms first.
        FSession = std::make_unique<win::backend::HeadlessSession>();
        // The other form is made before the owner on purpose. When the owner still hears a change
        // first, that cannot come from the order of creation.
        FOtherForm = new TListeningForm(nullptr);
        FOwnerForm = new TListeningForm(nullptr);
        FOtherForm->OnSkinMessage = Recorder(FOtherForm);
        FOwnerForm->OnSkinMessage = Recorder(FOwnerForm);
        auto& Screen = TspSkinScreen::Instance();
        // The loader only notes number and file and reports success, so the .cur files named in
        // the fixture need not exist.
        Screen.SetCursorLoader([this](int Number, const std::string& File) {
            FCursors[Number] = File;
            return true;
        });
    }

    void TearDown() override {
        auto& Screen = TspSkinScreen::Instance();
        FreeAndNil(FOwnerForm);
        FreeAndNil(FOtherForm);
        FSession.reset();
        // The screen object is shared and outlives the test, while the loader holds a pointer to
        // this fixture. Left in place, it would be called after the fixture is gone.
        Screen.SetCursorLoader(nullptr);
        fs::remove_all(FFolder);
    }

    // The form is captured along with the fixture, so every entry tells who heard the message and
    // the order across both forms is kept in one list.
    std::function<void(unsigned, std::intptr_t, std::intptr_t)> Recorder(TComponent* Form) {
        return [this, Form](unsigned Msg, std::intptr_t W, std::intptr_t L) {
            FHeard.push_back({Form, Msg, W, L});
        };
    }

    void WriteText(const std::string& Name, const std::string& Text) {
        // Binary mode keeps the line ends as given. The stream is a temporary, so the file is
        // closed before the next statement reads it.
        std::ofstream(FFolder + Name, std::ios::binary) << Text;
    }

    // Rewrites one line of the fixture INI.
    void ReplaceLine(const std::string& From, const std::string& To) {
        // Starts from the constant and not from the file on disk, so a second call undoes the
        // first. A test that needs several changes at once has to edit its own copy.
        std::string Text = kFixtureIni;
        const auto At = Text.find(From);
        // A failed ASSERT leaves only this helper, not the calling test, which would go on with
        // the INI file as it was.
        ASSERT_NE(At, std::string::npos) << From;
        Text.replace(At, From.size(), To);
        WriteText("Skin.ini", Text);
    }

    // Drops the forms and parameters, for tests that care only about the sequence of messages.
    std::vector<unsigned> Messages() const {
        std::vector<unsigned> M;
        for (const auto& H : FHeard)
            M.push_back(H.Msg);
        return M;
    }

    std::string FFolder;
    std::unique_ptr<win::backend::HeadlessSession> FSession;
    TListeningForm* FOwnerForm = nullptr;
    TListeningForm* FOtherForm = nullptr;
    std::vector<TReceived> FHeard;
    std::map<int, std::string> FCursors;
};

// Everything a skin holds, as text: its INI content and the bytes of every picture.
std::string ModelText(TspSkinData& Skin) {
    TMemIniFile Ini("");
    Skin.SaveToCustomIniFile(&Ini);
    TStringList Lines;
    Ini.GetStrings(&Lines);
    std::string Text = Lines.Text();
    // Name and "empty" marker are written even without a picture, so a skin that lost a picture
    // gives a different text from one that has it.
    auto AddPicture = [&Text](const char* Name, TBitmap* B) {
        Text += Name;
        Text += IsPictureEmpty(B) ? ": empty\n" : ": ";
        if (!IsPictureEmpty(B)) {
            TMemoryStream M;
            // Pictures are compared as BMP images whatever file they came from, so one loaded from
            // a JPEG file can be compared byte by byte as well.
            WriteBitmapImage(B, &M);
            Text +=
                std::string(static_cast<const char*>(M.Memory()), static_cast<std::size_t>(M.Size())) + "\n";
        }
    };
    AddPicture("picture", Skin.Picture.get());
    AddPicture("inactive", Skin.InActivePicture.get());
    AddPicture("mask", Skin.MaskPicture.get());
    AddPicture("rollup", Skin.RollUpPicture.get());
    AddPicture("rollupmask", Skin.RollUpMaskPicture.get());
    for (auto& B : Skin.ActivePictures)
        AddPicture("active", B.get());
    return Text;
}

// Width and height of a picture, read from its BMP image.
std::pair<int, int> PictureSize(TBitmap* B) {
    TMemoryStream M;
    WriteBitmapImage(B, &M);
    // Writing leaves the position at the end of the stream; without going back to 0 there would be
    // nothing to read.
    M.SetPosition(0);
    auto S = gdi::ReadBmp(M);
    return {S->Width(), S->Height()};
}

// States what a cleared skin looks like, whether it was cleared on request or by a failed load: no
// lists, pictures or names, system colours, and the change flag down. Heard must hold only the
// messages of that one change, so callers clear the record beforehand.
void ExpectClearedAndTold(TspSkinData& Skin, const std::vector<unsigned>& Heard) {
    EXPECT_TRUE(Skin.Empty);
    EXPECT_FALSE(Skin.ChangeSkinDataProcess);
    EXPECT_TRUE(Skin.ObjectList.empty());
    EXPECT_TRUE(Skin.CtrlList.empty());
    EXPECT_TRUE(Skin.AreaList.empty());
    EXPECT_TRUE(Skin.ActivePictures.empty());
    EXPECT_EQ(Skin.ActivePictureNames.Count(), 0);
    EXPECT_TRUE(IsPictureEmpty(Skin.Picture.get()));
    EXPECT_EQ(Skin.PictureName, "");
    EXPECT_EQ(Skin.GetControlIndex("button"), -1);
    EXPECT_EQ(Skin.SkinColors->cBtnFace, clBtnFace);
    // Each message appears twice because two forms exist. The next round starts only after both
    // have heard the current one.
    const std::vector<unsigned> Change{WM_BEFORECHANGESKINDATA, WM_BEFORECHANGESKINDATA,
                                       WM_CHANGESKINDATA,       WM_CHANGESKINDATA,
                                       WM_AFTERCHANGESKINDATA,  WM_AFTERCHANGESKINDATA};
    EXPECT_EQ(Heard, Change);
}

// ---- loading ---------------------------------------------------------------------------------------

TEST_F(SkinDataTest, AFolderSkinLoadsEveryPart) {
    TspSkinData Skin(FOwnerForm);
    Skin.LoadFromFile(FFolder + "Skin.ini");

    EXPECT_FALSE(Skin.Empty);
    EXPECT_FALSE(Skin.ChangeSkinDataProcess);
    EXPECT_EQ(Skin.SkinName, "Fixture");
    EXPECT_EQ(Skin.AuthorEmail, "tests@example.org");
    EXPECT_EQ(Skin.SkinComments, "small");
    EXPECT_EQ(PictureSize(Skin.Picture.get()), std::make_pair(8, 6));
    EXPECT_EQ(PictureSize(Skin.MaskPicture.get()), std::make_pair(8, 6));
    EXPECT_TRUE(IsPictureEmpty(Skin.InActivePicture.get()));
    ASSERT_EQ(Skin.ActivePictures.size(), 2u);
    EXPECT_EQ(Skin.ActivePictureNames.Get(1), "sub/photo.jpg");
    EXPECT_EQ(PictureSize(Skin.ActivePictures[0].get()), std::make_pair(4, 4));
    EXPECT_EQ(PictureSize(Skin.ActivePictures[1].get()), std::make_pair(5, 3));

    // Cursor numbers start at 1 at the least, the files relative to the folder.
    EXPECT_EQ(Skin.StartCursorIndex, 1);
    EXPECT_EQ(Skin.CursorFileNames.Get(1), "b.cur");
    EXPECT_EQ(FCursors[1], FFolder + "a.cur");
    EXPECT_EQ(FCursors[2], FFolder + "b.cur");

    // FORMINFO: with a mask, the hit-test points that have a zero coordinate take the corner points as
    // read; then the corner points are moved onto the frame border.
    EXPECT_TRUE(EqPoints(Skin.LTPoint, (TPoint{10, 35})));
    // The point keeps its column, and its row moves from 30 to 35, the top of the client area; the
    // bottom points go from 150 to 140 in the same way.
    EXPECT_TRUE(EqPoints(Skin.RTPoint, (TPoint{200, 35})));
    EXPECT_TRUE(EqPoints(Skin.LBPoint, (TPoint{10, 140})));
    EXPECT_TRUE(EqPoints(Skin.RBPoint, (TPoint{200, 140})));
    // The fixture gives 0,4, which counts as null through its zero. The value taken is 10,30, the
    // corner before its move to row 35, so the hit-test points must be filled in first.
    EXPECT_TRUE(EqPoints(Skin.HitTestLTPoint, (TPoint{10, 30})));
    // Neither coordinate is zero, so the point from the skin stays.
    EXPECT_TRUE(EqPoints(Skin.HitTestRTPoint, (TPoint{7, 8})));
    // The skin has no key for this point. It reads as null and takes the lower right corner as
    // read.
    EXPECT_TRUE(EqPoints(Skin.HitTestRBPoint, (TPoint{200, 150})));
    // The skin asks for -2,40,100,120 and the client area is 5,35,205,140. The result encloses
    // both: left stays at -2, the other three edges are pushed out to the client area.
    EXPECT_TRUE(EqRects(Skin.MaskRectArea, (TRect{-2, 35, 205, 140})));
    // The word in the skin is not matched, so the effect falls back to grey scale.
    EXPECT_EQ(Skin.InActiveEffect, ieGrayScale);
    EXPECT_EQ(Skin.BGPictureIndex, -1);
    EXPECT_EQ(Skin.StatusBarName, "statusbar");

    EXPECT_EQ(Skin.PopupWindow->WindowPictureIndex, 0);
    EXPECT_EQ(Skin.HintWindow->FontName, "Tahoma");
    // The skin names only the font; 14 is the height used when none is given.
    EXPECT_EQ(Skin.HintWindow->FontHeight, 14);
    // Colours the skin does not give are black, not the system colours.
    EXPECT_EQ(Skin.SkinColors->cBtnFace, 12632256);
    EXPECT_EQ(Skin.SkinColors->cWindow, 0);

    ASSERT_EQ(Skin.AreaList.size(), 2u);
    EXPECT_EQ(Skin.GetAreaIndex("left"), 1);
    EXPECT_TRUE(EqRects(Skin.AreaList[1]->AreaRect, (TRect{-4, 0, 4, 10})));

    // The entry with an unknown type word is skipped; the others keep their order.
    ASSERT_EQ(Skin.ObjectList.size(), 3u);
    // The number in the INI file is 3, but the skipped entry closes the gap. Indexes are places in
    // the list, not key numbers.
    EXPECT_EQ(Skin.GetIndex("menuitem"), 2);
    // The cast to a reference throws if the entry was built as another type, so a wrong type word
    // fails the test here.
    auto& Max = dynamic_cast<TspDataSkinStdButton&>(*Skin.ObjectList[Skin.GetIndex("maxbutton")]);
    // The section does not contain this hint, so the value is the default.
    EXPECT_EQ(Max.RestoreHint, "Restore");
    EXPECT_EQ(Max.SkinRect.Left, -3);
    EXPECT_TRUE(Skin.ObjectList[0]->Morphing);

    // Look-ups are exact and the first of two names wins; a control entry with an object's type
    // word is skipped.
    ASSERT_EQ(Skin.CtrlList.size(), 5u);
    EXPECT_EQ(Skin.GetControlIndex("first"), -1);
    EXPECT_EQ(Skin.GetControlIndex("button"), 0);
    EXPECT_EQ(Skin.GetControlIndex("Button"), 1);
    EXPECT_EQ(Skin.GetControlIndex("BUTTON"), -1);
    EXPECT_EQ(dynamic_cast<TspDataSkinButtonControl&>(*Skin.CtrlList[0]).FontName, "Verdana");
    // The second entry named "button" stays in the list as a panel although look-ups by name stop
    // at the first one.
    EXPECT_NE(dynamic_cast<TspDataSkinPanelControl*>(Skin.CtrlList[2].get()), nullptr);
    auto& UpDown = dynamic_cast<TspDataSkinUpDownControl&>(*Skin.CtrlList[Skin.GetControlIndex("updown")]);
    EXPECT_TRUE(EqPoints(UpDown.RBPoint, (TPoint{0, 0})));
    EXPECT_EQ(dynamic_cast<TspDataSkinListBox&>(*Skin.CtrlList[4]).VScrollBarName, "vscrollbar");
}

TEST_F(SkinDataTest, CountsBeyondTheEntriesPresentCostNoMoreThanTheKeysPresent) {
    // A damaged description claims a million entries in every list; only two or four keys follow.
    // Missing keys inside the range still give their (empty) entries, as positions depend on them: the
    // lists of names as far as their section has keys, the records up to the last one present.
    std::string Text = kFixtureIni;
    // Works on the local text, so the five changes add up; ReplaceLine would start afresh with
    // each call.
    auto Replace = [&Text](const std::string& From, const std::string& To) {
        const auto At = Text.find(From);
        ASSERT_NE(At, std::string::npos) << From;
        Text.replace(At, From.size(), To);
    };
    Replace("activepicturescount=2", "activepicturescount=1000000");
    // The numbers stand in the order 0, 2, 1 in the file. Entries are placed by number, so c.cur
    // must end up third.
    Replace("cursorscount=2\n0=a.cur\n1=b.cur", "cursorscount=1000000\n0=a.cur\n2=c.cur\n1=b.cur");
    // Number 3 is added and 2 left out, which gives four areas with an unnamed one at index 2.
    Replace("[SKINAREAS]\ncount=2", "[SKINAREAS]\ncount=1000000\n3=far:1,1,2,2");
    Replace("[SKINOBJECTS]\ncount=4", "[SKINOBJECTS]\ncount=1000000");
    Replace("[SKINCONTROLS]\ncount=6", "[SKINCONTROLS]\ncount=1000000");
    WriteText("Skin.ini", Text);

    TspSkinData Skin(nullptr);
    Skin.LoadFromFile(FFolder + "Skin.ini");
    // [PICTURES] and [CURSORS] have five keys each.
    ASSERT_EQ(Skin.ActivePictures.size(), 5u);
    EXPECT_FALSE(Skin.ActivePictures[1]->Empty());
    // Numbers 2 to 4 have no key, yet they get an empty picture each until the five keys of the
    // section are used up.
    EXPECT_TRUE(Skin.ActivePictures[4]->Empty());
    ASSERT_EQ(Skin.CursorFileNames.Count(), 5);
    EXPECT_EQ(Skin.CursorFileNames.Get(2), "c.cur");
    EXPECT_EQ(Skin.CursorFileNames.Get(4), "");
    ASSERT_EQ(Skin.AreaList.size(), 4u);
    EXPECT_EQ(Skin.AreaList[2]->IDName, "");
    EXPECT_EQ(Skin.GetAreaIndex("far"), 3);
    EXPECT_EQ(Skin.ObjectList.size(), 3u);
    EXPECT_EQ(Skin.CtrlList.size(), 5u);

    // A count below the keys present still rules.
    TMemIniFile Ini("");
    Ini.WriteString("S", "listlinecount", "2");
    // Two of the names only look like list lines: "07" and "-1" are not how an index is written,
    // and they must not stretch the list.
    for (const char* Key : {"listline0", "listline1", "listline2", "listline07", "listline-1"})
        Ini.WriteString("S", Key, Key);
    TStringList Lines;
    ReadStrings(&Ini, "S", "list", &Lines);
    // Three proper lines are present, but the stated count of 2 is the smaller number and wins.
    EXPECT_EQ(Lines.Text(), "listline0\nlistline1\n");
    Ini.WriteString("S", "listlinecount", "9");
    // The section has six keys in all, but the last proper line is number 2, so the count of 9
    // comes down to 3.
    EXPECT_EQ(ListCount(&Ini, "S", "listlinecount", "listline"), 3);
}

TEST_F(SkinDataTest, JpegPicturesAreKnownByTheirOwnNameNotTheFolderPath) {
    // The skin lives in a folder whose path holds ".jpg"; its BMP pictures stay BMP pictures.
    const std::string Sub = FFolder + "photos.jpg/";
    fs::create_directories(Sub + "sub");
    for (const char* Name : {"frame.bmp", "mask.bmp", "parts.bmp", "sub/photo.jpg", "Skin.ini"})
        fs::copy_file(FFolder + Name, Sub + Name);
    TspSkinData Skin(nullptr);
    Skin.LoadFromFile(Sub + "Skin.ini");
    ASSERT_FALSE(Skin.Empty);
    EXPECT_EQ(PictureSize(Skin.Picture.get()), std::make_pair(8, 6));
    ASSERT_EQ(Skin.ActivePictures.size(), 2u);
    EXPECT_EQ(PictureSize(Skin.ActivePictures[1].get()), std::make_pair(5, 3));

    // Stored into such a folder, each picture is written in its own name's format.
    const std::string Store = FFolder + "stored.jpeg/";
    // Only the outer folder is made here. StoreToDisk has to create "sub" itself, as the photo is
    // opened there below.
    fs::create_directories(Store);
    Skin.StoreToDisk(Store);
    auto FormatOf = [](const std::string& Path) {
        TFileStream F(Path, fmOpenRead);
        // The format is taken from the content of the file, since the name would only repeat what
        // the test wants to prove.
        return gdi::DetectFormat(F);
    };
    EXPECT_EQ(FormatOf(Store + "frame.bmp"), gdi::PictureFormat::Bmp);
    EXPECT_EQ(FormatOf(Store + "parts.bmp"), gdi::PictureFormat::Bmp);
    EXPECT_EQ(FormatOf(Store + "sub/photo.jpg"), gdi::PictureFormat::Jpeg);
    TspSkinData Stored(nullptr);
    // The stored INI file is called "skin.ini" in lower case, whatever the loaded file was called;
    // with "Skin.ini" a case-sensitive file system would find nothing.
    Stored.LoadFromFile(Store + "skin.ini");
    // Only the lengths are compared. The photo has been through JPEG compression a second time, so
    // its pixels may differ a little while the sizes stay the same.
    EXPECT_EQ(ModelText(Stored).size(), ModelText(Skin).size());
}

TEST_F(SkinDataTest, TheOwnerFormHearsFirstThenEveryOtherFormInOrder) {
    TspSkinData Skin(FOwnerForm);
    Skin.LoadFromFile(FFolder + "Skin.ini");
    // The skin's address travels as WParam, which lets a form tell which skin is changing.
    const auto Skin_ = reinterpret_cast<std::intptr_t>(&Skin);
    ASSERT_EQ(FHeard.size(), 6u);
    const unsigned Order[] = {WM_BEFORECHANGESKINDATA, WM_CHANGESKINDATA, WM_AFTERCHANGESKINDATA};
    for (int I = 0; I < 3; ++I) {
        // The messages alternate between the forms, so even places belong to the owner and odd
        // ones to the other form.
        EXPECT_EQ(FHeard[2 * I].Form, FOwnerForm);
        EXPECT_EQ(FHeard[2 * I + 1].Form, FOtherForm);
        for (int J : {2 * I, 2 * I + 1}) {
            EXPECT_EQ(FHeard[J].Msg, Order[I]);
            EXPECT_EQ(FHeard[J].WParam, Skin_);
            EXPECT_EQ(FHeard[J].LParam, 1000);
        }
    }

    // A skin whose owner is no form tells the forms in their order.
    FHeard.clear();
    TComponent NotAForm(nullptr);
    TspSkinData Other(&NotAForm);
    // Clearing sends the full three rounds even though this skin has nothing loaded.
    Other.ClearSkin();
    ASSERT_EQ(FHeard.size(), 6u);
    // No form is favoured now, and the other form was created first in SetUp.
    EXPECT_EQ(FHeard[0].Form, FOtherForm);
    EXPECT_EQ(FHeard[1].Form, FOwnerForm);
    // The numbers are written out here, so a change to the message constants does not go
    // unnoticed.
    EXPECT_EQ(Messages(), (std::vector<unsigned>{1225, 1225, 1226, 1226, 1227, 1227}));
    // Forms without a window got one to hear it.
    EXPECT_TRUE(FOwnerForm->HandleAllocated());
    EXPECT_TRUE(FOtherForm->HandleAllocated());

    // The order is the screen's: the form shown on top comes first.
    FOwnerForm->Show();
    FHeard.clear();
    Other.ClearSkin();
    ASSERT_EQ(FHeard.size(), 6u);
    EXPECT_EQ(FHeard[0].Form, FOwnerForm);
    EXPECT_EQ(FHeard[1].Form, FOtherForm);

    // A form freed by a receiver during the walk hears nothing more.
    FOwnerForm->OnSkinMessage = [this](unsigned, std::intptr_t, std::intptr_t) { FreeAndNil(FOtherForm); };
    Other.ClearSkin();
    EXPECT_EQ(FOtherForm, nullptr);
}

TEST_F(SkinDataTest, ReceiversSeeTheChangeStateOfTheSkin) {
    TspSkinData Skin(FOwnerForm);
    std::vector<std::pair<bool, bool>> States; // Empty, ChangeSkinDataProcess per message
    FOwnerForm->OnSkinMessage = [&](unsigned, std::intptr_t, std::intptr_t) {
        States.push_back({Skin.Empty, Skin.ChangeSkinDataProcess});
    };
    Skin.LoadFromFile(FFolder + "Skin.ini");
    // Before the change the new skin is still empty; at the change message the data is there but
    // the flag is still up; only the last message finds the flag down. Receivers may therefore
    // read the skin from the second message on.
    EXPECT_EQ(States, (std::vector<std::pair<bool, bool>>{{true, true}, {false, true}, {false, false}}));
}

TEST_F(SkinDataTest, FilesWithoutTheRequiredSectionsChangeNothing) {
    TspSkinData Skin(FOwnerForm);
    Skin.LoadFromFile(FFolder + "Skin.ini");
    const std::string Before = ModelText(Skin);
    FHeard.clear();

    // A file that does not exist is passed over quietly: no exception, no message, and the old
    // skin stays.
    Skin.LoadFromFile(FFolder + "missing.ini");
    // [FORMINFO] is there as a bare heading without keys, and the file is turned down all the
    // same.
    WriteText("NoForm.ini",
              "[VERSION]\nskinname=x\n[PICTURES]\npicture=\n[FORMINFO]\n[SKINOBJECTS]\ncount=0\n"
              "[SKINCONTROLS]\ncount=0\n");
    Skin.LoadFromFile(FFolder + "NoForm.ini");
    // The sections must be checked before the first message goes out; otherwise the forms would
    // hear of a change that does not happen.
    EXPECT_TRUE(FHeard.empty());
    EXPECT_FALSE(Skin.Empty);
    EXPECT_EQ(ModelText(Skin), Before);
}

TEST_F(SkinDataTest, ALoadThatFailsPartWayLeavesAConsistentEmptySkin) {
    struct Case {
        const char* From;
        const char* To;
    };
    const Case Cases[] = {
        {"0=parts.bmp", "0=nothere.bmp"},                   // a missing picture
        {"picture=frame.bmp", "picture=Skin.ini"},          // a file that is no picture
        {"1=sub/photo.jpg", "1=parts.bmp.jpg"},             // a BMP under a JPEG name
        {"itemrect=0,0,4,2", "itemrect=0,0,4"},             // a malformed rectangle
        {"rightbottompoint=200,150", "rightbottompoint=,"}, // a malformed point
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.To);
        WriteText("Skin.ini", kFixtureIni);
        // A good skin is loaded first, so the test also shows that nothing of the old skin
        // survives the failed load.
        TspSkinData Skin(FOwnerForm);
        Skin.LoadFromFile(FFolder + "Skin.ini");
        ASSERT_FALSE(Skin.Empty);
        // Puts BMP content under a JPEG name for the third case. It is made again on every pass,
        // hence the leave to overwrite.
        fs::copy_file(FFolder + "parts.bmp", FFolder + "parts.bmp.jpg", fs::copy_options::overwrite_existing);
        ReplaceLine(C.From, C.To);
        FHeard.clear();
        EXPECT_THROW(Skin.LoadFromFile(FFolder + "Skin.ini"), Exception);
        // The exception reaches the caller only after the three rounds are complete, so no form is
        // left waiting for the end of a change.
        ExpectClearedAndTold(Skin, Messages());
    }
}

TEST_F(SkinDataTest, ClearSkinEmptiesAndTellsTheForms) {
    TspSkinData Skin(FOwnerForm);
    // A skin that was never loaded has black colours, while a cleared one has the system colours,
    // so the two empty states differ here.
    EXPECT_EQ(Skin.SkinColors->cBtnFace, 0);
    Skin.LoadFromFile(FFolder + "Skin.ini");
    FHeard.clear();
    Skin.ClearSkin();
    ExpectClearedAndTold(Skin, Messages());
    EXPECT_EQ(Skin.SkinColors->c3DDkShadow, cl3DDkShadow);
    EXPECT_EQ(Skin.PopupWindow->WindowPictureIndex, -1);
}

// ---- saving and storing ----------------------------------------------------------------------------

TEST_F(SkinDataTest, SavedSkinsReadBackToTheSameModel) {
    TspSkinData Skin(FOwnerForm);
    Skin.LoadFromFile(FFolder + "Skin.ini");
    const std::string Original = ModelText(Skin);

    // Saving over an existing file keeps the sections the writer does not know.
    WriteText("Saved.ini", "[MYSECTION]\nmine=1\n[caption]\nstale=1\n");
    Skin.SaveToFile(FFolder + "Saved.ini");
    TMemIniFile Saved(FFolder + "Saved.ini");
    EXPECT_EQ(Saved.ReadString("MYSECTION", "mine", ""), "1");
    // The writer replaces a section it knows as a whole. Old keys in it are dropped, unlike those
    // of [MYSECTION].
    EXPECT_EQ(Saved.ReadString("caption", "stale", ""), "");
    // The fixture has no version key; saving adds it.
    EXPECT_EQ(Saved.ReadString("VERSION", "ver", ""), "2");
    // The entry with the unknown type word is not written back. The button keeps number 1 because
    // it stood before that entry.
    EXPECT_EQ(Saved.ReadString("SKINOBJECTS", "1", ""), "maxbutton:stdbutton");
    EXPECT_EQ(Saved.ReadString("SKINAREAS", "1", ""), "left:-4,0,4,10");

    TspSkinData Again(nullptr);
    // The saved INI file lies in the same folder as the pictures, so their relative names still
    // lead to the same files.
    Again.LoadFromFile(FFolder + "Saved.ini");
    EXPECT_EQ(ModelText(Again), Original);
}

TEST_F(SkinDataTest, FormInfoWritesEveryKeyInItsOrder) {
    // The expected lines are those of the list of default writes shared with the record tests.
    std::ifstream In(testing_support::SourceDir() + "/tests/skin/model/records-written.ini");
    std::string Line, Expected;
    bool InFormInfo = false;
    while (std::getline(In, Line)) {
        // A heading switches copying on or off, so only the lines between [FORMINFO] and the next
        // heading are collected.
        if (!Line.empty() && Line[0] == '[')
            InFormInfo = Line == "[FORMINFO]";
        else if (InFormInfo && !Line.empty())
            Expected += Line + "\n";
    }
    TspSkinData Skin(nullptr);
    TMemIniFile Empty("");
    // Reading from an INI object without any keys sets the values to their defaults, which is what
    // the shared list records.
    Skin.ReadFormInfo(&Empty);
    TMemIniFile Out("");
    Skin.WriteFormInfo(&Out);
    TStringList Values;
    Out.ReadSectionValues("FORMINFO", &Values);
    std::string Written;
    for (int I = 0; I < Values.Count(); ++I)
        Written += Values.Get(I) + "\n";
    // Both texts hold the lines in order, so a key written in a different place fails as surely as
    // a wrong value.
    EXPECT_EQ(Written, Expected);
}

TEST_F(SkinDataTest, StoredSkinsLoadFromTheirFolder) {
    TspSkinData Skin(FOwnerForm);
    Skin.LoadFromFile(FFolder + "Skin.ini");
    const std::string Store = FFolder + "stored/";
    fs::create_directories(Store);
    Skin.StoreToDisk(Store);

    TspSkinData Stored(nullptr);
    Stored.LoadFromFile(Store + "skin.ini");
    EXPECT_FALSE(Stored.Empty);
    // The JPEG picture is stored as a JPEG file again, so it reads back under its name.
    ASSERT_EQ(Stored.ActivePictures.size(), 2u);
    EXPECT_EQ(PictureSize(Stored.ActivePictures[1].get()), std::make_pair(5, 3));
    // The two skins are compared by what they would save. Pictures are left out of that and only
    // the main one is checked, by its size, further down.
    TMemIniFile A(""), B("");
    Skin.SaveToCustomIniFile(&A);
    Stored.SaveToCustomIniFile(&B);
    TStringList LA, LB;
    A.GetStrings(&LA);
    B.GetStrings(&LB);
    EXPECT_EQ(LA.Text(), LB.Text());
    TMemoryStream M1, M2;
    WriteBitmapImage(Skin.Picture.get(), &M1);
    WriteBitmapImage(Stored.Picture.get(), &M2);
    EXPECT_EQ(M1.Size(), M2.Size());
}

TEST_F(SkinDataTest, AddedAndDeletedPicturesKeepNamesAndPicturesInStep) {
    TspSkinData Skin(nullptr);
    Skin.AddBitMap(FFolder + "parts.bmp");
    Skin.AddBitMap(FFolder + "sub/photo.jpg");
    // The failed call must add neither a name nor a picture. A name entered before the file is
    // read would shift the two lists against each other.
    EXPECT_THROW(Skin.AddBitMap(FFolder + "none.bmp"), Exception);
    ASSERT_EQ(Skin.ActivePictures.size(), 2u);
    // Only the file name is kept; the folder it was added from is dropped.
    EXPECT_EQ(Skin.ActivePictureNames.Get(1), "photo.jpg");
    Skin.DeleteBitMap(0);
    ASSERT_EQ(Skin.ActivePictures.size(), 1u);
    EXPECT_EQ(Skin.ActivePictureNames.Get(0), "photo.jpg");
    EXPECT_EQ(PictureSize(Skin.ActivePictures[0].get()), std::make_pair(5, 3));
}

// ---- compressed skins ------------------------------------------------------------------------------

TEST_F(SkinDataTest, CompressedFilesCarryTheWholeSkin) {
    TspSkinData Skin(FOwnerForm);
    Skin.LoadFromFile(FFolder + "Skin.ini");
    Skin.SaveToCompressedFile(FFolder + "skin.vsk");

    TspSkinData Loaded(FOwnerForm);
    FHeard.clear();
    Loaded.LoadFromCompressedFile(FFolder + "skin.vsk");
    // Loading a compressed file announces itself exactly as loading a folder does.
    EXPECT_EQ(Messages(), (std::vector<unsigned>{1225, 1225, 1226, 1226, 1227, 1227}));
    EXPECT_FALSE(Loaded.Empty);
    // Cursors are not part of a compressed skin.
    EXPECT_EQ(Loaded.CursorFileNames.Count(), 0);
    // The INI text within ModelText includes the cursor names, so they have to go from the source
    // skin before the two can be equal.
    Skin.CursorFileNames.Clear();
    EXPECT_EQ(ModelText(Loaded), ModelText(Skin));
}

TEST_F(SkinDataTest, FolderSkinsWithJpegPicturesCompress) {
    TspSkinData Skin(nullptr);
    Skin.LoadFromFile(FFolder + "Skin.ini");
    // The compressed block carries no cursors, so the skin it is compared with must not have any
    // either.
    Skin.CursorFileNames.Clear();

    // Here the block is built straight from the INI file, without a skin loaded by the test.
    TspCompressedStoredSkin Stored(nullptr);
    Stored.LoadFromIniFile(FFolder + "Skin.ini");
    ASSERT_FALSE(Stored.GetEmpty());
    TspSkinData FromBlock(nullptr);
    FromBlock.LoadCompressedStoredSkin(&Stored);
    EXPECT_EQ(ModelText(FromBlock), ModelText(Skin));

    // A folder whose picture is missing leaves the block as it was.
    TMemoryStream Before;
    Stored.SaveToCompressStream(&Before);
    ReplaceLine("0=parts.bmp", "0=nothere.bmp");
    EXPECT_THROW(Stored.LoadFromIniFile(FFolder + "Skin.ini"), Exception);
    TMemoryStream After;
    Stored.SaveToCompressStream(&After);
    // Sizes are compared, not bytes. A block emptied or cut short by the failed call would show up
    // as a different size.
    EXPECT_EQ(Before.Size(), After.Size());
}

// Writes a compressed skin file: header version, stated length, then the data.
void WriteBlockFile(const std::string& Path, std::int32_t Version, std::int32_t Length,
                    const std::string& Data) {
    TFileStream F(Path, fmCreate);
    // Version and length are given apart from the data, so a test can state a length that does not
    // match. The two numbers take eight bytes in front of the data.
    const std::int32_t Header[2] = {Version, Length};
    F.WriteBuffer(Header, 8);
    if (!Data.empty()) F.WriteBuffer(Data.data(), static_cast<std::int64_t>(Data.size()));
}

std::string CompressedDataOf(TspSkinData& Skin) {
    TspCompressedStoredSkin Stored(nullptr);
    Stored.LoadFromSkinData(&Skin);
    auto* M = Stored.CompressedData();
    // The stream belongs to Stored, which is destroyed on return, so its bytes are copied out.
    // They do not include the eight-byte file header.
    return std::string(static_cast<const char*>(M->Memory()), static_cast<std::size_t>(M->Size()));
}

TEST_F(SkinDataTest, CompressedFilesWithABadHeaderOrLengthAreRefused) {
    TspSkinData Source(nullptr);
    Source.LoadFromFile(FFolder + "Skin.ini");
    const std::string Data = CompressedDataOf(Source);
    const auto Size = static_cast<std::int32_t>(Data.size());

    struct Case {
        const char* What;
        std::int32_t Version;
        std::int32_t Length;
    };
    // The data written is the same good block each time; only the header is wrong, so the header
    // alone must cause the refusal.
    const Case Refused[] = {
        {"a version above 3", 4, Size},
        {"a length beyond the file", 2, Size + 1},
        {"a negative length", 2, -1},
        {"an empty block", 2, 0},
    };
    for (const auto& C : Refused) {
        SCOPED_TRACE(C.What);
        WriteBlockFile(FFolder + "bad.vsk", C.Version, C.Length, Data);
        TspCompressedStoredSkin Stored(nullptr);
        // A bad header does not raise an exception, so callers have to look at GetEmpty to learn
        // that nothing was loaded.
        Stored.LoadFromCompressFile(FFolder + "bad.vsk");
        EXPECT_TRUE(Stored.GetEmpty());

        TspSkinData Skin(FOwnerForm);
        Skin.LoadFromFile(FFolder + "Skin.ini");
        const std::string Before = ModelText(Skin);
        FHeard.clear();
        Skin.LoadFromCompressedFile(FFolder + "bad.vsk");
        // The header is checked before the change begins: the old skin stays and no form is told.
        // Damaged data behind a good header ends differently, with a cleared skin.
        EXPECT_TRUE(FHeard.empty());
        EXPECT_EQ(ModelText(Skin), Before);
    }
    // Version 3 and a length shorter than the file are accepted.
    WriteBlockFile(FFolder + "ok.vsk", 3, Size, Data + "trailing");
    TspCompressedStoredSkin Stored(nullptr);
    Stored.LoadFromCompressFile(FFolder + "ok.vsk");
    // Exactly the stated number of bytes is taken, and the text after them is left out of the
    // block.
    EXPECT_EQ(Stored.CompressedData()->Size(), Size);
}

TEST_F(SkinDataTest, DamagedCompressedDataLeavesAConsistentEmptySkin) {
    TspSkinData Source(nullptr);
    Source.LoadFromFile(FFolder + "Skin.ini");
    std::string Data = CompressedDataOf(Source);
    // One block breaks off half-way and the other is not compressed data at all. Their headers
    // state the true length, so both get past the header check and fail later.
    const std::string Cases[] = {Data.substr(0, Data.size() / 2), std::string(40, 'x')};
    for (const auto& Bad : Cases) {
        WriteBlockFile(FFolder + "bad.vsk", 2, static_cast<std::int32_t>(Bad.size()), Bad);
        TspSkinData Skin(FOwnerForm);
        Skin.LoadFromFile(FFolder + "Skin.ini");
        FHeard.clear();
        // By now the old skin has been given up, so the load throws and leaves an empty skin, with
        // the three message rounds completed.
        EXPECT_THROW(Skin.LoadFromCompressedFile(FFolder + "bad.vsk"), Exception);
        ExpectClearedAndTold(Skin, Messages());
    }
}

// A payload of the given version: the pictures it carries are given in order as (flag, image).
std::string Payload(std::int32_t Version, int Pictures, const std::string& Ini) {
    TMemoryStream M;
    // The payload starts with its own version number, apart from the one in the file header. Then
    // come the pictures, the count of active pictures and the INI text up to the end, and the
    // whole is compressed.
    M.WriteBuffer(&Version, 4);
    gdi::Surface S(3, 2, 24);
    for (int I = 0; I < Pictures; ++I) {
        // In this layout a flag of 0 goes with an image that follows, in spite of the name of the
        // variable.
        const unsigned char Present = 0;
        M.WriteBuffer(&Present, 1);
        gdi::WriteBmp(M, S);
    }
    // No active pictures follow, so the INI text can start directly after the count.
    const std::int32_t Count = 0;
    M.WriteBuffer(&Count, 4);
    M.WriteBuffer(Ini.data(), static_cast<std::int64_t>(Ini.size()));
    TMemoryStream Z;
    CompressStream(&M, &Z);
    return std::string(static_cast<const char*>(Z.Memory()), static_cast<std::size_t>(Z.Size()));
}

TEST_F(SkinDataTest, PayloadVersionsCarryTheirPictures) {
    const std::string Ini =
        "[VERSION]\r\nskinname=old\r\n[PICTURES]\r\npicture=p.bmp\r\ninactivepicture=i.bmp\r\n"
        "rolluppicture=r.bmp\r\n[FORMINFO]\r\nborderwidth=3\r\n";
    struct Case {
        std::int32_t Version;
        int Pictures;
        // Main picture and mask are expected in every version, so only the other three have a
        // column.
        bool InActive, RollUp, RollUpMask;
    };
    // Version 0 has picture and mask, 1 adds the two roll-up pictures, 2 adds the inactive one,
    // and 3 has lost the roll-up pair: 2, 4, 5 and 3 images. A wrong number here would make the
    // reader take image bytes for the count or the text.
    const Case Cases[] = {{0, 2, false, false, false},
                          {1, 4, false, true, true},
                          {2, 5, true, true, true},
                          {3, 3, true, false, false}};
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Version);
        const std::string Data = Payload(C.Version, C.Pictures, Ini);
        // The file header stays at version 2 throughout; only the number inside the payload
        // changes.
        WriteBlockFile(FFolder + "v.vsk", 2, static_cast<std::int32_t>(Data.size()), Data);
        TspSkinData Skin(nullptr);
        Skin.LoadFromCompressedFile(FFolder + "v.vsk");
        EXPECT_FALSE(Skin.Empty);
        EXPECT_EQ(Skin.SkinName, "old");
        // This value stands at the end of the INI text, so it is right only if the reader passed
        // over exactly the images present.
        EXPECT_EQ(Skin.BorderWidth, 3);
        EXPECT_FALSE(IsPictureEmpty(Skin.Picture.get()));
        EXPECT_FALSE(IsPictureEmpty(Skin.MaskPicture.get()));
        EXPECT_EQ(!IsPictureEmpty(Skin.InActivePicture.get()), C.InActive);
        EXPECT_EQ(!IsPictureEmpty(Skin.RollUpPicture.get()), C.RollUp);
        EXPECT_EQ(!IsPictureEmpty(Skin.RollUpMaskPicture.get()), C.RollUpMask);
        // The names come from the INI text even where the payload carries no picture.
        EXPECT_EQ(Skin.InActivePictureName, "i.bmp");
    }
    // A payload version above 3 ends the load with the skin cleared.
    const std::string Data = Payload(4, 5, Ini);
    WriteBlockFile(FFolder + "v.vsk", 2, static_cast<std::int32_t>(Data.size()), Data);
    TspSkinData Skin(FOwnerForm);
    Skin.LoadFromFile(FFolder + "Skin.ini");
    FHeard.clear();
    // No exception is expected here. A version of 4 in the file header would have left the old
    // skin in place, but inside the payload it is seen only after the change has begun.
    Skin.LoadFromCompressedFile(FFolder + "v.vsk");
    ExpectClearedAndTold(Skin, Messages());
}

TEST_F(SkinDataTest, EmptyBlocksWriteNoFile) {
    TspCompressedStoredSkin Stored(nullptr);
    Stored.SaveToCompressFile(FFolder + "none.vsk");
    EXPECT_FALSE(FileExists(FFolder + "none.vsk"));
}

// ---- skin lists ------------------------------------------------------------------------------------

TEST_F(SkinDataTest, SkinListsSelectTheirItemBySkinIndex) {
    TspSkinData Source(nullptr);
    Source.LoadFromFile(FFolder + "Skin.ini");
    TspCompressedSkinList List(nullptr);
    for (int I = 0; I < 3; ++I) {
        auto* Item = List.Skins()->Add();
        // New items are numbered from 0 and get a name at once, which also serves as their display
        // name.
        EXPECT_EQ(Item->Name, "spSkin" + std::to_string(I));
        EXPECT_EQ(Item->DisplayName(), Item->Name);
        Item->StoredSkin()->LoadFromSkinData(&Source);
    }

    TspSkinData Skin(nullptr);
    Skin.SetSkinIndex(5); // no list: only stored
    EXPECT_EQ(Skin.SkinIndex(), 5);
    Skin.SetSkinIndex(0);
    // Giving the skin a list loads the item at the current index straight away, which is why the
    // index was set back to 0 first.
    Skin.SetSkinList(&List);
    EXPECT_FALSE(Skin.Empty);
    Skin.SetSkinIndex(5); // outside the list: ignored
    EXPECT_EQ(Skin.SkinIndex(), 0);
    Skin.SetSkinIndex(2);
    EXPECT_EQ(Skin.SkinIndex(), 2);
    // The three items hold the same skin, so the name shows that something is loaded, while the
    // index above shows which item was chosen.
    EXPECT_EQ(Skin.SkinName, "Fixture");
}

} // namespace

#pragma once
// A small skin folder for the skinned control bases: one picture whose every pixel carries its own
// coordinates (x in red, y in green), one mask, and a description for each resize mode, a description
// of another family and one without a picture. Controls are placed on a host panel of a known colour.

#include "skin/bases/SkinControl.h"
#include "skin/bases/SkinGraphicControl.h"
#include "skin/bases/SkinToolBarSeam.h"
#include "skin/model/SkinDataComponent.h"
#include "tests/support/HeadlessGuiTest.h"
#include "tests/support/TempFolder.h"

#include "platform/gdi/Codec.h"
#include "platform/gdi/Graphics.h"
#include "platform/gdi/Surface.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace skin_controls_test {

// The colour of picture pixel (x, y).
inline TColor Coded(int X, int Y) {
    return static_cast<TColor>(X | (Y << 8) | (0x40 << 16));
}

// Layout of parts.bmp (24 x 16):
//   fixed  (0,0)-(6,4)     mode 0
//   horz   (8,0)-(16,4)    mode 2: left end 2, right end 2
//   vert   (16,0)-(20,8)   mode 3: top end 2, bottom end 2
//   nine   (0,8)-(8,16)    mode 1: corners 2 x 2, client (2,2)-(6,6)
//   tiles  (8,8)-(16,16)   mode 1 with its client stretched
inline const char* const kSkinIni = R"([VERSION]
skinname=Controls
[PICTURES]
activepicturescount=6
0=parts.bmp
1=mask.bmp
2=look.bmp
3=corners8x8.bmp
4=corners8x4.bmp
5=corners4x8.bmp
[FORMINFO]
clientrect=0,0,1,1
[SKINOBJECTS]
count=0
[SKINCONTROLS]
count=16
0=fixed:panel
1=horz:panel
2=vert:panel
3=nine:panel
4=empty:panel
5=label:stdlabel
6=nopicture:panel
7=masked:panel
8=flat:panel
9=emptyclient:panel
10=tiles:panel
11=cursor:panel
12=look:panel
13=maskednine:panel
14=maskedhorz:panel
15=maskedvert:panel
[fixed]
pictureindex=0
skinrect=0,0,6,4
clientrect=1,1,5,3
[horz]
pictureindex=0
skinrect=8,0,16,4
lefttoppoint=2,0
righttoppoint=6,0
clientrect=2,0,6,4
[vert]
pictureindex=0
skinrect=16,0,20,8
lefttoppoint=0,2
leftbottompoint=0,6
clientrect=0,2,4,6
[nine]
pictureindex=0
skinrect=0,8,8,16
lefttoppoint=2,2
righttoppoint=6,2
leftbottompoint=2,6
rightbottompoint=6,6
clientrect=2,2,6,6
[empty]
pictureindex=0
maskpictureindex=1
skinrect=0,0,0,0
[label]
fontcolor=255
[nopicture]
skinrect=0,0,6,4
[masked]
pictureindex=0
maskpictureindex=1
skinrect=0,0,6,4
[flat]
pictureindex=0
skinrect=8,0,16,4
lefttoppoint=4,0
righttoppoint=4,0
clientrect=4,0,4,4
[emptyclient]
pictureindex=0
skinrect=0,8,8,16
lefttoppoint=2,2
righttoppoint=6,2
leftbottompoint=2,6
rightbottompoint=6,6
clientrect=2,2,2,6
[tiles]
pictureindex=0
skinrect=8,8,16,16
lefttoppoint=2,2
righttoppoint=6,2
leftbottompoint=2,6
rightbottompoint=6,6
clientrect=2,2,6,6
stretcheffect=1
stretchtype=sthorz
[look]
pictureindex=2
skinrect=0,0,12,12
lefttoppoint=3,3
righttoppoint=9,3
leftbottompoint=3,9
rightbottompoint=9,9
clientrect=3,3,9,9
[maskednine]
pictureindex=0
maskpictureindex=3
skinrect=0,8,8,16
lefttoppoint=2,2
righttoppoint=6,2
leftbottompoint=2,6
rightbottompoint=6,6
clientrect=2,2,6,6
[maskedhorz]
pictureindex=0
maskpictureindex=4
skinrect=8,0,16,4
lefttoppoint=2,1
righttoppoint=6,1
clientrect=2,1,6,3
[maskedvert]
pictureindex=0
maskpictureindex=5
skinrect=16,0,20,8
lefttoppoint=1,2
leftbottompoint=1,6
clientrect=1,2,3,6
[cursor]
pictureindex=0
cursorindex=2
skinrect=0,0,6,4
)";

// The picture of "look", to be seen: a 12 x 12 frame with orange 3 x 3 corners, yellow top and bottom
// bands and green side bands dotted every other pixel, and a checked 6 x 6 client.
constexpr TColor kLookCorner = 0x0080FF;
constexpr TColor kLookBand = 0x00FFFF;
constexpr TColor kLookSide = 0x00A000;
constexpr TColor kLookDot = 0x400000;
inline TColor Look(int X, int Y) {
    const bool Left = X < 3, Right = X >= 9, Top = Y < 3, Bottom = Y >= 9;
    if ((Left || Right) && (Top || Bottom)) return kLookCorner;
    if (Top || Bottom) return (X + Y) % 2 ? kLookDot : kLookBand;
    if (Left || Right) return (X + Y) % 2 ? kLookDot : kLookSide;
    return ((X - 3) / 2 + (Y - 3) / 2) % 2 ? 0xC0C0C0 : 0xFFFFFF;
}

// The mask of "masked": a 6 x 4 picture whose left half is black (the control's) and right half white.
inline bool MaskedIn(int X, int /*Y*/) {
    return X < 3;
}

// The masks of "maskednine", "maskedhorz" and "maskedvert": black but for the four corner pixels.
inline TColor CornersCut(int X, int Y, int W, int H) {
    return (X == 0 || X == W - 1) && (Y == 0 || Y == H - 1) ? 0xFFFFFF : 0;
}

inline void WritePicture(const std::string& Path, int W, int H,
                         const std::function<TColor(int, int)>& Colour) {
    gdi::Surface S(W, H, 24);
    for (int Y = 0; Y < H; ++Y)
        for (int X = 0; X < W; ++X) {
            const TColor C = Colour(X, Y);
            std::uint8_t* P = S.Row(Y) + X * 3;
            P[0] = static_cast<std::uint8_t>((C >> 16) & 0xFF);
            P[1] = static_cast<std::uint8_t>((C >> 8) & 0xFF);
            P[2] = static_cast<std::uint8_t>(C & 0xFF);
        }
    TFileStream F(Path, fmCreate);
    gdi::WriteBmp(F, S);
}

// A control of the bases with its protected state in reach and its paints counted.
template <class TBase> class TProbe : public TBase {
public:
    using TBase::ControlIndex;
    using TBase::CursorIndex;
    using TBase::NewClRect;
    using TBase::ResizeMode;
    using TBase::TBase;
    int Paints = 0;

protected:
    void Paint() override {
        ++Paints;
        TBase::Paint();
    }
};

using TWindowed = TProbe<TspSkinCustomControl>;
using TWindowless = TProbe<TspGraphicSkinCustomControl>;

// A windowed control that paints its frame as four border images.
class TBordered : public TWindowed {
public:
    TBordered(TComponent* AOwner, bool FillClient) : TWindowed(AOwner) {
        UseBorderImages = true;
        DrawSkinClient = FillClient;
    }
};

// A plain windowed parent of one colour.
class THost : public TCustomControl {
public:
    explicit THost(TComponent* AOwner) : TCustomControl(AOwner) { ControlStyle.Include(csAcceptsControls); }
};

constexpr TColor kHostColor = 0x0000FF; // the host panel: pure red
constexpr TColor kMarker = 0x00123456;  // what a render bitmap holds before the control paints

// A description a test suite adds to the fixture skin: its "name:kind" entry and its section's keys.
struct TExtraControl {
    std::string Entry;
    std::string Keys;
};

// A picture a test suite adds to the fixture skin; its index follows the fixture's own pictures.
struct TExtraPicture {
    std::string FileName;
    int Width = 1, Height = 1;
    std::function<TColor(int, int)> Colour;
};

constexpr int kFixturePictures = 6;
constexpr int kFixtureControls = 16;

// The fixture skin with the suite's own pictures and descriptions added after the fixture's.
inline std::string ComposeSkinIni(const std::vector<TExtraPicture>& Pictures,
                                  const std::vector<TExtraControl>& Controls) {
    std::string Ini = kSkinIni;
    auto Replace = [&Ini](const std::string& From, const std::string& To) {
        Ini.replace(Ini.find(From), From.size(), To);
    };
    std::string PictureLines;
    for (std::size_t I = 0; I < Pictures.size(); ++I)
        PictureLines += std::to_string(kFixturePictures + I) + "=" + Pictures[I].FileName + "\n";
    Replace("activepicturescount=6\n",
            "activepicturescount=" + std::to_string(kFixturePictures + Pictures.size()) + "\n");
    Replace("5=corners4x8.bmp\n", "5=corners4x8.bmp\n" + PictureLines);
    std::string ControlLines, Sections;
    for (std::size_t I = 0; I < Controls.size(); ++I) {
        ControlLines += std::to_string(kFixtureControls + I) + "=" + Controls[I].Entry + "\n";
        Sections += "[" + Controls[I].Entry.substr(0, Controls[I].Entry.find(':')) + "]\n" + Controls[I].Keys;
        if (!Controls[I].Keys.empty() && Controls[I].Keys.back() != '\n') Sections += "\n";
    }
    Replace("[SKINCONTROLS]\ncount=16\n",
            "[SKINCONTROLS]\ncount=" + std::to_string(kFixtureControls + Controls.size()) + "\n");
    Replace("15=maskedvert:panel\n", "15=maskedvert:panel\n" + ControlLines);
    return Ini + Sections;
}

class SkinControlTest : public HeadlessGuiTest {
protected:
    // What a suite adds to the fixture skin (each control family's descriptions live with its tests).
    virtual std::vector<TExtraPicture> ExtraPictures() const { return {}; }
    virtual std::vector<TExtraControl> ExtraControls() const { return {}; }

    void SetUp() override {
        HeadlessGuiTest::SetUp();
        for (const TExtraPicture& P : ExtraPictures())
            WritePicture(FFolder / P.FileName, P.Width, P.Height, P.Colour);
        WritePicture(FFolder / "parts.bmp", 24, 16, Coded);
        WritePicture(FFolder / "mask.bmp", 6, 4, [](int X, int Y) { return MaskedIn(X, Y) ? 0 : 0xFFFFFF; });
        WritePicture(FFolder / "look.bmp", 12, 12, Look);
        for (auto [W, H] : {std::pair{8, 8}, std::pair{8, 4}, std::pair{4, 8}})
            WritePicture(FFolder / ("corners" + std::to_string(W) + "x" + std::to_string(H) + ".bmp"), W, H,
                         [W, H](int X, int Y) { return CornersCut(X, Y, W, H); });
        FFolder.Write("Skin.ini", ComposeSkinIni(ExtraPictures(), ExtraControls()));
        FSkin = new TspSkinData(FOwner.get());
        FSkin->LoadFromFile(FFolder / "Skin.ini");
        FHost = new THost(FOwner.get());
        FHost->SetColor(kHostColor);
        FHost->SetBounds(0, 0, 120, 80);
        FHost->HandleNeeded();
    }
    void TearDown() override {
        SetSkinToolBarCentring(nullptr);
        HeadlessGuiTest::TearDown();
    }

    // A control of kind T on the host at R, bound to the fixture skin under Name (no skin for "").
    template <class T, class... A> T* Make(const std::string& Name, TRect R, A... Args) {
        auto* C = new T(FOwner.get(), Args...);
        C->SkinDataName = Name;
        C->SetParent(FHost);
        C->SetBoundsRect(R);
        if (!Name.empty()) C->SetSkinData(FSkin);
        return C;
    }

    // What the control paints into a bitmap of its size that held kMarker.
    static std::unique_ptr<TBitmap> Render(TControl* C, int W = -1, int H = -1) {
        auto B = std::make_unique<TBitmap>();
        B->SetPixelFormat(pf32bit);
        B->SetSize(W < 0 ? C->Width() : W, H < 0 ? C->Height() : H);
        B->Canvas()->Brush()->SetColor(kMarker);
        B->Canvas()->FillRect(TRect{0, 0, B->Width(), B->Height()});
        C->Perform(win::WM_PAINT, reinterpret_cast<win::WPARAM>(B->Canvas()->Handle()), 0);
        return B;
    }
    static TColor At(TBitmap& B, int X, int Y) { return B.Canvas()->Pixels(X, Y); }
    static TColor ButtonFace() { return ColorToRGB(clBtnFace); }

    testing_support::TempFolder FFolder;
    TspSkinData* FSkin = nullptr;
    THost* FHost = nullptr;
};

} // namespace skin_controls_test

// Links into bitmaps, the owning bitmap list, and the PCX reader.

#include "platform/core/Exception.h"
#include "platform/core/Stream.h"
#include "skin/model/SPUtils.h"
#include "skin/model/SpEffBmp.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Covers rectangles that point into a bitmap, the list that owns such bitmaps, and reading PCX
// pictures. A link carries a name, a rectangle and a plain pointer to its bitmap, and the tests
// follow these through streaming, copying, drawing and the search for holes. The PCX tests
// assemble a file in memory with Pcx, feed it through Load and compare pixels with Entry, which
// repeats the palette formula of the trailer. Bitmaps given a known pixel beforehand show whether
// a refused file changed anything.
TEST(SpBitmapLinks, StreamRoundTripWithoutTheBitmap) {
    TspBitmap B;
    B.SetName("Frame");
    B.SetSize(4, 4);
    auto Link = B.GetBitmapLink(TRect(1, 2, 3, 4));
    EXPECT_EQ(Link->Name(), "Frame");
    EXPECT_EQ(Link->LinkBitmap, &B);
    TMemoryStream Stream;
    Link->SaveToStream(&Stream);
    // A 4-byte length, the 5 letters of the name and four 4-byte coordinates make 25 bytes.
    EXPECT_EQ(Stream.Size(), 4 + 5 + 16);
    Stream.SetPosition(0);
    TspBitmapLink Fresh;
    Fresh.LoadFromStream(&Stream);
    EXPECT_EQ(Fresh.Name(), "Frame");
    EXPECT_EQ(Fresh.Rect(), TRect(1, 2, 3, 4));
    // The pointer is not streamed, so a loaded link stays unassigned until its bitmap is set.
    EXPECT_EQ(Fresh.LinkBitmap, nullptr);
    EXPECT_FALSE(Fresh.GetAssigned());
    EXPECT_TRUE(Link->GetAssigned());
    auto FromText = B.GetBitmapLink("5, 6, 7, 8");
    // The rectangle is kept although it lies outside the 4 x 4 bitmap.
    EXPECT_EQ(FromText->Rect(), TRect(5, 6, 7, 8));
    // One unreadable number discards the whole rectangle; the 5 is not kept.
    EXPECT_EQ(B.GetBitmapLink("5, x")->Rect(), TRect(0, 0, 0, 0));
    TspBitmapLink Copy;
    Copy.Assign(Link.get());
    EXPECT_EQ(Copy.Rect(), Link->Rect());
    // Copying a link shares the bitmap and duplicates no pixels.
    EXPECT_EQ(Copy.LinkBitmap, &B);
}

TEST(SpBitmapLinks, DrawingTakesTheLinksRectangle) {
    TspBitmap B;
    B.SetSize(4, 4);
    B.SetPixel(2, 1, 0xFF123456);
    TspBitmap Target;
    Target.SetSize(4, 4);
    // The link's top-left corner (2, 1) lands on the target's (0, 0).
    B.GetBitmapLink(TRect(2, 1, 4, 3))->Draw(&Target, 0, 0);
    EXPECT_EQ(Target.GetPixel(0, 0), 0xFF123456u);
    TspBitmap Untouched;
    Untouched.SetSize(4, 4);
    B.GetBitmapLink(TRect(2, 1, 2, 3))->Draw(&Untouched, 0, 0); // no width: nothing
    EXPECT_EQ(Untouched.GetPixel(0, 0), 0u);
}

TEST(SpBitmapLinks, MaskedAreas) {
    TspBitmap B;
    B.SetSize(120, 70);
    B.Clear(0xFFFFFFFF);
    auto Check = [&](const TRect& R, const TRect& Margins) {
        auto Link = B.GetBitmapLink(R);
        // This scan fills the three flags read below, so it has to run first.
        Link->CheckingMasked(Margins);
        return std::array<bool, 3>{Link->CornersMasked(), Link->EdgesMasked(), Link->CenterMasked()};
    };
    using F = std::array<bool, 3>;
    EXPECT_EQ(Check(TRect(100, 50, 110, 60), TRect(2, 2, 2, 2)), (F{false, false, false}));
    // Masking all ones with the key yields the key itself. Column 109 is the last of 100 to 109,
    // so the hole sits in the top right corner.
    B.SetPixel(109, 50, 0xFFFFFFFF & spTransparentVar);
    EXPECT_EQ(Check(TRect(100, 50, 110, 60), TRect(2, 2, 2, 2)), (F{true, false, false}));
    B.SetPixel(109, 50, 0xFFFFFFFF);
    // Relative to the link this is (5, 5), inside the centre of 2 to 7. Partial alpha already
    // counts as a hole.
    B.SetPixel(105, 55, 0x80FFFFFF);
    EXPECT_EQ(Check(TRect(100, 50, 110, 60), TRect(2, 2, 2, 2)), (F{false, false, true}));
    // With no margins there are no corners or edges, and the whole rectangle is centre.
    EXPECT_EQ(Check(TRect(100, 50, 110, 60), TRect(0, 0, 0, 0)), (F{false, false, true}));
    B.SetPixel(105, 55, cspNone); // never a hole
    EXPECT_EQ(Check(TRect(100, 50, 110, 60), TRect(0, 0, 0, 0)), (F{false, false, false}));
    // Relative position (5, 1) is in the top strip between the two corners.
    B.SetPixel(105, 51, 0x00FFFFFF);
    EXPECT_EQ(Check(TRect(100, 50, 110, 60), TRect(2, 2, 2, 2)), (F{false, true, false}));
    // Reaching past the bitmap's edge counts the outside positions as holes.
    EXPECT_EQ(Check(TRect(115, 10, 125, 20), TRect(0, 0, 0, 0)), (F{false, false, true}));
}

TEST(SpBitmapLinks, ListOwnsAndFindsByName) {
    TspBitmapList List;
    auto Frame = std::make_unique<TspBitmap>();
    Frame->SetName("Frame");
    // The raw pointer is taken before the move empties Frame; it is valid until the list is
    // cleared.
    TspBitmap* FramePtr = Frame.get();
    List.Add(std::move(Frame));
    List.Add(std::make_unique<TspBitmap>());
    EXPECT_EQ(List.GetImage(-1), nullptr);
    // The list holds two bitmaps, so 2 is the first index past the end.
    EXPECT_EQ(List.GetImage(2), nullptr);
    EXPECT_EQ(List.GetImage(0), FramePtr);
    EXPECT_EQ(List.GetBitmapByName("FRAME"), FramePtr);
    EXPECT_EQ(List.GetBitmapByName("Button"), nullptr);
    EXPECT_EQ(List.GetBitmapLink("frame", TRect(1, 1, 2, 2))->LinkBitmap, FramePtr);
    EXPECT_EQ(List.GetBitmapLink("nothing", "1,1,2,2"), nullptr);
    TspBitmap Stranger;
    // A bitmap that is not in the list gets no link, even when it exists.
    EXPECT_EQ(List.GetBitmapLink(&Stranger, TRect(0, 0, 1, 1)), nullptr);
    List.Clear();
    EXPECT_EQ(List.Count(), 0);
}

// A PCX file: header, data, and for palettes other than the default one a 769-byte trailer whose
// entry i is (i, 255 - i, 7).
std::vector<std::uint8_t> Pcx(int W, int H, int BytesPerLine, std::uint8_t Encoding,
                              const std::vector<std::uint8_t>& Data, std::uint8_t Version = 5,
                              bool Trailer = true, std::uint8_t Maker = 10) {
    std::vector<std::uint8_t> F(128, 0);
    F[0] = Maker;
    F[1] = Version;
    F[2] = Encoding;
    F[3] = 8;
    // The header stores the last column and row, low byte first, with the minimums left at 0: a
    // width of 2 is written as 1.
    F[8] = static_cast<std::uint8_t>(W - 1);
    F[9] = static_cast<std::uint8_t>((W - 1) >> 8);
    F[10] = static_cast<std::uint8_t>(H - 1);
    F[11] = static_cast<std::uint8_t>((H - 1) >> 8);
    F[65] = 1;
    F[66] = static_cast<std::uint8_t>(BytesPerLine);
    F[67] = static_cast<std::uint8_t>(BytesPerLine >> 8);
    F.insert(F.end(), Data.begin(), Data.end());
    if (Trailer) {
        // The byte 12 announces the 256 colours that follow.
        F.push_back(12);
        for (int I = 0; I < 256; ++I) {
            F.push_back(static_cast<std::uint8_t>(I));
            F.push_back(static_cast<std::uint8_t>(255 - I));
            F.push_back(7);
        }
    }
    return F;
}

void Load(TspBitmap& B, const std::vector<std::uint8_t>& File) {
    TMemoryStream Stream;
    Stream.WriteBuffer(File.data(), File.size());
    // Writing leaves the position at the end, so the reader would otherwise find nothing.
    Stream.SetPosition(0);
    B.LoadFromPcxStream(&Stream);
}

TspColor Entry(int I) {
    // Entry 5 is 0xFF05FA07.
    return 0xFF000000u | (I << 16) | ((255 - I) << 8) | 7;
}

TEST(SpPcx, RunLengthImageWithItsPalette) {
    TspBitmap B;
    // A byte with its two top bits set is a run whose low six bits are the count: 0xC2 0x05 gives
    // two pixels of entry 5.
    Load(B, Pcx(2, 2, 2, 1, {0xC2, 0x05, 0xC2, 0x07}));
    ASSERT_EQ(B.Width(), 2);
    ASSERT_EQ(B.Height(), 2);
    EXPECT_EQ(B.GetPixel(0, 0), Entry(5));
    EXPECT_EQ(B.GetPixel(1, 0), Entry(5));
    EXPECT_EQ(B.GetPixel(0, 1), Entry(7));
    EXPECT_EQ(B.GetPixel(1, 1), Entry(7));
    // A run of 0 writes nothing; literal bytes below 192 are copied; the maker 205 counts as 10.
    Load(B, Pcx(2, 2, 2, 1, {0xC0, 0x09, 0x01, 0x02, 0xC2, 0x03}, 5, true, 205));
    EXPECT_EQ(B.GetPixel(0, 0), Entry(1));
    EXPECT_EQ(B.GetPixel(1, 0), Entry(2));
    EXPECT_EQ(B.GetPixel(1, 1), Entry(3));
}

TEST(SpPcx, DefaultPaletteIgnoresTheTrailerAndRawDataIsCopied) {
    TspBitmap B;
    Load(B, Pcx(2, 1, 2, 0, {0x0C, 0x0F}, 3, true));
    EXPECT_EQ(B.GetPixel(0, 0), 0xFF0000FFu); // standard colour 12: blue
    EXPECT_EQ(B.GetPixel(1, 0), 0xFFFFFFFFu);
    // Padding bytes of a line beyond the width are skipped.
    Load(B, Pcx(1, 2, 2, 0, {0x01, 0x63, 0x02, 0x63}, 5, true));
    // Each line has two bytes for one pixel, so row 1 starts at the third byte, 0x02.
    EXPECT_EQ(B.GetPixel(0, 1), Entry(2));
}

TEST(SpPcx, WrongMakerIsIgnored) {
    TspBitmap B;
    B.SetSize(1, 1);
    B.SetPixel(0, 0, 0x11223344);
    // A foreign maker byte returns quietly, unlike the damaged files further down, which throw.
    Load(B, Pcx(2, 2, 2, 1, {0xC4, 0x01}, 5, true, 11));
    EXPECT_EQ(B.GetPixel(0, 0), 0x11223344u);
}

TEST(SpPcx, TruncatedAndInconsistentFilesFailCleanlyOrStopAtTheirEnd) {
    // Data that end early leave the rest of the picture at palette entry 0.
    TspBitmap Short;
    Load(Short, Pcx(2, 2, 2, 1, {0xC3, 0x04}, 3, false));
    // A run of three pixels of colour 4 (navy in the standard palette), then nothing.
    EXPECT_EQ(Short.GetPixel(1, 0), 0xFF000080u);
    // The run continues across the line end: two pixels fill row 0 and the third opens row 1.
    EXPECT_EQ(Short.GetPixel(0, 1), 0xFF000080u);
    EXPECT_EQ(Short.GetPixel(1, 1), 0xFF000000u);
    // A run byte at the very end is dropped.
    TspBitmap Dangling;
    Load(Dangling, Pcx(1, 1, 1, 1, {0xC1}, 3, false));
    EXPECT_EQ(Dangling.GetPixel(0, 0), 0xFF000000u);

    struct TBad {
        std::vector<std::uint8_t> File;
    };
    // At 100 bytes this is shorter than the 128-byte header, while its first byte still passes as
    // the maker.
    const std::vector<std::uint8_t> Header(100, 10);
    // Version 5 needs the palette trailer, which is left out here.
    std::vector<std::uint8_t> NoTrailer = Pcx(2, 2, 2, 1, {0xC4, 0x01}, 5, false);
    // 60000 x 60000 is 3.6 billion pixels, claimed by a file with two bytes of data.
    std::vector<std::uint8_t> Huge = Pcx(60000, 60000, 60000, 1, {0xC1, 0x00}, 3, false);
    // Lines of 2 bytes cannot hold 40 pixels, even though 40 bytes of data are present.
    std::vector<std::uint8_t> WiderThanLines = Pcx(40, 1, 2, 0, std::vector<std::uint8_t>(40, 1), 3, false);
    std::vector<std::uint8_t> Inverted = Pcx(2, 2, 2, 1, {0xC4, 0x01}, 3, false);
    Inverted[8] = 0;
    Inverted[4] = 5; // x min beyond x max
    for (const auto& File : {Header, NoTrailer, Huge, WiderThanLines, Inverted}) {
        TspBitmap B;
        B.SetSize(1, 1);
        B.SetPixel(0, 0, 0x11223344);
        EXPECT_THROW(Load(B, File), EReadError);
        // The old pixel survives, so a refused file is rejected before the bitmap is touched.
        EXPECT_EQ(B.GetPixel(0, 0), 0x11223344u);
    }
}

} // namespace

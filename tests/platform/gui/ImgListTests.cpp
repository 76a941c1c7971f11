// Image lists: storage (strips, masks, insertion, errors), drawing styles by exact pixels, the greyed
// look, change links and the drawing hook a derived list overrides.
#include "platform/gui/ImgList.h"

#include "platform/gdi/Pictures.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

constexpr TColor kRed = 0x0000FF;
constexpr TColor kBlue = 0xFF0000;
constexpr TColor kGreen = 0x00FF00;
constexpr TColor kYellow = 0x00FFFF;
constexpr TColor kPale = 0xC0FFFF; // light enough to stay out of the greyed silhouette

gdi::Pixel Rgb(TColor C) {
    return gdi::PixelRGB(gdi::PixelFromColorRef(static_cast<win::COLORREF>(ColorToRGB(C))));
}

// A bitmap filled with Fill, with Spots painted in.
std::unique_ptr<TBitmap> MakeBitmap(int W, int H, TColor Fill,
                                    std::vector<std::pair<TPoint, TColor>> Spots = {}) {
    auto B = std::make_unique<TBitmap>();
    B->SetPixelFormat(pf24bit);
    B->SetSize(W, H);
    B->Canvas()->Brush()->SetColor(Fill);
    B->Canvas()->FillRect(TRect(0, 0, W, H));
    for (auto& [P, C] : Spots)
        B->Canvas()->SetPixels(P.X, P.Y, C);
    return B;
}

gdi::Pixel At(TBitmap* B, int X, int Y) {
    return gdi::PixelRGB(B->Surface()->GetPixel(X, Y));
}

// A 4x4 list with one image: red, white (the key colour) in the top row, black at (1, 2).
class ImgListTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto Src = MakeBitmap(
            4, 4, kRed,
            {{{0, 0}, clWhite}, {{1, 0}, clWhite}, {{2, 0}, clWhite}, {{3, 0}, clWhite}, {{1, 2}, clBlack}});
        ASSERT_EQ(List.AddMasked(Src.get(), clWhite), 0);
        Target = MakeBitmap(6, 6, kBlue);
    }
    TImageList List{nullptr, 4, 4};
    std::unique_ptr<TBitmap> Target;
};

TEST_F(ImgListTest, DrawingStylesByPixels) {
    const gdi::Pixel Red = Rgb(kRed), Blue = Rgb(kBlue), Black = 0, White = 0xFFFFFF;
    const gdi::Pixel Hl = Rgb(clHighlight);
    auto MixQ = [](gdi::Pixel A, gdi::Pixel B, int Q) {
        gdi::Pixel Out = 0;
        for (int S = 0; S < 24; S += 8)
            Out |= static_cast<gdi::Pixel>((((A >> S) & 0xFF) * (4 - Q) + ((B >> S) & 0xFF) * Q + 2) / 4)
                   << S;
        return Out;
    };
    struct Case {
        const char* Name;
        TDrawingStyle Style;
        TImageType Type;
        TColor Bk;
        gdi::Pixel KeyPixel;   // (1, 1): a masked pixel of the image
        gdi::Pixel BodyPixel;  // (2, 3): red in the image
        gdi::Pixel BlackPixel; // (2, 3) + (-1, -1): black in the image
    };
    const Case Cases[] = {
        {"normal, no background: masked pixels show the canvas", dsNormal, itImage, clNone, Blue, Red, Black},
        {"normal over a background colour", dsNormal, itImage, kGreen, Rgb(kGreen), Red, Black},
        {"transparent ignores the background colour", dsTransparent, itImage, kGreen, Blue, Red, Black},
        {"focus blends a quarter of the highlight", dsFocus, itImage, clNone, Blue, MixQ(Red, Hl, 1),
         MixQ(Black, Hl, 1)},
        {"selected blends a half", dsSelected, itImage, clNone, Blue, MixQ(Red, Hl, 2), MixQ(Black, Hl, 2)},
        {"the mask: black where opaque, white elsewhere", dsNormal, itMask, kGreen, White, Black, Black},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        Target = MakeBitmap(6, 6, kBlue);
        List.SetBkColor(C.Bk);
        List.Draw(Target->Canvas(), 1, 1, 0, C.Style, C.Type);
        EXPECT_EQ(At(Target.get(), 2, 1), C.KeyPixel);
        EXPECT_EQ(At(Target.get(), 3, 4), C.BodyPixel);
        EXPECT_EQ(At(Target.get(), 2, 3), C.BlackPixel);
        EXPECT_EQ(At(Target.get(), 0, 0), Blue) << "outside the cell";
        EXPECT_EQ(At(Target.get(), 5, 5), Blue) << "outside the cell";
    }
}

TEST_F(ImgListTest, DisabledDrawingIsTheEmbossedSilhouetteOfTheDarkPixels) {
    // A pale square with one black pixel: only the black pixel counts as ink.
    auto Src = MakeBitmap(4, 4, kPale, {{{1, 1}, clBlack}});
    List.Add(Src.get(), nullptr);
    List.Draw(Target->Canvas(), 1, 1, 1, false);
    EXPECT_EQ(At(Target.get(), 2, 2), Rgb(clBtnShadow)) << "the ink in shadow colour";
    EXPECT_EQ(At(Target.get(), 3, 3), Rgb(clBtnHighlight)) << "its highlight one pixel right and down";
    EXPECT_EQ(At(Target.get(), 1, 1), Rgb(kBlue)) << "light pixels vanish";
    EXPECT_EQ(At(Target.get(), 4, 4), Rgb(kBlue));

    // The red image: red and black are ink, the masked top row is not; the highlight of the bottom row
    // would fall outside the cell and is dropped.
    Target = MakeBitmap(6, 6, kBlue);
    List.Draw(Target->Canvas(), 1, 1, 0, false);
    EXPECT_EQ(At(Target.get(), 1, 1), Rgb(kBlue));
    for (int X = 1; X < 5; ++X)
        EXPECT_EQ(At(Target.get(), X, 2), Rgb(clBtnShadow)) << X;
    EXPECT_EQ(At(Target.get(), 5, 5), Rgb(kBlue));
}

TEST_F(ImgListTest, StripsMasksAndEditing) {
    // A strip of three 4x4 cells (green, yellow, red) with a mask clearing the first column of each.
    auto Strip = MakeBitmap(12, 4, kGreen);
    Strip->Canvas()->Brush()->SetColor(kYellow);
    Strip->Canvas()->FillRect(TRect(4, 0, 8, 4));
    Strip->Canvas()->Brush()->SetColor(kRed);
    Strip->Canvas()->FillRect(TRect(8, 0, 12, 4));
    auto Mask = MakeBitmap(12, 4, clBlack);
    for (int X : {0, 4, 8})
        for (int Y = 0; Y < 4; ++Y)
            Mask->Canvas()->SetPixels(X, Y, clWhite);
    EXPECT_EQ(List.Add(Strip.get(), Mask.get()), 1);
    ASSERT_EQ(List.Count(), 4);

    auto ColourOf = [&](int Index) {
        Target = MakeBitmap(6, 6, kBlue);
        List.Draw(Target->Canvas(), 0, 0, Index);
        EXPECT_EQ(At(Target.get(), 0, 1), Rgb(kBlue)) << "masked column of " << Index;
        return At(Target.get(), 2, 2);
    };
    EXPECT_EQ(ColourOf(1), Rgb(kGreen));
    EXPECT_EQ(ColourOf(3), Rgb(kRed));

    List.Move(3, 1); // red, green, yellow after the first image
    EXPECT_EQ(ColourOf(1), Rgb(kRed));
    EXPECT_EQ(ColourOf(2), Rgb(kGreen));
    List.Delete(1);
    EXPECT_EQ(ColourOf(1), Rgb(kGreen));
    auto Blue4 = MakeBitmap(4, 4, kBlue);
    List.Replace(1, Strip.get(), nullptr); // only the first cell of a strip replaces
    EXPECT_EQ(List.Count(), 3);
    Target = MakeBitmap(6, 6, kBlue);
    List.Draw(Target->Canvas(), 0, 0, 1);
    EXPECT_EQ(At(Target.get(), 0, 1), Rgb(kGreen)) << "no mask: opaque";
    List.Insert(1, Strip.get(), Mask.get()); // a strip inserts all its cells, in order
    EXPECT_EQ(List.Count(), 6);
    EXPECT_EQ(ColourOf(1), Rgb(kGreen));
    EXPECT_EQ(ColourOf(3), Rgb(kRed));
    Target = MakeBitmap(6, 6, kBlue);
    List.Draw(Target->Canvas(), 0, 0, 4);
    EXPECT_EQ(At(Target.get(), 0, 1), Rgb(kGreen)) << "the replaced image moved up";

    // A bitmap narrower than the list still makes one image; an empty one none.
    TBitmap Empty;
    EXPECT_EQ(List.Add(&Empty, nullptr), -1);
    auto Narrow = MakeBitmap(2, 2, kRed);
    EXPECT_EQ(List.AddMasked(Narrow.get(), clDefault), 6);
    Target = MakeBitmap(6, 6, kBlue);
    List.Draw(Target->Canvas(), 0, 0, 6);
    EXPECT_EQ(At(Target.get(), 0, 0), Rgb(kBlue)) << "clDefault keys on the bottom-left pixel";
    EXPECT_EQ(At(Target.get(), 3, 3), Rgb(kBlue)) << "outside the smaller bitmap: transparent";

    // Bad indexes raise for editing and draw nothing.
    for (int Bad : {-1, List.Count()}) {
        EXPECT_THROW(List.Delete(Bad), EInvalidOperation) << Bad;
        EXPECT_THROW(List.Replace(Bad, Blue4.get(), nullptr), EInvalidOperation) << Bad;
        Target = MakeBitmap(6, 6, kGreen);
        List.Draw(Target->Canvas(), 0, 0, Bad);
        EXPECT_EQ(At(Target.get(), 1, 1), Rgb(kGreen));
    }
    EXPECT_THROW(List.Insert(List.Count() + 1, Blue4.get(), nullptr), EInvalidOperation);
    EXPECT_THROW(List.SetWidth(0), EInvalidOperation);
}

TEST_F(ImgListTest, SizeChangeClearsAndChangeLinksFollowTheList) {
    int ListChanges = 0, LinkChanges = 0;
    TCustomImageList* Seen = nullptr;
    List.OnChange = [&](TObject*) { ++ListChanges; };
    auto Link = std::make_unique<TChangeLink>();
    Link->OnChange = [&](TObject* S) {
        ++LinkChanges;
        Seen = static_cast<TCustomImageList*>(S);
    };
    List.RegisterChanges(Link.get());
    EXPECT_EQ(Link->Sender(), &List);

    List.SetWidth(4); // no change, no notice
    EXPECT_EQ(LinkChanges, 0);
    List.SetHeight(8);
    EXPECT_EQ(List.Count(), 0);
    EXPECT_EQ(List.Height(), 8);
    EXPECT_EQ(LinkChanges, 1);
    EXPECT_EQ(ListChanges, 1);
    EXPECT_EQ(Seen, &List);
    List.SetBkColor(kGreen);
    EXPECT_EQ(LinkChanges, 2);

    // A link that goes first unregisters itself; a list that goes first leaves links without sender.
    Link.reset();
    List.Clear();
    EXPECT_EQ(LinkChanges, 2);
    TChangeLink Survivor;
    {
        TImageList Gone(nullptr);
        Gone.RegisterChanges(&Survivor);
    }
    EXPECT_EQ(Survivor.Sender(), nullptr);

    // A handler that unregisters another link during the notice does not make it fire.
    TChangeLink A, B;
    int BChanges = 0;
    A.OnChange = [&](TObject*) { List.UnRegisterChanges(&B); };
    B.OnChange = [&](TObject*) { ++BChanges; };
    List.RegisterChanges(&A);
    List.RegisterChanges(&B);
    List.Clear();
    EXPECT_EQ(BChanges, 0);
    EXPECT_EQ(B.Sender(), nullptr);
    List.UnRegisterChanges(&A);
}

// A user that hears the list go unregisters its link there: the list must still be an image list then,
// not a component half-way through its destruction.
TEST_F(ImgListTest, UsersHearTheListGoWhileItIsStillAnImageList) {
    struct User : TComponent {
        using TComponent::TComponent;
        TCustomImageList* Images = nullptr;
        TChangeLink Link;
        bool WasImageList = false;
        void Notification(TComponent* AComponent, TOperation Operation) override {
            TComponent::Notification(AComponent, Operation);
            if (Operation != opRemove || AComponent != Images) return;
            WasImageList = dynamic_cast<TCustomImageList*>(AComponent) != nullptr;
            Images->UnRegisterChanges(&Link);
            Images = nullptr;
        }
    } U(nullptr);
    {
        TImageList Gone(nullptr);
        U.Images = &Gone;
        Gone.RegisterChanges(&U.Link);
        Gone.FreeNotification(&U);
    }
    EXPECT_TRUE(U.WasImageList);
    EXPECT_EQ(U.Images, nullptr);
    EXPECT_EQ(U.Link.Sender(), nullptr);
}

TEST_F(ImgListTest, GetBitmapAndGetIconCarryTheImage) {
    TBitmap B;
    List.GetBitmap(0, &B);
    ASSERT_EQ(B.Width(), 4);
    EXPECT_EQ(At(&B, 0, 0), 0xFFFFFFu) << "masked: white without a background colour";
    EXPECT_EQ(At(&B, 2, 2), Rgb(kRed));
    EXPECT_EQ(At(&B, 1, 2), 0u);

    TIcon Icon;
    List.GetIcon(0, &Icon);
    ASSERT_FALSE(Icon.Empty());
    const gdi::IconImage* Img = Icon.Image(4);
    ASSERT_NE(Img, nullptr);
    EXPECT_EQ(Img->Image->GetPixel(0, 0) >> 24, 0u);
    EXPECT_EQ(Img->Image->GetPixel(2, 2), 0xFF000000u | Rgb(kRed));

    // The icon goes back into a list with its transparency.
    TImageList Again(nullptr, 4, 4);
    EXPECT_EQ(Again.AddIcon(&Icon), 0);
    Again.Draw(Target->Canvas(), 0, 0, 0);
    EXPECT_EQ(At(Target.get(), 0, 0), Rgb(kBlue));
    EXPECT_EQ(At(Target.get(), 2, 2), Rgb(kRed));
    EXPECT_THROW(List.GetBitmap(1, &B), EInvalidOperation);
}

TEST_F(ImgListTest, OverlaysDrawOnTopAndFollowDeletion) {
    auto Dot = MakeBitmap(4, 4, clWhite, {{{3, 3}, kGreen}});
    ASSERT_EQ(List.AddMasked(Dot.get(), clWhite), 1);
    EXPECT_TRUE(List.Overlay(1, 0));
    EXPECT_FALSE(List.Overlay(1, 4));
    List.DrawOverlay(Target->Canvas(), 1, 1, 0, 0);
    EXPECT_EQ(At(Target.get(), 4, 4), Rgb(kGreen));
    EXPECT_EQ(At(Target.get(), 3, 3), Rgb(kRed));
    List.Delete(1);
    Target = MakeBitmap(6, 6, kBlue);
    List.DrawOverlay(Target->Canvas(), 1, 1, 0, 0);
    EXPECT_EQ(At(Target.get(), 4, 4), Rgb(kRed)) << "the overlay went with its image";
}

// Every drawing entry ends in the hook a derived list replaces.
class RecordingList : public TCustomImageList {
public:
    using TCustomImageList::TCustomImageList;
    struct Call {
        int Index, X, Y;
        win::UINT Style;
        bool Enabled;
    };
    std::vector<Call> Calls;

protected:
    void DoDraw(int Index, TCanvas*, int X, int Y, win::UINT Style, bool Enabled) override {
        Calls.push_back({Index, X, Y, Style, Enabled});
    }
};

TEST(ImgListHook, DrawEntriesReachDoDrawWithTheirFlags) {
    RecordingList L(nullptr);
    TBitmap B;
    B.SetSize(2, 2);
    L.Draw(B.Canvas(), 3, 4, 7, false);
    L.SetDrawingStyle(dsTransparent);
    L.Draw(B.Canvas(), 0, 0, 1);
    L.Draw(B.Canvas(), 0, 0, 2, dsSelected, itMask);
    L.DrawOverlay(B.Canvas(), 0, 0, 3, 2);
    ASSERT_EQ(L.Calls.size(), 4u);
    EXPECT_EQ(L.Calls[0].Index, 7);
    EXPECT_EQ(L.Calls[0].X, 3);
    EXPECT_EQ(L.Calls[0].Y, 4);
    EXPECT_FALSE(L.Calls[0].Enabled);
    EXPECT_EQ(L.Calls[0].Style, win::ILD_NORMAL);
    EXPECT_EQ(L.Calls[1].Style, win::ILD_TRANSPARENT);
    EXPECT_EQ(L.Calls[2].Style, win::ILD_SELECTED | win::ILD_MASK);
    EXPECT_EQ(L.Calls[3].Style, win::ILD_TRANSPARENT | win::IndexToOverlayMask(3));
}

} // namespace

// The skinned list view's header: which child windows are taken over and given back, the pressed
// section against a divider drag, the section looks with and without a skin, the section handler's
// rectangle, the caption's ellipsis and the image's place, and DCs the header is handed.

#include "tests/skin/controls/ListViewTestSupport.h"

#include "skin/model/SkinText.h"

#include "platform/gui/NativeEdit.h"

#include <gtest/gtest.h>

namespace skin_controls_test {
namespace {

using namespace win;
using control_test::ProbeFrame;

class HeaderTest : public ListViewTest {
protected:
    void SetUp() override {
        ListViewTest::SetUp();
        AddColumns({50, 60});
        Pump();
        Header = Lv->HeaderHandle();
        // A header nobody took over shows the class's own procedure.
        HWND Plain =
            CreateWindowEx(0, WC_HEADER, "", WS_CHILD, 0, 0, 10, 10, FHost->Handle(), nullptr, 0, nullptr);
        ClassProc = GetWindowLongPtr(Plain, GWLP_WNDPROC);
        DestroyWindow(Plain);
    }

    LONG_PTR ProcOf(HWND W) const { return GetWindowLongPtr(W, GWLP_WNDPROC); }
    HWND NewChild(const char* Class, HWND ParentWnd) {
        return CreateWindowEx(0, Class, "", WS_CHILD | WS_VISIBLE, 0, 0, 100, 20, ParentWnd, nullptr, 0,
                              nullptr);
    }
    TRect HeaderClient() const {
        RECT R{};
        GetClientRect(Header, &R);
        return R;
    }
    // The header as it paints itself into a bitmap of its size.
    std::unique_ptr<TBitmap> RenderHeader() {
        const TRect C = HeaderClient();
        auto B = std::make_unique<TBitmap>();
        B->SetPixelFormat(pf32bit);
        B->SetSize(C.Width(), C.Height());
        B->Canvas()->Brush()->SetColor(kMarker);
        B->Canvas()->FillRect(C);
        Lv->Perform(CM_SEPAINT, reinterpret_cast<WPARAM>(B->Canvas()->Handle()), 0);
        return B;
    }
    void Mouse(UINT Msg, int X, int Y) { SendMessage(Header, Msg, Msg == WM_LBUTTONDOWN, MAKELPARAM(X, Y)); }

    HWND Header = nullptr;
    LONG_PTR ClassProc = 0;
};

TEST_F(HeaderTest, ReportHeaderIsTakenOver) {
    ASSERT_NE(Header, nullptr);
    EXPECT_EQ(Header, reinterpret_cast<HWND>(Lv->Send(LVM_GETHEADER, 0, 0)));
    EXPECT_NE(ProcOf(Header), ClassProc);
    // The header window is kept wider than the list.
    EXPECT_EQ(HeaderClient().Width(), Lv->Width() + kHeaderExtraWidth);
}

// Only a "SysHeader32" child is taken, and only while column headers are shown.
TEST_F(HeaderTest, OnlyColumnHeadersAreTaken) {
    RegisterEditClass();
    HWND Edit = NewChild(WC_EDIT, Lv->Handle());
    EXPECT_EQ(Lv->HeaderHandle(), Header);

    Lv->SetShowColumnHeaders(false);
    Pump();
    HWND Stray = NewChild(WC_HEADER, Lv->Handle());
    EXPECT_EQ(ProcOf(Stray), ClassProc);
    EXPECT_NE(Lv->HeaderHandle(), Stray);
    DestroyWindow(Stray);
    DestroyWindow(Edit);

    // Other views have no header to take.
    Lv->SetShowColumnHeaders(true);
    Lv->SetViewStyle(vsList);
    Pump();
    EXPECT_EQ(Lv->HeaderHandle(), nullptr);
    Lv->SetViewStyle(vsReport);
    Pump();
    ASSERT_NE(Lv->HeaderHandle(), nullptr);
    EXPECT_NE(ProcOf(Lv->HeaderHandle()), ClassProc);
}

// A newer header replaces the older, which gets its own procedure back; so does the last one when the
// list view goes.
TEST_F(HeaderTest, HeadersGetTheirProcedureBack) {
    HWND Newer = NewChild(WC_HEADER, Lv->Handle());
    EXPECT_EQ(Lv->HeaderHandle(), Newer);
    EXPECT_NE(ProcOf(Newer), ClassProc);
    EXPECT_EQ(ProcOf(Header), ClassProc);

    // Moved away so that it outlives the list view.
    SetParent(Newer, FHost->Handle());
    delete Lv;
    Lv = nullptr;
    EXPECT_EQ(ProcOf(Newer), ClassProc);
    DestroyWindow(Newer);
}

// A press on a section shows it pressed until the release; a press on a divider presses nothing and
// has the header repainted on every move of the drag.
TEST_F(HeaderTest, PressedSectionAgainstDivider) {
    auto Section0 = [this] { return ProbeFrame(*RenderHeader(), Lv->GetHeaderSectionRect(0)); };
    auto Normal = Section0();
    EXPECT_EQ(Normal.Frame, ColorToRGB(clBtnShadow));
    EXPECT_EQ(Normal.Fill, ButtonFace());

    Mouse(WM_LBUTTONDOWN, 20, 5);
    auto Pressed = Section0();
    EXPECT_EQ(Pressed.Frame, kHeaderDownFrame);
    EXPECT_EQ(Pressed.Fill, kHeaderDownFill);
    Mouse(WM_LBUTTONUP, 20, 5);
    EXPECT_EQ(Section0().Fill, ButtonFace());

    Mouse(WM_LBUTTONDOWN, 50, 5);
    auto B = RenderHeader();
    EXPECT_EQ(ProbeFrame(*B, Lv->GetHeaderSectionRect(0)).Fill, ButtonFace());
    EXPECT_EQ(ProbeFrame(*B, Lv->GetHeaderSectionRect(1)).Fill, ButtonFace());
    for (int X : {52, 56}) {
        ValidateRect(Header, nullptr);
        Mouse(WM_MOUSEMOVE, X, 5);
        RECT Update{};
        EXPECT_TRUE(GetUpdateRect(Header, &Update, FALSE)) << X;
    }
    Mouse(WM_LBUTTONUP, 56, 5);
}

// Without a header skin the area right of the last column is button face in a shadow frame whose
// right edge lies past the header's.
TEST_F(HeaderTest, RestAreaWithoutSkin) {
    auto B = RenderHeader();
    const TRect C = HeaderClient();
    const int Rest = Lv->GetHeaderSectionRect(1).Right;
    ASSERT_EQ(Rest, 110);
    const TColor Shadow = ColorToRGB(clBtnShadow);
    EXPECT_EQ(At(*B, Rest, C.Height() / 2), Shadow);
    EXPECT_EQ(At(*B, Rest + 5, 0), Shadow);
    EXPECT_EQ(At(*B, Rest + 5, C.Height() - 1), Shadow);
    EXPECT_EQ(At(*B, Rest + 5, C.Height() / 2), ButtonFace());
    EXPECT_EQ(At(*B, C.Width() - 1, C.Height() / 2), ButtonFace());
}

// With a handler, the header draws only the background and the handler gets each section's own
// bitmap, from (0, 0).
TEST_F(HeaderTest, SectionHandlerGetsItsOwnBitmap) {
    struct TCall {
        TListColumn* Column;
        bool Pressed;
        TRect R;
    };
    std::vector<TCall> Calls;
    Lv->Columns()->Items(0)->SetCaption("Source");
    Lv->OnDrawHeaderSection = [&Calls](TCanvas* C, TListColumn* Column, bool Pressed, const TRect& R) {
        Calls.push_back({Column, Pressed, R});
        C->Brush()->SetColor(0x00FF00);
        C->FillRect(TRect{2, 2, 4, 4});
    };
    Mouse(WM_LBUTTONDOWN, 70, 5);
    auto B = RenderHeader();
    Mouse(WM_LBUTTONUP, 70, 5);
    const int H = HeaderClient().Height();
    ASSERT_EQ(Calls.size(), 2u);
    EXPECT_EQ(Calls[0].Column, Lv->Columns()->Items(0));
    EXPECT_FALSE(Calls[0].Pressed);
    EXPECT_EQ(Calls[0].R, (TRect{0, 0, 50, H}));
    EXPECT_EQ(Calls[1].Column, Lv->Columns()->Items(1));
    EXPECT_TRUE(Calls[1].Pressed);
    EXPECT_EQ(Calls[1].R, (TRect{0, 0, 60, H}));
    // The marks land in each section; nothing else is drawn over the background.
    EXPECT_EQ(control_test::BoundsOf(*B, 0x00FF00), (TRect{2, 2, 54, 4}));
    EXPECT_EQ(At(*B, 0, H / 2), ColorToRGB(clBtnShadow));
    EXPECT_EQ(At(*B, 25, H / 2), ButtonFace());
}

// With the columns following a drag, a section's rectangle is that of the item shown at its place.
TEST_F(HeaderTest, SectionRectFollowsTheShownOrder) {
    int Order[] = {1, 0};
    SendMessage(Header, HDM_SETORDERARRAY, 2, reinterpret_cast<LPARAM>(Order));
    const int H = HeaderClient().Height();
    // Column 0 now shows second.
    EXPECT_EQ(Lv->GetHeaderSectionRect(0), (TRect{60, 0, 110, H}));
    Lv->SetFullDrag(true);
    EXPECT_EQ(Lv->GetHeaderSectionRect(0), (TRect{0, 0, 60, H}));
    EXPECT_EQ(Lv->GetHeaderSectionRect(1), (TRect{60, 0, 110, H}));
}

// A DC handed to the header in WM_PAINT or CM_SEPAINT stays its owner's.
TEST_F(HeaderTest, HandedDCIsLeftAlone) {
    HDC DC = GetDC(Header);
    SendMessage(Header, WM_PAINT, reinterpret_cast<WPARAM>(DC), 0);
    Lv->Perform(CM_SEPAINT, reinterpret_cast<WPARAM>(DC), 0);
    EXPECT_EQ(ReleaseDC(Header, DC), 1);
}

// The header is destroyed with its view: it is let go and never touched again.
TEST_F(HeaderTest, DestroyedHeaderIsForgotten) {
    Lv->SetViewStyle(vsIcon);
    Pump();
    EXPECT_FALSE(IsWindow(Header));
    EXPECT_EQ(Lv->HeaderHandle(), nullptr);
    EXPECT_EQ(Lv->Perform(CM_SEPAINT, 0, 0), 0);
}

// The sections and the rest come from the header's button description: its normal and pressed
// pictures, nine-sliced, or a strip stretched to the section when it has no bottom corners.
TEST_F(HeaderTest, SkinnedSections) {
    Lv->HeaderSkinDataName = "hdr";
    Lv->SetSkinData(FSkin);
    auto B = RenderHeader();
    const int H = HeaderClient().Height();
    EXPECT_EQ(At(*B, 0, 0), Coded(0, 8));
    EXPECT_EQ(At(*B, 49, H - 1), Coded(7, 15));
    EXPECT_EQ(At(*B, 110, 0), Coded(0, 8));
    Mouse(WM_LBUTTONDOWN, 20, 5);
    B = RenderHeader();
    Mouse(WM_LBUTTONUP, 20, 5);
    EXPECT_EQ(At(*B, 0, 0), Coded(8, 8));
    EXPECT_EQ(At(*B, 50, 0), Coded(0, 8));

    Lv->HeaderSkinDataName = "hdrstrip";
    B = RenderHeader();
    EXPECT_EQ(At(*B, 0, 0), Coded(8, 0));
    EXPECT_EQ(At(*B, 0, H - 1), Coded(8, 3));

    // A description of another kind: the built-in look.
    Lv->HeaderSkinDataName = "lv";
    B = RenderHeader();
    EXPECT_EQ(ProbeFrame(*B, Lv->GetHeaderSectionRect(0)).Fill, ButtonFace());
}

// ---- content placement ---------------------------------------------------------------------------

constexpr int kSectionWidth = 120;
constexpr int kImageSize = 8;
constexpr TColor kImageColor = 0x00C000;

struct TPlaceCase {
    const char* Name;
    TAlignment Alignment;
    bool Long;
    bool Image;
};

class HeaderPlacementTest : public HeaderTest, public testing::WithParamInterface<TPlaceCase> {
protected:
    void SetUp() override {
        HeaderTest::SetUp();
        Images = new TImageList(FOwner.get());
        Images->SetSize(kImageSize, kImageSize);
        TBitmap Square;
        Square.SetSize(kImageSize, kImageSize);
        Square.Canvas()->Brush()->SetColor(kImageColor);
        Square.Canvas()->FillRect(TRect{0, 0, kImageSize, kImageSize});
        Images->Add(&Square, nullptr);
        Lv->Columns()->Items(0)->SetWidth(kSectionWidth);
        Pump();
    }
    TImageList* Images = nullptr;
};

// Where the caption and the image go: the text is cut with "..." to what is left of the narrowed
// section; beside an image a right or centred caption that had to be cut starts at the left.
TEST_P(HeaderPlacementTest, CaptionAndImage) {
    const TPlaceCase& P = GetParam();
    TListColumn* Column = Lv->Columns()->Items(0);
    Column->SetCaption(P.Long ? "A caption far wider than its section can ever show" : "Title");
    Column->SetAlignment(P.Alignment);
    if (P.Image) {
        Lv->SetSmallImages(Images);
        Column->SetImageIndex(0);
    }
    Pump();
    auto B = RenderHeader();
    const int H = HeaderClient().Height();

    // What the section should hold, drawn here by the same rules.
    TBitmap Want;
    Want.SetSize(kSectionWidth, H);
    TCanvas* C = Want.Canvas();
    C->Brush()->SetColor(ButtonFace());
    C->FillRect(TRect{0, 0, kSectionWidth, H});
    C->Brush()->SetColor(ColorToRGB(clBtnShadow));
    C->FrameRect(TRect{0, 0, kSectionWidth, H});
    C->Font()->Assign(Lv->Font());
    C->Font()->SetColor(clBtnText);
    C->Brush()->SetStyle(bsClear);
    const TRect Inner{kHeaderSectionInset, 0, kSectionWidth - kHeaderSectionInset, H};
    const int Room = Inner.Width() - (P.Image ? kImageSize + kHeaderImageSpacing : 0);
    std::string Text = Column->Caption();
    CorrectTextbyWidth(C, Text, Room);
    if (P.Long) {
        EXPECT_EQ(Text.substr(Text.size() - 3), "...");
    }
    const int Tw = C->TextWidth(Text);
    const int Used = Tw + (P.Image ? kImageSize + kHeaderImageSpacing : 0);
    int X = Inner.Left;
    if (!(P.Image && P.Long)) {
        if (P.Alignment == taRightJustify) X = Inner.Right - Used;
        if (P.Alignment == taCenter) X = Inner.Left + Inner.Width() / 2 - Used / 2;
    }
    if (P.Image) {
        EXPECT_EQ(control_test::BoundsOf(*B, kImageColor),
                  (TRect{X, H / 2 - kImageSize / 2, X + kImageSize, H / 2 - kImageSize / 2 + kImageSize}));
        X += kImageSize + kHeaderImageSpacing;
    }
    C->TextRect(Inner, X, H / 2 - C->TextHeight(Text) / 2, Text);
    for (int Y = 0; Y < H; ++Y)
        for (int Px = 0; Px < kSectionWidth; ++Px) {
            if (P.Image && Px >= X - kImageSize - kHeaderImageSpacing && Px < X - kHeaderImageSpacing)
                continue;
            ASSERT_EQ(At(*B, Px, Y), At(Want, Px, Y)) << Px << "," << Y;
        }
}

INSTANTIATE_TEST_SUITE_P(Placement, HeaderPlacementTest,
                         testing::Values(TPlaceCase{"Left", taLeftJustify, false, false},
                                         TPlaceCase{"Right", taRightJustify, false, false},
                                         TPlaceCase{"Centre", taCenter, false, false},
                                         TPlaceCase{"LongRight", taRightJustify, true, false},
                                         TPlaceCase{"ImageLeft", taLeftJustify, false, true},
                                         TPlaceCase{"ImageRight", taRightJustify, false, true},
                                         TPlaceCase{"ImageCentre", taCenter, false, true},
                                         TPlaceCase{"ImageLongRight", taRightJustify, true, true},
                                         TPlaceCase{"ImageLongCentre", taCenter, true, true}),
                         [](const testing::TestParamInfo<TPlaceCase>& I) {
                             return std::string(I.param.Name);
                         });

} // namespace
} // namespace skin_controls_test

/*
 * Draws two kinds of label with a skin's font and colour. The windowless label reads its
 * description again at each text draw and leaves the canvas font and the disabled look to free
 * functions. The windowed label composes a skinned or default picture in a bitmap and lays one
 * line of text over it. In both, an index of -1 selects the look without a description. Sizing
 * measures the caption through the same font setup as drawing, so the skin must be read before the
 * width is fitted.
 */
#include "skin/controls/SkinLabel.h"

#include "platform/gdi/Graphics.h"
#include "platform/gdi/Text.h"
#include "platform/gui/Messages.h"
#include "skin/form/SkinnedClasses.h"
#include "skin/model/ResourceStrData.h"
#include "skin/model/SPUtils.h"
#include "skin/model/SkinControlData.h"
#include "skin/model/SkinDataComponent.h"
#include "skin/model/SkinGlyphs.h"
#include "skin/model/SkinImage.h"
#include "skin/model/SkinMenuData.h"
#include "skin/model/SkinText.h"
#include "skin/model/SpEffectText.h"

using namespace win;

namespace {

constexpr int kLabelWidth = 75;
constexpr int kLabelHeight = 21;
constexpr int kTextInset = 3;        // the default look's text stands this far inside the frame
constexpr int kAutoSizeMargin = 4;   // extra width of an auto-sized label without a skin
constexpr int kShadowDarkening = 70; // percent by which the skin's face colour darkens into a shadow
const char* const kEllipsis = "...";

// The description at the control index when it is of kind T.
template <class T> const T* Description(const TspSkinData* S, int Index) {
    // Only the lower bound is tested, so Index must come from a lookup in this same skin. A
    // description of another kind yields null through the cast, which callers treat like a missing
    // one.
    if (!S || Index < 0) return nullptr;
    return dynamic_cast<const T*>(S->CtrlList[static_cast<size_t>(Index)].get());
}

// Works on any description with these four fields, so both label kinds can fill the same struct.
template <class T> void CopySkinFont(const T& D, TspLabelSkinFont& F) {
    F.Name = D.FontName;
    F.Style = D.FontStyle;
    F.Height = D.FontHeight;
    F.Color = D.FontColor;
}

// Colour and character set are left out on purpose of this helper's scope: its callers set them
// afterwards by their own rules.
void ApplySkinFont(TFont* F, const TspLabelSkinFont& S) {
    F->SetName(S.Name);
    F->SetStyle(S.Style);
    F->SetHeight(S.Height);
}

// The skin's character set for texts when it brings resource strings, else the default font's.
TFontCharset TextCharSet(const TspSkinData* S, const TFont* Default) {
    return S && S->ResourceStrData() ? S->ResourceStrData()->CharSet : Default->CharSet();
}

// Drops the last character (a whole UTF-8 sequence).
void DropLastChar(std::string& S) {
    // Continuation bytes have the form 10xxxxxx and go first, then the lead byte. For an e with an
    // acute accent, C3 A9, the loop removes A9 and the last step C3, so no half character is left
    // to draw.
    while (!S.empty() && (static_cast<unsigned char>(S.back()) & 0xC0) == 0x80)
        S.pop_back();
    if (!S.empty()) S.pop_back();
}

// Head cut at its end until Head, the dots and Tail fit W (Head may go whole).
std::string CutHead(TCanvas* C, std::string Head, const std::string& Tail, int W) {
    // Once Head is empty the loop ends whether or not the rest fits, so the caller must check
    // beforehand that the dots and Tail alone stay within W.
    while (!Head.empty() && C->TextWidth(Head + kEllipsis + Tail) > W)
        DropLastChar(Head);
    return Head + kEllipsis + Tail;
}

// Text cut to W by an ellipsis that spares Kept where it occurs: the words before it go first, then
// those after it, then the folders of it as a path, its last name kept; "" where even that does not
// fit, or Kept does not occur.
std::string FitSparing(TCanvas* C, const std::string& Text, const std::string& Kept, int W) {
    const std::size_t At = Kept.empty() ? std::string::npos : Text.find(Kept);
    if (At == std::string::npos) return "";
    const std::string Head = Text.substr(0, At), Rest = Text.substr(At + Kept.size());
    // Take "Copying /a/b.txt now" with "/a/b.txt" kept. This step gives for instance
    // "Copy.../a/b.txt now"; if even an empty head is too wide, the next gives ".../a/b.txt n...";
    // the last cuts inside the path. Each step first tests its shortest form, so the cutting that
    // follows is sure to end in a text that fits.
    if (C->TextWidth(kEllipsis + Kept + Rest) <= W) return CutHead(C, Head, Kept + Rest, W);
    if (C->TextWidth(kEllipsis + Kept + kEllipsis) <= W) {
        std::string After = Rest;
        while (!After.empty() && C->TextWidth(kEllipsis + Kept + After + kEllipsis) > W)
            DropLastChar(After);
        return kEllipsis + Kept + After + kEllipsis;
    }
    const std::size_t Slash = Kept.find_last_of('/');
    if (Slash == std::string::npos) return "";
    // The slash stays with the name, so "/a/b.txt" yields "/b.txt". The leading dots are drawn
    // outside CutHead, hence their width is taken off the room passed to it.
    const std::string Name = Kept.substr(Slash);
    if (C->TextWidth(std::string(kEllipsis) + kEllipsis + Name) > W) return "";
    return kEllipsis + CutHead(C, Kept.substr(0, Slash), Name, W - C->TextWidth(kEllipsis));
}

} // namespace

void DrawSkinBorderStyleFrame(TCanvas* C, const TRect& R, TspSkinBorderStyle Style) {
    switch (Style) {
    case TspSkinBorderStyle::bvFrame:
        Frm3D(C, R, clBtnShadow, clBtnShadow);
        break;
    case TspSkinBorderStyle::bvRaised:
        Frm3D(C, R, clBtnHighlight, clBtnShadow);
        break;
    case TspSkinBorderStyle::bvLowered:
        Frm3D(C, R, clBtnShadow, clBtnHighlight);
        break;
    case TspSkinBorderStyle::bvNone:
        break;
    }
}

// ---- TspSkinStdLabel --------------------------------------------------------------------------------

TspSkinStdLabel::TspSkinStdLabel(TComponent* AOwner)
    : TCustomLabel(AOwner), FDefaultFont(std::make_unique<TFont>()) {
    SetTransparent(true);
}

TspSkinStdLabel::~TspSkinStdLabel() = default;

void TspSkinStdLabel::SetEllipsType(TspEllipsType Value) {
    if (FEllipsType == Value) return;
    FEllipsType = Value;
    Invalidate();
}

// Setting the same data again skips the notification exchange but still reads the description
// anew. With null nothing is repainted here; the next text draw reads the index again and finds
// -1.
void TspSkinStdLabel::SetSkinData(TspSkinData* Value) {
    if (FSkinData != Value) {
        if (FSkinData) RemoveFreeNotification(FSkinData);
        FSkinData = Value;
        if (Value) FreeNotification(Value);
    }
    if (FSkinData) ChangeSkinData();
}

// The skin data can be destroyed before the label. Dropping the pointer and the index together
// keeps later draws from looking into a list that is gone.
void TspSkinStdLabel::Notification(TComponent* AComponent, TOperation Operation) {
    TCustomLabel::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FSkinData) {
        FSkinData = nullptr;
        FIndex = -1;
    }
}

int ReadStdLabelDescription(const TspSkinData* Skin, const std::string& Name, TspLabelSkinFont& Font) {
    const int Index = !Skin || Skin->Empty ? -1 : Skin->GetControlIndex(Name);
    // A description of another kind counts as skinned but leaves the font read last.
    if (const auto* D = Description<TspDataSkinStdLabelControl>(Skin, Index)) CopySkinFont(*D, Font);
    return Index;
}

// A null SkinFont means there is no description: the face and the colour then both come from
// DefaultFont or Font. With one, face and colour are chosen separately, so a label may use its own
// face in the skin's colour or the reverse.
void SetStdLabelFont(TCanvas* C, const TspSkinData* Skin, const TspLabelSkinFont* SkinFont, bool UseSkinFont,
                     bool UseSkinColor, TFont* DefaultFont, TFont* Font) {
    TFont* F = C->Font();
    if (!SkinFont) {
        F->Assign(UseSkinFont ? DefaultFont : Font);
    } else {
        if (UseSkinFont)
            ApplySkinFont(F, *SkinFont);
        else
            F->Assign(Font);
        F->SetColor(UseSkinColor ? SkinFont->Color : Font->Color());
    }
    // This comes last because Assign copies the source font's character set as well and would
    // overwrite it.
    F->SetCharSet(TextCharSet(Skin, DefaultFont));
    C->Brush()->SetStyle(bsClear);
}

// The highlight copy goes first so that the shadow copy covers it, leaving a light edge below and
// to the right. For text at 10,10 the highlight lies at 11,11. R is moved back before the second
// pass, so the caller doesn't see the shift, and the canvas font keeps the shadow colour
// afterwards.
void DrawStdLabelText(TCanvas* C, bool Enabled, const TspSkinData* Skin, RECT& R,
                      const std::function<void(RECT&)>& Draw) {
    if (!Enabled) {
        const TspSkinColors* Colors = Skin ? Skin->SkinColors.get() : nullptr;
        OffsetRect(&R, 1, 1);
        C->Font()->SetColor(Colors ? Colors->cBtnHighLight : clBtnHighlight);
        Draw(R);
        OffsetRect(&R, -1, -1);
        C->Font()->SetColor(Colors ? Colors->cBtnShadow : clBtnShadow);
    }
    Draw(R);
}

void TspSkinStdLabel::GetSkinData() {
    FIndex = ReadStdLabelDescription(FSkinData, SkinDataName, FSkinFont);
}

void TspSkinStdLabel::ChangeSkinData() {
    GetSkinData();
    if (AutoSize()) AdjustBounds();
    Repaint();
}

// Serves both measuring and painting: with DT_CALCRECT in Flags the text calls change the
// rectangle instead of drawing, and the result goes back to the caller through Rect.
void TspSkinStdLabel::DoDrawText(TRect& Rect, UINT Flags) {
    GetSkinData();
    std::string Text = GetLabelText();
    // An empty text, or a lone "&" that is taken as a prefix, has nothing to measure. The added
    // space gives the rectangle the height of a line.
    if ((Flags & DT_CALCRECT) && (Text.empty() || (ShowAccelChar() && Text == "&"))) Text += ' ';
    if (!ShowAccelChar()) Flags |= DT_NOPREFIX;
    if (FEllipsType == spetEndEllips) Flags |= DT_END_ELLIPSIS;
    if (FEllipsType == spetPathEllips) Flags |= DT_PATH_ELLIPSIS;
    Flags = DrawTextBiDiModeFlags(Flags);

    TCanvas* C = Canvas();
    const bool Skinned = FIndex != -1;
    SetStdLabelFont(C, FSkinData, Skinned ? &FSkinFont : nullptr, UseSkinFont, UseSkinColor,
                    FDefaultFont.get(), Font());
    auto Draw = [&](RECT& R) {
        HDC DC = CanvasTextDC(C);
        if (FEllipsType != spetNone)
            DrawTextEx(DC, Text.c_str(), static_cast<int>(Text.size()), &R, Flags, nullptr);
        else
            DrawText(DC, Text.c_str(), static_cast<int>(Text.size()), &R, Flags);
    };
    RECT R = Rect;
    DrawStdLabelText(C, Enabled(), Skinned ? FSkinData : nullptr, R, Draw);
    Rect = R;
}

// ---- TspSkinLabel -----------------------------------------------------------------------------------

TspSkinLabel::TspSkinLabel(TComponent* AOwner) : TspSkinCustomControl(AOwner) {
    SetBounds(Left(), Top(), kLabelWidth, kLabelHeight);
    SkinDataName = "label";
}

void TspSkinLabel::SetBorderStyle(TspSkinBorderStyle Value) {
    FBorderStyle = Value;
    // The border style is drawn only by the default look; with a description the picture supplies
    // the frame and a repaint would change nothing.
    if (ControlIndex != -1) return;
    Repaint();
    Realign();
}

void TspSkinLabel::SetAutoSize(bool Value) {
    TspSkinCustomControl::SetAutoSize(Value);
    if (Value) AdjustBounds();
}

void TspSkinLabel::GetSkinData() {
    // The base read must come first, since the description below is looked up by ControlIndex.
    TspSkinCustomControl::GetSkinData();
    if (const auto* D = Description<TspDataSkinLabelControl>(SkinData(), ControlIndex))
        CopySkinFont(*D, FSkinFont);
    // A picture of fixed size cannot follow the caption.
    if (ControlIndex != -1 && ResizeMode == kspResizeFixed && AutoSize())
        TspSkinCustomControl::SetAutoSize(false);
}

// With a description but without UseSkinFont, the face is the default font's while the colour is
// still the skin's. DrawLabelText may replace that colour afterwards when UseSkinFontColor is off.
void TspSkinLabel::SetLabelFont(TCanvas* Cnvs) {
    TFont* F = Cnvs->Font();
    if (ControlIndex != -1 && UseSkinFont) {
        ApplySkinFont(F, FSkinFont);
        F->SetColor(FSkinFont.Color);
    } else {
        F->Assign(DefaultFont());
        if (ControlIndex != -1) F->SetColor(FSkinFont.Color);
    }
    F->SetCharSet(TextCharSet(SkinData(), DefaultFont()));
}

void TspSkinLabel::DrawLabelText(TCanvas* Cnvs, TRect R) {
    SetLabelFont(Cnvs);
    std::string Text = Caption();
    const int W = R.Right - R.Left;
    // Cutting needs the final font, so it follows SetLabelFont. The sparing cut is tried first; an
    // empty answer, as when KeptWhole is empty or not in the caption, leads to the plain cut at
    // the end.
    if (FEllipsType == spetEllips && Cnvs->TextWidth(Text) > W) {
        if (std::string Spared = FitSparing(Cnvs, Text, KeptWhole, W); !Spared.empty()) {
            Text = std::move(Spared);
        } else {
            // The text is already known to be too wide, so at least one character goes before the
            // first test. In a very narrow label all of them go and only the dots remain.
            do
                DropLastChar(Text);
            while (!Text.empty() && Cnvs->TextWidth(Text + kEllipsis) > W);
            Text += kEllipsis;
        }
    }
    // Measured after the cut, so that alignment goes by the text really drawn.
    const int TW = Cnvs->TextWidth(Text);
    const int TH = Cnvs->TextHeight(Text);
    // In a default label 21 high, R runs from 3 to 18; a text 13 high gets Y = 3 + 7 - 6 = 4.
    // Centred across a width of 69, a text 40 wide gets X = 3 + 34 - 20 = 17.
    const int Y = R.Top + (R.Bottom - R.Top) / 2 - TH / 2;
    int X = R.Left;
    if (FAlignment == taRightJustify) X = R.Right - TW;
    if (FAlignment == taCenter) X = R.Left + W / 2 - TW / 2;
    Cnvs->Brush()->SetStyle(bsClear);
    if (!UseSkinFontColor) Cnvs->Font()->SetColor(DefaultFont()->Color());
    const UINT Align = kAlignmentFlags[FAlignment];
    // The effects exclude each other: with both switched on, the shadow wins and no reflection is
    // drawn.
    if (FShadowEffect) {
        const TColor Shadow = ControlIndex == -1 || !UseSkinFontColor
                                  ? FShadowColor
                                  : Darker(SkinData()->SkinColors->cBtnFace, kShadowDarkening);
        // The effect routine gets a rectangle and an alignment instead of X and Y, so the vertical
        // centring is passed on through the top edge.
        R.Top = Y;
        DrawEffectText(Cnvs, R, Text, Align, FShadowOffset, Shadow, FShadowSize);
    } else if (FReflectionEffect) {
        DrawReflectionText(Cnvs, R, Text, Align, FReflectionOffset, Cnvs->Font()->Color());
    } else {
        Cnvs->TextRect(R, X, Y, Text);
    }
}

int TspSkinLabel::CalcWidthOffset() {
    return CaptionWidthOffset(0);
}

// The result is the change of width needed, negative when there is room to spare. Without a skin,
// a caption 50 wide in a control 75 wide gives 50 + 4 - 75 = -21. With a skin the caption is
// compared with the text area NewClRect, which must therefore be up to date.
int TspSkinLabel::CaptionWidthOffset(int Extra) {
    TBitmap Measure;
    TCanvas* C = Measure.Canvas();
    if (ControlIndex == -1) {
        C->Font()->Assign(DefaultFont());
        return Extra + C->TextWidth(Caption()) + kAutoSizeMargin - Width();
    }
    SetLabelFont(C);
    if (ResizeMode == kspResizeFixed) return 0;
    return Extra + C->TextWidth(Caption()) - (NewClRect.Right - NewClRect.Left);
}

// At these alignments the width is not the label's own to choose. Elsewhere the offset works both
// ways: -21 on a width of 75 shrinks the label to 54.
void TspSkinLabel::AdjustBounds() {
    if (Align() == alTop || Align() == alBottom || Align() == alClient) return;
    const int Offset = CalcWidthOffset();
    if (Offset != 0) SetWidth(Width() + Offset);
}

void TspSkinLabel::CalcSize(int& AWidth, int& AHeight) {
    if (UseSkinSize || ResizeMode == kspResizeBoth) {
        TspSkinCustomControl::CalcSize(AWidth, AHeight);
    } else {
        // Only the right side moves with the width. With a skin picture 100 wide and AWidth 130,
        // Grow is 30, so a right corner point at 90 goes to 120 and a text area ending at 95 then
        // ends at 125. The height is made up for in ComposeSkinPicture.
        const int Grow = AWidth - SkinWidth();
        NewLTPoint = LTPoint;
        NewRTPoint = TPoint{RTPoint.X + Grow, RTPoint.Y};
        NewClRect = ClRect;
        NewClRect.Right += Grow;
    }
    // Runs after NewClRect is set, because the offset is measured against it. Only a shortage
    // widens the control here; shrinking is left to AdjustBounds.
    const int Offset = CalcWidthOffset();
    if (Offset > 0 && AutoSize()) AWidth += Offset;
}

void TspSkinLabel::SetControlRegion() {
    if (UseSkinSize) TspSkinCustomControl::SetControlRegion();
}

void TspSkinLabel::CreateControlDefaultImage(TBitmap* B) {
    TspSkinCustomControl::CreateControlDefaultImage(B);
    DrawSkinBorderStyleFrame(B->Canvas(), GetClientRect(), FBorderStyle);
    DrawLabelText(B->Canvas(), TRect{kTextInset, kTextInset, Width() - kTextInset, Height() - kTextInset});
}

TRect TspSkinLabel::ComposeSkinPicture(TBitmap* B) {
    if (UseSkinSize || ResizeMode == kspResizeBoth) {
        CreateSkinControlImage(B, Picture, SkinRect);
        return NewClRect;
    }
    CreateStretchImage(B, Picture, SkinRect, ClRect, true);
    TRect R = NewClRect;
    // CalcSize moved only the right edge of the text area in this mode. For a picture 21 high in a
    // control 30 high, a bottom of 18 becomes 27, keeping its distance from the lower edge.
    R.Bottom += Height() - SkinHeight();
    return R;
}

void TspSkinLabel::CreateControlSkinImage(TBitmap* B) {
    // Without a picture there is nothing to compose, and the base class draws instead, without
    // this label's text step.
    if (!Picture) return TspSkinCustomControl::CreateControlSkinImage(B);
    DrawLabelText(B->Canvas(), ComposeSkinPicture(B));
}

// Reads the skin itself, so it may be called before any paint. Without a picture the bitmap is
// only sized and nothing is drawn into it.
void TspSkinLabel::PaintLabel(TBitmap* B) {
    GetSkinData();
    B->SetSize(Width(), Height());
    if (Picture) CreateSkinControlImage(B, Picture, SkinRect);
}

void TspSkinLabel::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case WM_ERASEBKGND:
        // The erase message carries a device context in WParam. During the control's own paint the
        // drawing is skipped, as the paint covers the same area.
        if (!InPaint && Message.WParam) {
            // The whole control, as the paint would draw it, into the given context.
            TCanvas C;
            C.SetHandle(reinterpret_cast<HDC>(Message.WParam));
            TBitmap B;
            B.SetPixelFormat(pf32bit);
            B.SetSize(Width(), Height());
            GetSkinData();
            if (ControlIndex != -1)
                CreateControlSkinImage(&B);
            else if (DrawDefault)
                CreateControlDefaultImage(&B);
            C.Draw(0, 0, &B);
            // The context belongs to the sender of the message, so it is detached before the local
            // canvas is destroyed.
            C.SetHandle(nullptr);
        }
        // A nonzero result tells Windows that the background is done, which keeps it from being
        // erased again.
        Message.Result = 1;
        return;
    case CM_TEXTCHANGED:
        // The base handles the change first; the width is then fitted to the new caption before
        // the repaint.
        TspSkinCustomControl::Dispatch(Message);
        if (AutoSize()) AdjustBounds();
        Repaint();
        return;
    default:
        TspSkinCustomControl::Dispatch(Message);
    }
}

void InstallSkinLabels() {
    TspSkinnedClasses::Register<TspSkinStdLabel>(TspSkinnedClass::StdLabel);
}

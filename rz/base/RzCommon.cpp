/*
 * Gathers free helper functions for fonts, text, window placement, image lists and names; they
 * keep no state between calls. Font measurements go through TScreenFontDC, which borrows the
 * screen's device context for the length of one call. The centring functions first bring their
 * frame to screen coordinates where needed, then leave the arithmetic and the clamping to
 * CenterIn. They differ mainly in how the frame is found and which area limits the result.
 */
#include "rz/base/RzCommon.h"

#include "platform/core/OsVersion.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Text.h"
#include "platform/gui/Forms.h"
#include "platform/gui/ImgList.h"
#include "platform/gui/Screen.h"
#include "platform/win/Geometry.h"
#include "platform/win/Paint.h"
#include "platform/win/System.h"
#include "platform/win/WindowApi.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <memory>

using namespace win;

namespace {

constexpr int kEscapementPerDegree = 10;
constexpr int kMinFontHeightExtra = 2;
constexpr const char* kAverageCharSample = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
constexpr int kAverageCharSampleLength = 52;
// The pixel of a glyph bitmap whose colour is the mask colour.
constexpr int kMaskPixelY = 15;

// The screen with the font selected, released even when reading the metrics throws.
class TScreenFontDC {
public:
    explicit TScreenFontDC(TFont* Font) : FDC(GetDC(nullptr)) {
        FOld = SelectObject(FDC, ToObject(Font->Handle()));
    }
    // The previous font goes back before the release, so the shared context is not returned with
    // the caller's font still selected; a font cannot be properly deleted while a context holds
    // it.
    ~TScreenFontDC() {
        SelectObject(FDC, FOld);
        ReleaseDC(nullptr, FDC);
    }
    // A copy would restore and release the same context a second time.
    TScreenFontDC(const TScreenFontDC&) = delete;
    TScreenFontDC& operator=(const TScreenFontDC&) = delete;
    HDC DC() const { return FDC; }
    TEXTMETRIC Metrics() const {
        TEXTMETRIC TM;
        GetTextMetrics(FDC, &TM);
        return TM;
    }

private:
    HDC FDC;
    HGDIOBJ FOld;
};

TRect ToRect(const RECT& R) {
    return TRect(R.left, R.top, R.right, R.bottom);
}

TRect WorkAreaOf(HMONITOR Monitor) {
    MONITORINFO Info;
    GetMonitorInfo(Monitor, &Info);
    return ToRect(Info.rcWork);
}

// Centres a W x H control over the frame F and keeps it inside Limit: 0 first, then Limit's far edge.
void CenterIn(const TRect& F, int W, int H, const TRect& Limit, int& Left, int& Top) {
    // A frame from 700 to 900 and W = 300 give 700 + (200 - 300) / 2 = 650; with Limit.Right at
    // 800 the last step pulls Left back to 500.
    Left = F.Left + (F.Width() - W) / 2;
    Top = F.Top + (F.Height() - H) / 2;
    if (Left < 0) Left = 0;
    if (Top < 0) Top = 0;
    Left = std::min(Left, Limit.Right - W);
    Top = std::min(Top, Limit.Bottom - H);
}

// The cast matters: std::isalpha is undefined for negative values, which a plain char can hold for
// characters beyond ASCII.
bool IdentStart(char C) {
    return std::isalpha(static_cast<unsigned char>(C)) || C == '_';
}

bool IdentChar(char C) {
    return std::isalnum(static_cast<unsigned char>(C)) || C == '_';
}

} // namespace

HFONT RotateFont(TFont* Font, int Angle) {
    LOGFONT LF;
    LF.lfHeight = Font->Height();
    LF.lfWidth = 0;
    // Escapement counts tenths of a degree counterclockwise, so an Angle of 90 becomes 900.
    LF.lfEscapement = Angle * kEscapementPerDegree;
    LF.lfOrientation = 0;
    LF.lfWeight = Font->Style().Contains(fsBold) ? FW_BOLD : FW_NORMAL;
    LF.lfItalic = Font->Style().Contains(fsItalic);
    LF.lfUnderline = Font->Style().Contains(fsUnderline);
    LF.lfStrikeOut = Font->Style().Contains(fsStrikeOut);
    LF.lfCharSet = DEFAULT_CHARSET;
    LF.lfOutPrecision = 0;
    LF.lfClipPrecision = 0;
    LF.lfQuality = 0;
    LF.lfPitchAndFamily = Font->Pitch() == fpVariable ? VARIABLE_PITCH
                          : Font->Pitch() == fpFixed  ? FIXED_PITCH
                                                      : DEFAULT_PITCH;
    std::strncpy(LF.lfFaceName, Font->Name().c_str(), LF_FACESIZE - 1);
    return CreateFontIndirect(&LF);
}

bool IsTrueTypeFont(TFont* Font) {
    // The temporary context lives until the end of the full expression, so the metrics are read
    // before it is released.
    return (TScreenFontDC(Font).Metrics().tmPitchAndFamily & TMPF_TRUETYPE) != 0;
}

int GetMinFontHeight(TFont* Font) {
    return TScreenFontDC(Font).Metrics().tmHeight + kMinFontHeightExtra;
}

TSize ScreenTextExtent(TFont* Font, const std::string& Text) {
    TScreenFontDC DC(Font);
    // Starts at zero, so a measurement that fails without writing a size answers 0 x 0.
    SIZE S{};
    GetTextExtentPoint32(DC.DC(), Text.c_str(), static_cast<int>(Text.size()), &S);
    return TSize{S.cx, S.cy};
}

int GetAvgCharWidth(TFont* Font) {
    TScreenFontDC DC(Font);
    SIZE Size{};
    GetTextExtentPoint32(DC.DC(), kAverageCharSample, kAverageCharSampleLength, &Size);
    // The mean over the 52 letters, rounded to a whole pixel: a sample 370 pixels wide gives 7.1,
    // hence 7.
    return static_cast<int>(std::nearbyint(Size.cx / double(kAverageCharSampleLength)));
}

int RzDrawText(TCanvas* Canvas, const std::string& Text, TRect& Rect, UINT Flags) {
    HDC DC = Canvas->Handle();
    HGDIOBJ OldFont = SelectObject(DC, ToObject(Canvas->Font()->Handle()));
    const COLORREF OldColor = SetTextColor(DC, static_cast<COLORREF>(ColorToRGB(Canvas->Font()->Color())));
    const int OldMode = SetBkMode(DC, TRANSPARENT);
    RECT R{Rect.Left, Rect.Top, Rect.Right, Rect.Bottom};
    const int Height = DrawText(DC, Text.c_str(), static_cast<int>(Text.size()), &R, Flags);
    // Hands back whatever DrawText left in the rectangle; with DT_CALCRECT that is the measured
    // size, and nothing is drawn. The canvas's context then gets its former mode, colour and font
    // back.
    Rect = TRect(R.left, R.top, R.right, R.bottom);
    SetBkMode(DC, OldMode);
    SetTextColor(DC, OldColor);
    SelectObject(DC, OldFont);
    return Height;
}

char LastChar(const std::string& S) {
    return S.empty() ? '\0' : S.back();
}

int CountChar(char C, const std::string& S) {
    return static_cast<int>(std::count(S.begin(), S.end(), C));
}

std::string CopyEx(const std::string& S, int Start, char C, int N) {
    if (Start < 1 || Start > static_cast<int>(S.size())) return S;
    std::size_t Pos = static_cast<std::size_t>(Start - 1);
    for (int Found = 0; Found < N; ++Found) {
        // The first search includes the character at Start; later ones begin one past the last
        // hit, or they would find it again. For "a;b;c" with Start 1, C ';' and N 2, the hits are
        // at offsets 1 and 3, so P is 4 and the result is "a;b;".
        const std::size_t At = S.find(C, Found == 0 ? Pos : Pos + 1);
        if (At == std::string::npos) return S;
        Pos = At;
    }
    // With no occurrence asked for, the loop never ran and Pos is still the start offset, not a
    // hit.
    if (N <= 0) return S;
    // p is the occurrence's position in S, and p characters are taken from Start on.
    const std::size_t P = Pos + 1;
    return S.substr(static_cast<std::size_t>(Start - 1), P);
}

bool RemoveChar(std::string& S, char C) {
    const std::size_t At = S.find(C);
    if (At == std::string::npos) return false;
    S.erase(At, 1);
    return true;
}

int Min(int A, int B) {
    return A < B ? A : B;
}

int Max(int A, int B) {
    return A > B ? A : B;
}

void Swap(int& A, int& B) {
    std::swap(A, B);
}

void Swap(std::uint16_t& A, std::uint16_t& B) {
    std::swap(A, B);
}

TRect CenterRect(const TRect& Rect, int Width, int Height) {
    // The far edges are later derived from Left and Top, so the size stays exact when the halving
    // truncates: width 50 in 0..101 gives 25..75.
    const int Left = (Rect.Left + Rect.Right - Width) / 2, Top = (Rect.Top + Rect.Bottom - Height) / 2;
    return TRect(Left, Top, Left + Width, Top + Height);
}

// Asks for one particular version, not "at least" that version. WinNT covers everything up to
// major version 4, while a system newer than those listed matches no case and answers false.
bool RunningUnder(TRzWindowsVersion Version) {
    const int P = Win32Platform, Major = Win32MajorVersion, Minor = Win32MinorVersion;
    const bool Nine = P == VER_PLATFORM_WIN32_WINDOWS, NT = P == VER_PLATFORM_WIN32_NT;
    switch (Version) {
    case Win95:
        return Nine && Major <= 4 && Minor == 0;
    case WinNT:
        return NT && Major <= 4;
    case Win98:
        return Nine && Major <= 4 && Minor == 10;
    case WinMe:
        return Nine && Major <= 4 && Minor == 90;
    case Win2000:
        return NT && Major == 5 && Minor == 0;
    case WinXP:
        return NT && Major == 5 && Minor == 1;
    case WinServer2003:
        return NT && Major == 5 && Minor == 2;
    }
    return false;
}

TRect GetDesktopClientRect() {
    RECT D;
    GetWindowRect(GetDesktopWindow(), &D);
    TRect R = ToRect(D);
    HWND Tray = FindWindow("Shell_TrayWnd", "");
    if (!Tray) {
        // Without a taskbar window the display's own panels are left out through its work area.
        RECT W;
        // If the work area cannot be read either, the whole desktop is the answer.
        if (!SystemParametersInfo(SPI_GETWORKAREA, 0, &W, 0)) return R;
        return TRect(std::max(int(W.left), R.Left), std::max(int(W.top), R.Top),
                     std::min(int(W.right), R.Right), std::min(int(W.bottom), R.Bottom));
    }
    RECT T;
    GetWindowRect(Tray, &T);
    // Clipping to the desktop lets the edges be compared exactly below and keeps overhang out of
    // the bar's size. On a 1024 x 768 desktop, a bar at (-2, 740)-(1026, 770) becomes (0,
    // 740)-(1024, 768), 28 high, and leaves a bottom of 740.
    TRect Bar(std::max(int(T.left), R.Left), std::max(int(T.top), R.Top), std::min(int(T.right), R.Right),
              std::min(int(T.bottom), R.Bottom));
    // The bar's side follows from the edges it shares with the desktop: the top left corner means
    // a top bar if it also reaches the right edge, else a left bar; the left edge alone means a
    // bottom bar; what remains is a right bar.
    if (Bar.Left == R.Left && Bar.Top == R.Top) {
        if (Bar.Right == R.Right)
            R.Top += Bar.Height();
        else
            R.Left += Bar.Width();
    } else if (Bar.Left == R.Left) {
        R.Bottom -= Bar.Height();
    } else {
        R.Right -= Bar.Width();
    }
    return R;
}

TRect GetActiveWorkArea(TWinControl* Window) {
    // The nearest-monitor flag gives an answer even for a window that lies outside all monitors.
    return WorkAreaOf(MonitorFromWindow(Window ? Window->Handle() : nullptr, MONITOR_DEFAULTTONEAREST));
}

int GetActiveWorkAreaWidth(TWinControl* Window) {
    return GetActiveWorkArea(Window).Width();
}

int GetActiveWorkAreaHeight(TWinControl* Window) {
    return GetActiveWorkArea(Window).Height();
}

TRect GetMonitorWorkArea(TMonitor* Monitor) {
    return Monitor->WorkareaRect();
}

TRect GetMonitorBoundsRect(TMonitor* Monitor) {
    return Monitor->BoundsRect();
}

void CenterToForm(TControl* Control, TCustomForm* Form, int& Left, int& Top) {
    // The form's bounds are used as screen coordinates unchanged, which suits a form placed
    // directly on the desktop; CenterToMDIChild handles one inside a client area.
    CenterIn(Form->BoundsRect(), Control->Width(), Control->Height(), GetActiveWorkArea(Form), Left, Top);
}

void CenterToWindow(TControl* Control, TWinControl* Window, int& Left, int& Top) {
    const TRect B = Window->BoundsRect();
    POINT TL{B.Left, B.Top}, BR{B.Right, B.Bottom};
    ClientToScreen(Window->Handle(), &TL);
    ClientToScreen(Window->Handle(), &BR);
    CenterIn(TRect(TL.x, TL.y, BR.x, BR.y), Control->Width(), Control->Height(), GetActiveWorkArea(Window),
             Left, Top);
}

void CenterToMDIChild(TControl* Control, TCustomForm* Form, int& Left, int& Top) {
    const TRect B = Form->BoundsRect();
    POINT Corners[2] = {{B.Left, B.Top}, {B.Right, B.Bottom}};
    TCustomForm* Main = Application ? Application->MainForm() : nullptr;
    // An MDI child's bounds are relative to the main form's client window, so both corners are
    // mapped to the screen. Without a main form or client window they are used as they are.
    if (Main && Main->ClientHandle()) MapWindowPoints(Main->ClientHandle(), nullptr, Corners, 2);
    CenterIn(TRect(Corners[0].x, Corners[0].y, Corners[1].x, Corners[1].y), Control->Width(),
             Control->Height(), GetDesktopClientRect(), Left, Top);
}

void AddImageToImageList(TCustomImageList* ImageList, TBitmap* Bitmap, bool TwoCells, int& SecondIndex,
                         int& Index) {
    SecondIndex = -1;
    Index = -1;
    if (!ImageList || !Bitmap) return;
    // Bitmaps with fewer than 16 rows take the mask colour from their last row, so the pixel read
    // stays inside the image.
    const int MaskY = std::min(kMaskPixelY, std::max(Bitmap->Height() - 1, 0));
    // Tested before TwoCells, so a square bitmap is added as one image and SecondIndex stays -1
    // even when two cells were asked for.
    if (Bitmap->Width() == Bitmap->Height()) {
        ImageList->AddMasked(Bitmap, Bitmap->Canvas()->Pixels(0, MaskY));
        Index = ImageList->Count() - 1;
    } else if (TwoCells) {
        // The count is taken before adding because AddMasked cuts a wide bitmap into cells of the
        // list's width. With 4 images in a 16-pixel list, a 32 x 16 bitmap lands at 4 and 5.
        const int First = ImageList->Count();
        ImageList->AddMasked(Bitmap, Bitmap->Canvas()->Pixels(0, MaskY));
        Index = First;
        SecondIndex = First + 1;
    } else {
        // Other shapes contribute just their top left cell, copied out at the list's image size so
        // that exactly one image is added.
        TBitmap Part;
        Part.SetPixelFormat(pf24bit);
        Part.SetSize(ImageList->Width(), ImageList->Height());
        Part.Canvas()->CopyRect(Rect(0, 0, Part.Width(), Part.Height()), Bitmap->Canvas(),
                                Rect(0, 0, Part.Width(), Part.Height()));
        ImageList->AddMasked(&Part, Part.Canvas()->Pixels(0, std::min(kMaskPixelY, Part.Height() - 1)));
        Index = ImageList->Count() - 1;
    }
}

std::string GetNewComponentName(TComponent* Owner, const std::string& Base, bool AllowBase) {
    const auto Taken = [Owner](const std::string& Name) { return Owner && Owner->FindComponent(Name); };
    if (AllowBase && !Taken(Base)) return Base;
    // Takes the lowest free number, filling gaps: with Panel1 and Panel3 taken, "Panel" gives
    // Panel2. A null Owner has no names taken, so the first candidate is returned.
    for (int N = 1;; ++N) {
        const std::string Name = Base + std::to_string(N);
        if (!Taken(Name)) return Name;
    }
}

std::string CreateValidIdent(const std::string& Text, const std::string& Fallback) {
    if (Text.empty()) return Fallback;
    if (IdentStart(Text[0]) && std::all_of(Text.begin(), Text.end(), IdentChar)) return Text;
    // Letters, digits and underscores are kept, but the result begins only where a letter or an
    // underscore does: a leading digit would make it no identifier at all.
    std::string Out;
    // "2nd Item" becomes "ndItem": the 2 is dropped because nothing precedes it, and the space
    // because it fits nowhere. "123" leaves nothing, so Fallback is returned, without being
    // checked itself.
    for (char C : Text)
        if (Out.empty() ? IdentStart(C) : IdentChar(C)) Out += C;
    return Out.empty() ? Fallback : Out;
}

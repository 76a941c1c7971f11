// The class library's drawing classes: pens, brushes, canvases, graphics, bitmaps and pictures.
// Fonts (TFont) live in Font.h.
#pragma once

#include "platform/core/Exception.h"
#include "platform/core/Object.h"
#include "platform/core/Stream.h"
#include "platform/gdi/Codec.h" // EInvalidGraphic
#include "platform/gdi/Color.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/GraphicsTypes.h"
#include "platform/gdi/Types.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class EInvalidGraphicOperation : public Exception {
public:
    using Exception::Exception;
};
class EResNotFound : public Exception {
public:
    using Exception::Exception;
};

// ---- pens and brushes -----------------------------------------------------------------------------
// A drawing tool whose handle is made on demand and dropped when a property changes.
class TGraphicsObject : public TPersistent {
public:
    TNotifyEvent OnChange;

protected:
    virtual void Changed();
};

enum TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
enum TPenMode {
    pmBlack,
    pmWhite,
    pmNop,
    pmNot,
    pmCopy,
    pmNotCopy,
    pmMergePenNot,
    pmMaskPenNot,
    pmMergeNotPen,
    pmMaskNotPen,
    pmMerge,
    pmNotMerge,
    pmMask,
    pmNotMask,
    pmXor,
    pmNotXor
};
// The pen mix of a mode.
int PenModeToROP2(TPenMode mode);

class TPen : public TGraphicsObject {
public:
    TPen() = default;
    ~TPen() override;
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    int Width() const { return FWidth; }
    void SetWidth(int Value);
    TPenStyle Style() const { return FStyle; }
    void SetStyle(TPenStyle Value);
    TPenMode Mode() const { return FMode; }
    void SetMode(TPenMode Value);
    win::HPEN Handle();
    void Assign(TPersistent* Source) override;

private:
    void Changed() override;
    TColor FColor = clBlack;
    int FWidth = 1;
    TPenStyle FStyle = psSolid;
    TPenMode FMode = pmCopy;
    win::HPEN FHandle = nullptr;
};

class TBitmap;
enum TBrushStyle {
    bsSolid,
    bsClear,
    bsHorizontal,
    bsVertical,
    bsFDiagonal,
    bsBDiagonal,
    bsCross,
    bsDiagCross
};

class TBrush : public TGraphicsObject {
public:
    TBrush() = default;
    ~TBrush() override;
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    TBrushStyle Style() const { return FStyle; }
    void SetStyle(TBrushStyle Value);
    // A pattern bitmap (not owned): the brush tiles it; its pixels are copied when the handle is made.
    TBitmap* Bitmap() const { return FBitmap; }
    void SetBitmap(TBitmap* Value);
    win::HBRUSH Handle();
    void Assign(TPersistent* Source) override;

private:
    void Changed() override;
    TColor FColor = clWhite;
    TBrushStyle FStyle = bsSolid;
    TBitmap* FBitmap = nullptr;
    win::HBRUSH FHandle = nullptr;
};

// ---- canvas ---------------------------------------------------------------------------------------
using TCopyMode = win::DWORD;
constexpr TCopyMode cmBlackness = win::BLACKNESS;
constexpr TCopyMode cmDstInvert = win::DSTINVERT;
constexpr TCopyMode cmMergeCopy = win::MERGECOPY;
constexpr TCopyMode cmMergePaint = win::MERGEPAINT;
constexpr TCopyMode cmNotSrcCopy = win::NOTSRCCOPY;
constexpr TCopyMode cmNotSrcErase = win::NOTSRCERASE;
constexpr TCopyMode cmPatCopy = win::PATCOPY;
constexpr TCopyMode cmPatInvert = win::PATINVERT;
constexpr TCopyMode cmPatPaint = win::PATPAINT;
constexpr TCopyMode cmSrcAnd = win::SRCAND;
constexpr TCopyMode cmSrcCopy = win::SRCCOPY;
constexpr TCopyMode cmSrcErase = win::SRCERASE;
constexpr TCopyMode cmSrcInvert = win::SRCINVERT;
constexpr TCopyMode cmSrcPaint = win::SRCPAINT;
constexpr TCopyMode cmWhiteness = win::WHITENESS;

class TGraphic;

// Drawing on a device context with the class library's tools. The canvas selects its pen, brush and
// font into the DC before each operation that uses them (and sets the pen mix, text colour and
// background the way the class library does), so a changed tool shows at the next call.
class TCanvas : public TPersistent {
public:
    TCanvas();
    ~TCanvas() override;

    // The DC; a canvas without one asks CreateHandle (a bitmap's or control's canvas makes one).
    win::HDC Handle();
    void SetHandle(win::HDC Value);
    bool HandleAllocated() const { return FHandle != nullptr; }

    TPen* Pen() { return FPen.get(); }
    TBrush* Brush() { return FBrush.get(); }
    TFont* Font() { return FFont.get(); }
    void SetPen(TPen* Value) { FPen->Assign(Value); }
    void SetBrush(TBrush* Value) { FBrush->Assign(Value); }
    void SetFont(TFont* Value) { FFont->Assign(Value); }
    TCopyMode CopyMode = cmSrcCopy;

    TPoint PenPos();
    void SetPenPos(TPoint Value) { MoveTo(Value.X, Value.Y); }
    void MoveTo(int X, int Y);
    void LineTo(int X, int Y);
    void Rectangle(int X1, int Y1, int X2, int Y2);
    void Rectangle(const TRect& R) { Rectangle(R.Left, R.Top, R.Right, R.Bottom); }
    void FillRect(const TRect& R);
    void FrameRect(const TRect& R);
    void RoundRect(int X1, int Y1, int X2, int Y2, int X3, int Y3);
    void Ellipse(int X1, int Y1, int X2, int Y2);
    void Ellipse(const TRect& R) { Ellipse(R.Left, R.Top, R.Right, R.Bottom); }
    void Polygon(const std::vector<TPoint>& Points);
    void Polyline(const std::vector<TPoint>& Points);
    void Arc(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4);
    void Pie(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4);
    void Chord(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4);
    void DrawFocusRect(const TRect& R);

    void Draw(int X, int Y, TGraphic* Graphic);
    void StretchDraw(const TRect& R, TGraphic* Graphic);
    // A stretching copy from another canvas with CopyMode.
    void CopyRect(const TRect& Dest, TCanvas* Canvas, const TRect& Source);
    // Copies Source of Bitmap to Dest, painting its pixels of Color with the brush instead.
    void BrushCopy(const TRect& Dest, TBitmap* Bitmap, const TRect& Source, TColor Color);

    TColor Pixels(int X, int Y);
    void SetPixels(int X, int Y, TColor Value);

    void TextOut(int X, int Y, const std::string& Text);
    void TextRect(const TRect& Rect, int X, int Y, const std::string& Text);
    TSize TextExtent(const std::string& Text);
    int TextWidth(const std::string& Text) { return TextExtent(Text).cx; }
    int TextHeight(const std::string& Text) { return TextExtent(Text).cy; }

    // The clip box in logical coordinates.
    TRect ClipRect();
    // Serialises drawing from several threads on one canvas.
    void Lock();
    void Unlock();
    bool TryLock();
    int LockCount() const { return FLockCount; }

    TNotifyEvent OnChange;
    TNotifyEvent OnChanging;

protected:
    virtual void CreateHandle() {}
    virtual void Changing();
    virtual void Changed();
    // Selects the tools into the DC; throws EInvalidOperation "Canvas does not allow drawing" when no
    // DC can be had.
    enum { csHandleValid = 1, csPenValid = 2, csBrushValid = 4, csFontValid = 8 };
    void RequiredState(int State);
    void DeselectHandles();

private:
    win::HDC FHandle = nullptr;
    std::unique_ptr<TPen> FPen;
    std::unique_ptr<TBrush> FBrush;
    std::unique_ptr<TFont> FFont;
    std::recursive_mutex FLock;
    int FLockCount = 0;
    win::HGDIOBJ FOldPen = nullptr, FOldBrush = nullptr, FOldFont = nullptr;
};

// Draws Width rings inside Rect: top and left in TopColor, bottom and right in BottomColor (which owns
// the top-right and bottom-left corners); Rect comes back shrunk by Width on every side.
void Frame3D(TCanvas* Canvas, TRect& Rect, TColor TopColor, TColor BottomColor, int Width);

// ---- graphics -------------------------------------------------------------------------------------
class TGraphic : public TPersistent {
public:
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual void SetWidth(int Value) = 0;
    virtual void SetHeight(int Value) = 0;
    virtual bool Empty() const = 0;
    bool Transparent() const { return FTransparent; }
    virtual void SetTransparent(bool Value);
    bool Modified() const { return FModified; }
    void SetModified(bool Value);

    // Draws the graphic stretched into Rect of the canvas.
    virtual void Draw(TCanvas* ACanvas, const TRect& Rect) = 0;
    virtual void LoadFromStream(TStream* Stream) = 0;
    virtual void SaveToStream(TStream* Stream) = 0;
    virtual void LoadFromFile(const std::string& FileName);
    virtual void SaveToFile(const std::string& FileName);
    // A new, empty graphic of the same class (what copying a graphic into a picture starts from);
    // null when the class cannot make one, and the picture then keeps a bitmap drawn from it.
    virtual std::unique_ptr<TGraphic> CreateNew() const { return nullptr; }

    TNotifyEvent OnChange;

protected:
    virtual void Changed();
    bool FTransparent = false;
    bool FModified = false;
};

enum TPixelFormat { pfDevice, pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit, pfCustom };
enum TTransparentMode { tmAuto, tmFixed };
enum TBitmapHandleType { bmDIB, bmDDB };

class TBitmapCanvas;

// A bitmap: pixels in one of the scan-line layouts (1, 4, 8 bit with a colour table, 24 bit rows
// padded to 4 bytes, 32 bit B,G,R,A), top-down, with a canvas drawing on them.
class TBitmap : public TGraphic {
public:
    TBitmap();
    ~TBitmap() override;

    int Width() const override;
    int Height() const override;
    void SetWidth(int Value) override { SetSize(Value, Height()); }
    void SetHeight(int Value) override { SetSize(Width(), Value); }
    // Keeps the pixel format and the pixels that still fit; new pixels are white.
    void SetSize(int AWidth, int AHeight);
    bool Empty() const override;

    TPixelFormat PixelFormat() const { return FPixelFormat; }
    // Converts the pixels to the new layout.
    void SetPixelFormat(TPixelFormat Value);
    bool Monochrome() const;
    void SetMonochrome(bool Value);
    TBitmapHandleType HandleType() const { return FMonochrome ? bmDDB : bmDIB; }
    void SetHandleType(TBitmapHandleType) {}
    // The colour table of a 1, 4 or 8 bit bitmap.
    std::vector<win::RGBQUAD> ColorTable() const;
    void SetColorTable(const std::vector<win::RGBQUAD>& Table);

    // Row Row (0 = top) in the pixel format's layout; EInvalidGraphicOperation "Scan line index out of
    // range" outside 0..Height-1.
    void* ScanLine(int Row);
    TCanvas* Canvas();
    win::HBITMAP Handle();
    // Takes ownership of a bitmap handle (its pixels and format).
    void SetHandle(win::HBITMAP Value);
    // Gives up the handle to the caller.
    win::HBITMAP ReleaseHandle();

    // The key colour of a transparent draw: with tmAuto the bottom-left pixel, else the fixed colour.
    TColor TransparentColor();
    void SetTransparentColor(TColor Value);
    TTransparentMode TransparentMode() const { return FTransparentMode; }
    void SetTransparentMode(TTransparentMode Value);

    void Assign(TPersistent* Source) override;
    void Draw(TCanvas* ACanvas, const TRect& Rect) override;
    void LoadFromStream(TStream* Stream) override;
    void SaveToStream(TStream* Stream) override;
    // Reads "<name>.bmp" (or ".png") from the program's picture folder, PictureFolder().
    void LoadFromResourceName(std::uintptr_t Instance, const std::string& ResName);
    void Dormant() {}
    void FreeImage() {}
    // Turns the bitmap into a monochrome mask: pixels of the colour become 1 (white), the rest 0.
    void Mask(TColor TransparentColor);
    std::unique_ptr<TGraphic> CreateNew() const override { return std::make_unique<TBitmap>(); }

    // The surface behind the bitmap (for the graphics library's own code).
    const gdi::Surface* Surface() const;

private:
    friend class TBitmapCanvas;
    void NewImage(std::shared_ptr<gdi::Surface> Surface, TPixelFormat Format);
    void AttachHandle(win::HBITMAP Handle);
    std::shared_ptr<gdi::Surface> FSurface; // owned by the handle's object too
    win::HBITMAP FHandle = nullptr;
    TPixelFormat FPixelFormat = pfDevice;
    bool FMonochrome = false;
    TColor FTransparentColor = clDefault;
    TTransparentMode FTransparentMode = tmAuto;
    std::unique_ptr<TBitmapCanvas> FCanvas;
};

// The folder the program's pictures are loaded from by name: "Pictures/" beside the executable.
std::string PictureFolder();

// ---- pictures -------------------------------------------------------------------------------------
class TPicture : public TPersistent {
public:
    using TGraphicFactory = std::function<std::unique_ptr<TGraphic>()>;
    TPicture();
    ~TPicture() override;

    TGraphic* Graphic() const { return FGraphic.get(); }
    // Takes a copy of the graphic (null empties the picture).
    void SetGraphic(TGraphic* Value);
    // The picture as a bitmap; a picture holding anything else is replaced by an empty bitmap.
    TBitmap* Bitmap();
    int Width() const { return FGraphic ? FGraphic->Width() : 0; }
    int Height() const { return FGraphic ? FGraphic->Height() : 0; }

    // Chooses the graphic class by the file's extension (case-insensitive, without the dot);
    // EInvalidGraphic "Unknown picture file extension (.xyz)" for an unregistered one.
    void LoadFromFile(const std::string& FileName);
    void SaveToFile(const std::string& FileName);
    void Assign(TPersistent* Source) override;

    static void RegisterFileFormat(const std::string& Extension, const std::string& Description,
                                   TGraphicFactory Factory);

    TNotifyEvent OnChange;

private:
    void Changed(TObject* Sender);
    static std::map<std::string, TGraphicFactory>& Formats();
    std::unique_ptr<TGraphic> FGraphic;
};

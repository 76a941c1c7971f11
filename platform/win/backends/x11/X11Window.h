// One X window of a top-level window of the window system: managed top-levels without decorations
// and override-redirect popups; stacking, shapes, opacity and the presentation of a back buffer.
#pragma once

#include "platform/win/backends/x11/X11Types.h"

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace gdi {
class Surface;
}

namespace x11 {

class Connection;
class SharedImage;

struct WindowParams {
    WindowKind kind = WindowKind::Managed;
    win::RECT bounds;          // screen coordinates
    bool argb = false;         // a 32-bit visual for per-pixel alpha (only when layered windows work)
    bool toolWindow = false;   // no taskbar entry; a utility or menu window for the window manager
    bool noFocus = false;      // a managed window the manager never gives the keyboard focus
    XId owner = kNoXId;        // the owner's X window: transient for it (managed windows)
    bool beneathOwner = false; // a drop shadow (unmanaged): kept directly below its owner
    std::string title;
    // For unmanaged windows: what a compositor should take the window for
    // ("_NET_WM_WINDOW_TYPE_POPUP_MENU", ...), so that its rules for menus and tooltips apply.
    std::string popupType;
};

class Window {
public:
    // Creates the window unmapped. Throws nothing; Id() is NoXId when the server refused it.
    Window(Connection& connection, const WindowParams& params);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    XId Id() const { return FId; }
    WindowKind Kind() const { return FKind; }
    bool Argb() const { return FArgb; }
    win::RECT Bounds() const { return FBounds; }

    void SetTitle(const std::string& utf8);
    // The least size a managed window takes (WM_NORMAL_HINTS), which the manager keeps to as it sizes it.
    void SetLeastSize(win::SIZE least);
    // WM_TRANSIENT_FOR (managed windows): the window the manager keeps this one above; kNoXId for none.
    void SetOwner(XId owner);
    XId Owner() const { return FOwner; }
    // A drop shadow: kept directly below its owner.
    bool BeneathOwner() const { return FBeneathOwner; }
    // Maps the window. A managed window asks for the input focus when activate is set, and shows the
    // picture it had last (lastPicture, of the window's size, or null) until its first new one.
    void Show(bool activate, const gdi::Surface* lastPicture = nullptr);
    // Maps a window that is not shown straight to an icon (ICCCM's initial iconic state).
    void ShowIconic();
    // Asks the manager to bring a shown window back from its icon (ICCCM: the client maps it again).
    void ShowFromIcon();
    void Hide();
    bool Visible() const { return FMapped; }
    void SetBounds(const win::RECT& bounds);
    // Records where the window manager put the window, without asking for anything.
    void NoteBounds(const win::RECT& bounds);
    // The size the server has given the window (it told us so); sizeAsked: a request of ours for
    // another size is still to be answered.
    void NoteServerSize(win::SIZE size, bool sizeAsked);
    void Raise();
    // Keeps a managed window above the others (_NET_WM_STATE_ABOVE); popups are raised.
    void SetTopMost(bool on);
    bool TopMost() const { return FTopMost; }
    // Asks for the keyboard focus for a shown managed window, unless the user has gone to another
    // program. A window a manager has not put on the screen yet asks once it is there.
    void Focus();
    // The window's map or first exposure: the window takes the focus from the manager from now on, and
    // the focus asked for before it was viewable is asked for now, unless the user has gone to another
    // program meanwhile.
    void FocusOnMap();

    // The visible shape (bounding) and the part that takes the pointer (input), as rectangles in
    // window coordinates. Null restores the whole window; an empty list leaves no pixel.
    void SetBoundingShape(const std::vector<win::RECT>* rects);
    void SetInputShape(const std::vector<win::RECT>* rects);
    // Whole-window opacity 0..255 for the compositor; 255 removes the property.
    void SetOpacity(int alpha);

    // True: on a 32-bit visual the back buffer's alpha bytes are the window's straight per-pixel
    // alpha. False (the default): the window is shown opaque whatever the alpha bytes hold.
    void SetPerPixelAlpha(bool on) { FPerPixelAlpha = on; }

    // Copies the given rectangles (window coordinates) of a 32-bit B,G,R,A back buffer of the
    // window's size to the window. With per-pixel alpha the pixels are premultiplied on the way, as
    // the compositor expects. Empty rects: the whole buffer.
    // An opaque window keeps its last picture on the server as its background, in a pixmap of the
    // picture's size, which the server paints wherever the window maps, is uncovered or changes its
    // size. A buffer of another size than the window's becomes that picture only: it is the picture of
    // the size asked for next, which the server paints as the window takes that size. Where a window
    // manager makes the window larger than its picture, the added area shows the colours of the
    // picture's edges until the next picture. A smaller picture shows at once, the edges covering the
    // rest, unless inPlace is false (the window takes another place with that size).
    void Present(const gdi::Surface& buffer, const std::vector<win::RECT>& rects, bool inPlace = true);
    // Shows the part (window coordinates) of the picture the server keeps; false for a window that
    // keeps none (a 32-bit one, or one never presented).
    bool ShowPicture(const win::RECT& part);
    // What the screen showed in the window when the server made an event of that serial (the last
    // request of ours it had handled then): the size of the picture of ours it showed from the window's
    // top-left corner (the rest, where the window is larger, shows the edges); none where it showed
    // none of ours (what lay on the screen before the first). Asked in the order the server made the
    // events, as are the two below.
    std::optional<win::SIZE> PictureShownAt(unsigned long serial);
    // The server's own notice, made at that serial, that it gave the window that size: where the size
    // changed it painted the window's background all over it, the picture it kept then.
    void SizedByServer(unsigned long serial, win::SIZE size);
    // Its notice that it mapped the window: it painted the background there too.
    void MappedByServer(unsigned long serial);

    void SetCursor(XId cursor);

private:
    void SetStateAbove(bool on);
    // _NET_WM_USER_TIME: the server time of the user's action that shows the window; 0 for none.
    void SetUserTime(unsigned long time);
    // Sets the focus with the user time unless the user has gone to another program, and asks the
    // window manager to activate the window unless it was just shown with that time to take the focus.
    void AskForFocus();
    void SetHints();
    // WM_NORMAL_HINTS: the place and size the window system gave (which the manager keeps), and the
    // least size.
    void SetSizeHints();
    // The WM hints of a managed window: whether it takes the focus, and the state it maps in.
    void SetStateHint(int state);
    // Whether the window takes the focus from the manager, as its WM hints say (keeping their state).
    void SetInputHint(bool takes);
    // _NET_WM_WINDOW_TYPE of a managed window: utility, dialog (kept above an owner) or normal.
    void SetManagedType();
    void Convert(const gdi::Surface& buffer, const win::RECT& r, std::uint32_t* dst, int dstPitch) const;
    // The rectangle r of the back buffer into target (the window, or a pixmap of its size and depth).
    bool PutShm(const gdi::Surface& buffer, const win::RECT& r, XId target);
    void PutPlain(const gdi::Surface& buffer, const win::RECT& r, XId target);
    // The picture (of the window's size) as the background the server paints wherever the window
    // shows, until it shows a picture of its own.
    void SetBackgroundPicture(const gdi::Surface& picture);
    // What the screen shows where the window is as its background, the same way.
    void SetBackgroundFromScreen();
    // Puts the rectangles of the buffer into the kept picture (all of it where the size changed);
    // showing: it is drawn into the window as well, whatever the window's size on the server. True
    // where it drew the whole picture into the window itself (a managed window's new size).
    bool StorePicture(const gdi::Surface& buffer, const std::vector<win::RECT>& rects, bool showing);
    // The kept picture and the edges' colours beyond it, as far as the window reaches on the server,
    // drawn into the window in one request.
    void ShowWithEdges();
    // The edges: two child windows of a plain colour each, beyond the picture's right edge and below
    // its bottom edge, that show where the window is larger than its picture (made on first use).
    // True where the colour of one made before changed: it shows once it is cleared.
    bool ColourEdges(std::uint32_t right, std::uint32_t below);
    // Their place: beyond at (window coordinates), from there as far as the window can grow.
    void PlaceEdges(win::SIZE at);
    // The requests just sent change what the screen shows in the window: from then on its background
    // is that picture (none: not one of ours), and where drawn is given that picture shows now.
    void NotePicture(std::optional<win::SIZE> background, std::optional<win::SIZE> drawn);
    // What the server did of those requests by the time it made an event of that serial.
    void PassPictureSteps(unsigned long serial);

    Connection& FC;
    XId FId = kNoXId;
    void* FGc = nullptr; // the GC drawing the back buffer
    WindowKind FKind;
    bool FArgb = false;
    bool FToolWindow = false;
    bool FNoFocus = false;
    bool FMapped = false;
    bool FIconicHint = false; // the WM hints ask for the icon state
    bool FTopMost = false;
    bool FPerPixelAlpha = false;
    bool FFocusOnMap = false;
    // Shown to take the focus, with the user time, and not yet heard of on the screen since: the
    // manager focuses it by that time or not at all. A request to the manager when we hear of the map
    // (later, perhaps after the user's click in another program) would reach the manager after that
    // click, and a manager may follow it whatever its time.
    bool FFocusByUserTime = false;
    // Mapped not to take the focus and not yet on the screen: the WM hints say the window takes none
    // from the manager, which may focus a new window whatever its user time says (Show).
    bool FInputHeldOff = false;
    bool FBeneathOwner = false;
    bool FStandIn = false; // mapped, and no picture of its own put on the screen since
    int FDepth = 24;
    void* FVisual = nullptr;
    win::RECT FBounds;
    win::SIZE FLeastSize{0, 0};
    XId FOwner = kNoXId;
    std::string FPopupType;
    std::shared_ptr<SharedImage> FShm; // the connection's, for putting pixels
    // The last picture presented, the window's background, in a pixmap of its size.
    XId FPicture = kNoXId;
    win::SIZE FPictureSize{0, 0};
    bool FPictureShowing = false; // drawn into the window, also where the window is still larger
    win::SIZE FServerSize{0, 0};  // as the server last told it
    // Managed windows: the edges beyond the picture, their colours and where they start.
    XId FEdges[2] = {kNoXId, kNoXId};
    std::uint32_t FEdgeColours[2] = {0, 0};
    win::SIZE FEdgeAt{-1, -1};
    std::vector<std::uint32_t> FScratch; // converted pixels for XPutImage
    // What the screen shows in the window: the requests that change it and that no event read yet came
    // after (the serial of each one's last request), and what the server showed by the last event read.
    struct PictureStep {
        unsigned long serial;
        std::optional<win::SIZE> background;
        std::optional<win::SIZE> drawn;
    };
    std::deque<PictureStep> FPictureSteps;
    std::optional<win::SIZE> FBackgroundSeen, FShownSeen;
    win::SIZE FSizeNoticed{0, 0}; // as the server's own notices last told it
};

} // namespace x11

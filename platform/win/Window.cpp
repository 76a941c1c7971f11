// Windows as validated handles in a tree; classes; window procedures and their chaining.
#include "platform/win/Internal.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <set>

#include <sys/mman.h>

namespace win::detail {

namespace {
// Keeps windows in a table keyed by handle and builds the tree, classes, message delivery and
// lifetime on it. Get turns a handle into a live window or null, so code that has run a handler
// must check again whether its window still exists. SendTo passes messages to Deliver, which
// counts the running calls of a window; one destroyed meanwhile waits in the Graveyard until its
// last call returns. CreateWindowEx registers the window before sending its creation messages, and
// DestroyWindow sends its messages before taking it out of the table. The state behind S() is
// shared by all of this.
State* theState = nullptr;

// Registered classes get atoms from this range, as the names the system registers for them.
constexpr ATOM kFirstClassAtom = 0xC000;
constexpr ATOM kLastClassAtom = 0xFFFF;

// Class names are compared in this form, which makes them case-insensitive; null becomes the empty
// string. The cast matters because tolower is undefined for negative char values.
std::string Lower(const char* s) {
    std::string out = s ? s : "";
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Frees windows that were destroyed once no handler of theirs is running any more.
void Reap() {
    auto& g = S().Tree.Graveyard;
    g.erase(
        std::remove_if(g.begin(), g.end(), [](const std::unique_ptr<Window>& w) { return w->Calls == 0; }),
        g.end());
}
} // namespace

// The local static makes creation happen once even with several threads. The object is not deleted
// here, so it stays usable while other statics are torn down.
State& S() {
    // Made once, also when a worker thread posts first.
    static State* const state = theState = new State();
    return *state;
}

// For calls that need a display: the first one starts the window system. S() alone gives the state
// without starting anything.
State& Started() {
    if (!S().Display) StartWindowSystem(nullptr);
    return S();
}

// Null for a null handle, a handle not in the table, or a dead window. It reads theState directly,
// so an early lookup does not create the state. The pointer does not keep the window alive: look
// the handle up again after anything that may run a handler.
Window* Get(HWND h) {
    if (!h || !theState) return nullptr;
    // Every call on a window looks it up here, so this is where other threads are turned away.
    if (theState->Display && std::this_thread::get_id() != theState->Queue.GuiThread)
        throw WrongThreadError("window call from a thread other than the one that started the window system");
    auto it = theState->Tree.Windows.find(h);
    if (it == theState->Tree.Windows.end() || it->second->Dead) return nullptr;
    return it->second.get();
}

// Climbs to the top-level window. Gives null for null, and also when a parent on the way can no
// longer be found.
Window* Root(Window* w) {
    while (w && w->IsChild())
        w = Get(w->Parent);
    return w;
}

bool IsTopLevel(const Window* w) {
    return w && !w->IsChild();
}

// Needs WS_VISIBLE on the window and on its ancestors up to the top-level one, which must be
// neither minimized nor message-only. A broken parent chain counts as hidden.
bool IsReallyVisible(const Window* w) {
    while (w) {
        if (!(w->Style & WS_VISIBLE)) return false;
        if (!w->IsChild()) return !(w->Style & WS_MINIMIZE) && !w->MessageOnly;
        w = Get(w->Parent);
    }
    return false;
}

LRESULT Deliver(Window* w, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (!w || w->Dead) return 0;
    State& s = S();
    if (s.Queue.Trace) s.Queue.Trace(w->Handle, msg, wParam, lParam);
    // Counts this call for as long as the procedure runs, also when it leaves by an exception.
    // Without the count, a window destroyed by its own handler would be freed under the running
    // call.
    struct Guard {
        Window* W;
        explicit Guard(Window* w) : W(w) {
            ++W->Calls;
            ++S().Queue.SendDepth;
        }
        ~Guard() {
            --S().Queue.SendDepth;
            // The last call out of a dead window frees it, so the window must not be touched after
            // this.
            if (--W->Calls == 0 && W->Dead) Reap();
        }
    } guard(w);
    WNDPROC proc = w->Proc;
    if (!proc) return DefWindowProc(w->Handle, msg, wParam, lParam);
    return proc(w->Handle, msg, wParam, lParam);
}

// A stale or null handle is no error: nothing is called and the result is 0.
LRESULT SendTo(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
    return Deliver(Get(h), msg, wParam, lParam);
}

int Width(const RECT& r) {
    return r.right - r.left;
}
int Height(const RECT& r) {
    return r.bottom - r.top;
}

// A child's Rect is relative to its parent's client area, and Client is relative to the window's
// own corner, so both are added at each level. A child at (10, 20) in a parent whose client area
// starts at (4, 24) gives (14, 44).
POINT OriginInRoot(const Window* w) {
    POINT p{0, 0};
    while (w && w->IsChild()) {
        const Window* parent = Get(w->Parent);
        if (!parent) break;
        p.x += w->Rect.left + parent->Client.left;
        p.y += w->Rect.top + parent->Client.top;
        w = parent;
    }
    return p;
}

// Only the top-level window's Rect is in screen coordinates, so it is added once at the end.
POINT ScreenOrigin(const Window* w) {
    POINT p = OriginInRoot(w);
    const Window* root = Root(const_cast<Window*>(w));
    if (root) {
        p.x += root->Rect.left;
        p.y += root->Rect.top;
    }
    return p;
}

RECT ScreenRect(const Window* w) {
    POINT o = ScreenOrigin(w);
    return RECT{o.x, o.y, o.x + Width(w->Rect), o.y + Height(w->Rect)};
}

RECT ClientScreenRect(const Window* w) {
    POINT o = ScreenOrigin(w);
    return RECT{o.x + w->Client.left, o.y + w->Client.top, o.x + w->Client.right, o.y + w->Client.bottom};
}

// Drawing is off when the window or an ancestor has NoRedraw set or is the locked window. The
// climb ends at the top-level window, so an owner's state has no effect.
bool Frozen(const Window* w) {
    HWND locked = S().Paint.Locked;
    for (; w; w = w->IsChild() ? Get(w->Parent) : nullptr)
        if (w->NoRedraw || (locked && w->Handle == locked)) return true;
    return false;
}

// Computes what can be seen of the window, in the coordinates of its root. It starts from the
// window's rectangle, takes off the visible children if asked, then climbs the parents, clipping
// to their client areas and removing siblings that lie above. A frozen window gives an empty
// region.
gdi::Rgn VisibleRegion(Window* w, bool clientOnly, bool clipChildren) {
    if (Frozen(w)) return gdi::Rgn();
    POINT o = OriginInRoot(w);
    RECT base = clientOnly ? w->Client : RECT{0, 0, Width(w->Rect), Height(w->Rect)};
    OffsetRect(&base, o.x, o.y);
    gdi::Rgn rgn(base);
    auto frameInRoot = [](const Window* c) {
        POINT co = OriginInRoot(c);
        return RECT{co.x, co.y, co.x + Width(c->Rect), co.y + Height(c->Rect)};
    };
    // A child window with a window region shows only inside it; the rest is its parent's to paint.
    auto shapeInRoot = [&](const Window* c) {
        const RECT f = frameInRoot(c);
        gdi::Rgn r(f);
        if (c->IsChild() && c->Region) {
            // Copied before moving, because the stored region is relative to the window's corner
            // and has to stay so.
            gdi::Rgn s = *c->Region;
            s.Translate(f.left, f.top);
            r.Intersect(s);
        }
        return r;
    };
    if (w->IsChild() && w->Region) rgn.Intersect(shapeInRoot(w));
    if (clipChildren) {
        // Children show only inside the client area: where one reaches past it, the frame is still
        // this window's to paint.
        RECT client = w->Client;
        OffsetRect(&client, o.x, o.y);
        for (HWND ch : w->Children) {
            Window* c = Get(ch);
            if (!c || !(c->Style & WS_VISIBLE)) continue;
            gdi::Rgn shown = shapeInRoot(c);
            shown.IntersectRect(client);
            rgn.Subtract(shown);
        }
    }
    // Ancestors' client areas and the siblings above each window on the way up.
    Window* cur = w;
    while (cur && cur->IsChild()) {
        Window* parent = Get(cur->Parent);
        if (!parent) break;
        POINT po = OriginInRoot(parent);
        RECT pc = parent->Client;
        OffsetRect(&pc, po.x, po.y);
        rgn.IntersectRect(pc);
        if (parent->IsChild() && parent->Region) rgn.Intersect(shapeInRoot(parent));
        for (HWND sib : parent->Children) {
            // Children are listed from top to bottom, so those before cur cover it and the rest
            // lie beneath.
            if (sib == cur->Handle) break;
            Window* sw = Get(sib);
            // Hidden siblings cover nothing, and transparent ones let what is under them be
            // painted.
            if (!sw || !(sw->Style & WS_VISIBLE) || (sw->ExStyle & WS_EX_TRANSPARENT)) continue;
            rgn.Subtract(shapeInRoot(sw));
        }
        cur = parent;
    }
    // For a top-level window, root coordinates begin at its own corner, so its region needs no
    // shifting.
    if (cur && cur->Region) rgn.Intersect(*cur->Region);
    return rgn;
}

} // namespace win::detail

namespace win {
using namespace detail;

// ---- object instances: plain procedures that call a function object -------------------------------
// Each instance is a few bytes of machine code in an executable page: it loads its slot into the fifth
// argument register and jumps to one common procedure. Pages are added as needed and slots are
// reused, so there is no limit. The function object is shared with every running call, so an
// instance freed from inside its own call lives until that call returns.
namespace {
// The state of one instance. Its address is written into the machine code, so a slot must not move
// while that code exists; Code stays the same when the slot is reused.
struct InstanceSlot {
    std::shared_ptr<ObjectWndProc> Handler;
    WNDPROC Code = nullptr;
};

LRESULT InstanceEntry(HWND h, UINT m, WPARAM w, LPARAM l, InstanceSlot* slot) {
    std::shared_ptr<ObjectWndProc> handler = slot->Handler;
    // Code whose instance was freed still runs until its slot is reused, and then behaves like the
    // default procedure.
    if (!handler || !*handler) return DefWindowProc(h, m, w, l);
    return (*handler)(h, m, w, l);
}

// Room for the longest sequence Emit writes: 22 bytes on x86-64 and exactly 32 on arm64. A page of
// 4096 bytes holds 128 instances.
constexpr std::size_t kInstanceCodeSize = 32;
constexpr std::size_t kInstancePageSize = 4096;

// Hands out procedures and takes them back. FSlots owns the slots for good; a slot is either
// waiting in FFree or in use and found through FByCode. Pages are kept once they have been made
// executable.
class InstancePool {
public:
    // Takes the slot freed last, and maps a new page only when none is free. Null means that no
    // page could be had.
    WNDPROC Make(ObjectWndProc handler) {
        if (FFree.empty() && !AddPage()) return nullptr;
        InstanceSlot* slot = FFree.back();
        FFree.pop_back();
        slot->Handler = std::make_shared<ObjectWndProc>(std::move(handler));
        FByCode[slot->Code] = slot;
        return slot->Code;
    }
    // A procedure that is not a current instance is ignored, so ordinary window procedures and a
    // second free do no harm.
    void Free(WNDPROC code) {
        auto it = FByCode.find(code);
        if (it == FByCode.end()) return;
        it->second->Handler.reset();
        FFree.push_back(it->second);
        FByCode.erase(it);
    }

private:
    // Fills a page with finished code before any slot is offered. The page is writable while being
    // filled and executable afterwards, but not both at once.
    bool AddPage() {
        void* page =
            mmap(nullptr, kInstancePageSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (page == MAP_FAILED) return false;
        auto* bytes = static_cast<unsigned char*>(page);
        std::size_t count = kInstancePageSize / kInstanceCodeSize;
        std::vector<InstanceSlot*> made;
        for (std::size_t i = 0; i < count; ++i) {
            FSlots.push_back(std::make_unique<InstanceSlot>());
            InstanceSlot* slot = FSlots.back().get();
            unsigned char* code = bytes + i * kInstanceCodeSize;
            Emit(code, slot);
            slot->Code = reinterpret_cast<WNDPROC>(code);
            made.push_back(slot);
        }
        // On failure the slots added above are removed again. FFree has not been touched yet, so
        // no pointer to them is left behind.
        if (mprotect(page, kInstancePageSize, PROT_READ | PROT_EXEC) != 0) {
            munmap(page, kInstancePageSize);
            FSlots.resize(FSlots.size() - count);
            return false;
        }
        // Some processors could otherwise run stale instructions from this address range.
        __builtin___clear_cache(reinterpret_cast<char*>(bytes),
                                reinterpret_cast<char*>(bytes + kInstancePageSize));
        // Lowest address last, so that the first instances come from the start of the page.
        FFree.insert(FFree.end(), made.rbegin(), made.rend());
        return true;
    }

    // The four window procedure arguments stay in their registers and the slot is added as the
    // fifth. Because the code jumps instead of calling, InstanceEntry returns straight to the
    // original caller.
    static void Emit(unsigned char* code, InstanceSlot* slot) {
        auto ctx = reinterpret_cast<std::uint64_t>(slot);
        auto target = reinterpret_cast<std::uint64_t>(&InstanceEntry);
#if defined(__x86_64__)
        // mov r8, ctx ; mov rax, target ; jmp rax
        const unsigned char head[] = {0x49, 0xB8};
        std::memcpy(code, head, 2);
        std::memcpy(code + 2, &ctx, 8);
        code[10] = 0x48;
        code[11] = 0xB8;
        std::memcpy(code + 12, &target, 8);
        code[20] = 0xFF;
        code[21] = 0xE0;
#elif defined(__aarch64__)
        // ldr x4, ctx ; ldr x16, target ; br x16 ; nop ; ctx ; target
        const std::uint32_t ops[] = {0x58000084u, 0x580000B0u, 0xD61F0200u, 0xD503201Fu};
        // The loads find their values relative to the code, so the addresses must stay at offsets
        // 16 and 24. The filler instruction brings the first one to a multiple of 8.
        std::memcpy(code, ops, sizeof ops);
        std::memcpy(code + 16, &ctx, 8);
        std::memcpy(code + 24, &target, 8);
#else
#error "object instances need a thunk for this processor"
#endif
    }

    std::vector<std::unique_ptr<InstanceSlot>> FSlots;
    std::vector<InstanceSlot*> FFree;
    std::unordered_map<WNDPROC, InstanceSlot*> FByCode;
};

InstancePool& Instances() {
    static InstancePool pool;
    return pool;
}
} // namespace

WNDPROC MakeObjectInstance(ObjectWndProc handler) {
    return Instances().Make(std::move(handler));
}

void FreeObjectInstance(WNDPROC proc) {
    Instances().Free(proc);
}

namespace {
constexpr const char* kUtilWindowClass = "UtilWindow";
}

// Makes an invisible popup without size, whose messages go to the handler. Its class is registered
// on first use with the default procedure.
HWND AllocateHWnd(ObjectWndProc handler) {
    WNDCLASS wc;
    if (!GetClassInfo(0, kUtilWindowClass, &wc)) {
        wc = WNDCLASS{};
        wc.lpfnWndProc = &DefWindowProc;
        wc.lpszClassName = kUtilWindowClass;
        RegisterClass(&wc);
    }
    HWND h = CreateWindowEx(WS_EX_TOOLWINDOW, kUtilWindowClass, "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, 0,
                            nullptr);
    if (!h) return nullptr;
    // Installed after creation, so the handler does not see the creation messages. If no instance
    // can be made, the window is still returned and keeps the default procedure.
    WNDPROC proc = MakeObjectInstance(std::move(handler));
    if (proc) SetWindowLong(h, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(proc));
    return h;
}

void DeallocateHWnd(HWND hwnd) {
    if (!Get(hwnd)) return;
    // Read while the handle is still valid, but freed only after DestroyWindow, since the
    // destruction messages still go through it.
    auto proc = reinterpret_cast<WNDPROC>(GetWindowLong(hwnd, GWL_WNDPROC));
    DestroyWindow(hwnd);
    FreeObjectInstance(proc);
}

// ---- classes -------------------------------------------------------------------------------------
ATOM RegisterClass(const WNDCLASS* wc) {
    State& s = S();
    // Returns 0 for a missing or empty name. A name already registered is refused too and keeps
    // its first definition.
    if (!wc || !wc->lpszClassName || !*wc->lpszClassName) return 0;
    std::string key = Lower(wc->lpszClassName);
    if (s.Tree.Classes.count(key)) return 0;
    // Atoms of classes given back are handed out again, so that registering never runs out.
    std::set<ATOM> taken;
    for (const auto& [name, c] : s.Tree.Classes)
        taken.insert(c->Atom);
    // Finds the lowest free atom: with 0xC000 and 0xC002 taken it gives 0xC001. After the last one
    // has been tried, the result is 0.
    ATOM atom = kFirstClassAtom;
    while (taken.count(atom))
        if (atom++ == kLastClassAtom) return 0;
    auto c = std::make_shared<WindowClass>();
    c->Name = wc->lpszClassName;
    c->Style = wc->style;
    c->Proc = wc->lpfnWndProc;
    // A negative size counts as none.
    c->WndExtra = std::max(0, wc->cbWndExtra);
    c->Icon = wc->hIcon;
    c->Cursor = wc->hCursor;
    c->Background = wc->hbrBackground;
    c->Atom = atom;
    s.Tree.Classes[key] = c;
    return c->Atom;
}

// Refused while a live window still uses the class.
BOOL UnregisterClass(const char* className, HINSTANCE) {
    State& s = S();
    auto it = s.Tree.Classes.find(Lower(className));
    if (it == s.Tree.Classes.end()) return FALSE;
    for (auto& [h, w] : s.Tree.Windows)
        if (!w->Dead && w->Class == it->second) return FALSE;
    s.Tree.Classes.erase(it);
    return TRUE;
}

BOOL GetClassInfo(HINSTANCE, const char* className, WNDCLASS* out) {
    State& s = S();
    auto it = s.Tree.Classes.find(Lower(className));
    if (it == s.Tree.Classes.end()) return FALSE;
    // With a null out the call only tells whether the class exists. The returned name points into
    // the class itself, so it is good only as long as the class is.
    if (out) {
        WindowClass& c = *it->second;
        out->style = c.Style;
        out->lpfnWndProc = c.Proc;
        out->cbWndExtra = c.WndExtra;
        out->hIcon = c.Icon;
        out->hCursor = c.Cursor;
        out->hbrBackground = c.Background;
        out->lpszClassName = c.Name.c_str();
    }
    return TRUE;
}

LONG_PTR GetClassLong(HWND hwnd, int index) {
    Window* w = Get(hwnd);
    if (!w) return 0;
    WindowClass& c = *w->Class;
    switch (index) {
    case GCL_STYLE:
        return static_cast<LONG_PTR>(c.Style);
    case GCL_CBWNDEXTRA:
        return c.WndExtra;
    case GCL_HCURSOR:
        return reinterpret_cast<LONG_PTR>(c.Cursor);
    case GCL_HICON:
        return reinterpret_cast<LONG_PTR>(c.Icon);
    case GCL_HICONSM:
        return reinterpret_cast<LONG_PTR>(c.IconSmall);
    case GCL_HBRBACKGROUND:
        return reinterpret_cast<LONG_PTR>(c.Background);
    case GCL_WNDPROC:
        return reinterpret_cast<LONG_PTR>(c.Proc);
    default:
        return 0;
    }
}

// Writes to the class shared by its windows and returns the old value. A new GCL_WNDPROC reaches
// only windows created later, since a window copies the procedure at creation. The extra size
// cannot be set, and asking for it returns 0.
LONG_PTR SetClassLong(HWND hwnd, int index, LONG_PTR value) {
    Window* w = Get(hwnd);
    if (!w) return 0;
    WindowClass& c = *w->Class;
    LONG_PTR old = GetClassLong(hwnd, index);
    switch (index) {
    case GCL_STYLE:
        c.Style = static_cast<UINT>(value);
        break;
    case GCL_HCURSOR:
        c.Cursor = reinterpret_cast<HCURSOR>(value);
        break;
    case GCL_HICON:
        c.Icon = reinterpret_cast<HICON>(value);
        break;
    case GCL_HICONSM:
        c.IconSmall = reinterpret_cast<HICON>(value);
        break;
    case GCL_HBRBACKGROUND:
        c.Background = reinterpret_cast<HBRUSH>(value);
        break;
    case GCL_WNDPROC:
        c.Proc = reinterpret_cast<WNDPROC>(value);
        break;
    default:
        return 0;
    }
    return old;
}

// Cuts the name to fit and terminates it; the result does not count the terminator. A size of 4
// turns "Button" into "But" and returns 3.
int GetClassName(HWND hwnd, char* buffer, int size) {
    Window* w = Get(hwnd);
    if (!w || !buffer || size <= 0) return 0;
    int n = std::min<int>(size - 1, static_cast<int>(w->Class->Name.size()));
    std::memcpy(buffer, w->Class->Name.data(), n);
    buffer[n] = 0;
    return n;
}

// ---- creation and destruction --------------------------------------------------------------------
namespace {
constexpr int kDefaultX = 80; // where CW_USEDEFAULT puts the next top-level window
constexpr int kDefaultY = 60;
constexpr int kDefaultWidth = 480;
constexpr int kDefaultHeight = 360;
constexpr int kDefaultCascade = 24;

// Handles go up in steps of 4 and are not given back, so a stale handle does not come to mean a
// newer window.
HWND NewHandle() {
    State& s = S();
    s.Tree.NextHandle += 4;
    return reinterpret_cast<HWND>(s.Tree.NextHandle);
}

// Needs the parent to be findable still, which holds because FinishDestroy finishes children
// before their parent.
void Unlink(Window* w) {
    State& s = S();
    if (w->IsChild()) {
        if (Window* p = Get(w->Parent)) {
            auto& v = p->Children;
            v.erase(std::remove(v.begin(), v.end(), w->Handle), v.end());
        }
    } else {
        auto& v = s.Tree.TopLevels;
        v.erase(std::remove(v.begin(), v.end(), w->Handle), v.end());
    }
}

// WM_DESTROY reaches a window before its children. The list is copied because handlers may change
// it, and a child that has gone meanwhile is skipped.
void SendDestroy(Window* w) {
    HWND h = w->Handle;
    // Makes a DestroyWindow from inside the handler return at once instead of starting over.
    w->Destroying = true;
    SendTo(h, WM_DESTROY, 0, 0);
    std::vector<HWND> kids = w->Children;
    for (HWND k : kids)
        if (WindowRef c = Get(k)) SendDestroy(c);
}

// WM_PARENTNOTIFY for a child created or destroyed, up the chain of parents that want it.
void NotifyParents(Window* w, UINT event) {
    if (w->ExStyle & WS_EX_NOPARENTNOTIFY) return;
    HWND h = w->Handle;
    WPARAM wp = MAKEWPARAM(event, static_cast<int>(w->Id));
    HWND p = w->Parent;
    while (WindowRef pw = Get(p)) {
        SendTo(p, WM_PARENTNOTIFY, wp, reinterpret_cast<LPARAM>(h));
        // The direct parent is told even if it carries WS_EX_NOPARENTNOTIFY; on a parent, that
        // style only stops the message from climbing further.
        if (!pw->IsChild() || (pw->ExStyle & WS_EX_NOPARENTNOTIFY)) break;
        p = pw->Parent;
    }
}

// Runs from the bottom up, the reverse of SendDestroy: the children are gone before their parent
// gets WM_NCDESTROY. After that message, whatever refers to the handle is cleared and the window
// leaves the table.
void FinishDestroy(WindowRef w) {
    State& s = S();
    HWND h = w->Handle;
    std::vector<HWND> kids = w->Children;
    for (HWND k : kids)
        if (WindowRef c = Get(k)) FinishDestroy(c);
    SendTo(h, WM_NCDESTROY, 0, 0);
    if (!w) return;
    KillWindowTimers(h);
    RemoveTrayIcons(h);
    ReleaseWindowDCs(h);
    CaretWindowGone(h);
    // From here on, shared state must not keep naming this window.
    if (s.Input.Focus == h) s.Input.Focus = nullptr;
    if (s.Input.Active == h) s.Input.Active = nullptr;
    if (s.Input.Capture == h) s.Input.Capture = nullptr;
    if (s.Paint.Locked == h) s.Paint.Locked = nullptr;
    if (s.Input.Track.Hwnd == h) s.Input.Track = {};
    if (s.Input.HoverHwnd == h) s.Input.HoverHwnd = nullptr;
    w->Region.reset();
    w->Update.Clear();
    // The back buffer goes before the native window, as the display may have made it for that
    // window.
    w->Back.reset();
    if (w->Native && s.Display) {
        s.Display->DestroyNative(w->Native);
        w->Native = 0;
    }
    Unlink(w);
    // Owned windows whose owner is gone lose it.
    for (auto& [oh, ow] : s.Tree.Windows)
        if (ow->Owner == h) ow->Owner = nullptr;
    w->Dead = true;
    auto it = s.Tree.Windows.find(h);
    // Taken out of the table before the entry is erased, so that the object can outlive it. With
    // no call running it is freed at the end of this function; otherwise the Graveyard holds it
    // until Deliver is done.
    std::unique_ptr<Window> keep = std::move(it->second);
    s.Tree.Windows.erase(it);
    if (keep->Calls > 0) s.Tree.Graveyard.push_back(std::move(keep));
}
} // namespace

// Returns null when a check fails, a handler refuses, or the window is destroyed during creation.
// Handlers see WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE and WM_MOVE in that order, then the
// parent is notified and the window is shown. A handler may destroy the window, hence the repeated
// tests of w.
HWND CreateWindowEx(DWORD exStyle, const char* className, const char* windowName, DWORD style, int x, int y,
                    int width, int height, HWND parent, HMENU menu, HINSTANCE instance, void* param) {
    State& s = Started();
    if (Lower(className) == Lower(MDICLIENT)) EnsureMdiClientClass();
    auto cit = s.Tree.Classes.find(Lower(className));
    if (cit == s.Tree.Classes.end()) return nullptr;
    bool messageOnly = parent == HWND_MESSAGE;
    // From here on, a message-only window and one on the desktop both count as having no parent.
    if (messageOnly || IsDesktop(parent)) parent = nullptr;
    WindowRef parentWin = nullptr;
    if (parent) {
        parentWin = Get(parent);
        if (!parentWin) return nullptr;
    }
    bool child = (style & WS_CHILD) && parentWin;
    // A child needs a parent; only message-only windows may carry WS_CHILD without one.
    if ((style & WS_CHILD) && !parentWin && !messageOnly) return nullptr;

    auto owned = std::make_unique<Window>();
    Window* nw = owned.get(); // not reachable by handle until registered below
    nw->Handle = NewHandle();
    nw->Class = cit->second;
    // Visibility is held back until ShowWindow at the end, so that handlers running during
    // creation find the window hidden.
    nw->Style = style & ~WS_VISIBLE;
    nw->ExStyle = exStyle;
    nw->Proc = cit->second->Proc;
    // Rounded up to whole LONG_PTR slots: with 8-byte slots, 12 extra bytes give (12 + 7) / 8 = 2.
    nw->Extra.assign((cit->second->WndExtra + sizeof(LONG_PTR) - 1) / sizeof(LONG_PTR), 0);
    nw->MessageOnly = messageOnly;
    if (child) {
        nw->Parent = parent;
        // For a child, the menu argument carries its id.
        nw->Id = reinterpret_cast<LONG_PTR>(menu);
    } else {
        // The owner is taken from the root, so a child passed as parent stands for its top-level
        // window.
        nw->Owner = parentWin ? Root(parentWin)->Handle : nullptr;
        nw->Menu = menu;
        if (!(style & WS_CHILD) && !(style & WS_POPUP))
            nw->Style |= WS_CLIPSIBLINGS | WS_CAPTION; // overlapped windows always have a caption
    }
    // Each default position moves 24 further: (80, 60), then (104, 84), up to (248, 228) for the
    // eighth, after which it starts over.
    if (!child && x == CW_USEDEFAULT) {
        static int cascade = 0;
        x = kDefaultX + cascade;
        y = kDefaultY + cascade;
        cascade = (cascade + kDefaultCascade) % (kDefaultCascade * 8);
    }
    if (x == CW_USEDEFAULT) x = y = 0;
    // A default width makes the given height count for nothing.
    if (width == CW_USEDEFAULT) {
        width = child ? 0 : kDefaultWidth;
        height = child ? 0 : kDefaultHeight;
    }
    nw->Rect = RECT{x, y, x + std::max(0, width), y + std::max(0, height)};
    // Until WM_NCCALCSIZE is answered, the client area is the whole window.
    nw->Client = RECT{0, 0, std::max(0, width), std::max(0, height)};
    nw->NormalRect = nw->Rect;
    HWND h = nw->Handle;
    s.Tree.Windows[h] = std::move(owned);
    // Follows the handle from here on: it tests false once the window is gone.
    WindowRef w(h);
    if (child)
        parentWin->Children.insert(parentWin->Children.begin(), h);
    else {
        // New top-level windows go on top of their band (top-most or not).
        auto& v = s.Tree.TopLevels;
        auto pos = v.begin();
        // A top-most window goes to the very front, an ordinary one behind the leading run of
        // top-most windows.
        if (!(exStyle & WS_EX_TOPMOST))
            while (pos != v.end() && Get(*pos) && (Get(*pos)->ExStyle & WS_EX_TOPMOST))
                ++pos;
        v.insert(pos, h);
    }

    CREATESTRUCT cs;
    cs.lpCreateParams = param;
    cs.hInstance = instance;
    cs.hMenu = menu;
    cs.hwndParent = parent;
    cs.x = x;
    cs.y = y;
    cs.cx = width;
    cs.cy = height;
    cs.style = static_cast<LONG>(style);
    cs.lpszName = windowName;
    cs.lpszClass = className;
    cs.dwExStyle = exStyle;

    if (!child && !messageOnly && ((style & WS_THICKFRAME) || !(style & (WS_POPUP | WS_CHILD)))) {
        MINMAXINFO mmi = QueryMinMaxInfo(w);
        if (!w) return nullptr;
        (void)mmi;
    }
    // Zero from WM_NCCREATE refuses the window.
    if (!SendTo(h, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
        DestroyWindow(h);
        return nullptr;
    }
    if (!w) return nullptr;
    {
        NCCALCSIZE_PARAMS p;
        RECT wr = w->Rect;
        p.rgrc[0] = wr;
        w->PlainFrame = false;
        SendTo(h, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&p.rgrc[0]));
        if (!w) return nullptr;
        RECT c = p.rgrc[0];
        // The handler answers in the coordinates of Rect, but Client is kept relative to the
        // window's corner. A window at (100, 100) with the answer 104, 124, 496, 396 gets the
        // client area 4, 24, 396, 296.
        w->Client = RECT{c.left - wr.left, c.top - wr.top, c.right - wr.left, c.bottom - wr.top};
        // An answer turned inside out becomes an empty client area instead of a negative one.
        if (w->Client.right < w->Client.left) w->Client.right = w->Client.left;
        if (w->Client.bottom < w->Client.top) w->Client.bottom = w->Client.top;
    }
    // Only -1 refuses here; zero and other values let creation go on.
    if (SendTo(h, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        DestroyWindow(h);
        return nullptr;
    }
    if (!w) return nullptr;
    SendTo(h, WM_SIZE, SIZE_RESTORED, MAKELPARAM(Width(w->Client), Height(w->Client)));
    if (!w) return nullptr;
    {
        // WM_MOVE reports the corner of the client area, not that of the frame.
        POINT o{w->Rect.left + w->Client.left, w->Rect.top + w->Client.top};
        SendTo(h, WM_MOVE, 0, MAKELPARAM(o.x, o.y));
    }
    if (!w) return nullptr;
    if (child) NotifyParents(w, WM_CREATE);
    if (!w) return nullptr;
    InvalidateWhole(w, true, true);
    if (exStyle & WS_EX_MDICHILD) MdiChildCreated(w);
    if (!w) return nullptr;
    if (style & WS_VISIBLE) {
        // With both bits set, maximized wins.
        if (style & WS_MAXIMIZE)
            ShowWindow(h, SW_SHOWMAXIMIZED);
        else if (style & WS_MINIMIZE)
            ShowWindow(h, SW_SHOWMINIMIZED);
        else
            ShowWindow(h, SW_SHOW);
    }
    // Showing runs handlers too, so the handle is checked a last time.
    return Get(h) ? h : nullptr;
}

// Destroys owned windows first, hides the window, gives up activation, capture and focus, then
// sends WM_DESTROY down the tree and finishes from the bottom up.
BOOL DestroyWindow(HWND hwnd) {
    Window* w = Get(hwnd);
    if (!w) return FALSE;
    // A call from inside a running destruction reports success and leaves the work to the outer
    // call.
    if (w->Destroying) return TRUE;
    State& s = S();
    w->Destroying = true;
    // Owned windows go first.
    if (!w->IsChild()) {
        // Collected first, because destroying them changes the table being walked.
        std::vector<HWND> owned;
        for (auto& [h, ow] : s.Tree.Windows)
            if (!ow->Dead && ow->Owner == hwnd) owned.push_back(h);
        for (HWND o : owned)
            DestroyWindow(o);
    }
    if (!w) return TRUE;
    if (w->Style & WS_VISIBLE) {
        SetWindowPosInternal(w, nullptr, 0, 0, 0, 0,
                             SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        if (!w) return TRUE;
    }
    if (s.Input.Active == hwnd) ActivateNextAfter(w);
    if (w->IsChild()) NotifyParents(w, WM_DESTROY);
    if (!w) return TRUE;
    if (w->ExStyle & WS_EX_MDICHILD) MdiChildGone(w);
    if (!w) return TRUE;
    // Capture and focus inside the window go away.
    for (HWND h = s.Input.Capture; h; h = Get(h) ? Get(h)->Parent : nullptr)
        if (h == hwnd) {
            DropCapture(s.Input.Capture);
            break;
        }
    // Looks for the window among the focus window and its parents. The climb stops at the
    // top-level window, so focus in an owned window is not affected.
    for (HWND h = s.Input.Focus; h; h = Get(h) && Get(h)->IsChild() ? Get(h)->Parent : nullptr)
        if (h == hwnd) {
            HWND old = s.Input.Focus;
            // Cleared before the message, so that the handler does not find itself still focused.
            s.Input.Focus = nullptr;
            SendTo(old, WM_KILLFOCUS, 0, 0);
            break;
        }
    if (!w) return TRUE;
    SendDestroy(w);
    if (w) FinishDestroy(w);
    SyncNativeStacking();
    return TRUE;
}

BOOL IsWindow(HWND hwnd) {
    return Get(hwnd) != nullptr || IsDesktop(hwnd);
}

// True for descendants at any depth, but not for the window itself or for owned windows.
BOOL IsChild(HWND parent, HWND hwnd) {
    WindowRef w = Get(hwnd);
    while (w && w->IsChild()) {
        if (w->Parent == parent) return TRUE;
        w = Get(w->Parent);
    }
    return FALSE;
}

// For a top-level window this is the owner, unlike GA_PARENT in GetAncestor, which gives the
// desktop.
HWND GetParent(HWND hwnd) {
    Window* w = Get(hwnd);
    if (!w) return nullptr;
    return w->IsChild() ? w->Parent : w->Owner;
}

// Moves the window to the top of its new siblings, or of the top-level windows when newParent is
// null or the desktop. Rect keeps its numbers, which then count from the new parent. Null means
// failure.
HWND SetParent(HWND hwnd, HWND newParent) {
    if (IsDesktop(newParent)) newParent = nullptr;
    Window* w = Get(hwnd);
    Window* np = Get(newParent);
    if (!w || (newParent && !np)) return nullptr;
    for (Window* a = np; a; a = a->IsChild() ? Get(a->Parent) : nullptr)
        if (a == w) return nullptr; // would make a cycle
    State& s = S();
    HWND old = w->IsChild() ? w->Parent : nullptr;
    bool visible = (w->Style & WS_VISIBLE) != 0;
    // Done while the old parent is still known, so that it repaints the place being left.
    if (visible && w->IsChild()) InvalidateParentArea(w, w->Rect);
    if (w->IsChild()) {
        if (Window* p = Get(w->Parent)) {
            auto& v = p->Children;
            v.erase(std::remove(v.begin(), v.end(), hwnd), v.end());
        }
    } else {
        auto& v = s.Tree.TopLevels;
        v.erase(std::remove(v.begin(), v.end(), hwnd), v.end());
        // The back buffer is released before the native window it may belong to.
        w->Back.reset();
        if (w->Native) {
            s.Display->DestroyNative(w->Native);
            w->Native = 0;
        }
    }
    if (np) {
        w->Parent = newParent;
        w->Style |= WS_CHILD;
        w->Owner = nullptr;
        np->Children.insert(np->Children.begin(), hwnd);
    } else {
        w->Parent = nullptr;
        w->Style &= ~WS_CHILD;
        s.Tree.TopLevels.insert(s.Tree.TopLevels.begin(), hwnd);
    }
    InvalidateWhole(w, true, true);
    SyncNativeStacking();
    // A window that had no parent reports the desktop, which keeps null free to mean failure.
    return old ? old : GetDesktopWindow();
}

// Sibling lists run from top to bottom, so GW_HWNDNEXT is the window just beneath and GW_HWNDPREV
// the one above. Past either end the result is null.
HWND GetWindow(HWND hwnd, UINT cmd) {
    Window* w = Get(hwnd);
    if (!w) return nullptr;
    State& s = S();
    const std::vector<HWND>* list = nullptr;
    if (w->IsChild()) {
        Window* p = Get(w->Parent);
        list = p ? &p->Children : nullptr;
    } else
        list = &s.Tree.TopLevels;
    switch (cmd) {
    case GW_CHILD:
        return w->Children.empty() ? nullptr : w->Children.front();
    case GW_OWNER:
        return w->IsChild() ? nullptr : w->Owner;
    case GW_HWNDFIRST:
        return list && !list->empty() ? list->front() : nullptr;
    case GW_HWNDLAST:
        return list && !list->empty() ? list->back() : nullptr;
    case GW_HWNDNEXT:
    case GW_HWNDPREV: {
        if (!list) return nullptr;
        auto it = std::find(list->begin(), list->end(), hwnd);
        if (it == list->end()) return nullptr;
        if (cmd == GW_HWNDNEXT) return ++it == list->end() ? nullptr : *it;
        return it == list->begin() ? nullptr : *--it;
    }
    default:
        return nullptr;
    }
}

HWND GetAncestor(HWND hwnd, UINT flags) {
    Window* w = Get(hwnd);
    if (!w) return nullptr;
    switch (flags) {
    case GA_PARENT:
        return w->IsChild() ? w->Parent : GetDesktopWindow();
    case GA_ROOT:
        return Root(w)->Handle;
    case GA_ROOTOWNER:
        return RootOwner(Root(w))->Handle;
    default:
        return nullptr;
    }
}

HWND GetTopWindow(HWND hwnd) {
    if (!hwnd) {
        State& s = S();
        return s.Tree.TopLevels.empty() ? nullptr : s.Tree.TopLevels.front();
    }
    return GetWindow(hwnd, GW_CHILD);
}

namespace {
// Below the first handle CreateWindowEx hands out, so no window ever has it.
const HWND kDesktopHandle = reinterpret_cast<HWND>(std::uintptr_t{0x10});
} // namespace

HWND GetDesktopWindow() {
    return kDesktopHandle;
}

namespace detail {
bool IsDesktop(HWND h) {
    return h == kDesktopHandle;
}

// The rectangle of the monitor holding (0, 0), or of the primary one when none holds it.
RECT DesktopRect() {
    MONITORINFO info;
    if (!GetMonitorInfo(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &info)) return RECT{};
    return info.rcMonitor;
}
} // namespace detail

// A null argument matches anything. The class is compared without case and the text exactly, and
// the topmost match wins.
HWND FindWindow(const char* className, const char* windowName) {
    State& s = S();
    for (HWND h : s.Tree.TopLevels) {
        Window* w = Get(h);
        if (!w) continue;
        if (className && Lower(className) != Lower(w->Class->Name.c_str())) continue;
        if (windowName && w->Text != windowName) continue;
        return h;
    }
    return nullptr;
}

BOOL EnumWindows(const WNDENUMPROC& proc) {
    // A copy, so that proc may create or destroy windows during the walk; those that are gone are
    // skipped.
    std::vector<HWND> list = S().Tree.TopLevels;
    for (HWND h : list)
        if (Get(h) && !proc(h)) return FALSE;
    return TRUE;
}

// Goes depth first: a child comes before its own children, and those before its next sibling. A
// false from proc ends the walk at all levels.
BOOL EnumChildWindows(HWND parent, const WNDENUMPROC& proc) {
    Window* w = Get(parent);
    if (!w) return FALSE;
    std::vector<HWND> list = w->Children;
    for (HWND h : list) {
        if (!Get(h)) continue;
        if (!proc(h)) return FALSE;
        if (!EnumChildWindows(h, proc)) return FALSE;
    }
    return TRUE;
}

// ---- window data ---------------------------------------------------------------------------------
LONG_PTR GetWindowLong(HWND hwnd, int index) {
    Window* w = Get(hwnd);
    if (!w) return 0;
    switch (index) {
    case GWL_WNDPROC:
        return reinterpret_cast<LONG_PTR>(w->Proc);
    case GWL_STYLE:
        // Sign-extended from 32 bits, so a style with the top bit set, such as WS_POPUP, comes
        // back negative.
        return static_cast<LONG_PTR>(static_cast<std::int32_t>(w->Style));
    case GWL_EXSTYLE:
        return static_cast<LONG_PTR>(w->ExStyle);
    case GWL_ID:
        return w->Id;
    case GWL_USERDATA:
        return w->UserData;
    case GWL_HWNDPARENT:
        return reinterpret_cast<LONG_PTR>(GetParent(hwnd));
    case GWL_HINSTANCE:
        return 0;
    default:
        // The index is a byte offset, mapped to a whole slot: with 8-byte slots, 8 and 12 both
        // mean slot 1.
        if (index >= 0 && static_cast<std::size_t>(index / sizeof(LONG_PTR)) < w->Extra.size())
            return w->Extra[index / sizeof(LONG_PTR)];
        return 0;
    }
}

// Returns the previous value, so 0 can mean either a failure or an old value of 0.
LONG_PTR SetWindowLong(HWND hwnd, int index, LONG_PTR value) {
    Window* w = Get(hwnd);
    if (!w) return 0;
    LONG_PTR old = GetWindowLong(hwnd, index);
    switch (index) {
    case GWL_WNDPROC:
        w->Proc = reinterpret_cast<WNDPROC>(value);
        break;
    case GWL_STYLE:
    case GWL_EXSTYLE: {
        STYLESTRUCT ss;
        ss.styleOld = static_cast<DWORD>(old);
        ss.styleNew = static_cast<DWORD>(value);
        // Sent before anything is stored, so the handler may change ss.styleNew. It may also
        // destroy the window, hence the new lookup.
        SendTo(hwnd, WM_STYLECHANGING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&ss));
        w = Get(hwnd);
        if (!w) return old;
        if (index == GWL_STYLE) {
            // Visibility and the child bit change only through their own calls.
            DWORD keep = WS_VISIBLE | WS_CHILD;
            w->Style = (ss.styleNew & ~keep) | (w->Style & keep);
        } else {
            DWORD was = w->ExStyle;
            w->ExStyle = ss.styleNew;
            // Changing the layered bit in either direction resets the window to fully opaque.
            if ((was ^ w->ExStyle) & WS_EX_LAYERED) {
                w->Alpha = 255;
                w->PerPixel = false;
                if (w->Native) {
                    // The native window's visual depends on layering: make it again on next show.
                    // The back buffer goes first: the display may have made it for that window.
                    w->Back.reset();
                    S().Display->DestroyNative(w->Native);
                    w->Native = 0;
                    if (IsReallyVisible(w)) {
                        EnsureNative(w);
                        InvalidateWhole(w, true, true);
                    }
                }
            }
            if ((was ^ w->ExStyle) & WS_EX_TOPMOST) SyncNativeStacking();
        }
        SendTo(hwnd, WM_STYLECHANGED, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&ss));
        break;
    }
    case GWL_ID:
        w->Id = value;
        break;
    case GWL_USERDATA:
        w->UserData = value;
        break;
    case GWL_HWNDPARENT:
        if (!w->IsChild()) {
            Window* o = Get(reinterpret_cast<HWND>(value));
            // Sets the owner, not the parent, and takes the root of the given window. A handle
            // without a live window removes the owner.
            w->Owner = o ? Root(o)->Handle : nullptr;
            if (w->Native) {
                Window* over = DisplayOwner(w);
                S().Display->SetOwner(w->Native, over ? over->Native : 0);
            }
        }
        break;
    default:
        if (index >= 0 && static_cast<std::size_t>(index / sizeof(LONG_PTR)) < w->Extra.size())
            w->Extra[index / sizeof(LONG_PTR)] = value;
        else
            return 0;
    }
    return old;
}

int GetWindowText(HWND hwnd, char* buffer, int size) {
    if (!buffer || size <= 0) return 0;
    // Emptied first, so that the caller has a valid string even when the window does not exist.
    buffer[0] = 0;
    if (!Get(hwnd)) return 0;
    return static_cast<int>(
        SendMessage(hwnd, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLength(HWND hwnd) {
    return static_cast<int>(SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

std::string GetWindowTextString(HWND hwnd) {
    int n = GetWindowTextLength(hwnd);
    // One byte more than the reported length, for the terminator. A length of 5 gives 6 bytes, and
    // the string is then cut to the count WM_GETTEXT really returned.
    std::string out(static_cast<std::size_t>(std::max(0, n)) + 1, '\0');
    int got = GetWindowText(hwnd, out.data(), n + 1);
    out.resize(static_cast<std::size_t>(std::max(0, got)));
    return out;
}

// Null text is sent as an empty string, so a WM_SETTEXT handler gets a valid pointer from here.
BOOL SetWindowText(HWND hwnd, const char* text) {
    if (!Get(hwnd)) return FALSE;
    return static_cast<BOOL>(SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")));
}

// Calls the procedure directly, without the trace and call count of Deliver. When a procedure
// chains to an older one, the outer Deliver still holds the window.
LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (!proc) return 0;
    return proc(hwnd, msg, wParam, lParam);
}

LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (hwnd == reinterpret_cast<HWND>(0xFFFF)) { // HWND_BROADCAST: every top-level window
        // Copied, since a handler may change the list. The single results are dropped and a
        // broadcast returns 0.
        std::vector<HWND> list = S().Tree.TopLevels;
        for (HWND h : list)
            SendTo(h, msg, wParam, lParam);
        return 0;
    }
    return SendTo(hwnd, msg, wParam, lParam);
}

BOOL InSendMessage() {
    return FALSE; // one GUI thread: nothing is ever sent from another thread
}

} // namespace win

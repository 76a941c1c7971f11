// The stacking of the root's children at every step, as another program reads it from the server's
// notices: the state after each creation, map, unmap, restack, reparenting and destruction, in the
// order the server made them. Nothing is sampled, so no state is missed however short it lasted.
// Kept apart from the tests so that Xlib's macros stay out.
#pragma once

#include "platform/gdi/Types.h"

#include <map>
#include <string>
#include <vector>

struct _XDisplay;

namespace x11test {

class StackWatch {
public:
    struct Entry {
        unsigned long window = 0;
        bool mapped = false;
    };
    enum class Change { Start, Created, Destroyed, Reparented, Mapped, Unmapped, Restacked };
    struct Step {
        std::vector<Entry> stack;                      // the root's children, bottom first
        std::map<unsigned long, unsigned long> parent; // windows off the root, to the window they are in
        Change kind = Change::Start;                   // what made this step, to which window
        unsigned long changed = 0;
        std::string change; // the same in words, for a failure's message
    };

    // Watches from now on: the first step is the state now.
    explicit StackWatch(const std::string& display);
    ~StackWatch();
    bool Ok() const { return FDisplay != nullptr; }

    // Every step so far (the notices the server has sent up to now are taken first).
    const std::vector<Step>& Steps();
    // The root's child that holds the window at the step: the window itself or the frame it is in.
    unsigned long TopLevelAt(const Step& step, unsigned long window);
    static bool Mapped(const Step& step, unsigned long window);
    // The mapped window nearest above the window at the step; 0 for none.
    static unsigned long MappedAbove(const Step& step, unsigned long window);
    // The mapped window nearest below the window at the step; 0 for none.
    static unsigned long MappedBelow(const Step& step, unsigned long window);
    // The windows on the screen at the step, bottom first, for a failure's message.
    static std::string Describe(const Step& step);
    // Both windows are among the root's children at the step, the upper one above the lower.
    static bool Higher(const Step& step, unsigned long upper, unsigned long lower);

private:
    void Take(const void* xevent);
    _XDisplay* FDisplay = nullptr;
    unsigned long FRoot = 0;
    unsigned long FFirstSerial = 0; // notices stamped before the first step are in it already
    std::vector<Step> FSteps;
    std::map<unsigned long, unsigned long> FParentsNow; // asked of the server for windows made unseen
};

// The startup notification messages broadcast on the root from now on (_NET_STARTUP_INFO_BEGIN and
// the _NET_STARTUP_INFO parts that follow it from the same window), each whole, as a desktop's
// launcher reads them.
class StartupInfoWatch {
public:
    explicit StartupInfoWatch(const std::string& display);
    ~StartupInfoWatch();
    bool Ok() const { return FDisplay != nullptr; }
    // The messages completed so far (those the server has sent up to now are taken first).
    const std::vector<std::string>& Messages();

private:
    _XDisplay* FDisplay = nullptr;
    unsigned long FBegin = 0, FMore = 0;
    std::map<unsigned long, std::string> FPartial; // by the window that sends it
    std::vector<std::string> FMessages;
};

// Where given windows are on the screen at every step of the server's, as another program reads it
// from the server's notices: each window's rectangle in root coordinates, whether it shows and how
// far its shape reaches, after
// each change to it or to a window it lies in (a window manager's frame), in the order the server made
// them.
class GeometryWatch {
public:
    struct Place {
        win::RECT rect{0, 0, 0, 0}; // on the screen
        bool shown = false;         // it and every window it lies in are mapped
        win::SIZE shape{0, 0};      // how far its bounding shape reaches right and down (its size unshaped)
    };
    struct Step {
        std::map<unsigned long, Place> places; // by watched window
        unsigned long changed = 0;             // the window the server changed (watched, or one holding it)
        bool ownChange = false;                // ... and it is a watched window itself
    };

    // Watches the windows (and the windows they lie in) from now on: the first step is the state now.
    GeometryWatch(const std::string& display, const std::vector<unsigned long>& windows);
    ~GeometryWatch();
    bool Ok() const { return FDisplay != nullptr; }
    // Every step so far (the notices the server has sent up to now are taken first).
    const std::vector<Step>& Steps();
    // A step for a failure's message.
    static std::string Describe(const Step& step);

private:
    struct Node {
        int x = 0, y = 0, w = 0, h = 0, border = 0;
        unsigned long parent = 0;
        bool mapped = false;
        bool shaped = false;
        int shapeRight = 0, shapeBottom = 0;
    };
    // Reads the window and the windows it lies in from the server, watching each.
    void Follow(unsigned long window);
    Place PlaceOf(unsigned long window) const;
    void Take(const void* xevent);

    _XDisplay* FDisplay = nullptr;
    unsigned long FRoot = 0;
    unsigned long FFirstSerial = 0;
    int FShapeEvent = -1; // the shape extension's first event, -1 without it
    std::vector<unsigned long> FWatched;
    std::map<unsigned long, Node> FNodes; // the watched windows and every window they lie in
    std::vector<Step> FSteps;
};

} // namespace x11test

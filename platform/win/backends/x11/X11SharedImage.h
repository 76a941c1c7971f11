// The shared-memory image through which the windows of one connection put their pictures on the
// server: one segment for all of them, grown to the largest rectangle put so far and kept, so that a
// picture of a new size neither waits for a new segment nor for the first touch of its memory. The
// server reads a rectangle in its own time: the memory is written again only once it has.
#pragma once

#include "platform/win/backends/x11/X11Types.h"

#include <cstdint>
#include <memory>

namespace x11 {

class Connection;

class SharedImage {
public:
    // The image of the connection (made on first use, kept while a window holds it); null where the
    // server has no shared memory or it failed on this connection.
    static std::shared_ptr<SharedImage> For(Connection& connection);
    ~SharedImage();
    SharedImage(const SharedImage&) = delete;
    SharedImage& operator=(const SharedImage&) = delete;

    // Memory for a w x h rectangle of 32-bit pixels (rows Pitch() pixels apart), once the server has
    // read what was put before; null where no segment can be had (the caller puts its pixels another
    // way from then on).
    std::uint32_t* Rows(int w, int h);
    int Pitch() const { return FPitch; }
    // Puts the w x h rectangle last asked for at (x, y) of the target (a window or a pixmap of the
    // visual and depth), through gc.
    void Put(XId target, void* gc, void* visual, int depth, int x, int y);

private:
    struct Segment;
    explicit SharedImage(Connection& connection);
    // Waits until the server has read the last rectangle put.
    void WaitForServer();

    Connection& FC;
    std::unique_ptr<Segment> FSegment;
    int FWidth = 0, FHeight = 0, FPitch = 0;
    unsigned long FPutSerial = 0; // the request of the last put; 0 when the server has read it
    bool FFailed = false;
};

} // namespace x11

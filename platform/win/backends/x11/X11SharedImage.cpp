/*
 * Lends callers a System V shared memory segment to draw into and has the X server copy the pixels
 * out of it. Rows waits for the previous copy, replaces a segment that is too small and returns
 * its memory; the caller fills that, and Put queues the copy. The request number Put leaves in
 * FPutSerial is what the next Rows waits on.
 */
#include "platform/win/backends/x11/X11SharedImage.h"

#include "platform/win/backends/x11/X11Connection.h"
#include "platform/win/backends/x11/X11Internal.h"

#include <map>
#include <sys/ipc.h>
#include <sys/shm.h>

namespace x11 {

namespace {
// The 32-bit pixels of every visual our windows use.
constexpr int kBytesPerPixel = 4;
} // namespace

struct SharedImage::Segment {
    Connection* connection = nullptr;
    XShmSegmentInfo info{};
    std::size_t bytes = 0;
    bool mapped = false;   // attached here
    bool attached = false; // attached by the server

    // Syncing makes the server handle the detach before our own mapping goes. On a lost connection
    // only the local mapping is undone.
    ~Segment() {
        if (attached && !connection->Lost()) {
            XShmDetach(connection->Handle(), &info);
            XSync(connection->Handle(), False);
        }
        if (mapped) shmdt(info.shmaddr);
    }
};

std::shared_ptr<SharedImage> SharedImage::For(Connection& connection) {
    if (!connection.HasShm()) return nullptr;
    // Weak entries leave ownership to the callers: an expired one is simply filled with a new
    // image.
    static std::map<Connection*, std::weak_ptr<SharedImage>> images;
    std::shared_ptr<SharedImage> image = images[&connection].lock();
    if (!image) {
        image.reset(new SharedImage(connection));
        images[&connection] = image;
    }
    // A failed image yields null for as long as someone holds it; after that, a new one tries
    // again.
    return image->FFailed ? nullptr : image;
}

SharedImage::SharedImage(Connection& connection) : FC(connection) {}

SharedImage::~SharedImage() = default;

void SharedImage::WaitForServer() {
    if (!FPutSerial) return;
    // The answer to a later request says the server is past the put.
    if (LastKnownRequestProcessed(FC.Handle()) < FPutSerial) XSync(FC.Handle(), False);
    FPutSerial = 0;
}

std::uint32_t* SharedImage::Rows(int w, int h) {
    if (FFailed || FC.Lost() || w <= 0 || h <= 0) return nullptr;
    WaitForServer();
    // Widened before multiplying, so the product is not computed in int: 1920 x 1080 gives 8294400
    // bytes.
    const std::size_t bytes = static_cast<std::size_t>(w) * h * kBytesPerPixel;
    if (!FSegment || FSegment->bytes < bytes) {
        // Let go first, so a failure below leaves no segment and Put does nothing.
        FSegment.reset();
        ::Display* d = FC.Handle();
        auto segment = std::make_unique<Segment>();
        segment->connection = &FC;
        segment->bytes = bytes;
        segment->info.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
        if (segment->info.shmid < 0) {
            FFailed = true;
            return nullptr;
        }
        segment->info.shmaddr = static_cast<char*>(shmat(segment->info.shmid, nullptr, 0));
        segment->info.readOnly = False;
        // shmat reports failure as -1, not as null.
        segment->mapped = segment->info.shmaddr != reinterpret_cast<char*>(-1);
        if (segment->mapped) {
            // Shared memory only works with a server on this machine, which attaching finds out.
            ErrorTrap trap(d);
            XShmAttach(d, &segment->info);
            segment->attached = !trap.Failed();
        }
        // Marked for removal now: it goes when both sides have detached.
        shmctl(segment->info.shmid, IPC_RMID, nullptr);
        if (!segment->attached) {
            FFailed = true;
            return nullptr;
        }
        FSegment = std::move(segment);
    }
    FWidth = w;
    FHeight = h;
    // Rows are packed to the current width, even in a larger segment, so the pitch can change with
    // each call.
    FPitch = w;
    return reinterpret_cast<std::uint32_t*>(FSegment->info.shmaddr);
}

void SharedImage::Put(XId target, void* gc, void* visual, int depth, int x, int y) {
    if (!FSegment) return;
    ::Display* d = FC.Handle();
    XImage* image = XShmCreateImage(d, static_cast<Visual*>(visual), static_cast<unsigned>(depth), ZPixmap,
                                    FSegment->info.shmaddr, &FSegment->info, static_cast<unsigned>(FWidth),
                                    static_cast<unsigned>(FHeight));
    if (!image) return;
    // Read right before the put, so it is that request's own number.
    FPutSerial = NextRequest(d);
    XShmPutImage(d, target, static_cast<GC>(gc), image, 0, 0, x, y, static_cast<unsigned>(FWidth),
                 static_cast<unsigned>(FHeight), False);
    image->data = nullptr; // the segment's, not the image's
    XDestroyImage(image);
}

} // namespace x11

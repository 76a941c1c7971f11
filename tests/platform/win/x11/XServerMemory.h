// What the X server holds for a client, as its X-Resource extension tells another program. Kept
// apart from the tests so that Xlib's macros stay out.
#pragma once

#include <cstdint>
#include <string>

namespace x11test {

// The bytes of the pixmaps the server keeps for the client that made the window (those its windows
// hold as backgrounds included); -1 where the server cannot tell.
std::int64_t ServerPixmapBytes(const std::string& display, unsigned long window);

} // namespace x11test

// The skin bitmaps' PCX reader: the input is a PCX file, read from a stream as a skin reads it.
#include "platform/core/Exception.h"
#include "platform/core/Stream.h"
#include "skin/model/SpBitmap.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    TMemoryStream s;
    s.WriteBuffer(Data, static_cast<std::int64_t>(Size));
    s.SetPosition(0);
    TspBitmap bitmap;
    try {
        bitmap.LoadFromPcxStream(&s);
    } catch (const EReadError&) { // a file cut short or inconsistent
    }
    return 0;
}

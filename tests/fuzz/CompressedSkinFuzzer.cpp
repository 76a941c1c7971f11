// A compressed skin file: header, zlib data, and the payload inside (pictures as BMP images, then
// the description text). The first byte of the input chooses what the rest is: 'P' a payload, which
// is compressed and given a header here, so that mutations reach the payload's parser instead of
// breaking the zlib data; anything else a whole file as it lies on disk.
#include "platform/core/Exception.h"
#include "platform/core/Stream.h"
#include "skin/model/SkinData.h"
#include "skin/model/ZlibCompress.h"

#include <cstdint>

namespace {
constexpr std::uint8_t kPayloadMode = 'P';
constexpr std::int32_t kHeaderVersion = 3;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    if (Size < 1) return 0;
    TMemoryStream file;
    try {
        if (Data[0] == kPayloadMode) {
            TMemoryStream payload, compressed;
            payload.WriteBuffer(Data + 1, static_cast<std::int64_t>(Size - 1));
            payload.SetPosition(0);
            CompressStream(&payload, &compressed);
            const std::int32_t header[2] = {kHeaderVersion, static_cast<std::int32_t>(compressed.Size())};
            file.WriteBuffer(header, sizeof(header));
            file.WriteBuffer(compressed.Memory(), compressed.Size());
        } else {
            file.WriteBuffer(Data + 1, static_cast<std::int64_t>(Size - 1));
        }
        TspCompressedStoredSkin stored(nullptr);
        stored.LoadFromCompressStream(&file);
        TspSkinData skin(nullptr);
        skin.LoadCompressedStoredSkin(&stored);
    } catch (const Exception&) {
    }
    return 0;
}

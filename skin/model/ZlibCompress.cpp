/*
 * Deflates and inflates whole streams through zlib in chunks of 4096 bytes. Both routines rewind
 * the source, feed it chunk by chunk and drain the output buffer before reading more. Any
 * exception, from zlib's result or from a stream, releases the zlib state and is passed on; output
 * already written stays in Dest.
 */
#include "skin/model/ZlibCompress.h"

#include "platform/core/Stream.h"

#include <zlib.h>

#include <vector>

namespace {

constexpr int kCompressionLevel = 9;
constexpr std::size_t kChunkSize = 4096;

} // namespace

void CompressStream(TStream* Source, TStream* Dest) {
    Source->SetPosition(0);
    z_stream Z{};
    if (deflateInit(&Z, kCompressionLevel) != Z_OK) throw ECompressionError("Compression error");
    std::vector<unsigned char> In(kChunkSize), Out(kChunkSize);
    int Flush = Z_NO_FLUSH;
    int Rc = Z_OK;
    try {
        do {
            const auto Got = Source->Read(In.data(), static_cast<std::int64_t>(In.size()));
            // An empty read marks the end, so even an empty source gets one finishing call and
            // yields a valid zlib stream.
            Flush = Got == 0 ? Z_FINISH : Z_NO_FLUSH;
            Z.next_in = In.data();
            Z.avail_in = static_cast<uInt>(Got);
            do {
                Z.next_out = Out.data();
                Z.avail_out = static_cast<uInt>(Out.size());
                Rc = deflate(&Z, Flush);
                // Z_BUF_ERROR is no failure here: it only says that a call had nothing left to do,
                // as after output that exactly filled the buffer.
                if (Rc == Z_STREAM_ERROR) throw ECompressionError("Compression error");
                Dest->WriteBuffer(Out.data(), static_cast<std::int64_t>(Out.size() - Z.avail_out));
            } while (Z.avail_out == 0);
        } while (Flush != Z_FINISH);
    } catch (...) {
        deflateEnd(&Z);
        throw;
    }
    deflateEnd(&Z);
}

void DeCompressStream(TStream* Dest, TStream* Source) {
    Source->SetPosition(0);
    z_stream Z{};
    if (inflateInit(&Z) != Z_OK) throw EDecompressionError("Decompression error");
    std::vector<unsigned char> In(kChunkSize), Out(kChunkSize);
    int Rc = Z_OK;
    try {
        while (Rc != Z_STREAM_END) {
            const auto Got = Source->Read(In.data(), static_cast<std::int64_t>(In.size()));
            // Without this check a truncated stream would never reach Z_STREAM_END and the loop
            // would not finish.
            if (Got == 0) throw EDecompressionError("Decompression error: the compressed data ends early");
            Z.next_in = In.data();
            Z.avail_in = static_cast<uInt>(Got);
            do {
                Z.next_out = Out.data();
                Z.avail_out = static_cast<uInt>(Out.size());
                Rc = inflate(&Z, Z_NO_FLUSH);
                if (Rc == Z_NEED_DICT || Rc == Z_DATA_ERROR || Rc == Z_MEM_ERROR || Rc == Z_STREAM_ERROR)
                    throw EDecompressionError("Decompression error");
                Dest->WriteBuffer(Out.data(), static_cast<std::int64_t>(Out.size() - Z.avail_out));
            } while (Z.avail_out == 0 && Rc != Z_STREAM_END);
        }
    } catch (...) {
        inflateEnd(&Z);
        throw;
    }
    inflateEnd(&Z);
}

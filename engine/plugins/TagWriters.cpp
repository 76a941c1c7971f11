/*
 * Writes tag texts out as the bytes of three tag formats. Each tag writer gets its entries from
 * TagEntries under its format's own keys and returns an empty vector when there are none. The
 * entries go into a buffer of their own first, because the header before them states their size.
 * The writers share no state, so they can be called in any order.
 */
#include "engine/plugins/TagWriters.h"

#include "engine/plugins/OutputFile.h"

namespace plugin {

namespace {

constexpr TagKeys kId3Frames = {"TIT2", "TPE1", "TALB", "TDRC", "TCON"};
constexpr TagKeys kRiffInfoIds = {"INAM", "IART", "IPRD", "ICRD", "IGNR"};
constexpr TagKeys kApeKeys = {"Title", "Artist", "Album", "Year", "Genre"};
constexpr uint8_t kId3Version = 4;
constexpr uint32_t kApeTagVersion = 2000;
constexpr uint32_t kApeTagBlockSize = 32;
constexpr uint32_t kApeHasHeader = 1u << 31;
constexpr uint32_t kApeIsHeader = 1u << 29;
constexpr uint8_t kId3Utf8 = 3;

// ID3v2 sizes carry seven bits a byte.
ByteBuffer& SyncSafe(ByteBuffer& Out, uint32_t Size) {
    // A size of 300 is 2 * 128 + 44 and comes out as 0, 0, 2, 44; bits above the 28th are dropped.
    return Out.U8((Size >> 21) & 0x7F).U8((Size >> 14) & 0x7F).U8((Size >> 7) & 0x7F).U8(Size & 0x7F);
}

} // namespace

std::vector<uint8_t> Id3v2Tag(const Tags& Source) {
    auto entries = TagEntries(Source, kId3Frames);
    if (entries.empty()) return {};
    ByteBuffer frames;
    for (const auto& e : entries) {
        frames.Text(e.Key);
        // The size counts the encoding byte before the text, so a text of 3 bytes gives 4.
        SyncSafe(frames, uint32_t(e.Value.size() + 1));
        frames.U16LE(0).U8(kId3Utf8).Text(e.Value);
    }
    ByteBuffer tag;
    tag.Text("ID3").U8(kId3Version).U8(0).U8(0);
    SyncSafe(tag, uint32_t(frames.Size())).Bytes(frames.Data());
    return tag.Data();
}

std::vector<uint8_t> ApeTag(const Tags& Source) {
    auto entries = TagEntries(Source, kApeKeys);
    if (entries.empty()) return {};
    ByteBuffer items;
    for (const auto& e : entries) {
        constexpr uint32_t kUtf8Text = 0;
        items.U32LE(uint32_t(e.Value.size())).U32LE(kUtf8Text).Text(e.Key).U8(0).Text(e.Value);
    }
    // The size counts the items and the footer, not the header.
    auto block = [&](ByteBuffer& Out, uint32_t Flags) {
        Out.Text("APETAGEX").U32LE(kApeTagVersion).U32LE(uint32_t(items.Size()) + kApeTagBlockSize);
        Out.U32LE(uint32_t(entries.size())).U32LE(Flags).U32LE(0).U32LE(0);
    };
    ByteBuffer tag;
    block(tag, kApeHasHeader | kApeIsHeader);
    tag.Bytes(items.Data());
    // The footer repeats the header without its is-header bit.
    block(tag, kApeHasHeader);
    return tag.Data();
}

std::vector<uint8_t> RiffChunk(const char* Id, const std::vector<uint8_t>& Body) {
    ByteBuffer chunk;
    chunk.Text(std::string(Id, 4)).U32LE(uint32_t(Body.size())).Bytes(Body);
    // The pad byte is not in the size: a body of 5 bytes states 5 and takes 14 with its 8-byte
    // head.
    if (Body.size() % 2) chunk.U8(0);
    return chunk.Data();
}

std::vector<uint8_t> RiffInfoChunk(const Tags& Source) {
    auto entries = TagEntries(Source, kRiffInfoIds);
    if (entries.empty()) return {};
    ByteBuffer body;
    body.Text("INFO");
    for (const auto& e : entries) {
        std::vector<uint8_t> text(e.Value.begin(), e.Value.end());
        text.push_back(0);
        body.Bytes(RiffChunk(e.Key, text));
    }
    return RiffChunk("LIST", body.Data());
}

} // namespace plugin

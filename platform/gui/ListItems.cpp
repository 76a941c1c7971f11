// The chunked item store of list boxes.
#include "platform/gui/ListItems.h"

#include "platform/core/Text.h"

#include <algorithm>
#include <stdexcept>

namespace win::detail {

// Walks from the remembered chunk towards Index, so neighbouring indices cost a step or none. With
// chunks of 512 and 513 items and the second remembered (start 512), Index 100 steps back once and
// gives chunk 0, offset 100.
void ListItems::Locate(int Index, size_t& Chunk, int& Offset) {
    if (Index < 0 || Index >= FCount) throw std::out_of_range("list item index");
    size_t C = FCacheChunk < FChunks.size() ? FCacheChunk : 0;
    int Start = C == FCacheChunk ? FCacheStart : 0;
    while (Index < Start)
        Start -= static_cast<int>(FChunks[--C].size());
    while (Index >= Start + static_cast<int>(FChunks[C].size()))
        Start += static_cast<int>(FChunks[C++].size());
    FCacheChunk = C;
    FCacheStart = Start;
    Chunk = C;
    Offset = Index - Start;
}

ListItem& ListItems::At(int Index) {
    size_t C;
    int O;
    Locate(Index, C, O);
    return FChunks[C][static_cast<size_t>(O)];
}

// An Index at or past the end appends; a negative one makes Locate throw.
void ListItems::Insert(int Index, ListItem Item) {
    size_t C;
    int O;
    if (FChunks.empty()) FChunks.emplace_back();
    if (Index >= FCount) {
        C = FChunks.size() - 1;
        O = static_cast<int>(FChunks[C].size());
        FCacheChunk = C;
        // Inserting into the remembered chunk, or splitting it, leaves its start unchanged, so the
        // remembered place stays right.
        FCacheStart = FCount - O;
    } else {
        Locate(Index, C, O);
    }
    auto& Ch = FChunks[C];
    Ch.insert(Ch.begin() + O, std::move(Item));
    ++FCount;
    // The 1025th item splits a chunk into 512 and 513. Ch must not be used after the insert into
    // FChunks, which can move the chunks.
    if (Ch.size() > 2 * kChunkMax) {
        std::vector<ListItem> Tail(std::make_move_iterator(Ch.begin() + kChunkMax),
                                   std::make_move_iterator(Ch.end()));
        Ch.resize(kChunkMax);
        FChunks.insert(FChunks.begin() + static_cast<std::ptrdiff_t>(C) + 1, std::move(Tail));
    }
}

void ListItems::Erase(int Index) {
    size_t C;
    int O;
    Locate(Index, C, O);
    auto& Ch = FChunks[C];
    Ch.erase(Ch.begin() + O);
    --FCount;
    // A sole chunk stays even when empty, which SortedPlace allows for. Removing a chunk makes the
    // remembered place invalid, so it goes back to the start.
    if (Ch.empty() && FChunks.size() > 1) {
        FChunks.erase(FChunks.begin() + static_cast<std::ptrdiff_t>(C));
        FCacheChunk = 0;
        FCacheStart = 0;
    }
}

void ListItems::Clear() {
    FChunks.clear();
    FCount = 0;
    FCacheChunk = 0;
    FCacheStart = 0;
}

int ListItems::SortedPlace(std::string_view Text) {
    // The first chunk whose last item sorts after Text, then the place inside it.
    int Start = 0;
    for (size_t C = 0; C < FChunks.size(); ++C) {
        auto& Ch = FChunks[C];
        if (Ch.empty()) continue;
        // The last chunk is searched whatever its last item, so a Text after everything lands at
        // the end.
        if (C + 1 < FChunks.size() && CompareText(Ch.back().Text, Text) <= 0) {
            Start += static_cast<int>(Ch.size());
            continue;
        }
        auto It = std::upper_bound(Ch.begin(), Ch.end(), Text, [](std::string_view T, const ListItem& I) {
            return CompareText(T, I.Text) < 0;
        });
        return Start + static_cast<int>(It - Ch.begin());
    }
    return Start;
}

} // namespace win::detail

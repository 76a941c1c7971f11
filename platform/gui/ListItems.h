// The items of a list box: text, pointer-sized data, a selected flag and a row height. Kept in
// chunks so that inserting into a long sorted list moves a few hundred items, not all of them.
#pragma once

#include "platform/win/WinTypes.h"

#include <string>
#include <string_view>
#include <vector>

namespace win::detail {

struct ListItem {
    std::string Text;
    ULONG_PTR Data = 0;
    int Height = 0; // owner-drawn rows of their own height only
    bool Selected = false;
};

class ListItems {
public:
    int Count() const { return FCount; }
    ListItem& At(int Index);
    void Insert(int Index, ListItem Item);
    void Erase(int Index);
    void Clear();
    // Where Text goes in a list sorted case-insensitively: after the items that compare equal.
    int SortedPlace(std::string_view Text);

private:
    // The chunk holding Index and Index's offset in it; remembers the last place for runs of
    // neighbouring indices (painting, scanning).
    void Locate(int Index, size_t& Chunk, int& Offset);
    static constexpr size_t kChunkMax = 512;
    std::vector<std::vector<ListItem>> FChunks;
    int FCount = 0;
    size_t FCacheChunk = 0;
    int FCacheStart = 0;
};

} // namespace win::detail

/*
 * Decides whether a line needs reading-order layout, lays such a line out, and converts between
 * its byte offsets and drawn columns. NeedsReadingOrder is the cheap test made on the raw bytes
 * first. LayOutReadingLine fills Offsets and the shape in step, so one index means the same
 * character in Offsets, Spans and RightToLeft, and the ReadingLine methods rely on that. Offsets
 * holds one entry more, the line's end.
 */
#include "platform/gui/EditReadingOrder.h"

#include "platform/core/Utf8.h"

#include <algorithm>

namespace win {

namespace {

// The first byte of U+0300, the first character that may need the reading-order algorithm.
constexpr unsigned char kFirstComplexLead = 0xCC;

bool IsTrail(char C) {
    return (static_cast<unsigned char>(C) & 0xC0) == 0x80;
}

} // namespace

bool NeedsReadingOrder(const std::string& Text, int A, int B, bool RightToLeft) {
    if (RightToLeft) return true;
    const auto First = Text.begin() + A, Last = Text.begin() + B;
    // Trail bytes stop at 0xBF and Latin letters such as é start with 0xC3, so plain Western text
    // leaves here without being decoded.
    if (std::none_of(First, Last, [](char C) { return static_cast<unsigned char>(C) >= kFirstComplexLead; }))
        return false;
    return gdi::NeedsShaping(DecodeUtf8(std::string_view(Text).substr(A, B - A)));
}

ReadingLine LayOutReadingLine(HDC Measure, const std::string& Text, int A, int B, bool RightToLeft) {
    ReadingLine L;
    std::u32string Shown;
    for (int P = A; P < B;) {
        // At least one byte is taken even if it is a stray trail byte, so the loop always moves
        // on.
        int Q = P + 1;
        while (Q < B && IsTrail(Text[static_cast<size_t>(Q)]))
            ++Q;
        L.Offsets.push_back(P);
        const std::u32string C = DecodeUtf8(std::string_view(Text).substr(P, Q - P));
        // Exactly one character is added per offset, a blank for a tab or a failed decoding, or
        // the spans would slip against Offsets.
        Shown += C.empty() || C[0] == U'\t' ? U' ' : C[0];
        P = Q;
    }
    L.Offsets.push_back(B);
    L.Shape = gdi::ShapeLine(Measure, Shown, RightToLeft);
    return L;
}

int ReadingLine::CaretColumn(int Pos) const {
    const size_t N = Offsets.size() - 1;
    if (N == 0) return 0;
    // A Pos inside a character goes to the next one: with offsets 0, 2, 3 a Pos of 1 gives index
    // 1.
    const size_t I =
        static_cast<size_t>(std::lower_bound(Offsets.begin(), Offsets.end(), Pos) - Offsets.begin());
    if (I < N) return Shape.RightToLeft[I] ? Shape.Spans[I].second : Shape.Spans[I].first;
    return Shape.RightToLeft[N - 1] ? Shape.Spans[N - 1].first : Shape.Spans[N - 1].second;
}

int ReadingLine::PositionAt(int X) const {
    const size_t N = Offsets.size() - 1;
    if (N == 0) return Offsets[0];
    // The character under X, or the one nearest it at either end of the line.
    size_t I = N;
    size_t Leftmost = 0, Rightmost = 0;
    for (size_t K = 0; K < N; ++K) {
        const auto& S = Shape.Spans[K];
        if (X >= S.first && X < S.second && I == N) I = K;
        if (S.first < Shape.Spans[Leftmost].first) Leftmost = K;
        if (S.second > Shape.Spans[Rightmost].second) Rightmost = K;
    }
    if (I == N) I = X < Shape.Spans[Leftmost].first ? Leftmost : Rightmost;
    // A cluster of several characters is stepped over whole.
    size_t End = I + 1;
    // Characters of one cluster share the same span, which is how they are recognised.
    while (End < N && Shape.Spans[End] == Shape.Spans[I])
        ++End;
    const auto& S = Shape.Spans[I];
    const bool LeftHalf = 2 * X < S.first + S.second;
    // For a span of 10 to 20, X = 12 is the left half: before a character read left to right,
    // after one read right to left.
    const bool Before = Shape.RightToLeft[I] ? !LeftHalf : LeftHalf;
    return Offsets[Before ? I : End];
}

std::vector<std::pair<int, int>> ReadingLine::Columns(int A, int B) const {
    std::vector<std::pair<int, int>> Out;
    for (size_t K = 0; K + 1 < Offsets.size(); ++K)
        if (Offsets[K] >= A && Offsets[K] < B) Out.push_back(Shape.Spans[K]);
    // Merging looks only at the last range, so the spans must be in drawn order: (0,5), (5,9),
    // (12,15) become (0,9), (12,15).
    std::sort(Out.begin(), Out.end());
    std::vector<std::pair<int, int>> Merged;
    for (const auto& C : Out)
        if (!Merged.empty() && C.first <= Merged.back().second)
            Merged.back().second = std::max(Merged.back().second, C.second);
        else
            Merged.push_back(C);
    return Merged;
}

} // namespace win

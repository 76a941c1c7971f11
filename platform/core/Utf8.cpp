/*
 * Converts UTF-16 to UTF-8 and UTF-8 to code points, with malformed input substituted rather than
 * reported. Utf16ToUtf8 joins surrogate pairs and leaves the encoding to AppendUtf8; DecodeUtf8
 * works on its own and shares only the range limits and the surrogate test with them.
 */
#include "platform/core/Utf8.h"

namespace {

constexpr char32_t kLastCodePoint = 0x10FFFF;
constexpr char32_t kFirstSurrogate = 0xD800;
constexpr char32_t kFirstLowSurrogate = 0xDC00;
constexpr char32_t kLastSurrogate = 0xDFFF;

bool IsSurrogate(char32_t C) {
    return C >= kFirstSurrogate && C <= kLastSurrogate;
}

} // namespace

void AppendUtf8(std::string& Out, char32_t Code) {
    // Substituted before the length is chosen, so a bad value takes the three-byte branch below.
    if (Code > kLastCodePoint || IsSurrogate(Code)) Code = kReplacementCharacter;
    if (Code < 0x80) {
        Out += static_cast<char>(Code);
    } else if (Code < 0x800) {
        Out += static_cast<char>(0xC0 | (Code >> 6));
        Out += static_cast<char>(0x80 | (Code & 0x3F));
    } else if (Code < 0x10000) {
        Out += static_cast<char>(0xE0 | (Code >> 12));
        Out += static_cast<char>(0x80 | ((Code >> 6) & 0x3F));
        Out += static_cast<char>(0x80 | (Code & 0x3F));
    } else {
        Out += static_cast<char>(0xF0 | (Code >> 18));
        Out += static_cast<char>(0x80 | ((Code >> 12) & 0x3F));
        Out += static_cast<char>(0x80 | ((Code >> 6) & 0x3F));
        Out += static_cast<char>(0x80 | (Code & 0x3F));
    }
}

std::string Utf16ToUtf8(std::u16string_view Text) {
    std::string Out;
    Out.reserve(Text.size());
    for (std::size_t I = 0; I < Text.size(); ++I) {
        const char32_t C = Text[I];
        if (C >= kFirstSurrogate && C < kFirstLowSurrogate && I + 1 < Text.size() &&
            Text[I + 1] >= kFirstLowSurrogate && Text[I + 1] <= kLastSurrogate) {
            // Each half carries 10 bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            AppendUtf8(Out, 0x10000 + ((C - kFirstSurrogate) << 10) + (Text[I + 1] - kFirstLowSurrogate));
            ++I;
        } else {
            AppendUtf8(Out, C); // a lone surrogate becomes the replacement character
        }
    }
    return Out;
}

std::u32string DecodeUtf8(std::string_view Text) {
    std::u32string Out;
    Out.reserve(Text.size());
    std::size_t I = 0;
    while (I < Text.size()) {
        const unsigned char C = static_cast<unsigned char>(Text[I]);
        // 0 marks a byte that cannot lead: a continuation byte, or 0xF8 and above.
        const int Len = C < 0x80 ? 1 : (C >> 5) == 6 ? 2 : (C >> 4) == 14 ? 3 : (C >> 3) == 30 ? 4 : 0;
        char32_t Code = Len == 1 ? C : Len == 2 ? C & 0x1F : Len == 3 ? C & 0x0F : C & 0x07;
        // The length check also keeps the loop below from reading past the end of a truncated
        // sequence.
        bool Ok = Len > 0 && I + Len <= Text.size();
        for (int K = 1; Ok && K < Len; ++K) {
            const unsigned char CC = static_cast<unsigned char>(Text[I + K]);
            if ((CC & 0xC0) != 0x80) Ok = false;
            Code = (Code << 6) | (CC & 0x3F);
        }
        // Smallest code each length may carry, indexed by Len: C0 80 decodes to 0, below 0x80, and
        // is refused.
        static constexpr char32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (Ok && (Code < kShortest[Len] || Code > kLastCodePoint || IsSurrogate(Code))) Ok = false;
        if (!Ok) {
            // Only one byte is consumed, so the next may still start a character: E9 41 gives
            // U+00E9, then U+0041.
            Out.push_back(C);
            ++I;
        } else {
            Out.push_back(Code);
            I += Len;
        }
    }
    return Out;
}

#pragma once
// UTF-8, the encoding of every string of the program: encoding code points and UTF-16 text (volume
// labels, clipboard and key texts from outside), and decoding it again for the font engine.

#include <string>
#include <string_view>

// The replacement character, written for what cannot be encoded (a lone surrogate, a value past
// U+10FFFF).
constexpr char32_t kReplacementCharacter = 0xFFFD;

// Appends the UTF-8 form of one code point.
void AppendUtf8(std::string& Out, char32_t Code);
// UTF-16 text as UTF-8: surrogate pairs become one four-byte character; a surrogate without its
// partner becomes the replacement character.
std::string Utf16ToUtf8(std::u16string_view Text);
// Decodes UTF-8. A byte that does not start a valid sequence (overlong forms and surrogates are not
// valid) stands for itself as Latin-1, so that text in an 8-bit code page still shows.
std::u32string DecodeUtf8(std::string_view Text);

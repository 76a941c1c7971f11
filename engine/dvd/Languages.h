#pragma once
// The languages the engine knows by name: the ISO 639 languages with two-letter codes, named in
// English. The names in title information are exactly these names.

#include <string>

namespace dvd {

int LanguageCount();
// The name at Index (alphabetical order); an empty text outside the list.
const char* LanguageName(int Index);
// The English name of a two-letter code as discs store it; a code the list does not know gives its
// two letters, and no code (two zero bytes) an empty text.
std::string LanguageNameOfCode(char First, char Second);

} // namespace dvd

// English names of the ISO 639 languages, in alphabetical order of the name, with their two-letter
// codes. Discs made before the codes were revised may still carry "iw", "in" and "ji"; they are
// looked up as "he", "id" and "yi".
#include "engine/dvd/Languages.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <iterator>

namespace dvd {
namespace {

// The same pair serves two tables: in kLanguages Name is an English name, in kWithdrawnCodes it is
// the code that replaces Code. Both members point at string literals, so a pointer handed out
// stays valid for the life of the program.
struct LanguageEntry {
    // Must be lower case: the lookup lowers what the disc gave and compares exactly, so an
    // upper-case entry would never be found.
    const char* Code;
    const char* Name;
};

// A row's position is the Index that LanguageName takes: 0 is "Abkhazian", 1 is "Afar". A row put
// in the middle therefore moves the index of each row after it. The codes themselves are not in
// order ("ab" stands before "aa"), which rules out a binary search by code.
constexpr LanguageEntry kLanguages[] = {
    {"ab", "Abkhazian"},
    {"aa", "Afar"},
    {"af", "Afrikaans"},
    {"ak", "Akan"},
    {"sq", "Albanian"},
    {"am", "Amharic"},
    {"ar", "Arabic"},
    {"an", "Aragonese"},
    {"hy", "Armenian"},
    {"as", "Assamese"},
    {"av", "Avaric"},
    {"ae", "Avestan"},
    {"ay", "Aymara"},
    {"az", "Azerbaijani"},
    {"bm", "Bambara"},
    {"ba", "Bashkir"},
    {"eu", "Basque"},
    {"be", "Belarusian"},
    {"bn", "Bengali"},
    {"bh", "Bihari languages"},
    {"bi", "Bislama"},
    {"bs", "Bosnian"},
    {"br", "Breton"},
    {"bg", "Bulgarian"},
    {"my", "Burmese"},
    {"ca", "Catalan"},
    {"km", "Central Khmer"},
    {"ch", "Chamorro"},
    {"ce", "Chechen"},
    {"ny", "Chichewa"},
    {"zh", "Chinese"},
    {"cu", "Church Slavic"},
    {"cv", "Chuvash"},
    {"kw", "Cornish"},
    {"co", "Corsican"},
    {"cr", "Cree"},
    {"hr", "Croatian"},
    {"cs", "Czech"},
    {"da", "Danish"},
    {"dv", "Divehi"},
    {"nl", "Dutch"},
    {"dz", "Dzongkha"},
    {"en", "English"},
    {"eo", "Esperanto"},
    {"et", "Estonian"},
    {"ee", "Ewe"},
    {"fo", "Faroese"},
    {"fj", "Fijian"},
    {"fi", "Finnish"},
    {"fr", "French"},
    {"ff", "Fulah"},
    {"gd", "Gaelic"},
    {"gl", "Galician"},
    {"lg", "Ganda"},
    {"ka", "Georgian"},
    {"de", "German"},
    {"el", "Greek"},
    {"gn", "Guarani"},
    {"gu", "Gujarati"},
    {"ht", "Haitian"},
    {"ha", "Hausa"},
    {"he", "Hebrew"},
    {"hz", "Herero"},
    {"hi", "Hindi"},
    {"ho", "Hiri Motu"},
    {"hu", "Hungarian"},
    {"is", "Icelandic"},
    {"io", "Ido"},
    {"ig", "Igbo"},
    {"id", "Indonesian"},
    {"ia", "Interlingua"},
    {"ie", "Interlingue"},
    {"iu", "Inuktitut"},
    {"ik", "Inupiaq"},
    {"ga", "Irish"},
    {"it", "Italian"},
    {"ja", "Japanese"},
    {"jv", "Javanese"},
    {"kl", "Kalaallisut"},
    {"kn", "Kannada"},
    {"kr", "Kanuri"},
    {"ks", "Kashmiri"},
    {"kk", "Kazakh"},
    {"ki", "Kikuyu"},
    {"rw", "Kinyarwanda"},
    {"kv", "Komi"},
    {"kg", "Kongo"},
    {"ko", "Korean"},
    {"kj", "Kuanyama"},
    {"ku", "Kurdish"},
    {"ky", "Kyrgyz"},
    {"lo", "Lao"},
    {"la", "Latin"},
    {"lv", "Latvian"},
    {"li", "Limburgan"},
    {"ln", "Lingala"},
    {"lt", "Lithuanian"},
    {"lu", "Luba-Katanga"},
    {"lb", "Luxembourgish"},
    {"mk", "Macedonian"},
    {"mg", "Malagasy"},
    {"ms", "Malay"},
    {"ml", "Malayalam"},
    {"mt", "Maltese"},
    {"gv", "Manx"},
    {"mi", "Maori"},
    {"mr", "Marathi"},
    {"mh", "Marshallese"},
    {"mn", "Mongolian"},
    {"na", "Nauru"},
    {"nv", "Navajo"},
    {"ng", "Ndonga"},
    {"ne", "Nepali"},
    {"nd", "North Ndebele"},
    {"se", "Northern Sami"},
    {"no", "Norwegian"},
    {"nb", "Norwegian Bokmal"},
    {"nn", "Norwegian Nynorsk"},
    {"oc", "Occitan"},
    {"oj", "Ojibwa"},
    {"or", "Oriya"},
    {"om", "Oromo"},
    {"os", "Ossetian"},
    {"pi", "Pali"},
    {"ps", "Pashto"},
    {"fa", "Persian"},
    {"pl", "Polish"},
    {"pt", "Portuguese"},
    {"pa", "Punjabi"},
    {"qu", "Quechua"},
    {"ro", "Romanian"},
    {"rm", "Romansh"},
    {"rn", "Rundi"},
    {"ru", "Russian"},
    {"sm", "Samoan"},
    {"sg", "Sango"},
    {"sa", "Sanskrit"},
    {"sc", "Sardinian"},
    {"sr", "Serbian"},
    {"sn", "Shona"},
    {"ii", "Sichuan Yi"},
    {"sd", "Sindhi"},
    {"si", "Sinhala"},
    {"sk", "Slovak"},
    {"sl", "Slovenian"},
    {"so", "Somali"},
    {"nr", "South Ndebele"},
    {"st", "Southern Sotho"},
    {"es", "Spanish"},
    {"su", "Sundanese"},
    {"sw", "Swahili"},
    {"ss", "Swati"},
    {"sv", "Swedish"},
    {"tl", "Tagalog"},
    {"ty", "Tahitian"},
    {"tg", "Tajik"},
    {"ta", "Tamil"},
    {"tt", "Tatar"},
    {"te", "Telugu"},
    {"th", "Thai"},
    {"bo", "Tibetan"},
    {"ti", "Tigrinya"},
    {"to", "Tonga"},
    {"ts", "Tsonga"},
    {"tn", "Tswana"},
    {"tr", "Turkish"},
    {"tk", "Turkmen"},
    {"tw", "Twi"},
    {"uk", "Ukrainian"},
    {"ur", "Urdu"},
    {"ug", "Uyghur"},
    {"uz", "Uzbek"},
    {"ve", "Venda"},
    {"vi", "Vietnamese"},
    {"vo", "Volapuk"},
    {"wa", "Walloon"},
    {"cy", "Welsh"},
    {"fy", "Western Frisian"},
    {"wo", "Wolof"},
    {"xh", "Xhosa"},
    {"yi", "Yiddish"},
    {"yo", "Yoruba"},
    {"za", "Zhuang"},
    {"zu", "Zulu"},
};

// Taken from the array, so a row added above is counted without further change; an int, so that it
// compares with a signed Index without conversion.
constexpr int kLanguageTableSize = static_cast<int>(std::size(kLanguages));

// Codes withdrawn from the standard and what they became.
constexpr LanguageEntry kWithdrawnCodes[] = {{"iw", "he"}, {"in", "id"}, {"ji", "yi"}};

} // namespace

// Valid indices for LanguageName run from 0 to one less than this.
int LanguageCount() {
    return kLanguageTableSize;
}

// The text belongs to the table; a caller must not free it.
const char* LanguageName(int Index) {
    // The size itself is already outside. The answer is an empty text rather than null, so a
    // caller may build a string from it without a test.
    if (Index < 0 || Index >= kLanguageTableSize) return "";
    return kLanguages[Index].Name;
}

// Lowers the code, swaps a withdrawn one for its successor, then scans the table: 'I', 'W' becomes
// "iw", then "he", and gives "Hebrew".
std::string LanguageNameOfCode(char First, char Second) {
    // Both bytes must be zero to mean no code. With one zero byte the lookup goes on, matches no
    // row and returns both bytes, the zero included.
    if (First == 0 && Second == 0) return "";
    // The casts to unsigned char matter: where char is signed, a byte of 0x80 or more would reach
    // tolower as a negative number, for which its behaviour is undefined. The closing zero makes
    // the pair a text for strcmp.
    char code[3] = {static_cast<char>(std::tolower(static_cast<unsigned char>(First))),
                    static_cast<char>(std::tolower(static_cast<unsigned char>(Second))), 0};
    // Two bytes are copied over the code and its closing zero stays. The loop runs on after a
    // match, which changes nothing as long as no successor is itself listed as withdrawn in a
    // later row; such a row would replace the code a second time.
    for (const auto& w : kWithdrawnCodes)
        if (std::strcmp(code, w.Code) == 0) std::memcpy(code, w.Name, 2);
    // A linear scan, because the rows are sorted by name and not by code.
    auto it = std::find_if(std::begin(kLanguages), std::end(kLanguages),
                           [&](const LanguageEntry& e) { return std::strcmp(e.Code, code) == 0; });
    if (it != std::end(kLanguages)) return it->Name;
    // The letters come back as they were given, not lowered: 'Q', 'Q' gives "QQ". The braces are
    // needed: with parentheses the first letter would be taken as a repeat count for the second.
    return std::string{First, Second};
}

} // namespace dvd

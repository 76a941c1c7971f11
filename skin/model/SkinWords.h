#pragma once
// The word values of a skin INI file ("stfull", "mkgradient", "cmclose" ...). Words are compared
// exactly; a word outside its list reads as the list's fall-back value, a missing key as the default
// the caller passes.

#include <string>

class TCustomIniFile;

struct TspWord {
    const char* Word;
    int Value;
};

struct TspWordList {
    const TspWord* Words;
    int Count;
    int Fallback; // value of any word not in the list
};

namespace SkinWords {
extern const TspWordList Stretch;         // stfull, sthorz, stvert
extern const TspWordList Morph;           // mkdefault ... mkpush
extern const TspWordList InActiveEffect;  // iebrightness ... ieinvert
extern const TspWordList FramesPlacement; // fphorizontal, fpvertical
extern const TspWordList Regulator;       // rkround, rkhorizontal, rkvertical
extern const TspWordList Gauge;           // gkhorizontal (0), gkvertical (1)
extern const TspWordList Command;         // cmclose ... cmminimizetotray
extern const TspWordList Alignment;       // taleftjustify, tarightjustify, tacenter
} // namespace SkinWords

// The word of a value; the fall-back's word for a value outside the list.
const char* WordOf(const TspWordList& List, int Value);
// The value of a word; the fall-back for any other text.
int ValueOfWord(const TspWordList& List, const std::string& Word);
int ReadWord(TCustomIniFile* IniFile, const std::string& Section, const std::string& Ident,
             const TspWordList& List, int Default);
void WriteWord(TCustomIniFile* IniFile, const std::string& Section, const std::string& Ident,
               const TspWordList& List, int Value);

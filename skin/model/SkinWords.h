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
extern const TspWordList kStretch;         // stfull, sthorz, stvert
extern const TspWordList kMorph;           // mkdefault ... mkpush
extern const TspWordList kInActiveEffect;  // iebrightness ... ieinvert
extern const TspWordList kFramesPlacement; // fphorizontal, fpvertical
extern const TspWordList kRegulator;       // rkround, rkhorizontal, rkvertical
extern const TspWordList kGauge;           // gkhorizontal (0), gkvertical (1)
extern const TspWordList kCommand;         // cmclose ... cmminimizetotray
extern const TspWordList kAlignment;       // taleftjustify, tarightjustify, tacenter
} // namespace SkinWords

// The word of a value; the fall-back's word for a value outside the list.
const char* WordOf(const TspWordList& List, int Value);
// The value of a word; the fall-back for any other text.
int ValueOfWord(const TspWordList& List, const std::string& Word);
int ReadWord(TCustomIniFile* IniFile, const std::string& Section, const std::string& Ident,
             const TspWordList& List, int Default);
void WriteWord(TCustomIniFile* IniFile, const std::string& Section, const std::string& Ident,
               const TspWordList& List, int Value);

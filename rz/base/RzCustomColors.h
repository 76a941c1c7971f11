#pragma once
// Sixteen user-defined colours for the colour pickers, kept as "ColorA=RRGGBB" .. "ColorP=RRGGBB"
// lines and stored through a TRzRegIniFile.
#include "platform/core/Object.h"
#include "platform/core/Strings.h"

#include <memory>
#include <string>

class TRzRegIniFile;

// Writes the value of every "name=value" line as the six upper-case hexadecimal digits of a colour. A
// value that is no hexadecimal number raises EConvertError, or with BadToDefault becomes white.
void FixUpCustomColorLines(TStrings* Lines, bool BadToDefault);

class TRzCustomColors : public TComponent {
public:
    static constexpr int kColorCount = 16;
    static constexpr const char* kDefaultValue = "FFFFFF";

    explicit TRzCustomColors(TComponent* AOwner);
    ~TRzCustomColors() override;

    TStrings* Colors() const { return FColors.get(); }
    // Takes the lines, then writes every value as six upper-case hexadecimal digits (EConvertError for
    // a value that is no hexadecimal number).
    void SetColors(TStrings* Value);
    // The name part of line Index.
    std::string GetColorName(int Index) const;

    TRzRegIniFile* RegIniFile() const { return FRegIniFile; }
    void SetRegIniFile(TRzRegIniFile* Value);

    // Replaces the lines with the section's values. A stored value that is no hexadecimal number
    // becomes white, so that one damaged entry does not stop the others from loading.
    void Load(const std::string& Section);
    void Save(const std::string& Section);

    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    // Masks every value to a colour and writes it as six digits; a value that is no hexadecimal
    // number raises, or with BadToDefault becomes white.
    void FixUpColors(bool BadToDefault);

    std::unique_ptr<TStringList> FColors;
    TRzRegIniFile* FRegIniFile = nullptr;
};

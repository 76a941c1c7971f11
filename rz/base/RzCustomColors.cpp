/*
 * Keeps a list of named colours in one text form, whether the lines come from a caller or from an
 * ini section. SetColors and Load both replace the lines and then pass them through
 * FixUpCustomColorLines; they differ in that SetColors raises on bad text and Load puts white in
 * its place. Load and Save need a TRzRegIniFile set beforehand and raise without one.
 */
#include "rz/base/RzCustomColors.h"

#include "platform/core/Exception.h"
#include "platform/core/Text.h"
#include "rz/base/RzRegIniFile.h"

namespace {

constexpr int kColorMask = 0xFFFFFF;
constexpr int kDefaultColor = 0xFFFFFF; // the value of kDefaultValue

} // namespace

void FixUpCustomColorLines(TStrings* Lines, bool BadToDefault) {
    for (int i = 0; i < Lines->Count(); ++i) {
        int value = 0;
        // The "$" prefix makes the conversion read hexadecimal, so "12" is 0x12 and is written
        // back as "000012".
        std::string text = "$" + Lines->ValueFromIndex(i);
        // StrToInt raises the platform's conversion error.
        if (!TryStrToInt(text, value)) value = BadToDefault ? kDefaultColor : StrToInt(text);
        // The mask drops anything above the three colour bytes: "1ABCDEF" becomes "ABCDEF".
        Lines->SetValueFromIndex(i, IntToHex(value & kColorMask, 6));
    }
}

TRzCustomColors::TRzCustomColors(TComponent* AOwner)
    : TComponent(AOwner), FColors(std::make_unique<TStringList>()) {
    for (int i = 0; i < kColorCount; ++i)
        FColors->Add(std::string("Color") + static_cast<char>('A' + i) + "=" + kDefaultValue);
}

TRzCustomColors::~TRzCustomColors() = default;

void TRzCustomColors::SetColors(TStrings* Value) {
    // The lines are replaced before they are checked, so after an error the new lines stay.
    FColors->Assign(Value);
    FixUpColors(false);
}

std::string TRzCustomColors::GetColorName(int Index) const {
    return FColors->Names(Index);
}

void TRzCustomColors::SetRegIniFile(TRzRegIniFile* Value) {
    if (Value == FRegIniFile) return;
    FRegIniFile = Value;
    // The ini component is not owned; this request brings the opRemove notice that clears the
    // pointer.
    if (Value) Value->FreeNotification(this);
}

void TRzCustomColors::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FRegIniFile) FRegIniFile = nullptr;
}

void TRzCustomColors::FixUpColors(bool BadToDefault) {
    FixUpCustomColorLines(FColors.get(), BadToDefault);
}

void TRzCustomColors::Load(const std::string& Section) {
    if (!FRegIniFile) throw Exception("Cannot load Custom Colors--No TRzRegIniFile component specified");
    FRegIniFile->ReadSectionValues(Section, FColors.get());
    FixUpColors(true);
}

void TRzCustomColors::Save(const std::string& Section) {
    if (!FRegIniFile) throw Exception("Cannot save Custom Colors--No TRzRegIniFile component specified");
    for (int i = 0; i < FColors->Count(); ++i)
        FRegIniFile->WriteString(Section, FColors->Names(i), FColors->ValueFromIndex(i));
}

/*
 * Edits a time of day as masked text and converts it to and from milliseconds, separate fields and
 * strings. The text is the only store of the value: readers cut fields out at fixed positions, and
 * writers format all fields and replace the whole text. FLayout selects the mask and the format,
 * so SetLayout has to run before a time is written. Each typed key is first tried on a copy of the
 * text and dropped if the result is no valid time.
 */
#include "skin/boxes/SkinTimeEdit.h"

#include "platform/core/DateTime.h"

#include <algorithm>
#include <cstdio>

namespace {

// Positions count from 1. In "12:34:56.789" the hour starts at 1, the minute at 4, the second at 7
// and the milliseconds at 10.
constexpr int kHourAt = 1, kMinuteAt = 4, kSecondAt = 7, kMSecAt = 10;
constexpr int kMsPerHour = 3600000, kMsPerMinute = 60000, kMsPerSecond = 1000;
constexpr int kLastHour = 23, kLastMinute = 59, kLastMSec = 999;

// A TLayout value is the index into kLayouts, so the rows must keep the order of that enum.
struct TTimeLayout {
    const char* Mask;
    const char* Format;
    int Fields;
};
// The masks use ":" for the locale's time separator; the written times are put through the mask,
// which places them in its own separators.
constexpr TTimeLayout kLayouts[] = {{"!90:00;1; ", "%02d:%02d", 2},
                                    {"!90:00:00;1; ", "%02d:%02d:%02d", 3},
                                    {"!90:00:00.000;1; ", "%02d:%02d:%02d.%03d", 4}};

std::string Format(const TTimeLayout& L, int H, int M, int S, int Ms) {
    // Four 32-bit ints of up to 11 characters, three separators and the terminator make exactly
    // 48. Shorter formats ignore the surplus arguments.
    char Buf[48];
    std::snprintf(Buf, sizeof Buf, L.Format, H, M, S, Ms);
    std::string Out = Buf;
    std::replace(Out.begin(), Out.end(), ':', TimeSeparator);
    return Out;
}

} // namespace

TspSkinTimeEdit::TspSkinTimeEdit(TComponent* AOwner) : TspSkinMaskEdit(AOwner) {
    SetLayout(kSeconds);
    OnKeyPress = [this](TObject* Sender, char& Key) { HandleOnKeyPress(Sender, Key); };
}

TspSkinTimeEdit::TLayout TspSkinTimeEdit::FlagsLayout() const {
    if (!FShowSeconds) return kMinutes;
    return FShowMilliseconds ? kMilliseconds : kSeconds;
}

// The mask is set before the text because the text is placed through it. A layout change resets
// the time to zero.
void TspSkinTimeEdit::SetLayout(TLayout L) {
    FLayout = L;
    SetEditMask(kLayouts[L].Mask);
    SetText(Format(kLayouts[L], 0, 0, 0, 0));
}

void TspSkinTimeEdit::SetShowSeconds(bool Value) {
    if (Value == FShowSeconds) return;
    FShowSeconds = Value;
    SetLayout(FlagsLayout());
}

void TspSkinTimeEdit::SetShowMilliseconds(bool Value) {
    if (Value == FShowMilliseconds) return;
    FShowMilliseconds = Value;
    SetLayout(Value ? kMilliseconds : kSeconds);
}

// ---- reading and writing ----------------------------------------------------------------------------

void TspSkinTimeEdit::CheckSpace(std::string& S) {
    // Blank mask positions count as zeros: " 9" becomes "09" and "1 " becomes "10".
    std::replace(S.begin(), S.end(), ' ', '0');
}

// From counts from 1. A field that starts past the end of Text reads as 0, and Value is left alone
// on failure. The character check comes before std::stoi, which throws when it finds no number.
bool TspSkinTimeEdit::ReadField(const std::string& Text, int From, int Length, int& Value) {
    std::string Part = From - 1 < static_cast<int>(Text.size()) ? Text.substr(From - 1, Length) : "0";
    CheckSpace(Part);
    if (Part.empty() || !std::all_of(Part.begin(), Part.end(), IsValidChar)) return false;
    Value = std::stoi(Part);
    return true;
}

bool TspSkinTimeEdit::IsValidTime(int Hour, int Minute, int Second, int MSec) {
    // 24:00:00.000 is accepted as the end of the day, but 24:00:01 is not.
    if (Hour == kLastHour + 1) return Minute == 0 && Second == 0 && MSec == 0;
    return Hour >= 0 && Hour <= kLastHour && Minute >= 0 && Minute <= kLastMinute && Second >= 0 &&
           Second <= kLastMinute && MSec >= 0 && MSec <= kLastMSec;
}

// Each field is capped on its own, so 24:00 becomes 23:00. The types are unsigned, so no lower
// limit is needed.
void TspSkinTimeEdit::SetValidTime(std::uint16_t& Hour, std::uint16_t& Minute, std::uint16_t& Second,
                                   std::uint16_t& MSec) {
    Hour = std::min<std::uint16_t>(Hour, kLastHour);
    Minute = std::min<std::uint16_t>(Minute, kLastMinute);
    Second = std::min<std::uint16_t>(Second, kLastMinute);
    MSec = std::min<std::uint16_t>(MSec, kLastMSec);
}

// Every outcome has something for std::stoi to parse; a replaced part reads as 0.
std::string TspSkinTimeEdit::ValidateParameter(const std::string& Part, int Length) {
    if (static_cast<int>(Part.size()) != Length) return std::string(static_cast<std::size_t>(Length), '0');
    return std::all_of(Part.begin(), Part.end(), IsValidChar) ? Part : "00";
}

void TspSkinTimeEdit::WriteTime(int Hour, int Minute, int Second, int MSec, TLayout L) {
    SetText(Format(kLayouts[L], Hour, Minute, Second, MSec));
}

// One unreadable field resets the whole time to zero. Missing trailing fields are accepted:
// "12:34" gives 12:34:00 when seconds are shown.
void TspSkinTimeEdit::SetTime(const std::string& Value) {
    int H = 0, M = 0, S = 0, Ms = 0;
    const bool Ok = ReadField(Value, kHourAt, 2, H) && ReadField(Value, kMinuteAt, 2, M) &&
                    (!ShowsSeconds() || ReadField(Value, kSecondAt, 2, S)) &&
                    (!ShowsMSecs() || ReadField(Value, kMSecAt, 3, Ms));
    WriteTime(Ok ? H : 0, Ok ? M : 0, Ok ? S : 0, Ok ? Ms : 0, FLayout);
}

void TspSkinTimeEdit::SetMilliseconds(int Value) {
    // 3723004 gives 1 hour, 62 % 60 = 2 minutes, 3723 % 60 = 3 seconds and 4 milliseconds. The
    // hour is not wrapped, so 86400000 gives 24.
    WriteTime(Value / kMsPerHour, Value / kMsPerMinute % 60, Value / kMsPerSecond % 60, Value % kMsPerSecond,
              kMilliseconds);
}

// An unreadable field returns 0, which the caller can't tell from midnight.
int TspSkinTimeEdit::GetMilliseconds() {
    const std::string T = Text();
    int H = 0, M = 0, S = 0, Ms = 0;
    if (!ReadField(T, kHourAt, 2, H) || !ReadField(T, kMinuteAt, 2, M)) return 0;
    if (ShowsSeconds() && !ReadField(T, kSecondAt, 2, S)) return 0;
    if (ShowsMSecs() && !ReadField(T, kMSecAt, 3, Ms)) return 0;
    return ((H * 60 + M) * 60 + S) * kMsPerSecond + Ms;
}

// Unlike GetMilliseconds, a bad field turns to zero alone and the others survive. Hidden fields
// are zero.
void TspSkinTimeEdit::DecodeTime(std::uint16_t& Hour, std::uint16_t& Minute, std::uint16_t& Second,
                                 std::uint16_t& MSec) {
    const std::string T = Text();
    auto Part = [&T](int From, int Length, bool Shown) {
        std::string P = Shown && From - 1 < static_cast<int>(T.size()) ? T.substr(From - 1, Length)
                                                                       : std::string(Length, '0');
        CheckSpace(P);
        return std::stoi(ValidateParameter(P, Length));
    };
    Hour = static_cast<std::uint16_t>(Part(kHourAt, 2, true));
    Minute = static_cast<std::uint16_t>(Part(kMinuteAt, 2, true));
    Second = static_cast<std::uint16_t>(Part(kSecondAt, 2, ShowsSeconds()));
    MSec = static_cast<std::uint16_t>(Part(kMSecAt, 3, ShowsMSecs()));
    SetValidTime(Hour, Minute, Second, MSec);
}

void TspSkinTimeEdit::EncodeTime(std::uint16_t Hour, std::uint16_t Minute, std::uint16_t Second,
                                 std::uint16_t MSec) {
    // An invalid time is ignored and the old text stays.
    if (!IsValidTime(Hour, Minute, Second, MSec)) return;
    WriteTime(Hour, Minute, Second, MSec, FLayout);
}

// ---- typing -----------------------------------------------------------------------------------------

void TspSkinTimeEdit::HandleOnKeyPress(TObject*, char& Key) {
    if (Key == '\r' || Key == '\b') return;
    std::string Copy = Text();
    // The selection is cut to one character to match the single one replaced in Copy.
    if (SelLength() > 1) SetSelLength(1);
    if (IsValidChar(Key)) {
        // The mask writes a digit into the next position that is not a separator.
        std::size_t At = static_cast<std::size_t>(SelStart());
        // In "12:30:00" with the caret at 2, the search skips the separator and stops at 3. Typing
        // 5 gives 12:50:00 and passes, while 7 gives 12:70:00 and is refused.
        while (At < Copy.size() && !IsValidChar(Copy[At]) && Copy[At] != ' ')
            ++At;
        if (At < Copy.size()) Copy[At] = Key;
    }
    int H = 0, M = 0, S = 0, Ms = 0;
    const bool Ok = ReadField(Copy, kHourAt, 2, H) && ReadField(Copy, kMinuteAt, 2, M) &&
                    (!ShowsSeconds() || ReadField(Copy, kSecondAt, 2, S)) &&
                    (!ShowsMSecs() || ReadField(Copy, kMSecAt, 3, Ms));
    // Setting Key to 0 swallows the key, so the text stays as it was.
    if (!Ok || !IsValidTime(H, M, S, Ms)) Key = 0;
}

// Only EDBEditError is held back here; other exceptions still reach the caller.
void TspSkinTimeEdit::ValidateEdit() {
    try {
        TspSkinMaskEdit::ValidateEdit();
    } catch (const EDBEditError&) {
        // An incomplete time stays as typed.
    }
}

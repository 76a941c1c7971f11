#pragma once
// The skinned mask edit publishes the masked edit's input mask. The time edit is a mask edit fixed to a
// time of day: hours and minutes, optionally seconds and milliseconds, each keystroke checked so that
// the time stays valid (24:00:00.000 is the one time with hour 24), and no error when it is left
// incomplete.

#include "skin/boxes/SkinEdit.h"

#include <cstdint>
#include <string>

class TspSkinMaskEdit : public TspSkinEdit {
public:
    using TspSkinEdit::TspSkinEdit;
};

class TspSkinTimeEdit : public TspSkinMaskEdit {
public:
    explicit TspSkinTimeEdit(TComponent* AOwner);

    bool ShowSeconds() const { return FShowSeconds; }
    void SetShowSeconds(bool Value);
    bool ShowMilliseconds() const { return FShowMilliseconds; }
    void SetShowMilliseconds(bool Value);
    std::string Time() { return GetTime(); }
    void SetTime(const std::string& Value);
    std::string GetTime() { return Text(); }
    int Milliseconds() { return GetMilliseconds(); }
    void SetMilliseconds(int Value);
    int GetMilliseconds();

    void EncodeTime(std::uint16_t Hour, std::uint16_t Minute, std::uint16_t Second, std::uint16_t MSec);
    void DecodeTime(std::uint16_t& Hour, std::uint16_t& Minute, std::uint16_t& Second, std::uint16_t& MSec);
    static bool IsValidTime(int Hour, int Minute, int Second, int MSec);
    static void SetValidTime(std::uint16_t& Hour, std::uint16_t& Minute, std::uint16_t& Second,
                             std::uint16_t& MSec);
    // A part of Length characters comes back as it is when it is all digits, else as "00"; a part of
    // another length as Length zeros.
    static std::string ValidateParameter(const std::string& Part, int Length);
    static void CheckSpace(std::string& S);
    static bool IsValidChar(char C) { return C >= '0' && C <= '9'; }

    // Leaving the field with an incomplete time raises nothing.
    void ValidateEdit() override;
    void HandleOnKeyPress(TObject* Sender, char& Key);

private:
    enum TLayout { kMinutes, kSeconds, kMilliseconds };
    void SetLayout(TLayout Layout);
    // The layout the two flags ask for. The one shown decides which fields are read: after
    // ShowMilliseconds the seconds show even when ShowSeconds is off.
    TLayout FlagsLayout() const;
    bool ShowsSeconds() const { return FLayout != kMinutes; }
    bool ShowsMSecs() const { return FLayout == kMilliseconds; }
    // The number in Text's characters From..From+Length-1 (1-based), spaces read as 0; false when it
    // is not a number. A field past the text reads as 0.
    static bool ReadField(const std::string& Text, int From, int Length, int& Value);
    void WriteTime(int Hour, int Minute, int Second, int MSec, TLayout Layout);

    bool FShowSeconds = true;
    bool FShowMilliseconds = false;
    TLayout FLayout = kSeconds;
};

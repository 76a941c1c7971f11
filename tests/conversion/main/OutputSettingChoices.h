// Choices made in the audio setting dialogs, kept apart from the skinned controls' headers (the two
// control libraries' headers do not go into one file).
#pragma once

#include "platform/win/WinTypes.h"

#include <string>

class TCustomForm;

namespace testing_support {

class AppHarness;

// MP3: a specified sample rate of "MPEG-1: 32000 Hz" and variable bitrate with "Write \"VBR Info\" Tag"
// ticked.
void ChooseMp3Vbr32k(TCustomForm* LameSettingForm);
// WAV: the "A-Law" compression.
void ChooseWavALaw(TCustomForm* WaveSettingForm);
// AAC/M4A: the bitrate list's entry Item.
void ChooseAacBitrate(TCustomForm* AACSettingForm, int Item);

// Clicks the check or radio mark of the control named Name on the setting dialog Form.
void ClickMark(AppHarness& H, TCustomForm* Form, const std::string& Name);

// How a hand works one of a setting dialog's drop-down lists, each from a click that opens it:
// - Keys: Home (End for the last entry) and Down move the highlight to the entry, Enter takes it;
// - Mouse: the wheel scrolls the open list until the entry shows, a click takes it;
// - Escape: End (Home where the last entry is shown) moves the highlight, Escape closes the list
//   and the entry shown before stays (Entry is that one).
// Entries are named by their text.
enum class ListGesture { Keys, Mouse, Escape };

// A PNG in build/pngs of the screen around the dialog Form and the open list window List.
void SaveDialogWithList(AppHarness& H, TCustomForm* Form, win::HWND List, const std::string& Name);

// Works the drop-down list named List on the setting dialog Form as How says, at screen points and
// on the keyboard, and expects the list closed, showing Entry, with the dialog open. Picture, when
// given, names a PNG of the dialog with that list open (in build/pngs).
void UseList(AppHarness& H, TCustomForm* Form, const std::string& List, ListGesture How,
             const std::string& Entry, const std::string& Picture = "");

} // namespace testing_support

// Choices made in the audio setting dialogs, kept apart from the skinned controls' headers (the two
// control libraries' headers do not go into one file).
#pragma once

class TCustomForm;

namespace testing_support {

// MP3: a specified sample rate of "MPEG-1: 32000 Hz" and variable bitrate with "Write \"VBR Info\" Tag"
// ticked.
void ChooseMp3Vbr32k(TCustomForm* LameSettingForm);
// WAV: the "A-Law" compression.
void ChooseWavALaw(TCustomForm* WaveSettingForm);
// AAC/M4A: the bitrate list's entry Item.
void ChooseAacBitrate(TCustomForm* AACSettingForm, int Item);

} // namespace testing_support

// The maker the audio presets create their setting dialogs with.
#pragma once

#include "output/AudioPreset.h"

// A new dialog of Kind with no owner, or null for None; with FixedMpegVersion >= 0 the AAC dialog
// keeps that MPEG version.
TSettingBaseForm* CreateAudioSettingForm(TSettingFormKind Kind, int FixedMpegVersion);
void DestroyAudioSettingForm(TSettingBaseForm* Form);
// Hands the maker to the presets; start-up calls it before the first form.
void RegisterSettingForms();

/*
 * Maps a dialog kind to a new setting dialog and hands the create and destroy functions to the
 * audio presets as a pair.
 */
#include "output/encoders/SettingForms.h"

#include "output/encoders/AACSettingFrm.h"
#include "output/encoders/APESettingFrm.h"
#include "output/encoders/LameSettingFrm.h"
#include "output/encoders/MusePackSettingFrm.h"
#include "output/encoders/OggSettingFrm.h"
#include "output/encoders/WaveSettingFrm.h"

TSettingBaseForm* CreateAudioSettingForm(TSettingFormKind Kind, int FixedMpegVersion) {
    switch (Kind) {
    case TSettingFormKind::Lame:
        return new TLameSettingForm(nullptr);
    case TSettingFormKind::Wave:
        return new TWaveSettingForm(nullptr);
    case TSettingFormKind::Ogg:
        return new TOggSettingForm(nullptr);
    case TSettingFormKind::AAC: {
        auto* Form = new TAACSettingForm(nullptr);
        // A negative version leaves the AAC dialog as constructed; 0 counts as a version and is
        // fixed.
        if (FixedMpegVersion >= 0) Form->FixMpegVersion(FixedMpegVersion);
        return Form;
    }
    case TSettingFormKind::APE:
        return new TAPESettingForm(nullptr);
    case TSettingFormKind::MusePack:
        return new TMusePackSettingForm(nullptr);
    default:
        return nullptr;
    }
}

void DestroyAudioSettingForm(TSettingBaseForm* Form) {
    // The forms are made with a null owner, so no component frees them and whoever created one has
    // to pass it here. Null does nothing.
    delete Form;
}

void RegisterSettingForms() {
    SetSettingFormMaker({&CreateAudioSettingForm, &DestroyAudioSettingForm});
}

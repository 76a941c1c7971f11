#include "tests/conversion/main/OutputSettingChoices.h"

#include "output/encoders/AACSettingFrm.h"
#include "output/encoders/LameSettingFrm.h"
#include "output/encoders/WaveSettingFrm.h"
#include "rz/base/RzGlyphButton.h"
#include "rz/controls/RzComboBox.h"

#include <gtest/gtest.h>

namespace testing_support {

constexpr int kMpeg1At32000Item = 2;
constexpr int kALawItem = 2;

void ChooseMp3Vbr32k(TCustomForm* Form) {
    auto* L = dynamic_cast<TLameSettingForm*>(Form);
    L->rbSpecify->SetChecked(true);
    L->cbSamplerate->SetItemIndex(kMpeg1At32000Item);
    L->cbSamplerateClick(L->cbSamplerate);
    L->rbVBR->SetChecked(true);
    // The information frame tells decoders the encoder's delay and the last frame's padding; without
    // it the file decodes as whole frames, up to 72 ms longer at 32 kHz.
    EXPECT_TRUE(L->chkWriteVBRInfoTag->Enabled());
    L->chkWriteVBRInfoTag->SetChecked(true);
}

void ChooseWavALaw(TCustomForm* Form) {
    dynamic_cast<TWaveSettingForm*>(Form)->cbCompression->SetItemIndex(kALawItem);
}

void ChooseAacBitrate(TCustomForm* Form, int Item) {
    dynamic_cast<TAACSettingForm*>(Form)->cbBitrate->SetItemIndex(Item);
}

} // namespace testing_support

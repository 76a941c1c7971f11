/*
 * Builds the APE dialog and turns its two choices into parameter pairs, the tag format under id 0
 * and the compression level under id 1. The constructor creates the level list empty, then fills
 * it with translated names and selects the default. GetSettings computes the level from the
 * position in that list, so the order of the entries matters.
 */
#include "output/encoders/APESettingFrm.h"

#include "output/encoders/SettingControls.h"
#include "platform/gui/StdCtrls.h"
#include "rz/base/RzGlyphButton.h"
#include "rz/base/RzLabel.h"
#include "rz/controls/RzComboBox.h"
#include "rz/controls/RzGroupBox.h"

namespace {

constexpr int kApeTag = 0;
constexpr int kId3Tag = 1;
// Levels by entry: fast, normal, high, extra high.
constexpr int kLevelStep = 1000;
// High: item 2 is written as level (2 + 1) * 1000 = 3000.
constexpr int kDefaultLevelItem = 2;

} // namespace

TAPESettingForm::TAPESettingForm(TComponent* AOwner) : TSettingBaseForm(AOwner) {
    using namespace setting_controls;
    SetName("APESettingForm");
    SetClientSize(kClientWidth, kClientHeight);
    RzLabel1 = BuildFrame("RzLabel1");
    GroupBox1 = Group(this, this, "GroupBox1", Rect(12, 42, 308, 96));
    rbAPETag = Radio(this, GroupBox1, "rbAPETag", 14, 22, 130, true);
    rbId3Tag = Radio(this, GroupBox1, "rbId3Tag", 156, 22, 130);
    Label1 = Label(this, this, "Label1", 16, 114);
    cbCompressionLevel = List(this, this, "cbCompressionLevel", 140, 110, 168);

    FOwnSection = kSection;
    FPlugin = "Encoder_APE";
    FOutputName = "title.ape";
    TranslateButtons();
    RzLabel1->SetCaption(Text("01", "Monkey's Audio(APE) Encoder Settings:"));
    GroupBox1->SetCaption(Text("02", "Tag Format"));
    rbAPETag->SetCaption(Text("03", "APE Tag(Default)"));
    rbId3Tag->SetCaption(Text("04", "ID3 Tag"));
    Label1->SetCaption(Text("05", "Compression Level"));
    Refill(cbCompressionLevel,
           {Text("06", "Fast"), Text("07", "Normal"), Text("08", "High"), Text("09", "Extra High")});
    // Has to follow Refill, as the list has no entries to select before it.
    cbCompressionLevel->SetItemIndex(kDefaultLevelItem);
}

TControl* TAPESettingForm::SettingControl(int32_t Id) {
    // The cast gives the two unrelated control types a common pointer type.
    return Id == 0 ? static_cast<TControl*>(GroupBox1) : Id == 1 ? Label1 : nullptr;
}

int TAPESettingForm::GetSettings(AudioParamPair* Pairs) {
    PairWriter W(Pairs);
    W.Add(0, rbAPETag->GetChecked() ? kApeTag : kId3Tag);
    const int Level = cbCompressionLevel->ItemIndex();
    // Fast, item 0, gives 1000 and Extra High, item 3, gives 4000. With nothing selected the pair
    // is left out.
    if (Level >= 0) W.Add(1, (Level + 1) * kLevelStep);
    return W.Count();
}

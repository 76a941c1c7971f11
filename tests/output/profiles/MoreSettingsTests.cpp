// "More Settings": codec options shown under the name map's display names and given back under their
// keys; and the shipped name map against what the codec library accepts.
#include "engine/codec/CodecLibrary.h"
#include "output/profiles/ProfileAdvancedSettingsFrm.h"
#include "platform/core/Files.h"
#include "platform/core/IniFiles.h"
#include "platform/gui/ValEdit.h"
#include "platform/win/Keys.h"
#include "skin/controls/SkinButton.h"
#include "tests/support/DialogTestSupport.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestPaths.h"

#include <gmock/gmock.h>

#include <map>

namespace {

using ::testing::ElementsAre;
using Pairs = std::vector<std::pair<std::string, std::string>>;

// Plays the caller of the dialog: FNames and FValues are parallel lists, matched index for index.
// A test fills them with Give, lets Run open the dialog and drive it, and reads them back with
// Held. The executable folder points at the temporary folder, so the name map a test writes there
// is the one in force.
class MoreSettingsTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        SetExecutableFolderForTesting(FFolder.Path() + "/");
    }
    void TearDown() override {
        SetExecutableFolderForTesting("");
        DialogTest::TearDown();
    }
    // qmin and qmax share one display name, so turning Quantizer back into a key is ambiguous; the
    // first test expects the earlier entry, qmin, to win. A test that skips this call runs without
    // a map.
    void WriteMap() {
        FFolder.Write("PropertyNameMap.dat", "[NameMap]\nb=Video bitrate\ng=Keyframe interval\nbf=B-frames\n"
                                             "qmin=Quantizer\nqmax=Quantizer\n");
    }
    void Give(const Pairs& P) {
        FNames.Clear();
        FValues.Clear();
        for (const auto& [K, V] : P) {
            FNames.Add(K);
            FValues.Add(V);
        }
    }
    Pairs Held() const {
        Pairs P;
        // The count comes from the names alone, so the lists must be equally long; a dialog that
        // dropped a name without its value would show up here as shifted pairs.
        for (int I = 0; I < FNames.Count(); ++I)
            P.emplace_back(FNames.Get(I), FValues.Get(I));
        return P;
    }
    static Pairs Rows(TValueListEditor* G) {
        Pairs P;
        // Row 0 is the grid's title row, so the pairs start at row 1 and the second pair given
        // sits in row 2.
        for (int R = 1; R < G->RowCount(); ++R)
            P.emplace_back(G->Cells(0, R), G->Cells(1, R));
        return P;
    }
    // Opens the dialog on the held pairs; Edit runs inside it, then End closes it.
    Pairs Run(const std::function<void(TProfileAdvancedSettingsForm*)>& Edit,
              const std::function<void(TProfileAdvancedSettingsForm*)>& End) {
        TProfileAdvancedSettingsForm Form(FOwner.get());
        // The form gets pointers to the fixture's own lists, which is how Held can see what OK
        // wrote back.
        Form.SetParamLists(&FNames, &FValues);
        // Taken before the modal loop starts, so the result is what the dialog showed on opening,
        // without the changes Edit makes.
        Pairs Shown = Rows(Form.ValueListEditor);
        // Queued before ShowModal, which returns once the form is closed: the steps run inside its
        // loop. They capture Form and the callbacks by reference, which holds because Run does not
        // return until the loop has ended.
        Script({[&] { Edit(&Form); }, [&] { End(&Form); }});
        Form.ShowModal();
        return Shown;
    }

    testing_support::TempFolder FFolder;
    TStringList FNames, FValues;
};

TEST_F(MoreSettingsTest, KeysShowUnderTheirDisplayNamesAndComeBackUnderTheirKeys) {
    WriteMap();
    Give({{"b", "800"}, {"g", "12"}, {"threads", "2"}});
    const Pairs Shown = Run(
        [](TProfileAdvancedSettingsForm* F) {
            TValueListEditor* G = F->ValueListEditor;
            EXPECT_EQ(F->Caption(), "More Settings");
            G->SetCells(1, 2, "");                // the keyframe interval cleared: dropped
            G->InsertRow("B-frames", "2", true);  // typed as a display name
            G->InsertRow("Quantizer", "4", true); // two items show as Quantizer: the first's key
            G->InsertRow("", "9", true);          // no key: dropped
        },
        [this](TProfileAdvancedSettingsForm* F) { ClickCentre(F->btnOk); });
    EXPECT_EQ(Shown, (Pairs{{"Video bitrate", "800"}, {"Keyframe interval", "12"}, {"threads", "2"}}));
    // Pairs that survive keep their order and the inserted rows follow: g is gone, B-frames became
    // bf and Quantizer became qmin.
    EXPECT_EQ(Held(), (Pairs{{"b", "800"}, {"threads", "2"}, {"bf", "2"}, {"qmin", "4"}}));
}

TEST_F(MoreSettingsTest, EscapeCancelAndTheFrameKeepThePairs) {
    WriteMap();
    const std::pair<const char*, std::function<void(TProfileAdvancedSettingsForm*)>> Ends[] = {
        {"Esc",
         [this](TProfileAdvancedSettingsForm*) {
             Display().KeyDown(win::VK_ESCAPE);
             Display().KeyUp(win::VK_ESCAPE);
         }},
        {"Cancel", [this](TProfileAdvancedSettingsForm* F) { ClickCentre(F->btnCancel); }},
        {"frame", [](TProfileAdvancedSettingsForm* F) { F->Close(); }},
    };
    for (const auto& [Name, End] : Ends) {
        SCOPED_TRACE(Name);
        Give({{"b", "800"}});
        // The edit makes a difference to lose: if a way of closing wrote the grid back, b would
        // come out as 999 instead of 800.
        Run([](TProfileAdvancedSettingsForm* F) { F->ValueListEditor->SetCells(1, 1, "999"); }, End);
        EXPECT_EQ(Held(), (Pairs{{"b", "800"}}));
    }
}

TEST_F(MoreSettingsTest, WithoutTheNameMapTheKeysShowAsTheyAre) {
    Give({{"b", "800"}, {"g", "12"}});
    const Pairs Shown = Run([](TProfileAdvancedSettingsForm*) {},
                            [this](TProfileAdvancedSettingsForm* F) { ClickCentre(F->btnOk); });
    EXPECT_EQ(Shown, (Pairs{{"b", "800"}, {"g", "12"}}));
    EXPECT_EQ(Held(), (Pairs{{"b", "800"}, {"g", "12"}}));
}

// Every option the shipped map names is taken by the codec library and applies to a real encoder.
TEST(ShippedNameMap, EveryMappedOptionIsAcceptedByTheCodecLibrary) {
    // A value each option takes; an option the map gains needs one here.
    const std::map<std::string, std::string> Samples = {
        {"b", "600000"},    {"maxrate", "900000"}, {"minrate", "100000"}, {"bufsize", "1800000"},
        {"bt", "100000"},   {"g", "12"},           {"keyint_min", "6"},   {"bf", "2"},
        {"qmin", "2"},      {"qmax", "40"},        {"qdiff", "4"},        {"refs", "2"},
        {"flags", "+cgop"}, {"profile", "main"},   {"preset", "fast"},    {"threads", "1"},
    };
    TIniFile Map(testing_support::SourceDir() + "/data/PropertyNameMap.dat");
    TStringList Keys;
    Map.ReadSection("NameMap", &Keys);
    // An empty section would let the loop below pass without testing an option.
    ASSERT_GT(Keys.Count(), 0);
    testing_support::TempFolder Folder;
    for (int I = 0; I < Keys.Count(); ++I) {
        const std::string Key = Keys.Get(I);
        SCOPED_TRACE(Key);
        EXPECT_FALSE(Map.ReadString("NameMap", Key, "").empty());
        auto Sample = Samples.find(Key);
        ASSERT_NE(Sample, Samples.end()) << "no sample value";
        const std::string Path = Folder / (Key + ".mp4");
        // A new encoder for each key keeps one option from influencing the next.
        CodecEncoder* E = CreateCodecEncoder(Path.c_str());
        ASSERT_NE(E, nullptr);
        EXPECT_EQ(E->SetFormat("mp4"), 0);
        EXPECT_EQ(E->SetVideoCodec("h264"), 0);
        EXPECT_EQ(E->SetVideoParams(320, 240, 500000, 25, 320, 240, kPixelFormatBGRX, 0, 0, 0, 0, 0, 0, 0, 0),
                  0);
        // Format, codec and picture parameters come before the option. Begin is checked as well,
        // since an option may be taken here and still be refused when encoding starts.
        EXPECT_EQ(E->SetOption(Key.c_str(), Sample->second.c_str()), 0) << E->GetLastError();
        EXPECT_EQ(E->Begin(), 0) << E->GetLastError();
        E->End();
        ReleaseCodecEncoder(E);
    }
}

} // namespace

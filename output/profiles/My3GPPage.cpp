// The 3GP page: its size, rate, frequency and audio-bitrate lists depend on the chosen codecs, and
// each entry carries its position in one of the page's value tables.
#include "output/profiles/ProfilePages.h"

#include "skin/boxes/SkinComboBox.h"
#include "skin/boxes/SkinSpinEdit.h"
#include "skin/controls/SkinPanel.h"

#include <cstdint>

using namespace profile_pages;

namespace {

// These are positions in the two codec boxes and also the numbers stored in the profile, so
// entries there can't be reordered freely. AAC, at position 2, has no constant because it takes
// the default branch.
constexpr int kH263 = 0;
constexpr int kAMRNB = 0;
constexpr int kAMRWB = 1;

// Pairs a shown text with its row in a value table. The short lists skip rows, so an index alone
// is not enough: 352 x 288 is entry 2 of the H263 sizes but row 6 of the table.
struct TEntry {
    const char* Text;
    int Position;
};

// Packs the row number into the object slot of a list item. The result is never a real object: it
// must not be dereferenced or freed, only turned back by PositionOf.
TObject* AsObject(int Position) {
    return reinterpret_cast<TObject*>(static_cast<std::intptr_t>(Position));
}
// Index must name an existing entry, so callers loop within the count or test for -1 first.
int PositionOf(TspSkinComboBox* List, int Index) {
    return static_cast<int>(reinterpret_cast<std::intptr_t>(List->Items()->Objects(Index)));
}

// Refills List with Entries and selects the entry whose text is Selected.
void Rebuild(TspSkinComboBox* List, std::initializer_list<TEntry> Entries, const char* Selected) {
    // A handler on the list is taken off while it is cleared and refilled, so it can't run on a
    // half-built list, and is put back at the end.
    const TNotifyEvent H = List->OnChange;
    List->OnChange = nullptr;
    List->Items()->Clear();
    for (const TEntry& E : Entries)
        List->Items()->AddObject(E.Text, AsObject(E.Position));
    // Selected must match an entry's text exactly, spaces included. Otherwise IndexOf gives -1 and
    // nothing is selected.
    List->SetItemIndex(List->Items()->IndexOf(Selected));
    List->OnChange = H;
}

// Selects the first entry whose table value equals Value, else the last entry.
template <class T> void SelectByTable(TspSkinComboBox* List, const T* Table, T Value) {
    // Starts at the last entry, which stays chosen if no row matches. An empty list gives -1. With
    // AMR-NB the frequency list has one entry, so index 0 is chosen whatever Value is.
    int Index = List->Items()->Count() - 1;
    for (int I = 0; I < List->Items()->Count(); ++I)
        if (Table[PositionOf(List, I)] == Value) {
            Index = I;
            break;
        }
    List->SetItemIndex(Index);
}

} // namespace

void TEditProfileForm::Create3GPPanel(TWinControl* Parent) {
    My3GPPanel->SetParent(Parent);
    TProfilePageBuilder B(this, My3GPPanel);
    cb3GPFormat = B.Combo("cb3GPFormat", "3GP Format:", 0, 0,
                          {"3GPP - 3rd Generation Partnership Project (*.3gp)",
                           "3GPP2 - 3rd Generation Partnership Project 2 (*.3g2)"});
    // Stretches the format box over both columns, which is why the audio column starts at row 1.
    cb3GPFormat->SetWidth(B.RightEdge() - B.ControlLeft(0));
    cb3GPFormat->SetItemIndex(0);
    cb3GPVideoCodec = B.Combo("cb3GPVideoCodec", "Video Codec:", 0, 1, {"H263", "MPEG4", "XVID"});
    btn3GPVideoCodecConfig = B.MoreButton("btn3GPVideoCodecConfig", 0, 1);
    // Created empty, like the frame rate, frequency, channel and audio bitrate boxes, because
    // their contents depend on a codec.
    cb3GPFrameSize = B.Combo("cb3GPFrameSize", "Frame Size:", 0, 2);
    cb3GPFrameRate = B.Combo("cb3GPFrameRate", "Frame Rate:", 0, 3);
    cb3GPVideoBitrate = B.Combo("cb3GPVideoBitrate", "Video Bitrate:", 0, 4,
                                {"40 kbps", "64 kbps", "75 kbps", "80 kbps", "85 kbps", "96 kbps", "120 kbps",
                                 "128 kbps", "144 kbps", "160 kbps", "192 kbps", "240 kbps", "256 kbps",
                                 "288 kbps", "336 kbps", "384 kbps", "432 kbps", "480 kbps", "512 kbps"});
    edt3GPBitrateTolerance =
        B.Spin("edt3GPBitrateTolerance", "Bitrate Tolerance:", 0, 5, 0, ToleranceMax, ToleranceStep);
    cb3GPAudioCodec = B.Combo("cb3GPAudioCodec", "Audio Codec:", 1, 1, {"AMR-NB", "AMR-WB", "AAC"});
    cb3GPFrequency = B.Combo("cb3GPFrequency", "Frequency:", 1, 2);
    cb3GPChannels = B.Combo("cb3GPChannels", "Channels:", 1, 3);
    cb3GPAudioBitrate = B.Combo("cb3GPAudioBitrate", "Audio Bitrate:", 1, 4);

    // Both handlers are attached before the default codecs are selected below, so that those
    // selections fill the dependent lists.
    cb3GPVideoCodec->OnChange = [this](TObject* S) { cb3GPVideoCodecChange(S); };
    cb3GPAudioCodec->OnChange = [this](TObject* S) { cb3GPAudioCodecChange(S); };
    // The dependent lists carry their table positions from the start.
    T3GPProfile Defaults("", "");
    cb3GPVideoCodec->SetItemIndex(Defaults.VideoCodec);
    cb3GPAudioCodec->SetItemIndex(Defaults.AudioCodec);
}

void TEditProfileForm::cb3GPVideoCodecChange(TObject*) {
    Fill3GPVideoLists();
}

void TEditProfileForm::cb3GPAudioCodecChange(TObject*) {
    Fill3GPAudioLists();
}

// H263 gets three sizes and four rates; another codec, or no selection, gets the full lists. Each
// refill also goes back to 176 x 144 and 15 fps, so a codec change drops the earlier choice.
void TEditProfileForm::Fill3GPVideoLists() {
    if (cb3GPVideoCodec->ItemIndex() == kH263) {
        Rebuild(cb3GPFrameSize, {{"128 x 96(SQCIF)", 0}, {"176 x 144 (QCIF)", 2}, {"352 x 288 (CIF)", 6}},
                "176 x 144 (QCIF)");
        Rebuild(cb3GPFrameRate, {{"11.988 fps", 0}, {"12.5 fps", 1}, {"14.985 fps", 2}, {"15.00 fps", 3}},
                "15.00 fps");
        return;
    }
    Rebuild(cb3GPFrameSize,
            {{"128 x 96(SQCIF)", 0},
             {"160 x 120", 1},
             {"176 x 144 (QCIF)", 2},
             {"220 x 176", 3},
             {"240 x 192", 4},
             {"320 x 240(QVGA)", 5},
             {"352 x 288 (CIF)", 6}},
            "176 x 144 (QCIF)");
    // In both rate lists the position equals the index, 0 to 3 or 0 to 9. Show3GPProfile and
    // Fill3GPProfile index k3GPRates with the list index directly, so a rate may be added at the
    // end but not left out in the middle.
    Rebuild(cb3GPFrameRate,
            {{"11.988 fps", 0},
             {"12.5 fps", 1},
             {"14.985 fps", 2},
             {"15.00 fps", 3},
             {"18.00 fps", 4},
             {"20.00 fps", 5},
             {"23.98 fps", 6},
             {"25 fps", 7},
             {"29.97 fps", 8},
             {"30 fps", 9}},
            "15.00 fps");
}

void TEditProfileForm::Fill3GPAudioLists() {
    switch (cb3GPAudioCodec->ItemIndex()) {
    case kAMRNB:
        Rebuild(cb3GPFrequency, {{"8000 Hz", 8}}, "8000 Hz");
        Rebuild(cb3GPChannels, {{"1 (Mono)", 0}}, "1 (Mono)");
        // The three codecs share one bitrate table in which the AMR-NB and AMR-WB rows are
        // interleaved. Here 10.2 kbps is entry 6 but row 8, so a lookup by index would give
        // another rate.
        Rebuild(cb3GPAudioBitrate,
                {{"4.75 kbps", 0},
                 {"5.15 kbps", 1},
                 {"5.9 kbps", 2},
                 {"6.7 kbps", 4},
                 {"7.4 kbps", 5},
                 {"7.95 kbps", 6},
                 {"10.2 kbps", 8},
                 {"12.2 kbps", 9}},
                "12.2 kbps");
        return;
    case kAMRWB:
        Rebuild(cb3GPFrequency, {{"16000 Hz", 5}}, "16000 Hz");
        Rebuild(cb3GPChannels, {{"1 (Mono)", 0}}, "1 (Mono)");
        Rebuild(cb3GPAudioBitrate,
                {{"6.6 kbps", 3},
                 {"8.85 kbps", 7},
                 {"12.65 kbps", 10},
                 {"14.25 kbps", 11},
                 {"15.85 kbps", 12},
                 {"18.25 kbps", 13},
                 {"19.85 kbps", 14},
                 {"23.05 kbps", 16},
                 {"23.85 kbps", 17}},
                "23.85 kbps");
        return;
    // Reached for AAC and also when no audio codec is selected. Only this branch offers stereo.
    default:
        Rebuild(cb3GPFrequency,
                {{"48000 Hz", 0},
                 {"44100 Hz", 1},
                 {"32000 Hz", 2},
                 {"24000 Hz", 3},
                 {"22050 Hz", 4},
                 {"16000 Hz", 5},
                 {"12000 Hz", 6},
                 {"11025 Hz", 7},
                 {"8000 Hz", 8}},
                "22050 Hz");
        Rebuild(cb3GPChannels, {{"1 (Mono)", 0}, {"2 (Stereo)", 1}}, "2 (Stereo)");
        Rebuild(cb3GPAudioBitrate,
                {{"24 kbps", 18},
                 {"32 kbps", 19},
                 {"48 kbps", 20},
                 {"56 kbps", 21},
                 {"64 kbps", 22},
                 {"96 kbps", 23},
                 {"112 kbps", 24},
                 {"128 kbps", 25}},
                "48 kbps");
    }
}

void TEditProfileForm::Show3GPProfile(T3GPProfile* Profile) {
    if (!Profile) return ShowNothing();
    BeginShow(kFormatCode3GP);
    edtName->SetText(Profile->ProfileName);
    cb3GPFormat->SetItemIndex(Profile->Format3GP);
    // The codecs first: their lists are what the fields are looked up in.
    for (auto [List, Value] : {std::pair{cb3GPVideoCodec, int(Profile->VideoCodec)},
                               std::pair{cb3GPAudioCodec, int(Profile->AudioCodec)}}) {
        // The handler is muted while the codec is set, so the lists are filled once by the two
        // calls below, and are filled even if the codec index did not change.
        const TNotifyEvent H = List->OnChange;
        List->OnChange = nullptr;
        List->SetItemIndex(Value);
        List->OnChange = H;
    }
    // Must come before the lookups that follow: refilling selects default entries and would
    // overwrite the profile's values if done later.
    Fill3GPVideoLists();
    Fill3GPAudioLists();
    // Falls back to the last entry, 352 x 288 in both lists, when no size matches both width and
    // height.
    int SizeIndex = cb3GPFrameSize->Items()->Count() - 1;
    for (int I = 0; I < cb3GPFrameSize->Items()->Count(); ++I) {
        const TFrameSize& S = k3GPSizes[PositionOf(cb3GPFrameSize, I)];
        if (S.Width == Profile->Width && S.Height == Profile->Height) {
            SizeIndex = I;
            break;
        }
    }
    cb3GPFrameSize->SetItemIndex(SizeIndex);
    // Keeps the exact rate, so that Fill3GPProfile can restore it if the list has no entry for it.
    FShownValues[cb3GPFrameRate] = Profile->FrameRate;
    // Only the rates on offer are searched. A 25 fps profile with H263 finds no match among the
    // four, so the index stays -1, the text is cleared, and the remembered 25 is what gets saved.
    int RateIndex = -1;
    for (int I = 0; I < cb3GPFrameRate->Items()->Count() && RateIndex < 0; ++I)
        if (k3GPRates[I] == Profile->FrameRate) RateIndex = I;
    cb3GPFrameRate->SetItemIndex(RateIndex);
    if (RateIndex < 0) cb3GPFrameRate->SetText("");
    ShowValue(cb3GPVideoBitrate, Profile->VideoBitrate);
    edt3GPBitrateTolerance->SetValue(BitsToKbps(Profile->VideoBitrateTolerance));
    SelectByTable(cb3GPFrequency, k3GPFrequencies, Profile->AudioFrequency);
    cb3GPChannels->SetItemIndex(Profile->AudioChannels - 1);
    SelectByTable(cb3GPAudioBitrate, k3GPBitrates, Profile->AudioBitrate);
    EndShow(My3GPPanel);
}

void TEditProfileForm::Fill3GPProfile(T3GPProfile* Profile) {
    Profile->ProfileName = edtName->Text();
    Profile->Format3GP = static_cast<std::int8_t>(cb3GPFormat->ItemIndex());
    Profile->VideoCodec = static_cast<std::int8_t>(cb3GPVideoCodec->ItemIndex());
    // With no selection, width and height keep their present values. Otherwise the row number
    // leads to the table: entry 1 under H263 reads row 2.
    if (const int I = cb3GPFrameSize->ItemIndex(); I >= 0) {
        Profile->Width = k3GPSizes[PositionOf(cb3GPFrameSize, I)].Width;
        Profile->Height = k3GPSizes[PositionOf(cb3GPFrameSize, I)].Height;
    }
    // A selected entry wins, then the rate remembered when the profile was shown. With neither,
    // the field is left as it is.
    const int Rate = cb3GPFrameRate->ItemIndex();
    if (Rate >= 0)
        Profile->FrameRate = k3GPRates[Rate];
    else if (auto It = FShownValues.find(cb3GPFrameRate); It != FShownValues.end())
        Profile->FrameRate = It->second;
    Profile->VideoBitrate = static_cast<std::int32_t>(FillValue(cb3GPVideoBitrate, Profile->VideoBitrate));
    Profile->VideoBitrateTolerance = KbpsToBits(edt3GPBitrateTolerance->Value());
    Profile->AudioCodec = static_cast<std::int8_t>(cb3GPAudioCodec->ItemIndex());
    // Goes through the stored row, since the AMR lists have a single entry 0 that stands for row 8
    // or row 5.
    if (const int I = cb3GPFrequency->ItemIndex(); I >= 0)
        Profile->AudioFrequency = k3GPFrequencies[PositionOf(cb3GPFrequency, I)];
    Profile->AudioChannels = cb3GPChannels->ItemIndex() + 1;
    if (const int I = cb3GPAudioBitrate->ItemIndex(); I >= 0)
        Profile->AudioBitrate = k3GPBitrates[PositionOf(cb3GPAudioBitrate, I)];
    FillAdditionalParams(Profile);
}

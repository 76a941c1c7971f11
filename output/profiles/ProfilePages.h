// What the format pages share: their item tables, the number a value-list entry stands for, and a
// builder that places labelled controls on a page in two columns (video left, audio right).
#pragma once

#include "output/profiles/EditProfileFrm.h"
#include "skin/boxes/SkinComboBox.h"
#include "skin/boxes/SkinEdit.h"
#include "skin/boxes/SkinSpinEdit.h"
#include "skin/controls/SkinButton.h"
#include "skin/controls/SkinCheckRadioBox.h"
#include "skin/controls/SkinLabel.h"
#include "skin/controls/SkinPanel.h"
#include "skin/controls/SkinTrackBar.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace profile_pages {

// The maximum and minimum edits of a bitrate trio share one row.
constexpr int kLimitEditWidth = 72;
constexpr int kLimitEditGap = 6;

// The number an entry of a value list stands for: "48000 Hz" 48000, "23.97 fps" 23.97,
// "128 kbps" 128000 (kilobits are stored as bits per second).
double EntryNumber(const std::string& Text);
// Bits per second from a spin edit of kilobits per second, and back.
std::int32_t KbpsToBits(double Kbps);
int BitsToKbps(std::int32_t Bits);

const std::vector<TFrameSize>& AVISizes(); // also WMV and Real
const std::vector<TFrameSize>& MPEGSizes();
const std::vector<TFrameSize>& MP4Sizes(); // also MOV and FLV
extern const char* const kCustomSize;

extern const std::initializer_list<const char*> kAVIRates;
extern const std::initializer_list<const char*> kMPEGRates;
extern const std::initializer_list<const char*> kMP4Rates; // also MOV
extern const std::initializer_list<const char*> kFLVRates;
extern const std::initializer_list<const char*> kWMVRates;       // also Real
extern const std::initializer_list<const char*> kAVIFrequencies; // also MP4, MOV, FLV
extern const std::initializer_list<const char*> kChannels;
extern const std::initializer_list<const char*> kMP4Codecs;        // also MOV
extern const std::initializer_list<const char*> kMP4AudioBitrates; // also MOV

// The 3GP value tables; a list entry carries its position in one of them.
extern const TFrameSize k3GPSizes[7];
extern const double k3GPRates[10];
extern const std::int32_t k3GPFrequencies[9];
extern const std::int32_t k3GPBitrates[26];

// Places a page's controls: label at the column's left, control beside it, one row per call.
class TProfilePageBuilder {
public:
    TProfilePageBuilder(TEditProfileForm* Form, TWinControl* Page) : F(Form), P(Page) {}

    TspSkinStdLabel* Label(const char* Caption, int Column, int Row);
    TspSkinComboBox* Combo(const char* Name, const char* Caption, int Column, int Row,
                           std::initializer_list<const char*> Items = {}, int Width = 0);
    // A list whose entries are too long to sit beside their caption: the caption on Row, the list on
    // the row below, from the caption's left to the column's right edge.
    TspSkinComboBox* ComboBelow(const char* Name, const char* Caption, int Column, int Row,
                                std::initializer_list<const char*> Items = {});
    TspSkinComboBox* SizeCombo(const char* Name, int Column, int Row, const std::vector<TFrameSize>& Sizes);
    TspSkinSpinEdit* Spin(const char* Name, const char* Caption, int Column, int Row, int Min, int Max,
                          int Step, int Width = 0);
    // Width and height edits on one row.
    void SizeEdits(const char* WidthName, const char* HeightName, int Column, int Row, TspSkinSpinEdit*& W,
                   TspSkinSpinEdit*& H);
    TspSkinCheckRadioBox* Check(const char* Name, const char* Caption, int Left, int Top, int Width,
                                int Group = 0);
    // The "M" button of the codec options.
    TspSkinButton* MoreButton(const char* Name, int Column, int Row);
    // The left of a column's controls and the top of a row.
    static int ControlLeft(int Column);
    static int LabelLeft(int Column);
    static int RowTop(int Row);

    // The width of a column's controls; both columns end within the output settings dialog's video
    // area, which shows the same panels.
    static int ControlWidth(int Column);
    // The right edge of the right column's controls.
    static int RightEdge() { return ControlLeft(1) + ControlWidth(1); }
    static constexpr int RowHeight = 28;

private:
    TEditProfileForm* F;
    TWinControl* P;
};

} // namespace profile_pages

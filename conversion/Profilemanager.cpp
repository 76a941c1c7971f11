/*
 * Keeps video conversion profiles as ini files, one profile to a file, and holds the loaded ones
 * in a sorted list. A profile class describes its settings once, in Fields, as a table of kind,
 * key and member address; loading, writing, comparing and cloning walk that table and so stay in
 * step. LoadProfiles reads the format name of a file, lets CreateProfileOfFormat choose the class
 * and then has the new object read the file through Load. The list holds plain pointers, which
 * Clear deletes.
 */
#include "conversion/Profilemanager.h"

#include "app/EnvLoader.h"
#include "app/Myshelllib.h"
#include "conversion/EncoderObject.h"
#include "platform/core/Exception.h"
#include "platform/core/Files.h"
#include "platform/core/IniFiles.h"
#include "platform/core/Text.h"
#include "platform/gui/Forms.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// The section and key names are part of the file format. Load and WriteTo share them, and changing
// one would make existing files read as if the entry were missing.
constexpr const char* kCommonSection = "ProfileCommon";
constexpr const char* kAdditionalSection = "AdditionalParam";
constexpr const char* kProfileNameKey = "ProfileName";
constexpr const char* kVideoFormatKey = "VideoFormat";
// Several files without a name entry all load under this same name, so a profile name does not
// identify a file.
constexpr const char* kUnknownName = "Unknow";
constexpr const char* kProfileExtension = ".pf";
// Must keep matching kProfileExtension, or LoadProfiles would not find the files that Save names.
constexpr const char* kProfileMask = "*.pf";
// The failed load's message box: error icon, OK button.
constexpr unsigned kLoadFailureBoxFlags = 16;
// Characters a file name cannot hold.
constexpr const char* kUnsafeNameChars = "/\\:*?<>|\"";
// Audio bit rate of a vendor audio format whose name states none.
constexpr std::int32_t kDefaultVendorAudioBitrate = 48000;

// The frame rate as written: "." always; a "," written elsewhere reads as well.
double ReadRate(TCustomIniFile& Ini, const char* Section, const char* Key, double Default) {
    // The rate is read as text so that the comma can be replaced before parsing: "29,97" and
    // "29.97" give the same number. A missing key reads as an empty text, which does not parse and
    // so gives Default.
    std::string text = Ini.ReadString(Section, Key, "");
    std::replace(text.begin(), text.end(), ',', '.');
    return StrToFloatDef(text, Default);
}

using Field = TVideoProfile::Field;

// Equal values of one field of two profiles of the same class.
bool SameValue(const void* A, const void* B, Field::Kind Type) {
    // The pointers carry no type of their own, so Type must be the member's real kind: it decides
    // how the memory is read. Doubles are compared exactly, so 29.97 and 29.970001 count as
    // different.
    switch (Type) {
    case Field::Int32:
        return *static_cast<const std::int32_t*>(A) == *static_cast<const std::int32_t*>(B);
    case Field::Int8:
        return *static_cast<const std::int8_t*>(A) == *static_cast<const std::int8_t*>(B);
    case Field::Bool:
        return *static_cast<const bool*>(A) == *static_cast<const bool*>(B);
    case Field::Double:
        return *static_cast<const double*>(A) == *static_cast<const double*>(B);
    // Whatever is not one of the four plain kinds is taken as a std::string, so a new kind needs
    // its own case here and in CopyValue.
    default:
        return *static_cast<const std::string*>(A) == *static_cast<const std::string*>(B);
    }
}

// Both addresses must belong to the same field of two profiles of one class, since To is written
// as the type that Type names.
void CopyValue(void* To, const void* From, Field::Kind Type) {
    switch (Type) {
    case Field::Int32:
        *static_cast<std::int32_t*>(To) = *static_cast<const std::int32_t*>(From);
        break;
    case Field::Int8:
        *static_cast<std::int8_t*>(To) = *static_cast<const std::int8_t*>(From);
        break;
    case Field::Bool:
        *static_cast<bool*>(To) = *static_cast<const bool*>(From);
        break;
    case Field::Double:
        *static_cast<double*>(To) = *static_cast<const double*>(From);
        break;
    default:
        *static_cast<std::string*>(To) = *static_cast<const std::string*>(From);
        break;
    }
}

} // namespace

// ---- TVideoProfile ----------------------------------------------------------------------------

TVideoProfile::TVideoProfile(std::uint8_t Code, const std::string& Name, const std::string& File,
                             const char* Ext)
    : FileName(File), FormatCode(Code), ProfileName(Name), Extension(Ext) {}

TVideoProfile::~TVideoProfile() = default;

// Reads the file over the values the object already holds: a key that the file lacks leaves its
// field as it was, which for a new object is the starting value. False means another format or an
// exception, and fields read before an exception keep their new values.
bool TVideoProfile::Load() {
    try {
        TIniFile ini(FileName);
        ProfileName = ini.ReadString(kCommonSection, kProfileNameKey, kUnknownName);
        // The file's entry may be in any letter case, so "mpeg" matches "MPEG". On a mismatch the
        // settings are still untouched, but ProfileName has already been replaced.
        if (UpperCase(ini.ReadString(kCommonSection, kVideoFormatKey, "")) != VideoFormatName()) return false;
        for (const Field& f : Fields()) {
            switch (f.Type) {
            case Field::Int32:
                *static_cast<std::int32_t*>(f.Value) =
                    ini.ReadInteger(FormatSection(), f.Key, *static_cast<std::int32_t*>(f.Value));
                break;
            // The low eight bits are kept and read as a signed number: 2 stays 2, 255 becomes -1
            // and 256 becomes 0.
            case Field::Int8:
                *static_cast<std::int8_t*>(f.Value) = static_cast<std::int8_t>(
                    ini.ReadInteger(FormatSection(), f.Key, *static_cast<std::int8_t*>(f.Value)) & 0xff);
                break;
            case Field::Bool:
                *static_cast<bool*>(f.Value) =
                    ini.ReadInteger(FormatSection(), f.Key, *static_cast<bool*>(f.Value) ? 1 : 0) != 0;
                break;
            case Field::Double:
                *static_cast<double*>(f.Value) =
                    ReadRate(ini, FormatSection(), f.Key, *static_cast<double*>(f.Value));
                break;
            case Field::String:
                *static_cast<std::string*>(f.Value) =
                    ini.ReadString(FormatSection(), f.Key, *static_cast<std::string*>(f.Value));
                break;
            }
        }
        // Runs after the loop because it needs the fields already read: T3GPProfile chooses its
        // extension from Format3GP here.
        AfterLoad();
        ini.ReadSection(kAdditionalSection, AdditionalParamNames.get());
        // Names and values are parallel lists, where value i belongs to name i. The values are
        // emptied and refilled in the order of the names to keep the pairs together.
        AdditionalParamValues->Clear();
        for (int i = 0; i < AdditionalParamNames->GetCount(); ++i)
            AdditionalParamValues->Add(ini.ReadString(kAdditionalSection, AdditionalParamNames->Get(i), ""));
        return true;
    } catch (const std::exception&) { // the class library's and the stream library's
        return false;
    }
}

// The counterpart of Load, driven by the same table, so a member without a row in Fields is
// neither written nor read. Save passes an ini held in memory and puts it on disk afterwards with
// UpdateFile.
void TVideoProfile::WriteTo(TCustomIniFile& Ini) {
    Ini.WriteString(kCommonSection, kProfileNameKey, "\"" + ProfileName + "\"");
    Ini.WriteString(kCommonSection, kVideoFormatKey, VideoFormatName());
    for (const Field& f : Fields()) {
        switch (f.Type) {
        case Field::Int32:
            Ini.WriteInteger(FormatSection(), f.Key, *static_cast<std::int32_t*>(f.Value));
            break;
        // Written as a signed number. A stored -1 comes back right, because Load masks it to 255
        // and the cast makes that -1 again.
        case Field::Int8:
            Ini.WriteInteger(FormatSection(), f.Key, *static_cast<std::int8_t*>(f.Value));
            break;
        case Field::Bool:
            Ini.WriteInteger(FormatSection(), f.Key, *static_cast<bool*>(f.Value) ? 1 : 0);
            break;
        case Field::Double:
            Ini.WriteString(FormatSection(), f.Key, FloatToStr(*static_cast<double*>(f.Value)));
            break;
        case Field::String:
            Ini.WriteString(FormatSection(), f.Key, *static_cast<std::string*>(f.Value));
            break;
        }
    }
    // The shorter list sets the limit, so a name without a value, or a value without a name, is
    // left out instead of reading past the end.
    int count = std::min(AdditionalParamNames->GetCount(), AdditionalParamValues->GetCount());
    for (int i = 0; i < count; ++i)
        Ini.WriteString(kAdditionalSection, AdditionalParamNames->Get(i), AdditionalParamValues->Get(i));
}

// An empty Target means a path built from ProfileName, so saving a renamed profile moves it to a
// new file. After false, SaveError holds the cause; after true, it is empty and FileName is the
// path written.
bool TVideoProfile::Save(const std::string& Target) {
    std::string path = Target.empty() ? UniqueFileName() : Target;
    try {
        // Written into another existing file, the profile's keys replace their own lines only: the
        // target's other sections and keys go over into the new file. The profile's own file is
        // written anew. Either way the file is replaced whole once written, so that a write that fails
        // loses neither the old file nor the profile's path, and a file that cannot be read is never
        // written over.
        TMemIniFile ini(path);
        // Without this, keys that WriteTo no longer writes would survive in the file, such as an
        // additional parameter since taken out of the lists.
        if (path == FileName) ini.Clear();
        WriteTo(ini);
        ini.UpdateFile();
    } catch (const std::exception& e) {
        SaveError = e.what();
        return false;
    }
    SaveError.clear();
    // Saving under a new name removes the profile's old file.
    if (!FileName.empty() && FileName != path) DeleteProfileFile();
    // Must follow the deletion above, which works on FileName: set earlier, FileName would equal
    // path and the old file would stay behind.
    FileName = path;
    return true;
}

// Gives the path that the name alone leads to, without looking at the disk. A profile named "A/B:
// C" gets the file name "A_B_ C.pf", while ProfileName itself keeps its characters.
std::string TVideoProfile::BuildFileName() const {
    std::string name = ProfileName;
    // strchr also finds the zero that ends the list, so the extra test on c keeps a zero character
    // from counting as unsafe.
    for (char& c : name)
        if (std::strchr(kUnsafeNameChars, c) && c) c = '_';
    return ExecutableFolder() + EnvLoader().ProfilePath + name + kProfileExtension;
}

// BuildFileName, made unique: two names that become the same file name (or an empty name) must not
// overwrite another profile's file.
std::string TVideoProfile::UniqueFileName() const {
    std::string path = BuildFileName();
    // The extension is cut off so that a suffix can go before it.
    std::string stem = path.substr(0, path.size() - std::strlen(kProfileExtension));
    if (ProfileName.empty()) stem += "_";
    path = stem + kProfileExtension;
    // If "Phone.pf" and "Phone (2).pf" exist and neither is this profile's own file, the result is
    // "Phone (3).pf". Reaching the profile's own file ends the search, so saving again does not
    // add a number each time.
    for (int n = 2; FileExists(path) && path != FileName; ++n)
        path = stem + " (" + std::to_string(n) + ")" + kProfileExtension;
    return path;
}

// False when the profile has no file yet or the deletion fails. FileName keeps its value either
// way.
bool TVideoProfile::DeleteProfileFile() {
    return !FileName.empty() && DeleteFile(FileName);
}

// The format codes must agree first, because the two tables are then walked side by side by index,
// which works only for objects of the same class. The file name, the extension and the additional
// parameters play no part in the result.
bool TVideoProfile::Equals(const TVideoProfile* Other) const {
    if (!Other || Other->FormatCode != FormatCode || Other->ProfileName != ProfileName) return false;
    std::vector<Field> mine = Fields(), theirs = Other->Fields();
    for (std::size_t i = 0; i < mine.size(); ++i)
        if (mine[i].Compared && !SameValue(mine[i].Value, theirs[i].Value, mine[i].Type)) return false;
    return true;
}

// Makes an object of the same class, so that the two tables match row by row, and copies the
// values into the new object's own members. The copy also takes over FileName: until one of the
// two is saved elsewhere, deleting the file through either removes it for both.
std::unique_ptr<TVideoProfile> TVideoProfile::Clone() const {
    std::unique_ptr<TVideoProfile> copy = NewOfClass(ProfileName, FileName);
    copy->FormatCode = FormatCode;
    // Copied separately because it has no row in Fields and Clone does not call AfterLoad, which
    // may have changed it.
    copy->Extension = Extension;
    std::vector<Field> from = Fields(), to = copy->Fields();
    for (std::size_t i = 0; i < from.size(); ++i)
        if (from[i].Copied) CopyValue(to[i].Value, from[i].Value, from[i].Type);
    // As in WriteTo, only complete pairs are taken over.
    int count = std::min(AdditionalParamNames->GetCount(), AdditionalParamValues->GetCount());
    for (int i = 0; i < count; ++i) {
        copy->AdditionalParamNames->Add(AdditionalParamNames->Get(i));
        copy->AdditionalParamValues->Add(AdditionalParamValues->Get(i));
    }
    return copy;
}

// The upper limit is tested as "not less than" so that a NaN, for which every comparison is false,
// enters that branch too and gives 0. Converting a NaN or an oversized double to an integer would
// be undefined.
std::int32_t TVideoProfile::EstimateSize(double Seconds) const {
    // Takes the rate as bits per second and counts 1000 bytes to the kilobyte: 1000000 bits per
    // second for 60 seconds give 1000000 * 60 * 0.125 * 0.001 = 7500.
    double kilobytes = double(EstimateBitrate()) * Seconds * 0.125 * 0.001;
    // A title of days at a high rate must not wrap into a negative size.
    if (!(kilobytes < double(std::numeric_limits<std::int32_t>::max())))
        return std::isnan(kilobytes) ? 0 : std::numeric_limits<std::int32_t>::max();
    // A negative length or rate counts as no size. Below, the fraction is cut off, so 7.9 gives 7.
    if (kilobytes < 0) return 0;
    return std::int32_t(kilobytes);
}

// Returns bits per second: "Audio 9, 64 kbps, 44 kHz" gives 64000, since the 9 and the 44 are not
// followed by "kbps". A name with no usable number gives the default of 48000.
std::int32_t AudioFormatBitrate(const std::string& AudioFormatName) {
    // The first number that "kbps" follows, in any letter case.
    std::string lower = AudioFormatName;
    // The cast matters for letters outside ASCII: a negative char passed to tolower or isdigit is
    // undefined.
    for (char& c : lower)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    // A "kbps" without digits before it does not end the search; the next one in the name is
    // tried.
    for (std::size_t at = lower.find("kbps"); at != std::string::npos; at = lower.find("kbps", at + 1)) {
        std::size_t end = at;
        while (end > 0 && lower[end - 1] == ' ')
            --end;
        std::size_t start = end;
        while (start > 0 && std::isdigit(static_cast<unsigned char>(lower[start - 1])))
            --start;
        // Six digits at most keep the product within 32 bits: 999999 * 1000 is 999999000. A longer
        // run of digits is passed over like a missing number.
        if (start < end && end - start <= 6)
            return std::int32_t(std::stol(lower.substr(start, end - start)) * 1000);
    }
    return kDefaultVendorAudioBitrate;
}

// ---- The eight classes ------------------------------------------------------------------------

TMPEGProfile::TMPEGProfile(const std::string& Name, const std::string& File)
    : TProfileClass(kFormatCodeMPEG, Name, File, ".mpg") {
    // The starting size of a new profile, which also stands when the file has no Width or Height
    // key.
    Width = 320;
    Height = 240;
}
// The ini section that holds this class's settings. With another text here, Load would not find
// the settings in existing files and would silently keep the starting values.
const char* TMPEGProfile::FormatSection() const {
    return "MPEGProfile";
}
// Must be in upper case, because Load compares it with the upper-cased entry, and must equal the
// text that CreateProfileOfFormat tests for this class.
const char* TMPEGProfile::VideoFormatName() const {
    return "MPEG";
}
// A new setting needs only a row here to be loaded, saved, compared and cloned. The kind must fit
// the member's declared type, since the value is reached through an untyped pointer. The addresses
// point into this object, so the table must not outlive it.
std::vector<Field> TMPEGProfile::Fields() {
    return {{Field::Int8, "MPEGVersion", &MPEGVersion},
            {Field::Int32, "Width", &Width},
            {Field::Int32, "Height", &Height},
            {Field::Double, "FrameRate", &FrameRate},
            {Field::Int32, "VideoBitrate", &VideoBitrate},
            {Field::Bool, "UseVBR", &UseVBR},
            {Field::Int32, "VideoVBRMaxBitrate", &VideoVBRMaxBitrate},
            {Field::Int32, "VideoVBRMinBitrate", &VideoVBRMinBitrate},
            {Field::Int8, "MPEGAudioType", &MPEGAudioType},
            {Field::Int32, "AudioFrequency", &AudioFrequency},
            {Field::Int32, "AudioChannels", &AudioChannels},
            {Field::Int32, "AudioBitrate", &AudioBitrate}};
}

TAVIProfile::TAVIProfile(const std::string& Name, const std::string& File)
    : TProfileClass(kFormatCodeAVI, Name, File, ".avi") {
    Width = 320;
    Height = 240;
}
const char* TAVIProfile::FormatSection() const {
    return "AVIProfile";
}
const char* TAVIProfile::VideoFormatName() const {
    return "AVI";
}
// The two limits for variable bit rate are read and written whether or not UseVBR is set, so
// switching it off does not lose them.
std::vector<Field> TAVIProfile::Fields() {
    return {{Field::Int32, "Width", &Width},
            {Field::Int32, "Height", &Height},
            {Field::Int8, "AVIVideoCodec", &AVIVideoCodec},
            {Field::Double, "FrameRate", &FrameRate},
            {Field::Int32, "VideoBitrate", &VideoBitrate},
            {Field::Bool, "UseVBR", &UseVBR},
            {Field::Int32, "VideoVBRMaxBitrate", &VideoVBRMaxBitrate},
            {Field::Int32, "VideoVBRMinBitrate", &VideoVBRMinBitrate},
            {Field::Int8, "AVIAudioCodec", &AVIAudioCodec},
            {Field::Int32, "AudioFrequency", &AudioFrequency},
            {Field::Int32, "AudioChannels", &AudioChannels},
            {Field::Int32, "AudioBitrate", &AudioBitrate}};
}

T3GPProfile::T3GPProfile(const std::string& Name, const std::string& File)
    : TProfileClass(kFormatCode3GP, Name, File, ".3gp") {
    // 176 by 144 is the QCIF size, usual for 3GP video on phones.
    Width = 176;
    Height = 144;
}
const char* T3GPProfile::FormatSection() const {
    return "3GPProfile";
}
// The stored format name has a second P that the section name lacks. CreateProfileOfFormat tests
// the same spelling.
const char* T3GPProfile::VideoFormatName() const {
    return "3GPP";
}
// The key "3GPFormat" differs from its member because a C++ name cannot begin with a digit.
std::vector<Field> T3GPProfile::Fields() {
    return {{Field::Int32, "Width", &Width},
            {Field::Int32, "Height", &Height},
            {Field::Int8, "3GPFormat", &Format3GP},
            {Field::Double, "FrameRate", &FrameRate},
            {Field::Int8, "VideoCodec", &VideoCodec},
            {Field::Int32, "VideoBitrate", &VideoBitrate},
            {Field::Int32, "VideoBitrateTolerance", &VideoBitrateTolerance},
            {Field::Int8, "AudioCodec", &AudioCodec},
            {Field::Int32, "AudioFrequency", &AudioFrequency},
            {Field::Int32, "AudioChannels", &AudioChannels},
            {Field::Int32, "AudioBitrate", &AudioBitrate}};
}
// The extension is not stored in the file, so it follows from Format3GP after the fields are read:
// 0 gives ".3gp", any other value ".3g2". Setting Format3GP directly does not update it.
void T3GPProfile::AfterLoad() {
    Extension = Format3GP != 0 ? ".3g2" : ".3gp";
}

TMP4Profile::TMP4Profile(const std::string& Name, const std::string& File)
    : TProfileClass(kFormatCodeMP4, Name, File, ".mp4") {
    Width = 320;
    Height = 240;
}
const char* TMP4Profile::FormatSection() const {
    return "MP4Profile";
}
const char* TMP4Profile::VideoFormatName() const {
    return "MP4";
}
// Unlike AVI and 3GP, this table has no audio codec row. Load would ignore such a key in the
// section, and the next save to the profile's own file would drop it.
std::vector<Field> TMP4Profile::Fields() {
    return {{Field::Int32, "Width", &Width},
            {Field::Int32, "Height", &Height},
            {Field::Int8, "MP4VideoCodec", &MP4VideoCodec},
            {Field::Double, "FrameRate", &FrameRate},
            {Field::Int32, "VideoBitrate", &VideoBitrate},
            {Field::Bool, "UseVBR", &UseVBR},
            {Field::Int32, "VideoVBRMaxBitrate", &VideoVBRMaxBitrate},
            {Field::Int32, "VideoVBRMinBitrate", &VideoVBRMinBitrate},
            {Field::Int32, "AudioFrequency", &AudioFrequency},
            {Field::Int32, "AudioChannels", &AudioChannels},
            {Field::Int32, "AudioBitrate", &AudioBitrate}};
}

TMOVProfile::TMOVProfile(const std::string& Name, const std::string& File)
    : TProfileClass(kFormatCodeMOV, Name, File, ".mov") {
    Width = 320;
    Height = 240;
}
const char* TMOVProfile::FormatSection() const {
    return "MOVProfile";
}
const char* TMOVProfile::VideoFormatName() const {
    return "MOV";
}
// The three rows for variable bit rate have both flags off: they are loaded and saved, but Equals
// ignores them and Clone leaves the new object's starting values in place.
std::vector<Field> TMOVProfile::Fields() {
    return {{Field::Int32, "Width", &Width},
            {Field::Int32, "Height", &Height},
            {Field::Int8, "MOVVideoCodec", &MOVVideoCodec},
            {Field::Double, "FrameRate", &FrameRate},
            {Field::Int32, "VideoBitrate", &VideoBitrate},
            {Field::Bool, "UseVBR", &UseVBR, false, false},
            {Field::Int32, "VideoVBRMaxBitrate", &VideoVBRMaxBitrate, false, false},
            {Field::Int32, "VideoVBRMinBitrate", &VideoVBRMinBitrate, false, false},
            {Field::Int32, "AudioFrequency", &AudioFrequency},
            {Field::Int32, "AudioChannels", &AudioChannels},
            {Field::Int32, "AudioBitrate", &AudioBitrate}};
}

TFLVProfile::TFLVProfile(const std::string& Name, const std::string& File)
    : TProfileClass(kFormatCodeFLV, Name, File, ".flv") {
    Width = 320;
    Height = 240;
}
const char* TFLVProfile::FormatSection() const {
    return "FLVProfile";
}
const char* TFLVProfile::VideoFormatName() const {
    return "FLV";
}
// With no rows for codecs or variable bit rate, two FLV profiles of the same name can differ only
// in size, frame rate, bit rates, audio frequency and channels.
std::vector<Field> TFLVProfile::Fields() {
    return {{Field::Int32, "Width", &Width},
            {Field::Int32, "Height", &Height},
            {Field::Double, "FrameRate", &FrameRate},
            {Field::Int32, "VideoBitrate", &VideoBitrate},
            {Field::Int32, "AudioFrequency", &AudioFrequency},
            {Field::Int32, "AudioChannels", &AudioChannels},
            {Field::Int32, "AudioBitrate", &AudioBitrate}};
}

TWMVProfile::TWMVProfile(const std::string& Name, const std::string& File)
    : TProfileClass(kFormatCodeWMV, Name, File, ".wmv") {
    Width = 320;
    Height = 240;
}
const char* TWMVProfile::FormatSection() const {
    return "WMVProfile";
}
const char* TWMVProfile::VideoFormatName() const {
    return "WMV";
}
// Audio is kept as the name of a format, not as frequency, channels and bit rate.
// AudioFormatBitrate can take a rate out of such a name.
std::vector<Field> TWMVProfile::Fields() {
    // The system profile's name is compared only when both profiles use one (Equals).
    return {{Field::Bool, "UseSystemProfile", &UseSystemProfile},
            {Field::String, "SystemProfileName", &SystemProfileName, false},
            {Field::Int32, "Width", &Width},
            {Field::Int32, "Height", &Height},
            {Field::Int8, "WMV_Version", &WMV_Version},
            {Field::Double, "FrameRate", &FrameRate},
            {Field::Int32, "VideoBitrate", &VideoBitrate},
            {Field::Bool, "UseVBR", &UseVBR},
            {Field::Int32, "VBRVideoQuality", &VBRVideoQuality},
            {Field::String, "AudioFormatName", &AudioFormatName}};
}
bool TWMVProfile::Equals(const TVideoProfile* Other) const {
    if (!Other || Other->FormatCode != FormatCode || Other->ProfileName != ProfileName) return false;
    // The cast holds because the format codes were found equal above, so Other is of this class
    // too.
    auto* other = static_cast<const TWMVProfile*>(Other);
    // When both use a system profile, its name alone decides, and differing sizes or bit rates do
    // not matter. In the other cases the table comparison decides, which leaves that name out.
    if (UseSystemProfile && other->UseSystemProfile) return SystemProfileName == other->SystemProfileName;
    return TVideoProfile::Equals(Other);
}

TRealProfile::TRealProfile(const std::string& Name, const std::string& File)
    : TProfileClass(kFormatCodeReal, Name, File, ".rm") {
    Width = 176;
    Height = 144;
}
const char* TRealProfile::FormatSection() const {
    return "RealProfile";
}
// The section is "RealProfile", but this text is all upper case because the file's entry is
// upper-cased before the comparison.
const char* TRealProfile::VideoFormatName() const {
    return "REAL";
}
// Variable bit rate has an upper limit here but no lower one, and audio is kept by format name as
// in the WMV table.
std::vector<Field> TRealProfile::Fields() {
    return {{Field::Int32, "Width", &Width},
            {Field::Int32, "Height", &Height},
            {Field::Int8, "RealVersion", &RealVersion},
            {Field::Double, "FrameRate", &FrameRate},
            {Field::Int32, "VideoBitrate", &VideoBitrate},
            {Field::Bool, "UseVBR", &UseVBR},
            {Field::Int32, "VideoVBRMaxBitrate", &VideoVBRMaxBitrate},
            {Field::Bool, "VideoNoiseReduction", &VideoNoiseReduction},
            {Field::String, "AudioFormatName", &AudioFormatName}};
}

// Expects the format name in upper case, as LoadProfiles passes it: "avi" would give null. The new
// object holds its starting values until Load is called. A new class needs a line here with the
// same text as its VideoFormatName, or Load would reject the file.
std::unique_ptr<TVideoProfile> CreateProfileOfFormat(const std::string& VideoFormat, const std::string& Name,
                                                     const std::string& File) {
    // In the order the loader tests the names.
    if (VideoFormat == "3GPP") return std::make_unique<T3GPProfile>(Name, File);
    if (VideoFormat == "AVI") return std::make_unique<TAVIProfile>(Name, File);
    if (VideoFormat == "MPEG") return std::make_unique<TMPEGProfile>(Name, File);
    if (VideoFormat == "MP4") return std::make_unique<TMP4Profile>(Name, File);
    if (VideoFormat == "WMV") return std::make_unique<TWMVProfile>(Name, File);
    if (VideoFormat == "REAL") return std::make_unique<TRealProfile>(Name, File);
    if (VideoFormat == "MOV") return std::make_unique<TMOVProfile>(Name, File);
    if (VideoFormat == "FLV") return std::make_unique<TFLVProfile>(Name, File);
    // An unknown or empty format name ends here, and LoadProfiles then passes over the file.
    return nullptr;
}

// ---- TProfileManager --------------------------------------------------------------------------

TProfileManager::TProfileManager(const std::string& AFolder) : Folder(AFolder) {}

// The list knows its entries only as untyped pointers, so the profiles have to be deleted before
// the list goes.
TProfileManager::~TProfileManager() {
    Clear();
}

// Sorts by format code and then by name, with upper and lower case told apart. The code is
// compared as a signed byte, so a code of 200 would count as -56 and come before 1.
int TProfileManager::CompareProfiles(void* A, void* B) {
    auto* a = static_cast<TVideoProfile*>(A);
    auto* b = static_cast<TVideoProfile*>(B);
    int codeA = static_cast<std::int8_t>(a->FormatCode), codeB = static_cast<std::int8_t>(b->FormatCode);
    if (codeA != codeB) return codeA < codeB ? -1 : 1;
    return CompareStr(a->ProfileName, b->ProfileName);
}

// The manager owns Profile from here on, and Clear will delete it. Sorting may move other entries,
// so an index taken before this call may lead to a different profile afterwards.
void TProfileManager::AddProfile(TVideoProfile* Profile) {
    Profiles->Add(Profile);
    Profiles->Sort(CompareProfiles);
}

void TProfileManager::DeleteProfile(int Index) {
    GetProfile(Index)->DeleteProfileFile();
    Profiles->Delete(Index);
}

// The cast is needed for the right destructor to run, since deleting an untyped pointer would not
// call one. Pointers to these profiles kept elsewhere are invalid afterwards.
void TProfileManager::Clear() {
    for (int i = 0; i < Profiles->Count(); ++i)
        delete static_cast<TVideoProfile*>(Profiles->Get(i));
    Profiles->Clear();
}

// Rebuilds the list from the disk, so changes not yet saved are lost and profile pointers from
// before the call become invalid. Folder is joined to the mask and to the file names as it stands,
// so it must end in a path separator.
void TProfileManager::LoadProfiles() {
    Clear();
    TSearchRec entry;
    for (int found = FindFirst(Folder + kProfileMask, faAnyFile, entry); found == 0;
         found = FindNext(entry)) {
        std::string path = Folder + entry.Name;
        // One file that cannot be read is reported and skipped: the files after it still load.
        try {
            // Opened here only to learn which class to create; Load opens the file again and reads
            // the settings.
            TIniFile ini(path);
            // Only a missing or empty file reads as an empty one.
            if (const std::string cause = ini.ReadError(); !cause.empty()) throw EIniFileException(cause);
            std::string name = ini.ReadString(kCommonSection, kProfileNameKey, kUnknownName);
            std::string format = UpperCase(ini.ReadString(kCommonSection, kVideoFormatKey, ""));
            std::unique_ptr<TVideoProfile> profile = CreateProfileOfFormat(format, name, path);
            // The unique_ptr gives the object up only once Load has succeeded, so a profile that
            // fails to load is deleted and does not reach the list.
            if (profile && profile->Load()) AddProfile(profile.release());
        } catch (const std::exception&) {
            // A callback, when set, takes the place of the message box, so loading can run without
            // stopping for the user. Without an Application the box has an empty title.
            std::string text = "Failed to read the Profiles file:\n" + path;
            if (OnLoadFailure)
                OnLoadFailure(text);
            else
                ShowMessageBox(text, Application ? Application->Title : std::string(), kLoadFailureBoxFlags);
        }
    }
    // Reached after unreadable files as well, because their exceptions are caught inside the loop.
    FindClose(entry);
}

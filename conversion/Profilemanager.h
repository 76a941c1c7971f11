#pragma once
// Video profiles: a named set of video output settings for one of eight output formats, stored as a
// ".pf" settings file; and the manager that holds the saved profiles of the profiles folder.

#include "platform/core/List.h"
#include "platform/core/Object.h"
#include "platform/core/Strings.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TEncoderObject;
class TCustomIniFile;

// The shared output format codes of the profile classes.
constexpr std::uint8_t kFormatCode3GP = 0;
constexpr std::uint8_t kFormatCodeAVI = 1;
constexpr std::uint8_t kFormatCodeMPEG = 2;
constexpr std::uint8_t kFormatCodeMP4 = 3;
constexpr std::uint8_t kFormatCodeWMV = 4;
constexpr std::uint8_t kFormatCodeReal = 5;
constexpr std::uint8_t kFormatCodeMOV = 6;
constexpr std::uint8_t kFormatCodeFLV = 7;

// The arguments a profile hands unchanged to the encoder object it makes (see TEncoderObject).
struct EncoderObjectArgs {
    std::string OutputPath;
    std::int32_t SourceWidth = 0;
    std::int32_t SourceHeight = 0;
    std::int32_t SourcePixelFormat = 0;
    std::int32_t FrameValue1 = 0;
    std::int32_t FrameValue2 = 0;
    std::int32_t AudioSampleRate = 0;
    std::int32_t AudioChannels = 0;
    std::uint8_t KeepAspect = 0;
    std::uint8_t SecondFlag = 0;
    std::int32_t CropLeft = 0;
    std::int32_t CropRight = 0;
    std::int32_t CropTop = 0;
    std::int32_t CropBottom = 0;
    std::int32_t Reserved[4] = {};
};

class TVideoProfile : public TObject {
public:
    ~TVideoProfile() override;

    // Reads FileName; false when its "VideoFormat" is not this class's or reading raised.
    virtual bool Load();
    // Writes the profile to FileName (or, when empty, to a file named after the profile in the
    // profiles folder) and keeps that path. A failed write leaves the old file and FileName as they
    // were, and SaveError names the file and the system's reason.
    virtual bool Save(const std::string& FileName);
    virtual bool Equals(const TVideoProfile* Other) const;
    // A new profile of the same class with the same settings.
    virtual std::unique_ptr<TVideoProfile> Clone() const;
    // A new encoder object of the profile's format, configured from the profile; the caller owns it.
    // A configuration that failed shows when the object's Begin fails.
    virtual TEncoderObject* CreateEncoderObject(const EncoderObjectArgs& Args) = 0;
    // Estimated output size in kilobytes (1000 bytes) for a duration in seconds.
    virtual std::int32_t EstimateSize(double Seconds) const;

    // The executable's folder + the profiles folder of the environment file + the profile name, each
    // of / \ : * ? < > | and " replaced by "_", + ".pf".
    std::string BuildFileName() const;
    // Deletes the file named by FileName; true when a file was deleted.
    bool DeleteProfileFile();

    // The section name of the class's own keys and the "VideoFormat" value that names the class.
    virtual const char* FormatSection() const = 0;
    virtual const char* VideoFormatName() const = 0;

    std::string FileName;
    std::string SaveError; // why the last Save failed; "" after one that wrote
    std::uint8_t FormatCode = 0;
    std::string ProfileName;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    std::string Extension;
    std::unique_ptr<TStringList> AdditionalParamNames = std::make_unique<TStringList>();
    std::unique_ptr<TStringList> AdditionalParamValues = std::make_unique<TStringList>();

    // One key of the class's section bound to its field.
    struct Field {
        enum Kind { Int32, Int8, Bool, Double, String } Type;
        const char* Key;
        void* Value;
        bool Compared = true; // by Equals
        bool Copied = true;   // by Clone
    };

protected:
    TVideoProfile(std::uint8_t Code, const std::string& Name, const std::string& File, const char* Ext);

    // The keys of the class's section, in file order, bound to this object's fields.
    virtual std::vector<Field> Fields() = 0;
    std::vector<Field> Fields() const { return const_cast<TVideoProfile*>(this)->Fields(); }
    // A fresh object of the same class.
    virtual std::unique_ptr<TVideoProfile> NewOfClass(const std::string& Name,
                                                      const std::string& File) const = 0;
    // Bits per second of video and audio together, for the estimate.
    virtual std::int64_t EstimateBitrate() const = 0;
    virtual void AfterLoad() {}

private:
    void WriteTo(TCustomIniFile& Ini);
    std::string UniqueFileName() const;
};

// The audio bit rate an audio format name of the vendor encoders states ("64 kbps, 44 kHz, stereo
// CBR" is 64000), or 48000 when it states none.
std::int32_t AudioFormatBitrate(const std::string& AudioFormatName);

// The part every profile class shares: making a fresh object of its own class.
template <class Self> class TProfileClass : public TVideoProfile {
protected:
    using TVideoProfile::TVideoProfile;
    std::unique_ptr<TVideoProfile> NewOfClass(const std::string& Name,
                                              const std::string& File) const override {
        return std::make_unique<Self>(Name, File);
    }
};

class TMPEGProfile : public TProfileClass<TMPEGProfile> {
public:
    TMPEGProfile(const std::string& ProfileName, const std::string& FileName);
    TEncoderObject* CreateEncoderObject(const EncoderObjectArgs& Args) override;
    const char* FormatSection() const override;
    const char* VideoFormatName() const override;
    std::int8_t MPEGVersion = 1;
    double FrameRate = 23.97;
    std::int32_t VideoBitrate = 1150000;
    bool UseVBR = false;
    std::int32_t VideoVBRMaxBitrate = 1150000;
    std::int32_t VideoVBRMinBitrate = 0;
    std::int8_t MPEGAudioType = 0;
    std::int32_t AudioFrequency = 48000;
    std::int32_t AudioChannels = 2;
    std::int32_t AudioBitrate = 224000;

protected:
    std::vector<Field> Fields() override;
    std::int64_t EstimateBitrate() const override { return std::int64_t(VideoBitrate) + AudioBitrate; }
};

class TAVIProfile : public TProfileClass<TAVIProfile> {
public:
    TAVIProfile(const std::string& ProfileName, const std::string& FileName);
    TEncoderObject* CreateEncoderObject(const EncoderObjectArgs& Args) override;
    const char* FormatSection() const override;
    const char* VideoFormatName() const override;
    std::int8_t AVIVideoCodec = 0;
    double FrameRate = 23.97;
    std::int32_t VideoBitrate = 768000;
    bool UseVBR = false;
    std::int32_t VideoVBRMaxBitrate = 768000;
    std::int32_t VideoVBRMinBitrate = 0;
    std::int8_t AVIAudioCodec = 0;
    std::int32_t AudioFrequency = 44100;
    std::int32_t AudioChannels = 2;
    std::int32_t AudioBitrate = 96000;

protected:
    std::vector<Field> Fields() override;
    std::int64_t EstimateBitrate() const override { return std::int64_t(VideoBitrate) + AudioBitrate; }
};

class T3GPProfile : public TProfileClass<T3GPProfile> {
public:
    T3GPProfile(const std::string& ProfileName, const std::string& FileName);
    TEncoderObject* CreateEncoderObject(const EncoderObjectArgs& Args) override;
    const char* FormatSection() const override;
    const char* VideoFormatName() const override;
    std::int8_t Format3GP = 0; // key "3GPFormat": 0 the 3GPP variant, else 3GPP2
    double FrameRate = 15;
    std::int8_t VideoCodec = 1;
    std::int32_t VideoBitrate = 120000;
    std::int32_t VideoBitrateTolerance = 60000;
    std::int8_t AudioCodec = 2;
    std::int32_t AudioFrequency = 16000;
    std::int32_t AudioChannels = 1;
    std::int32_t AudioBitrate = 48000;

protected:
    std::vector<Field> Fields() override;
    std::int64_t EstimateBitrate() const override { return std::int64_t(VideoBitrate) + AudioBitrate; }
    void AfterLoad() override;
};

// MP4 and MOV share their keys; only the codec key's name differs.
class TMP4Profile : public TProfileClass<TMP4Profile> {
public:
    TMP4Profile(const std::string& ProfileName, const std::string& FileName);
    TEncoderObject* CreateEncoderObject(const EncoderObjectArgs& Args) override;
    const char* FormatSection() const override;
    const char* VideoFormatName() const override;
    std::int8_t MP4VideoCodec = 0;
    double FrameRate = 23.97;
    std::int32_t VideoBitrate = 768000;
    bool UseVBR = false;
    std::int32_t VideoVBRMaxBitrate = 768000;
    std::int32_t VideoVBRMinBitrate = 0;
    std::int32_t AudioFrequency = 48000;
    std::int32_t AudioChannels = 2;
    std::int32_t AudioBitrate = 96000;

protected:
    std::vector<Field> Fields() override;
    std::int64_t EstimateBitrate() const override { return std::int64_t(VideoBitrate) + AudioBitrate; }
};

class TMOVProfile : public TProfileClass<TMOVProfile> {
public:
    TMOVProfile(const std::string& ProfileName, const std::string& FileName);
    TEncoderObject* CreateEncoderObject(const EncoderObjectArgs& Args) override;
    const char* FormatSection() const override;
    const char* VideoFormatName() const override;
    std::int8_t MOVVideoCodec = 0;
    double FrameRate = 23.97;
    std::int32_t VideoBitrate = 768000;
    // Kept in the file only: not compared, not cloned, not used by the encoder.
    bool UseVBR = false;
    std::int32_t VideoVBRMaxBitrate = 768000;
    std::int32_t VideoVBRMinBitrate = 0;
    std::int32_t AudioFrequency = 48000;
    std::int32_t AudioChannels = 2;
    std::int32_t AudioBitrate = 96000;

protected:
    std::vector<Field> Fields() override;
    std::int64_t EstimateBitrate() const override { return std::int64_t(VideoBitrate) + AudioBitrate; }
};

class TFLVProfile : public TProfileClass<TFLVProfile> {
public:
    TFLVProfile(const std::string& ProfileName, const std::string& FileName);
    TEncoderObject* CreateEncoderObject(const EncoderObjectArgs& Args) override;
    const char* FormatSection() const override;
    const char* VideoFormatName() const override;
    double FrameRate = 24;
    std::int32_t VideoBitrate = 768000;
    std::int32_t AudioFrequency = 44100;
    std::int32_t AudioChannels = 2;
    std::int32_t AudioBitrate = 96000;

protected:
    std::vector<Field> Fields() override;
    std::int64_t EstimateBitrate() const override { return std::int64_t(VideoBitrate) + AudioBitrate; }
};

class TWMVProfile : public TProfileClass<TWMVProfile> {
public:
    TWMVProfile(const std::string& ProfileName, const std::string& FileName);
    TEncoderObject* CreateEncoderObject(const EncoderObjectArgs& Args) override;
    const char* FormatSection() const override;
    const char* VideoFormatName() const override;
    bool Equals(const TVideoProfile* Other) const override;
    bool UseSystemProfile = false;
    std::string SystemProfileName;
    std::int8_t WMV_Version = 1;
    double FrameRate = 23.97;
    std::int32_t VideoBitrate = 768000;
    bool UseVBR = false;
    std::int32_t VBRVideoQuality = 90;
    std::string AudioFormatName = "64 kbps, 44 kHz, stereo CBR";

protected:
    std::vector<Field> Fields() override;
    std::int64_t EstimateBitrate() const override {
        return std::int64_t(VideoBitrate) + AudioFormatBitrate(AudioFormatName);
    }
};

class TRealProfile : public TProfileClass<TRealProfile> {
public:
    TRealProfile(const std::string& ProfileName, const std::string& FileName);
    TEncoderObject* CreateEncoderObject(const EncoderObjectArgs& Args) override;
    const char* FormatSection() const override;
    const char* VideoFormatName() const override;
    std::int8_t RealVersion = 0;
    double FrameRate = 15;
    std::int32_t VideoBitrate = 120000;
    bool UseVBR = false;
    std::int32_t VideoVBRMaxBitrate = 120000;
    bool VideoNoiseReduction = false;
    std::string AudioFormatName = "44 Kbps Music - RealAudio";

protected:
    std::vector<Field> Fields() override;
    std::int64_t EstimateBitrate() const override {
        return std::int64_t(VideoBitrate) + AudioFormatBitrate(AudioFormatName);
    }
};

// The saved profiles of the profiles folder, owned and kept sorted by format code and name.
class TProfileManager {
public:
    explicit TProfileManager(const std::string& Folder);
    ~TProfileManager();
    TProfileManager(const TProfileManager&) = delete;
    TProfileManager& operator=(const TProfileManager&) = delete;

    int GetCount() const { return Profiles->Count(); }
    // Still owned by the manager; EListError for an index outside 0..count-1.
    TVideoProfile* GetProfile(int Index) const { return static_cast<TVideoProfile*>(Profiles->Get(Index)); }
    // Takes the profile into the manager's ownership and sorts the list again.
    void AddProfile(TVideoProfile* Profile);
    // Deletes the profile's file and removes the entry; the object is not destroyed and no longer
    // belongs to the manager.
    void DeleteProfile(int Index);
    void Clear();
    // Replaces the list by the profiles of every profile file of Folder. A file that raises while it
    // is read is reported through OnLoadFailure (without one, in the application's message box) and
    // skipped; the others still load.
    void LoadProfiles();

    // a before b: smaller format code, then the ordinal comparison of the names.
    static int CompareProfiles(void* A, void* B);

    // Shows the text of a failed profile file in place of the application's message box.
    std::function<void(const std::string& Text)> OnLoadFailure;

    std::string Folder;
    std::unique_ptr<TList> Profiles = std::make_unique<TList>();
};

// A new profile of the class that a "VideoFormat" value (already upper case) names, or null.
std::unique_ptr<TVideoProfile> CreateProfileOfFormat(const std::string& VideoFormat, const std::string& Name,
                                                     const std::string& File);

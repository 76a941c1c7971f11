#pragma once
// The contract between the application and its audio encoder plug-ins. A plug-in is a shared module
// that exports one C function, GetEncoderModule, returning its table of entry points. Per output file
// the application loads the module, calls Open once, Encode for every block of samples and Close(1),
// then unloads it. The application and every plug-in include this one header.
#include <cstdint>

// One encoder parameter. Ids belong to one plug-in; the same id means different things elsewhere.
struct AudioParamPair {
    int32_t Id;
    int32_t Value;
};
static_assert(sizeof(AudioParamPair) == 8);

// The most pairs a parameter block carries.
inline constexpr int kMaxAudioParams = 100;

// Sample layouts of an AudioFormatDesc.
inline constexpr uint8_t kLayoutPlanar = 0;      // one buffer per channel
inline constexpr uint8_t kLayoutInterleaved = 1; // one buffer, channels interleaved frame by frame
inline constexpr uint8_t kLayoutUnset = 255;

// One side of the exchange block: what the samples look like.
struct AudioFormatDesc {
    int32_t BitsPerSample;
    uint8_t Layout; // kLayoutPlanar, kLayoutInterleaved or kLayoutUnset
    uint8_t Padding[3];
    int32_t SampleRate;
    int32_t Channels;
};
static_assert(sizeof(AudioFormatDesc) == 16);

// The audio exchange block. The application fills the input side and owns the buffers; the plug-in
// fills the output side during Open (the format it wants to receive) and reads Produced frames from
// the buffers of its output layout during Encode.
struct AudioFormatBlock {
    AudioFormatDesc Input;
    AudioFormatDesc Output;
    void** Planes;     // planar output: one buffer per output channel
    void* Interleaved; // interleaved output
    int32_t Capacity;  // frames each buffer holds
    int32_t Produced;  // frames in the buffers after the last conversion
    // The format the buffers were last made for; kept by the application, ignored by plug-ins.
    AudioFormatDesc Allocated;
};

// The tag texts of one output file. The object lives only during Open: a plug-in copies what it
// needs and keeps no pointer. Text getters return a zero-terminated UTF-8 text, valid until the next
// set of that text; setters copy. The interface has no destructor on purpose: plug-ins never delete it.
class MyID3Tag {
public:
    virtual const char* GetName() = 0;
    virtual void SetName(const char* Value) = 0;
    virtual const char* GetArtist() = 0;
    virtual void SetArtist(const char* Value) = 0;
    virtual const char* GetAlbum() = 0;
    virtual void SetAlbum(const char* Value) = 0;
    virtual const char* GetYear() = 0;
    virtual void SetYear(const char* Value) = 0;
    virtual const char* GetExtraText1() = 0;
    virtual void SetExtraText1(const char* Value) = 0;
    virtual int32_t GetExtraNumber() = 0;
    virtual void SetExtraNumber(int32_t Value) = 0;
    virtual const char* GetGenre() = 0;
    virtual void SetGenre(const char* Value) = 0;
    virtual const char* GetExtraText2() = 0;
    virtual void SetExtraText2(const char* Value) = 0;
    virtual const char* GetExtraText3() = 0;
    virtual void SetExtraText3(const char* Value) = 0;
    virtual const char* GetExtraText4() = 0;
    virtual void SetExtraText4(const char* Value) = 0;

protected:
    ~MyID3Tag() = default;
};

// The table GetEncoderModule returns: plain functions, no object pointer. A plug-in serves one output
// file at a time.
struct EncoderModule {
    // Entries the application does not call; null.
    void* Reserved[5];
    // Creates or overwrites the file at Path (UTF-8, "/" or "\" separated), copies the tags, reads the
    // parameter pairs and fills Block->Output. Negative on failure (nothing is left open then).
    int32_t (*Open)(const char* Path, MyID3Tag* Tag, AudioFormatBlock* Block, const AudioParamPair* Pairs,
                    int32_t PairCount);
    // Encodes Block->Produced frames from the buffers of the output layout. Negative on failure.
    int32_t (*Encode)(AudioFormatBlock* Block);
    // Finishes and closes the file. The application passes 1.
    void (*Close)(uint8_t Flag);
};

// The export every plug-in module carries.
using GetEncoderModuleProc = EncoderModule* (*)();
inline constexpr const char* kGetEncoderModuleName = "GetEncoderModule";

// A second export that answers how the last Open, Encode or Close call of the table went: 0 when it
// succeeded, negative when it failed, with the cause copied into Text (zero-terminated, cut to Size
// bytes; Text may be null). Close has no result of its own, and a file whose last writes fail at
// Close is as lost as one whose writes fail while encoding. A module without this export is taken
// to have succeeded.
using GetEncoderResultProc = int32_t (*)(char* Text, int32_t Size);
inline constexpr const char* kGetEncoderResultName = "GetEncoderResult";

// The main window: the output set-up and the engine's callbacks. Open-output names the file and makes
// the encoder of the task (a video encoder object, or an audio plug-in with its resampler); the
// frame and sample callbacks feed it; close-output finishes the file. The converting preview copies
// at most one frame per arming of its timer and draws it when the timer fires.
#include "conversion/main/MainFrm.h"

#include "app/Myshelllib.h"
#include "app/VantlorSettings.h"
#include "app/base/BusyFlag.h"
#include "conversion/Dvdconverttask.h"
#include "conversion/EncoderObject.h"
#include "conversion/EncoderPlugin.h"
#include "conversion/SourceGuard.h"
#include "conversion/main/PreviewGeometry.h"
#include "conversion/main/RunSupport.h"
#include "conversion/main/TaskSource.h"
#include "engine/codec/CodecLibrary.h"
#include "output/AudioEncoderScheme.h"
#include "platform/core/Files.h"
#include "platform/core/Text.h"
#include "platform/gdi/Bitmap32.h"
#include "platform/gui/Controls.h"
#include "skin/controls/SkinCheckRadioBox.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstring>

namespace {

constexpr int DefaultTargetWidth = 320;
constexpr int DefaultTargetHeight = 240;
constexpr int RGB32PixelFormat = 3;
constexpr int BytesPerStereoFrame = 4; // 16-bit samples, two channels
constexpr int EngineSampleBits = 16;
constexpr std::uint8_t LayoutInterleaved = 1;
constexpr int EngineChannels = 2;
constexpr std::uint8_t PluginCloseFlag = 1;

// The size of the picture at the aspect A, as both the display and the output size are found.
void FitAspect(int Width, int Height, double A, int& OutW, int& OutH) {
    FitToAspect(Width, Height, A, OutW, OutH);
    OutW = Down8(OutW);
    OutH = Down8(OutH);
}

} // namespace

OutputGeometry ComputeOutputGeometry(int W, int H, double A, int L, int R, int T, int B, bool U,
                                     bool HasProfile, int ProfileWidth, int ProfileHeight) {
    // A missing aspect is the frame's own; a frame without a size has aspect 1.
    if (!(A > 0.0) || !std::isfinite(A)) A = (W > 0 && H > 0) ? static_cast<double>(W) / H : 1.0;
    OutputGeometry G;
    FitAspect(W, H, A, G.DisplayWidth, G.DisplayHeight);
    int TargetW = HasProfile ? ProfileWidth : DefaultTargetWidth;
    int TargetH = HasProfile ? ProfileHeight : DefaultTargetHeight;
    const int Wu = U ? G.DisplayWidth : W;
    const int Hu = U ? G.DisplayHeight : H;
    if (HasProfile && ProfileWidth == 0) TargetW = DownEven(std::max(0, Wu - L - R));
    if (HasProfile && ProfileHeight == 0) TargetH = DownEven(std::max(0, Hu - T - B));
    FitAspect(TargetW, TargetH, A, G.OutputWidth, G.OutputHeight);
    G.Scale = G.DisplayHeight > 0 ? static_cast<double>(G.OutputHeight) / G.DisplayHeight : 1.0;
    G.EncoderWidth = ProfileWidth;
    G.EncoderHeight = ProfileHeight;
    if (ProfileWidth == 0)
        G.EncoderWidth = DownEven(
            std::max(0, U ? static_cast<int>(G.OutputWidth - L * G.Scale - R * G.Scale) : W - L - R));
    if (ProfileHeight == 0)
        G.EncoderHeight = DownEven(
            std::max(0, U ? static_cast<int>(G.OutputHeight - T * G.Scale - B * G.Scale) : H - T - B));
    return G;
}

void TMainForm::FreePreviewFilters() {
    ReleaseFrameScaler(Scaler);
    Scaler = nullptr;
    ReleaseFrameScaler(PreviewScaler);
    PreviewScaler = nullptr;
    ReleaseColorConverter(Converter);
    Converter = nullptr;
    FreeFrameBuffer(RGB32Frame);
    RGB32Frame = nullptr;
    FreeFrameBuffer(ConvertFrame);
    ConvertFrame = nullptr;
    // The picture was copied into the preview image; the bitmap goes with the converter it serves.
    delete ConvertingBitmap;
    ConvertingBitmap = nullptr;
    ConvertingPreviewWidth = 0;
    ConvertingPreviewHeight = 0;
}

bool TMainForm::OpenOutput(const VideoFrameDesc* Video, const AudioStreamDesc* Audio,
                           const OutputNameInfo* Name) {
    DVDConvertTask* Task = CurrentTask;
    if (!Task) return true;
    MyCursor Hourglass(crHourGlass);

    // The file's path, and where in its name the piece's counter stands (which a name too long for a
    // file keeps).
    std::string Path = Task->OutputPath;
    std::size_t CounterAt = std::string::npos;
    if (Path.empty()) {
        VantlorSettings* Settings = GetVantlorSettings();
        std::string Pattern;
        switch (Task->SplitMode) {
        case tsmCustomClips:
            Pattern = Settings->SingleFileSymbols;
            break;
        case tsmBySize:
        case tsmByTime:
            Pattern = Settings->MultiFilesSymbols;
            break;
        case tsmByChapter:
            Pattern = Settings->ByChapterMultiFilesSymbols;
            break;
        default:
            break;
        }
        std::string& Folder = Settings->DefaultOutputFolder;
        if (Folder.empty() || !IsPathDelimiter(Folder.back())) Folder += PathDelim;
        static const OutputNameInfo NoName{};
        const std::string Built =
            BuildOutputFileName(Pattern, Task->VolumeLabel, Name ? *Name : NoName, &CounterAt);
        // The pattern may make folders: the counter counts only within the file's own name.
        const std::size_t NameStart = Built.find_last_of("/\\") + 1;
        CounterAt = CounterAt == std::string::npos || CounterAt < NameStart ? std::string::npos
                                                                            : CounterAt - NameStart;
        Path = Folder + Built + "." + LowerCase(Task->OutputFileExt);
    }
    // Stored names use "\\" between folders; the encoders open the name as the file system spells it.
    Path = NormalizePath(Path);
    // A later piece of this batch never replaces one the batch has written.
    if (Task->OutputPath.empty()) Path = UniqueBatchOutputPath(Path, BatchOutputs, CounterAt);
    // Nothing is written over the DVD being converted, not even a folder made for the file.
    if (const std::string Over = OutputOverSource(Path, TaskSourcePaths(*Task)); !Over.empty()) {
        NoteRunFailure(Over);
        return false;
    }
    ForceDirectories(ExtractFilePath(Path));
    // The encoder writes beside the final name, which is shortened where it is too long for a file;
    // the file takes that name once it is complete.
    std::string Cause;
    // A by-chapter task's file holds its chapter, which its row names as written once the file is whole.
    const int Chapter = Task->SplitMode == tsmByChapter && Name ? Name->ChapterIndex : -1;
    const std::string Writing = TaskOutputs.Begin(Path, Cause, CounterAt, Chapter);
    if (Writing.empty()) {
        NoteRunFailure(Cause);
        return false;
    }
    // Said before the encoding starts: the file will keep a name of its own beside the one it cannot
    // replace.
    if (const std::string Why = ForeseenReplaceFailure(Path); !Why.empty()) {
        Task->StatusCause =
            ExtractFileName(Path) + " cannot be replaced (" + Why + "): the file will be written beside it";
        SetStatusText(TaskStatusLine(Task->Status, Task->StatusCause));
    }

    // The geometry.
    const int W = Video ? Video->Width : 0;
    const int H = Video ? Video->Height : 0;
    const TTaskCrop& C = Task->Crop;
    TVideoProfile* Profile = Task->VideoProfile.get();
    const bool Unsqueeze = Task->ResumeDVDSize;
    const OutputGeometry G = ComputeOutputGeometry(
        W, H, Video ? Video->AspectRatio : 0.0, C.Left, C.Right, C.Top, C.Bottom, Unsqueeze,
        Profile != nullptr, Profile ? Profile->Width : 0, Profile ? Profile->Height : 0);
    OutputWidth = G.OutputWidth;
    OutputHeight = G.OutputHeight;
    ScaleFactorX = ScaleFactorY = G.Scale;
    SourceWidth = W;
    SourceHeight = H;
    if (Unsqueeze && Profile && Video) {
        ReleaseFrameScaler(Scaler);
        Scaler = CreateFrameScaler();
        Scaler->Configure(OutputWidth, OutputHeight, W, H, Video->PixelFormat, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    }

    delete EncoderObject;
    EncoderObject = nullptr;
    delete AudioPlugin;
    AudioPlugin = nullptr;
    delete Resampler;
    Resampler = nullptr;

    if (Profile) {
        EncoderObjectArgs Args;
        Args.OutputPath = Writing;
        Args.FrameValue1 = Video ? Video->Value1 : 0;
        Args.FrameValue2 = Video ? Video->Value2 : 0;
        Args.AudioSampleRate = Audio ? Audio->SampleRate : 0;
        Args.AudioChannels = Audio ? Audio->Channels : 0;
        Args.KeepAspect = Task->FixAspectRatio ? 1 : 0;
        if (Unsqueeze) {
            EncodingPixelFormat = EncodingPixelFormatDefault;
            Args.SourceWidth = OutputWidth;
            Args.SourceHeight = OutputHeight;
            Args.CropLeft = static_cast<int>(C.Left * G.Scale);
            Args.CropRight = static_cast<int>(C.Right * G.Scale);
            Args.CropTop = static_cast<int>(C.Top * G.Scale);
            Args.CropBottom = static_cast<int>(C.Bottom * G.Scale);
        } else {
            EncodingPixelFormat = Video ? Video->PixelFormat : EncodingPixelFormatDefault;
            Args.SourceWidth = W;
            Args.SourceHeight = H;
            Args.CropLeft = C.Left;
            Args.CropRight = C.Right;
            Args.CropTop = C.Top;
            Args.CropBottom = C.Bottom;
        }
        Args.SourcePixelFormat = EncodingPixelFormat;
        // The encoder reads the profile's size while it is made: a 0 stands for "the cropped source's".
        const int SavedWidth = Profile->Width;
        const int SavedHeight = Profile->Height;
        Profile->Width = G.EncoderWidth;
        Profile->Height = G.EncoderHeight;
        EncoderObject = Profile->CreateEncoderObject(Args);
        Profile->Width = SavedWidth;
        Profile->Height = SavedHeight;
        if (!EncoderObject) {
            TaskOutputs.Drop(Writing);
            return false;
        }
        const TTaskVideoTags& V = Task->VideoTags;
        EncoderObject->SetMetadata(V.Title, V.Author, V.Copyright, V.Comment, V.Year);
        if (!EncoderObject->Begin()) {
            NoteRunFailure(EncoderObject->LastError());
            delete EncoderObject;
            EncoderObject = nullptr;
            TaskOutputs.Drop(Writing);
            return false;
        }
        OutputPath = Path;
        WritingPath = Writing;
        BatchOutputs.insert(Path);
        return true;
    }

    const TAudioEncoderScheme* Scheme = Task->AudioScheme.get();
    AudioPlugin = new EncoderPlugin(Scheme ? Scheme->PluginPath : std::string());
    // The engine delivers 16-bit interleaved stereo whatever the source's channels (its contract), so
    // the input side is stereo even when the stream description says otherwise.
    Resampler = new ResampleContainer(&AudioFormat);
    Resampler->SetInputFormat(EngineSampleBits, LayoutInterleaved, Audio ? Audio->SampleRate : 0,
                              EngineChannels);
    MyID3TagImp Tag;
    const TTaskAudioTags& T = Task->AudioTags;
    Tag.SetName(T.Name.c_str());
    Tag.SetArtist(T.Artist.c_str());
    Tag.SetAlbum(T.Album.c_str());
    Tag.SetGenre(T.Genre.c_str());
    Tag.SetYear(T.Year.c_str());
    const AudioParamPair* Pairs = Scheme ? Scheme->Params.Pairs : nullptr;
    const int PairCount = Scheme ? Scheme->Params.PairCount : 0;
    if (AudioPlugin->Open(Writing, &Tag, &AudioFormat, Pairs, PairCount) < 0) {
        NoteRunFailure(AudioPlugin->LastError());
        delete AudioPlugin;
        AudioPlugin = nullptr;
        delete Resampler;
        Resampler = nullptr;
        TaskOutputs.Drop(Writing);
        return false;
    }
    OutputPath = Path;
    WritingPath = Writing;
    BatchOutputs.insert(Path);
    return true;
}

bool TMainForm::EncodeVideoFrame(const std::uint8_t* Data, std::int32_t Width, std::int32_t Height,
                                 const std::int32_t* V) {
    DVDConvertTask* Task = CurrentTask;
    if (!Task) return true;
    try {
        CodecFrame Described{};
        DescribeFrame(&Described, Data, EncodingPixelFormat, Width, Height);
        const CodecFrame* Frame = &Described;
        if (Task->ResumeDVDSize && Task->VideoProfile && Scaler) {
            Scaler->Process(Frame);
            Frame = Scaler->GetOutput();
            Width = OutputWidth;
            Height = OutputHeight;
        }
        if (chkPreviewMovie->Checked() && !ConvertingPreviewTimer->Enabled())
            CopyConvertingPreviewFrame(Frame, Width, Height);
        if (Task->VideoProfile && EncoderObject) {
            const bool Written = EncoderObject->EncodeVideo(Frame, V[0], V[1], V[2], V[3]);
            TaskOutputs.Took(Written);
            if (!Written) {
                NoteRunFailure(EncoderObject->LastError());
                return false;
            }
        }
        return true;
    } catch (...) {
        TaskOutputs.Took(false);
        return false;
    }
}

bool TMainForm::EncodeAudioSamples(const std::int16_t* Samples, std::uint32_t ByteCount,
                                   const std::int32_t* V) {
    DVDConvertTask* Task = CurrentTask;
    if (!Task) return true;
    // What the file holds of the title: a failed run keeps a part with sound, and no file without.
    const auto Took = [this](bool Written) {
        TaskOutputs.Took(Written);
        return Written;
    };
    try {
        if (Task->VideoProfile) {
            if (!EncoderObject) return false;
            if (Took(EncoderObject->EncodeAudio(Samples, ByteCount, V[0], V[1], V[2], V[3]))) return true;
            NoteRunFailure(EncoderObject->LastError());
            return false;
        }
        if (!AudioPlugin || !Resampler) return false;
        const auto Frames = static_cast<std::int32_t>(ByteCount / BytesPerStereoFrame);
        if (Frames == 0) return true; // nothing to encode is no failure
        if (!Took(Resampler->Process(Samples, Frames))) return false;
        if (Took(AudioPlugin->Encode(&AudioFormat) >= 0)) return true;
        NoteRunFailure(AudioPlugin->LastError());
        return false;
    } catch (...) {
        TaskOutputs.Took(false);
        return false;
    }
}

std::int64_t TMainForm::GetOutputSize() {
    if (!CurrentTask) return 0;
    if (CurrentTask->VideoProfile) return EncoderObject ? EncoderObject->GetOutputSize() : 0;
    return GetOutputFileSize();
}

std::int64_t TMainForm::GetOutputFileSize() {
    // The file as written so far, under its temporary name; a file that cannot be found (not yet
    // written, or removed) has size 0.
    return std::max<std::int64_t>(0, FileSize(WritingPath));
}

bool TMainForm::CloseOutput() {
    bool Finished = true;
    const auto Failed = [&](const std::string& Cause) {
        NoteRunFailure(Cause);
        Finished = false;
    };
    // Whether nothing stopped or failed the run: its piece ended as it should.
    const auto Whole = [&] {
        const char* EngineFailure = TheDVDEngine()->GetLastFailure();
        return !Stopped && !SessionEnded && RunFailure.empty() && !(EngineFailure && *EngineFailure);
    };
    // From its last bytes on, a signal is answered for the file, which is whole once they are written.
    if (CurrentTask && !WritingPath.empty() && Whole()) TaskOutputs.Closing(WritingPath);
    // Its destruction would finish the file as well, but would not say whether the last writes failed.
    if (EncoderObject && !EncoderObject->End()) Failed(EncoderObject->LastError());
    delete EncoderObject;
    EncoderObject = nullptr;
    if (AudioPlugin) {
        // What the resampler still holds belongs at the end of this file.
        if (Resampler && Resampler->Flush() && AudioFormat.Produced > 0 &&
            AudioPlugin->Encode(&AudioFormat) < 0)
            Failed(AudioPlugin->LastError());
        if (AudioPlugin->Close(PluginCloseFlag) < 0) Failed(AudioPlugin->LastError());
    }
    // A file whose folder was removed meanwhile was written to no name.
    if (CurrentTask && !WritingPath.empty() && TaskOutputs.Unnamed(WritingPath))
        Failed(SysErrorMessage(ENOENT));
    // A whole piece is kept however the task ends: at once where its piece ended as it should (nothing
    // stopped or failed the run), else once the run goes on or the task completes.
    if (!WritingPath.empty()) TaskOutputs.Closed(WritingPath, Finished, Whole());
    WritingPath.clear();
    delete AudioPlugin;
    AudioPlugin = nullptr;
    delete Resampler;
    Resampler = nullptr;
    OutputWidth = OutputHeight = 0;
    SourceWidth = SourceHeight = 0;
    return Finished;
}

void TMainForm::NoteRunFailure(const std::string& Cause) {
    if (RunFailure.empty()) RunFailure = Cause;
}

void TMainForm::CopyConvertingPreviewFrame(const CodecFrame* Frame, std::int32_t Width, std::int32_t Height) {
    if (Busy) return;
    try {
        if (!ConvertFrame) {
            ConvertFrame = CreateFrameBuffer(Width, Height, EncodingPixelFormat);
            ConvertingPreviewWidth = Width;
            ConvertingPreviewHeight = Height;
            if (!Converter) {
                Converter = CreateColorConverter();
                if (!Converter->Init(Width, Height, EncodingPixelFormat, RGB32PixelFormat)) {
                    chkPreviewMovie->SetChecked(false);
                    return;
                }
                FreeFrameBuffer(RGB32Frame);
                RGB32Frame = CreateFrameBuffer(Width, Height, RGB32PixelFormat);
                delete ConvertingBitmap;
                ConvertingBitmap = new TBitmap32(Width, Height);
            }
        }
        if (!ConvertFrame) return;
        CopyFrame(Frame, ConvertFrame, EncodingPixelFormat, ConvertingPreviewWidth, ConvertingPreviewHeight);
        ConvertingPreviewTimer->SetEnabled(true);
    } catch (...) {
        chkPreviewMovie->SetChecked(false);
    }
}

void TMainForm::ConvertingPreviewTimerTimer(TObject*) {
    ConvertingPreviewTimer->SetEnabled(false);
    if (!CurrentTask || CurrentTask->Status != tsProcessing || !ConvertingBitmap || !Converter ||
        !ConvertFrame || !RGB32Frame)
        return;
    TBusyFlagGuard Guard(Busy);
    try {
        if (!Converter->Convert(ConvertFrame, RGB32Frame)) {
            chkPreviewMovie->SetChecked(false);
            return;
        }
        const int W = std::min(ConvertingPreviewWidth, ConvertingBitmap->Width());
        const int H = std::min(ConvertingPreviewHeight, ConvertingBitmap->Height());
        const std::size_t RowBytes = static_cast<std::size_t>(ConvertingPreviewWidth) * 4;
        for (int Row = 0; Row < H; ++Row)
            std::memcpy(ConvertingBitmap->ScanLine(Row), RGB32Frame->Data + (H - 1 - Row) * RowBytes,
                        static_cast<std::size_t>(W) * 4);
        if (PreviewImage->ScaleMode() != smResize) PreviewImage->SetScaleMode(smResize);
        PreviewImage->SetBitmap(ConvertingBitmap);
    } catch (...) {
        chkPreviewMovie->SetChecked(false);
    }
}

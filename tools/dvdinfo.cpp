// Lists the titles of a DVD and their streams as the DVD engine reports them.
//
//   dvdinfo D:\                      a drive letter of Drives.ini or an optical drive
//   dvdinfo FOLDER|IMAGE|DEVICE      a DVD folder, an image file or a disc device
//   dvdinfo FILE.IFO                 the DVD of an information file
//   dvdinfo --vob FILE.VOB...        a set of VOB/VRO files scanned as one title

#include "engine/dvd/DVDEngine.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

const char* CodecName(int Codec) {
    switch (Codec) {
    case dacAC3:
        return "Dolby AC-3";
    case dacMPEG1:
        return "MPEG-1";
    case dacMPEG2:
        return "MPEG-2";
    case dacLPCM:
        return "LPCM";
    case dacDTS:
        return "DTS";
    case dacSDDS:
        return "SDDS";
    default:
        return "Unknown";
    }
}

std::string Clock(double Seconds) {
    int s = static_cast<int>(Seconds);
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d.%02d", s / 3600, s / 60 % 60, s % 60,
                  static_cast<int>((Seconds - s) * 100));
    return text;
}

int ShowProgress(void*, const DVDScanProgress* Progress) {
    std::fprintf(stderr, "\rscanning %s (%d/%d) %d%%", Progress->FileName, Progress->FileNumber,
                 Progress->FileCount,
                 Progress->Maximum ? static_cast<int>(100LL * Progress->Position / Progress->Maximum) : 0);
    return 1;
}

int CloseProgress(void*) {
    std::fprintf(stderr, "\n");
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s D:\\ | FOLDER | IMAGE | FILE.IFO | --vob FILE...\n", argv[0]);
        return 2;
    }
    DVDEngine* engine = CreateDVDEngine();
    bool ok;
    std::string source = argv[1];
    if (source == "--vob") {
        std::vector<const char*> files(argv + 2, argv + argc);
        ok = engine->OpenVOBFiles(files.data(), static_cast<int>(files.size()), nullptr, ShowProgress,
                                  CloseProgress, nullptr);
    } else if (source.size() > 4 && strcasecmp(source.c_str() + source.size() - 4, ".ifo") == 0) {
        ok = engine->OpenIFOFile(source.c_str());
    } else {
        ok = engine->OpenDVDFolder(source.c_str());
    }
    if (!ok) {
        std::fprintf(stderr, "%s: not a readable DVD source\n", source.c_str());
        return 1;
    }

    DVDTitleInfo info;
    int titles = engine->GetTitleCount();
    std::printf("%d title%s\n", titles, titles == 1 ? "" : "s");
    for (int t = 0; t < titles; ++t) {
        engine->GetTitleInfo(t, &info);
        std::printf("Title %02d  %s  %d chapter%s  %d angle%s\n", t + 1, Clock(info.Duration).c_str(),
                    info.ChapterCount, info.ChapterCount == 1 ? "" : "s", info.AngleCount,
                    info.AngleCount == 1 ? "" : "s");
        for (int c = 0; c < info.ChapterCount; ++c)
            std::printf("  chapter %02d  %s\n", c + 1, Clock(info.ChapterLengths[c]).c_str());
        for (int a = 0; a < info.AudioCount; ++a) {
            const DVDAudioStreamInfo& s = info.Audio[a];
            std::printf("  audio %d  %s  %d Hz  %d channels  %s\n", a, CodecName(s.Codec), s.SampleRate,
                        s.Channels, s.Language[0] ? s.Language : "(no language)");
        }
        for (int s = 0; s < info.SubtitleCount; ++s)
            std::printf("  subtitle %d  %s\n", s + 1,
                        info.Subtitles[s].Language[0] ? info.Subtitles[s].Language : "(no language)");
    }
    return 0;
}

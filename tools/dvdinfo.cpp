// Lists the titles of a DVD and their streams as the DVD engine reports them, numbered from 1 as the
// conversion tools take them (Usage below).

#include "conversion/Dvdconverttask.h"
#include "engine/dvd/DVDEngine.h"
#include "tools/ClockText.h"
#include "tools/ToolArgs.h"
#include "tools/ToolTitle.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr const char* kUsage =
    "usage: dvdinfo SOURCE\n"
    "       dvdinfo --vob FILE.VOB...\n"
    "Lists the titles of a DVD: their length, chapters, audio streams and subtitles. Titles, audio\n"
    "streams and subtitles are numbered from 1, as dvdconvert and dvdvideoconvert take them.\n"
    "  SOURCE  a DVD folder (the folder that holds VIDEO_TS, or VIDEO_TS itself), an image file, a\n"
    "          disc device, an information file (.IFO), or a drive letter (D:\\) of Drives.ini\n"
    "  --vob   a set of VOB/VRO files, scanned as one title\n";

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
    if (AskedForHelp(argc, argv)) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (argc < 2) {
        std::fputs(kUsage, stderr);
        return kExitRefused;
    }
    StartTool();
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
    if (!ok) return SourceRefused(engine, "dvdinfo", source.c_str());

    DVDTitleInfo info;
    bool outOfFiles = false; // a title could not be listed for a limit on open files
    int titles = engine->GetTitleCount();
    std::printf("%d title%s\n", titles, titles == 1 ? "" : "s");
    for (int t = 0; t < titles; ++t) {
        // A title of a set whose information cannot be read keeps its number, and has nothing else.
        if (const char* failure = engine->GetTitleFailure(t); failure && *failure) {
            std::printf("Title %02d  cannot be read: %s\n", t + 1, failure);
            outOfFiles = outOfFiles || ToldOutOfFiles(failure);
            continue;
        }
        engine->GetTitleInfo(t, &info);
        std::printf("Title %02d  %s  %d chapter%s  %d angle%s\n", t + 1, ClockText(info.Duration).c_str(),
                    info.ChapterCount, info.ChapterCount == 1 ? "" : "s", info.AngleCount,
                    info.AngleCount == 1 ? "" : "s");
        for (int c = 0; c < info.ChapterCount; ++c)
            std::printf("  chapter %02d  %s\n", c + 1, ClockText(info.ChapterLengths[c]).c_str());
        // The streams as the settings panel names them, by the numbers the conversion tools take.
        std::vector<std::string> audio = AudioStreamTexts(info);
        for (std::size_t a = 0; a < audio.size(); ++a)
            std::printf("  audio %zu  %s\n", a + 1, audio[a].c_str());
        std::vector<std::string> subtitles = SubtitleStreamTexts(info);
        for (std::size_t s = 1; s < subtitles.size(); ++s)
            std::printf("  subtitle %zu  %s\n", s, subtitles[s].c_str());
    }
    // The disc was not listed whole, and not for its own fault.
    return outOfFiles ? kExitOutOfFiles : 0;
}

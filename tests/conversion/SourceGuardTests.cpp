// Nothing is written over the DVD being converted: every way of giving a source (the folder that
// holds VIDEO_TS, VIDEO_TS itself in any case, an information file, a flat folder of a disc's files,
// an image, a VOB of a set) against every way of naming a file of it or a place in its folder (its own
// name, another spelling through "..", a link to it, a hard link elsewhere, a linked folder, a folder
// not made yet), and the places beside the disc that stay open to outputs.
#include "conversion/SourceGuard.h"

#include "tests/support/TempFolder.h"
#include "tests/support/TestPaths.h"

#include <ctime>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A disc's files: only their names and places matter here.
void MakeDiscFiles(const fs::path& Folder) {
    fs::create_directories(Folder);
    for (const char* Name : {"VIDEO_TS.IFO", "VIDEO_TS.BUP", "VTS_01_0.IFO", "VTS_01_0.BUP", "VTS_01_1.VOB"})
        std::ofstream(Folder / Name) << Name;
}

TEST(SourceGuard, NoSpellingOfTheDiscsFilesOrFolderIsWrittenAndTheirNeighboursAre) {
    testing_support::TempFolder Root;
    const fs::path Dir = Root.Path();
    // The disc: dvd/VIDEO_TS; a copy spelled in lower case; a flat copy; an image; a VOB set apart.
    const fs::path Dvd = Dir / "dvd", VideoTs = Dvd / "VIDEO_TS";
    MakeDiscFiles(VideoTs);
    fs::create_directories(Dvd / "AUDIO_TS");
    const fs::path Lower = Dir / "lower", LowerTs = Lower / "video_ts";
    MakeDiscFiles(LowerTs);
    const fs::path Flat = Dir / "flat";
    MakeDiscFiles(Flat);
    std::ofstream(Dir / "disc.iso") << "image";
    fs::create_directories(Dir / "vobs");
    std::ofstream(Dir / "vobs" / "movie.vob") << "vob";
    // Other names of the disc's files and folder.
    fs::create_symlink(VideoTs / "VTS_01_0.IFO", Dir / "link.wav");
    fs::create_hard_link(VideoTs / "VTS_01_0.BUP", Dir / "hard.wav");
    fs::create_directory_symlink(VideoTs, Dir / "linked-folder");

    struct Source {
        const char* Name;
        std::vector<std::string> Paths;
    };
    const Source Disc[] = {
        {"the folder that holds VIDEO_TS", {Dvd.string()}},
        {"the folder, with a slash", {Dvd.string() + "/"}},
        {"VIDEO_TS itself", {VideoTs.string()}},
        {"its information file", {(VideoTs / "VIDEO_TS.IFO").string()}},
        {"a VOB of it, as a VOB set", {(VideoTs / "VTS_01_1.VOB").string()}},
    };
    // Outputs over the disc, however named.
    const std::string Over[] = {
        (VideoTs / "VTS_01_0.IFO").string(),
        (VideoTs / "VTS_01_1.VOB").string(),
        (VideoTs / "new.wav").string(),
        (VideoTs / "vts_02_1.vob").string(),
        (VideoTs / "sub" / "not-made" / "x.wav").string(),
        (Dvd / "AUDIO_TS" / ".." / "VIDEO_TS" / "x.wav").string(),
        (Dir / "link.wav").string(),
        (Dir / "hard.wav").string(),
        (Dir / "linked-folder" / "x.wav").string(),
    };
    // Outputs beside it.
    const std::string Beside[] = {
        (Dvd / "title.wav").string(),
        (Dir / "title.wav").string(),
        (Dir / "out" / "not-made" / "title.wav").string(),
    };
    for (const Source& S : Disc) {
        SCOPED_TRACE(S.Name);
        for (const std::string& Output : Over) {
            const std::string Why = OutputOverSource(Output, S.Paths);
            EXPECT_NE(Why, "") << Output;
            EXPECT_EQ(Why.rfind(Output + " ", 0), 0u) << "the output named first: " << Why;
            EXPECT_NE(Why.find("a conversion never writes over its DVD"), std::string::npos) << Why;
        }
        for (const std::string& Output : Beside)
            EXPECT_EQ(OutputOverSource(Output, S.Paths), "") << Output;
    }

    // The disc spelled in lower case, and a flat one: their folders are the disc's own.
    EXPECT_NE(OutputOverSource((LowerTs / "x.wav").string(), {Lower.string()}), "");
    EXPECT_EQ(OutputOverSource((Lower / "x.wav").string(), {Lower.string()}), "");
    EXPECT_NE(OutputOverSource((Flat / "x.wav").string(), {Flat.string()}), "");
    EXPECT_NE(OutputOverSource((Flat / "VTS_01_1.VOB").string(), {(Flat / "VIDEO_TS.IFO").string()}), "");
    // An image or a VOB set is its files alone: what lies beside them is no disc's.
    const std::string Image = (Dir / "disc.iso").string();
    EXPECT_EQ(OutputOverSource(Image, {Image}), Image + " is a file of the DVD being converted: a conversion "
                                                        "never writes over its DVD");
    EXPECT_EQ(OutputOverSource((Dir / "disc.wav").string(), {Image}), "");
    const std::string Vob = (Dir / "vobs" / "movie.vob").string();
    EXPECT_NE(OutputOverSource(Vob, {(Dir / "other.vob").string(), Vob}), "");
    EXPECT_EQ(OutputOverSource((Dir / "vobs" / "movie.wav").string(), {Vob}), "");
    // The messages: the file named once where the output is its own name, the disc's file where not.
    EXPECT_EQ(OutputOverSource((VideoTs / "VTS_01_0.IFO").string(), {Dvd.string()}),
              (VideoTs / "VTS_01_0.IFO").string() +
                  " is a file of the DVD being converted: a conversion never writes over its DVD");
    EXPECT_EQ(OutputOverSource((Dir / "hard.wav").string(), {Dvd.string()}),
              (Dir / "hard.wav").string() + " is a file of the DVD being converted (" +
                  (VideoTs / "VTS_01_0.BUP").string() + "): a conversion never writes over its DVD");
    // A source that is not there guards nothing, and refuses nothing.
    EXPECT_EQ(OutputOverSource((Dir / "x.wav").string(), {(Dir / "gone").string()}), "");
}

// Without knowing the disc: no output under a DVD file's name, nor into a folder that holds a DVD's
// information files (a copy here, as another view of the disc shows under other inodes), nor into one
// made or to be made inside such a VIDEO_TS folder; and every ordinary output folder and name stays
// open, those of names near a DVD file's among them, and a folder to be made beside a DVD's files. The
// source, elsewhere, tells nothing of these.
TEST(SourceGuard, ADvdsFolderOrNameIsRefusedWhateverTheSource) {
    testing_support::TempFolder Root;
    const fs::path Dir = Root.Path();
    const fs::path Copy = Dir / "copy", CopyTs = Copy / "VIDEO_TS", Backups = Dir / "backups";
    MakeDiscFiles(CopyTs);
    fs::create_directories(CopyTs / "sub");
    fs::create_directories(Backups);
    std::ofstream(Backups / "vts_01_0.bup") << "backup";
    const fs::path Empty = Dir / "empty" / "VIDEO_TS", Vobs = Dir / "vobs", Near = Dir / "near";
    fs::create_directories(Empty);
    fs::create_directories(Vobs);
    std::ofstream(Vobs / "VTS_01_1.VOB") << "vob";
    fs::create_directories(Near);
    for (const char* Name : {"VIDEO_TS.IFO.wav", "vts_01_0.ifo.txt", "VTS_1_0.IFO", "VIDEO_TS.BAK"})
        std::ofstream(Near / Name) << Name;
    fs::create_symlink(CopyTs / "VTS_01_0.IFO", Dir / "link.wav");
    const std::vector<std::string> Source = {(Dir / "elsewhere" / "dvd").string()};

    const std::string Refused[] = {
        (Dir / "out" / "VTS_01_0.IFO").string(),
        (Dir / "out" / "vts_02_1.vob").string(),
        (Dir / "out" / "Video_Ts.Bup").string(),
        (Dir / "link.wav").string(),
        (CopyTs / "title.wav").string(),
        (CopyTs / "not-made" / "title.wav").string(),
        (CopyTs / "sub" / "title.wav").string(),
        (Backups / "title.wav").string(),
        CopyTs.string(),
        CopyTs.string() + "/",
    };
    for (const std::string& Output : Refused)
        EXPECT_NE(OutputOverSource(Output, Source), "") << Output;
    const std::string Open[] = {
        (Copy / "title.wav").string(),
        (Empty / "title.wav").string(),
        (Vobs / "title.wav").string(),
        (Near / "title.wav").string(),
        (Dir / "VIDEO_TS.mp3").string(),
        (Dir / "VTS_01_0.IFO.wav").string(),
        (Dir / "out" / "VTS_1_1.VOB").string(),
        Empty.string(),
        (Backups / "not-made" / "title.wav").string(),
    };
    for (const std::string& Output : Open)
        EXPECT_EQ(OutputOverSource(Output, Source), "") << Output;

    EXPECT_EQ(OutputInDiscFolder((Dir / "out" / "VTS_01_0.IFO").string()),
              (Dir / "out" / "VTS_01_0.IFO").string() +
                  " has the name of a DVD's file: a conversion never writes under a DVD file's name");
}

// A file named as a DVD's information file is told as what it is: a folder that holds a readable one
// holds a DVD's files; one that holds only a stray file of such a name (a text file, an empty one)
// holds that, which is no information file, and is refused all the same. Where it holds both, the
// readable one is named, whatever order the folder lists them in.
TEST(SourceGuard, AFileNamedAsAnInformationFileIsToldAsWhatItIs) {
    testing_support::TempFolder Root;
    const fs::path Ifo =
        fs::path(testing_support::DvdDir()) / "tests" / "multi" / "VIDEO_TS" / "VTS_01_0.IFO";
    const std::string Never = "a conversion never writes beside a file of that name";
    const struct {
        const char* Name;
        std::vector<std::pair<const char*, std::optional<std::string>>>
            Files;        // a name and its bytes, or a real one
        std::string Held; // what the folder is told to hold
        std::string Why;
    } Cases[] = {
        {"a stray text file",
         {{"VTS_01_0.IFO", "not dvd\n"}},
         "a file named VTS_01_0.IFO, as a DVD's information file is named, though it is not one (it is 8 "
         "bytes: the file is shorter than one sector)",
         Never},
        {"an empty backup",
         {{"video_ts.bup", std::string()}},
         "a file named video_ts.bup, as a DVD's information file is named, though it is not one (it is "
         "empty)",
         Never},
        {"a sector of zeros",
         {{"VTS_02_0.IFO", std::string(2048, '\0')}},
         "a file named VTS_02_0.IFO, as a DVD's information file is named, though it is not one (it is 2048 "
         "bytes: the file has no information signature)",
         Never},
        {"a real one",
         {{"VTS_01_0.IFO", std::nullopt}},
         "a DVD's files (VTS_01_0.IFO)",
         "a conversion never writes into a DVD's folder, whichever way it is reached"},
        {"a real one after a stray one by name",
         {{"VIDEO_TS.IFO", "stray"}, {"VTS_01_0.IFO", std::nullopt}},
         "a DVD's files (VTS_01_0.IFO)",
         "a conversion never writes into a DVD's folder, whichever way it is reached"},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        const fs::path Folder = Root / C.Name;
        fs::create_directories(Folder);
        for (const auto& [Name, Bytes] : C.Files) {
            if (Bytes)
                std::ofstream(Folder / Name, std::ios::binary) << *Bytes;
            else
                fs::copy_file(Ifo, Folder / Name);
        }
        const std::string Output = (Folder / "title.wav").string();
        EXPECT_EQ(OutputInDiscFolder(Output),
                  Output + " lies in " + Folder.string() + ", which holds " + C.Held + ": " + C.Why);
        // The folder itself, as the window's output folder.
        EXPECT_EQ(OutputInDiscFolder(Folder.string()), Folder.string() + " holds " + C.Held + ": " + C.Why);
    }
}

// Another view of the source's folder shows its files under another device and inode, but with their
// size, modification time (as finely as the view keeps times: to the second through sshfs, in steps of
// 100 ns on a share of another system, of 2 s on a FAT medium) and bytes: an existing output that shows
// all three of a source's file is taken for it, and one that differs in any is another file (a time
// further apart than any view's step, a byte anywhere the comparison reads). A DVD image is refused
// whatever the source and whatever its name; a file named as an image that is none is not.
TEST(SourceGuard, AFileShowingTheSourcesFileOrAnyDvdImageIsNotWrittenOver) {
    testing_support::TempFolder Root;
    const fs::path Dir = Root.Path();
    const fs::path Vob = Dir / "movie.vob";
    {
        std::string Bytes(700 * 1024, '\0');
        for (std::size_t I = 0; I < Bytes.size(); ++I)
            Bytes[I] = static_cast<char>(I * 7 + I / 4096);
        std::ofstream(Vob, std::ios::binary) << Bytes;
    }
    // A time told to the nanosecond, as this system keeps it.
    constexpr time_t kSeconds = 1700000001;
    constexpr long kNanoseconds = 123456789;
    const auto Touch = [](const fs::path& File, time_t Seconds, long Nanoseconds) {
        const timespec Times[2] = {{Seconds, Nanoseconds}, {Seconds, Nanoseconds}};
        ASSERT_EQ(::utimensat(AT_FDCWD, File.c_str(), Times, 0), 0);
    };
    Touch(Vob, kSeconds, kNanoseconds);
    const auto CopyOf = [&](const char* Name, time_t Seconds, long Nanoseconds, std::streamoff Changed) {
        const fs::path Copy = Dir / Name;
        fs::copy_file(Vob, Copy);
        if (Changed >= 0) {
            std::fstream Bytes(Copy, std::ios::in | std::ios::out | std::ios::binary);
            Bytes.seekp(Changed);
            Bytes.put('!');
        }
        Touch(Copy, Seconds, Nanoseconds);
        return Copy.string();
    };
    const std::streamoff Size = static_cast<std::streamoff>(fs::file_size(Vob));
    for (const std::string& Shown :
         {CopyOf("shown.vob", kSeconds, kNanoseconds, -1), CopyOf("seconds.vob", kSeconds, 0, -1),
          CopyOf("ticks.vob", kSeconds, kNanoseconds / 100 * 100, -1),
          CopyOf("two-seconds.vob", kSeconds - 1, 0, -1)})
        EXPECT_EQ(OutputOverSource(Shown, {Vob.string()}),
                  Shown + " shows " + Vob.string() +
                      " of the DVD being converted, another way or as a copy (the same size, modification "
                      "time and content): a conversion never writes over its DVD");
    for (const std::string& Other :
         {CopyOf("later.vob", kSeconds + 3, kNanoseconds, -1),
          CopyOf("nanosecond.vob", kSeconds, kNanoseconds + 1, -1),
          CopyOf("middle.vob", kSeconds, kNanoseconds, Size / 2), CopyOf("end.vob", kSeconds, 0, Size - 1),
          CopyOf("start.vob", kSeconds, kNanoseconds, 0)})
        EXPECT_EQ(OutputOverSource(Other, {Vob.string()}), "") << Other;

    const std::string Image = (Dir / "backup.bin").string();
    fs::copy_file(fs::path(testing_support::DvdDir()) / "tests" / "multi.iso", Image);
    const std::string Refused =
        Image + " is a DVD image (it holds VIDEO_TS.IFO): a conversion never writes over a DVD";
    EXPECT_EQ(OutputOverSource(Image, {(Dir / "elsewhere").string()}), Refused);
    EXPECT_EQ(OutputOverSource(Image, {Vob.string()}), Refused);
    const std::string Zeros = (Dir / "zeros.iso").string();
    std::ofstream(Zeros, std::ios::binary) << std::string(1 << 20, '\0');
    EXPECT_EQ(OutputOverSource(Zeros, {Vob.string()}), "");
}

} // namespace

// The Musepack plug-in: SV8 files written by the system's Musepack encoder program (mpcenc), which
// reads a RIFF WAVE stream on its standard input while the conversion runs. Driving the program keeps
// the psychoacoustic model and the bitstream writer those of the format's reference encoder, which
// no library on this platform offers; the tags go in as its APE tag options.
#include "engine/plugins/OutputFile.h"
#include "engine/plugins/PluginBase.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace plugin {
namespace {

enum : int32_t { kQuality = 0 };
constexpr int32_t kDefaultQuality = 500; // the encoder's own default, "standard"
constexpr int32_t kMinQuality = 1;
constexpr int32_t kMaxQuality = 1000;
constexpr double kQualityScale = 100.0; // the pair carries the quality times 100
constexpr int kChannels = 2;
constexpr int kBitsPerSample = 16;
// The rates the format codes.
constexpr std::array kRates = {32000, 37800, 44100, 48000};
// A stream's length is unknown when the header goes out; the encoder reads to the end of its input.
constexpr uint32_t kUnknownSize = 0xFFFFFFFF;
constexpr const char* kProgram = "mpcenc";
constexpr TagKeys kApeKeys = {"Title", "Artist", "Album", "Year", "Genre"};

std::vector<uint8_t> StreamingWaveHeader(int Rate) {
    constexpr uint32_t kFormatSize = 16;
    constexpr uint16_t kPcm = 1;
    const uint16_t blockAlign = kChannels * kBitsPerSample / 8;
    ByteBuffer b;
    b.Text("RIFF").U32LE(kUnknownSize).Text("WAVE");
    b.Text("fmt ").U32LE(kFormatSize).U16LE(kPcm).U16LE(kChannels).U32LE(uint32_t(Rate));
    b.U32LE(uint32_t(Rate) * blockAlign).U16LE(blockAlign).U16LE(kBitsPerSample);
    b.Text("data").U32LE(kUnknownSize);
    return b.Data();
}

// The encoder program with its input connected to this object. The input is a socket rather than a
// pipe so that a program that died makes writes fail with an error instead of a SIGPIPE that would
// end the application.
class EncoderProcess {
public:
    explicit EncoderProcess(std::vector<std::string> Args) {
        int fds[2];
        if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0)
            throw EncoderError(std::string("socketpair: ") + std::strerror(errno));
        FInput = fds[0];
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDIN_FILENO);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        std::vector<char*> argv;
        for (auto& a : Args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        int rc = posix_spawnp(&FPid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        if (rc != 0) {
            close(FInput);
            throw EncoderError(std::string("cannot start ") + Args[0] + ": " + std::strerror(rc));
        }
    }

    ~EncoderProcess() { Wait(); }

    EncoderProcess(const EncoderProcess&) = delete;
    EncoderProcess& operator=(const EncoderProcess&) = delete;

    void Write(const void* Data, size_t Size) {
        auto p = static_cast<const uint8_t*>(Data);
        while (Size > 0) {
            ssize_t n = send(FInput, p, Size, MSG_NOSIGNAL);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) throw EncoderError("the Musepack encoder stopped reading");
            p += n;
            Size -= size_t(n);
        }
    }

    // Ends the input and waits for the program; true when it finished its file.
    bool Wait() {
        if (FInput >= 0) {
            close(FInput);
            FInput = -1;
        }
        if (FPid > 0) {
            int status = 0;
            while (waitpid(FPid, &status, 0) < 0 && errno == EINTR) {
            }
            FPid = -1;
            FSucceeded = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        }
        return FSucceeded;
    }

private:
    int FInput = -1;
    pid_t FPid = -1;
    bool FSucceeded = false;
};

class MusepackEncoder : public AudioEncoder {
public:
    AudioFormatDesc Open(const OpenRequest& R) override {
        int32_t quality = R.Settings.Get(kQuality, kDefaultQuality);
        if (quality < kMinQuality || quality > kMaxQuality)
            throw EncoderError("Musepack quality out of range");
        int rate = NearestRate(kRates, R.Input.SampleRate);
        // The program reports an output it cannot write only once it has read its input; creating the
        // file here makes Open fail as every plug-in's does.
        OutputFile(R.Path).Close();
        char qualityText[16];
        std::snprintf(qualityText, sizeof qualityText, "%.2f", quality / kQualityScale);
        std::vector<std::string> args = {kProgram, "--silent", "--overwrite", "--quality", qualityText};
        for (const auto& tag : TagEntries(R.TagTexts, kApeKeys)) {
            args.push_back("--tag");
            args.push_back(std::string(tag.Key) + "=" + tag.Value);
        }
        args.push_back("-");
        // A name that starts with "-" would read as an option, and "-" alone as the standard output.
        args.push_back(R.Path.rfind('-', 0) == 0 ? "./" + R.Path : R.Path);
        FProcess = std::make_unique<EncoderProcess>(std::move(args));
        std::vector<uint8_t> header = StreamingWaveHeader(rate);
        FProcess->Write(header.data(), header.size());
        return Format16(kLayoutInterleaved, rate, kChannels);
    }

    void Encode(const SampleView& S) override {
        FProcess->Write(S.Interleaved, size_t(S.Frames) * kChannels * sizeof(int16_t));
    }

    void Finish() override {
        if (!FProcess->Wait()) throw EncoderError("the Musepack encoder failed");
    }

private:
    std::unique_ptr<EncoderProcess> FProcess;
};

} // namespace
} // namespace plugin

VANTLOR_EXPORT_ENCODER(plugin::MusepackEncoder)

// The Musepack plug-in: SV8 files written by the system's Musepack encoder program (mpcenc), which
// reads a RIFF WAVE stream on its standard input while the conversion runs. Driving the program keeps
// the psychoacoustic model and the bitstream writer those of the format's reference encoder, which
// no library on this platform offers; the tags go in as its APE tag options. The program takes an
// output named on its command line only where the name ends in ".mpc" (any other name it reads as one
// more input, and ends): it writes to its standard output instead, which is the file the plug-in was
// given, opened here, so that a file of any name is written.
#include "engine/plugins/OutputFile.h"
#include "engine/plugins/PluginBase.h"
#include "platform/core/SystemErrorText.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace plugin {
namespace {

enum : int32_t { kQuality = 0 };
constexpr double kQualityScale = 100.0; // the pair carries the quality times 100
constexpr int kChannels = 2;
constexpr int kBitsPerSample = 16;
// The rates the format codes.
constexpr std::array kRates = {32000, 37800, 44100, 48000};
// A stream's length is unknown when the header goes out; the encoder reads to the end of its input.
constexpr uint32_t kUnknownSize = 0xFFFFFFFF;
constexpr const char* kProgram = "mpcenc";
constexpr TagKeys kApeKeys = {"Title", "Artist", "Album", "Year", "Genre"};

// The stream's layout: a magic word, then packets of a two-letter key and a size that counts the
// whole packet, written 7 bits a byte with the high bit set on all bytes but the last; the stream
// ends with its end packet, which an APE tag may follow.
constexpr char kStreamMagic[] = "MPCK";
constexpr char kEndKey[] = "SE";
constexpr int kMaxSizeBytes = 8;
constexpr char kApeFooterId[] = "APETAGEX";
constexpr std::streamoff kApeFooterSize = 32;

// True when the file at Path holds a whole stream: its packets chain up to the end packet inside
// the file, and whatever follows is a whole APE tag. The program reports no failed write.
bool WholeStream(const std::string& Path) {
    std::ifstream in(Path, std::ios::binary);
    char magic[4] = {};
    if (!in.read(magic, sizeof magic) || std::memcmp(magic, kStreamMagic, sizeof magic) != 0) return false;
    in.seekg(0, std::ios::end);
    const std::streamoff fileSize = in.tellg();
    std::streamoff at = sizeof magic;
    while (at < fileSize) {
        in.seekg(at);
        char key[2] = {};
        if (!in.read(key, sizeof key)) return false;
        std::streamoff size = 0;
        int sizeBytes = 0;
        for (int byte = 0x80; byte & 0x80; ++sizeBytes) {
            if (sizeBytes == kMaxSizeBytes || (byte = in.get()) == EOF) return false;
            size = (size << 7) | (byte & 0x7F);
        }
        if (size < std::streamoff(sizeof key) + sizeBytes || size > fileSize - at) return false;
        at += size;
        if (std::memcmp(key, kEndKey, sizeof key) != 0) continue;
        if (at == fileSize) return true;
        if (fileSize - at < kApeFooterSize) return false;
        char footer[sizeof kApeFooterId - 1] = {};
        in.seekg(fileSize - kApeFooterSize);
        return in.read(footer, sizeof footer) && std::memcmp(footer, kApeFooterId, sizeof footer) == 0;
    }
    return false;
}

// Why writes to the file at Path fail: the cause the system gives for one more byte, which is taken
// back when it could be written after all.
std::string WriteFailureCause(const std::string& Path) {
    int fd = open(Path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0) return SystemErrorText(errno);
    struct stat info {};
    std::string cause = "the file was cut short";
    const char probe = 0;
    if (fstat(fd, &info) != 0 || write(fd, &probe, 1) != 1)
        cause = SystemErrorText(errno);
    else if (ftruncate(fd, info.st_size) != 0)
        cause = SystemErrorText(errno);
    close(fd);
    return cause;
}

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

// The last line the program wrote to its error stream (held in the file Fd), without the colours it
// paints its words with: its own account of why it stopped.
std::string LastWords(int Fd) {
    std::string text;
    char chunk[512];
    for (off_t at = 0;;) {
        const ssize_t n = pread(Fd, chunk, sizeof chunk, at);
        if (n <= 0) break;
        text.append(chunk, size_t(n));
        at += n;
    }
    std::string plain;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\033' && i + 1 < text.size() && text[i + 1] == '[') {
            i = text.find_first_of("ABCDEFGHJKSTfmsu", i + 2);
            if (i == std::string::npos) break;
            continue;
        }
        plain += text[i] == '\r' ? '\n' : text[i];
    }
    size_t end = plain.find_last_not_of(" \n\t");
    if (end == std::string::npos) return "";
    const size_t start = plain.find_last_of('\n', end);
    return plain.substr(start == std::string::npos ? 0 : start + 1,
                        end - (start == std::string::npos ? 0 : start + 1) + 1);
}

// The encoder program with its input connected to this object and its output the file Output (an open
// descriptor, which the program writes from its start). The input is a socket rather than a pipe so
// that a program that died makes writes fail with an error instead of a SIGPIPE that would end the
// application. What it says on its error stream is kept, to tell why it stopped.
class EncoderProcess {
public:
    EncoderProcess(std::vector<std::string> Args, int Output) {
        FWords = memfd_create("mpcenc-stderr", MFD_CLOEXEC);
        if (FWords < 0)
            throw EncoderError(std::string("cannot start ") + Args[0] + ": " + SystemErrorText(errno));
        int fds[2];
        if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) {
            const int error = errno;
            close(FWords);
            throw EncoderError(std::string("cannot start ") + Args[0] + ": " + SystemErrorText(error));
        }
        FInput = fds[0];
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, Output, STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, FWords, STDERR_FILENO);
        std::vector<char*> argv;
        for (auto& a : Args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        int rc = posix_spawnp(&FPid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        if (rc != 0) {
            close(FInput);
            close(FWords);
            throw EncoderError(std::string("cannot start ") + Args[0] + ": " + SystemErrorText(rc));
        }
    }

    ~EncoderProcess() {
        Wait();
        close(FWords);
    }

    EncoderProcess(const EncoderProcess&) = delete;
    EncoderProcess& operator=(const EncoderProcess&) = delete;

    void Write(const void* Data, size_t Size) {
        auto p = static_cast<const uint8_t*>(Data);
        while (Size > 0) {
            ssize_t n = send(FInput, p, Size, MSG_NOSIGNAL);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                // It ended, or closed its input: why, as it said it, or as its end tells it.
                Wait();
                throw EncoderError("the Musepack encoder stopped reading: " + Cause());
            }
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
            FStatus = status;
            FSucceeded = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        }
        return FSucceeded;
    }

    // Why the program that ended (Wait) did not finish: its last words, else how it ended.
    std::string Cause() const {
        const std::string said = LastWords(FWords);
        if (!said.empty()) return said;
        if (WIFSIGNALED(FStatus)) return std::string("it was ended by ") + strsignal(WTERMSIG(FStatus));
        return "it ended with status " + std::to_string(WIFEXITED(FStatus) ? WEXITSTATUS(FStatus) : -1);
    }

private:
    int FInput = -1;
    int FWords = -1; // its error stream
    pid_t FPid = -1;
    int FStatus = 0;
    bool FSucceeded = false;
};

class MusepackEncoder : public AudioEncoder {
public:
    AudioFormatDesc Open(const OpenRequest& R) override {
        int32_t quality = R.Settings.Get(kQuality);
        int rate = NearestRate(kRates, R.Input.SampleRate);
        // Creating the file here makes Open fail as every plug-in's does where it cannot be written.
        OutputFile(R.Path).Close();
        const int output = open(R.Path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
        if (output < 0) throw EncoderError("cannot open " + R.Path + ": " + SystemErrorText(errno));
        char qualityText[16];
        std::snprintf(qualityText, sizeof qualityText, "%.2f", quality / kQualityScale);
        std::vector<std::string> args = {kProgram, "--silent", "--quality", qualityText};
        for (const auto& tag : TagEntries(R.TagTexts, kApeKeys)) {
            args.push_back("--tag");
            args.push_back(std::string(tag.Key) + "=" + tag.Value);
        }
        // From its standard input to its standard output: the file, whatever its name.
        args.push_back("-");
        args.push_back("-");
        FPath = R.Path;
        try {
            FProcess = std::make_unique<EncoderProcess>(std::move(args), output);
        } catch (...) {
            close(output);
            throw;
        }
        close(output);
        std::vector<uint8_t> header = StreamingWaveHeader(rate);
        FProcess->Write(header.data(), header.size());
        return Format16(kLayoutInterleaved, rate, kChannels);
    }

    void Encode(const SampleView& S) override {
        FProcess->Write(S.Interleaved, size_t(S.Frames) * kChannels * sizeof(int16_t));
    }

    void Finish() override {
        if (!FProcess->Wait()) throw EncoderError("the Musepack encoder failed: " + FProcess->Cause());
        // The program ends with success when its writes failed (a full disk, a file-size limit).
        if (!WholeStream(FPath))
            throw EncoderError("the Musepack encoder could not write the file: " + WriteFailureCause(FPath));
    }

private:
    std::string FPath;
    std::unique_ptr<EncoderProcess> FProcess;
};

} // namespace
} // namespace plugin

VANTLOR_EXPORT_ENCODER(plugin::MusepackEncoder, "Encoder_Musepack")

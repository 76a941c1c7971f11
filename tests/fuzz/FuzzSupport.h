// What the fuzz targets share: a private scratch folder per process and whole-file writes, for the
// parsers that read their input from disk.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#define VANTLOR_FUZZ_LSAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VANTLOR_FUZZ_LSAN 1
#endif
#endif
#ifdef VANTLOR_FUZZ_LSAN
#include <sanitizer/lsan_interface.h>
#endif

namespace fuzz {

// A folder of this process under the temporary folder, made on first use and emptied on exit.
inline const std::filesystem::path& ScratchFolder() {
    static const struct Scratch {
        std::filesystem::path Path;
        Scratch()
            : Path(std::filesystem::temp_directory_path() / ("vantlor-fuzz-" + std::to_string(::getpid()))) {
            std::filesystem::create_directories(Path);
        }
        ~Scratch() {
            std::error_code ignored;
            std::filesystem::remove_all(Path, ignored);
        }
    } scratch;
    return scratch.Path;
}

inline void WriteFile(const std::filesystem::path& Path, const std::uint8_t* Data, std::size_t Size) {
    std::ofstream out(Path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(Data), static_cast<std::streamsize>(Size));
}

// While one lives, what is allocated is never reported as leaked: for a library's one-time set-up
// that keeps its blocks where the leak checker cannot see them.
struct LeakCheckPause {
    LeakCheckPause() {
#ifdef VANTLOR_FUZZ_LSAN
        __lsan_disable();
#endif
    }
    ~LeakCheckPause() {
#ifdef VANTLOR_FUZZ_LSAN
        __lsan_enable();
#endif
    }
    LeakCheckPause(const LeakCheckPause&) = delete;
    LeakCheckPause& operator=(const LeakCheckPause&) = delete;
};

} // namespace fuzz

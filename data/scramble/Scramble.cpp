// Build-time tool: writes the environment file by XOR-ing every byte of its source with the
// environment key. The scrambling is its own inverse, so the same tool also unscrambles.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace {
constexpr unsigned char kEnvironmentKey = 0xD6;
}

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <source> <target>\n", argv[0]);
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (char& c : bytes)
        c = static_cast<char>(static_cast<unsigned char>(c) ^ kEnvironmentKey);
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}

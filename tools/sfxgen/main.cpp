// sfxgen: renders every sound of the game and writes each as NAME.ogg (see README.md).
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "tools/sfxgen/catalogue.h"
#include "tools/sfxgen/ogg_encoder.h"

namespace {

int Usage() {
    std::fprintf(stderr, "usage: sfxgen --out DIR | --list\n");
    return 2;
}

bool WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    // Written beside and renamed, so a build interrupted mid-write never leaves a torn sound behind.
    const std::filesystem::path tmp = path.string() + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) return false;
    }
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    return !ec;
}

}  // namespace

int main(int argc, char** argv) {
    std::string outDir;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--list") == 0) {
            for (const sfxgen::Sound& s : sfxgen::Catalogue()) std::printf("%s\n", s.name.c_str());
            return 0;
        }
        if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc) {
            outDir = argv[++i];
            continue;
        }
        return Usage();
    }
    if (outDir.empty()) return Usage();
    std::error_code ec;
    std::filesystem::create_directories(outDir, ec);
    for (const sfxgen::Sound& s : sfxgen::Catalogue()) {
        const sfxgen::Samples samples = s.render(s.rate);
        // The loop is long and soft: a lower quality keeps it small without audible loss.
        const float quality = s.loop ? 0.2f : 0.5f;
        const auto bytes = sfxgen::EncodeOggVorbis(samples, s.rate, quality, s.name);
        const auto path = std::filesystem::path(outDir) / (s.name + ".ogg");
        if (bytes.empty() || !WriteFile(path, bytes)) {
            std::fprintf(stderr, "sfxgen: could not write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}

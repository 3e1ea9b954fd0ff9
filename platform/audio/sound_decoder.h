// Decoding of Ogg Vorbis sounds into 16-bit samples, with stb_vorbis (which also builds for the web).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace cubi {

struct DecodedSound {
    int channels = 0;
    int rate = 0;
    std::vector<std::int16_t> samples;  // interleaved
    std::size_t frames() const {
        return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0;
    }
};

// False with a reason when the bytes are no Ogg Vorbis stream or the file cannot be read.
bool DecodeOggVorbis(const std::vector<std::uint8_t>& bytes, DecodedSound& out, std::string& error);
bool DecodeOggVorbisFile(const std::string& path, DecodedSound& out, std::string& error);

}  // namespace cubi

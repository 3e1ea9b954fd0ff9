// Ogg Vorbis decoding through stb_vorbis.
#include "platform/audio/sound_decoder.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

namespace cubi {

bool DecodeOggVorbis(const std::vector<std::uint8_t>& bytes, DecodedSound& out, std::string& error) {
    out = {};
    if (bytes.empty()) return error = "empty file", false;
    int channels = 0, rate = 0;
    short* pcm = nullptr;
    const int frames =
        stb_vorbis_decode_memory(bytes.data(), static_cast<int>(bytes.size()), &channels, &rate, &pcm);
    if (frames < 0 || !pcm || channels <= 0) {
        std::free(pcm);
        return error = "not an Ogg Vorbis stream", false;
    }
    out.channels = channels;
    out.rate = rate;
    out.samples.assign(pcm, pcm + static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels));
    std::free(pcm);
    return true;
}

bool DecodeOggVorbisFile(const std::string& path, DecodedSound& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return error = "cannot open " + path, false;
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!DecodeOggVorbis(bytes, out, error)) return error = path + ": " + error, false;
    return true;
}

}  // namespace cubi

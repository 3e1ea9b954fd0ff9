// Ogg Vorbis decoding through stb_vorbis.
#include "platform/audio/sound_decoder.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

namespace cubi {

// Decodes the whole stream in one go. The result is cleared first, so a failed call leaves it
// empty rather than holding an earlier sound.
bool DecodeOggVorbis(const std::vector<std::uint8_t>& bytes, DecodedSound& out, std::string& error) {
    out = {};
    if (bytes.empty()) return error = "empty file", false;
    int channels = 0, rate = 0;
    short* pcm = nullptr;
    // The library allocates the samples with malloc and hands them over, so each path below frees
    // them. A negative count means failure.
    const int frames =
        stb_vorbis_decode_memory(bytes.data(), static_cast<int>(bytes.size()), &channels, &rate, &pcm);
    if (frames < 0 || !pcm || channels <= 0) {
        std::free(pcm);
        return error = "not an Ogg Vorbis stream", false;
    }
    out.channels = channels;
    out.rate = rate;
    // The count is per channel: 1000 stereo frames copy 2000 samples.
    out.samples.assign(pcm, pcm + static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels));
    std::free(pcm);
    return true;
}

namespace {

// Only a failed open is reported here; an empty file passes, and the callers turn it down.
bool ReadBytes(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return error = "cannot open " + path, false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

}  // namespace

bool DecodeOggVorbisFile(const std::string& path, DecodedSound& out, std::string& error) {
    std::vector<std::uint8_t> bytes;
    if (!ReadBytes(path, bytes, error)) return false;
    // Puts the path before the reason; ReadBytes has already named it in its own.
    if (!DecodeOggVorbis(bytes, out, error)) return error = path + ": " + error, false;
    return true;
}

OggVorbisStream::~OggVorbisStream() {
    // The decoder reads straight from bytes_, so it is closed here, before the members are
    // destroyed.
    if (vorbis_) stb_vorbis_close(vorbis_);
}

bool OggVorbisStream::Open(const std::string& path, std::string& error) {
    if (!ReadBytes(path, bytes_, error)) return false;
    int code = 0;
    vorbis_ = bytes_.empty()
                  ? nullptr
                  : stb_vorbis_open_memory(bytes_.data(), static_cast<int>(bytes_.size()), &code, nullptr);
    if (!vorbis_) return error = path + ": not an Ogg Vorbis stream", false;
    return true;
}

bool OggVorbisStream::Decode(int maxFrames, DecodedSound& out) {
    // A stream that was never opened counts as ended, so a caller's loop stops.
    if (!vorbis_) return true;
    const stb_vorbis_info info = stb_vorbis_get_info(vorbis_);
    out.channels = info.channels;
    out.rate = static_cast<int>(info.sample_rate);
    // Grow, decode, trim: with 10 stereo samples held and maxFrames 4, the vector grows to 18; if
    // 3 frames arrive it is cut to 16.
    const std::size_t at = out.samples.size();
    out.samples.resize(at + static_cast<std::size_t>(maxFrames) * static_cast<std::size_t>(info.channels));
    const int frames = stb_vorbis_get_samples_short_interleaved(
        vorbis_, info.channels, out.samples.data() + at, maxFrames * info.channels);
    out.samples.resize(at + static_cast<std::size_t>(frames) * static_cast<std::size_t>(info.channels));
    // A short last piece still returns false; the call after it gets no frames and returns true. A
    // maxFrames of 0 would also read as the end.
    return frames == 0;
}

}  // namespace cubi

// Decoding of Ogg Vorbis sounds into 16-bit samples, with stb_vorbis (which also builds for the web).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct stb_vorbis;

namespace cubi {

struct DecodedSound {
    int channels = 0;
    int rate = 0;
    std::vector<std::int16_t> samples;  // interleaved
    std::size_t frames() const {
        return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0;
    }
};

// Decodes a file a piece at a time, so decoding can be spread over frames.
class OggVorbisStream {
  public:
    OggVorbisStream() = default;
    ~OggVorbisStream();
    OggVorbisStream(const OggVorbisStream&) = delete;
    OggVorbisStream& operator=(const OggVorbisStream&) = delete;

    // False with a reason when the file cannot be read or is no Ogg Vorbis stream.
    bool Open(const std::string& path, std::string& error);
    // Appends up to maxFrames decoded frames to out.samples; true once the stream has ended.
    bool Decode(int maxFrames, DecodedSound& out);

  private:
    std::vector<std::uint8_t> bytes_;
    ::stb_vorbis* vorbis_ = nullptr;
};

// False with a reason when the bytes are no Ogg Vorbis stream or the file cannot be read.
bool DecodeOggVorbis(const std::vector<std::uint8_t>& bytes, DecodedSound& out, std::string& error);
bool DecodeOggVorbisFile(const std::string& path, DecodedSound& out, std::string& error);

}  // namespace cubi

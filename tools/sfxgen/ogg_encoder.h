// Ogg Vorbis encoding of a mono float buffer with libvorbisenc.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/sfxgen/synth.h"

namespace sfxgen {

// Encodes at the given VBR quality (-0.1 .. 1). The stream serial number comes from the title, so the
// same samples always give the same bytes. Empty on an encoder error.
std::vector<std::uint8_t> EncodeOggVorbis(const Samples& samples, int rate, float quality,
                                          const std::string& title);

}  // namespace sfxgen

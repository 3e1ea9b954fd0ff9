// Any text as a layout: the decoder and the playability check must neither crash nor read out of bounds.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "levels/layout_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const cubi::DecodedLayout decoded = cubi::DecodeLayout(text);
    (void)cubi::CheckPlayable(decoded);
    return 0;
}

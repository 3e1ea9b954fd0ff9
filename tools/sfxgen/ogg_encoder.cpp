// Ogg Vorbis encoding.
#include "tools/sfxgen/ogg_encoder.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>

namespace sfxgen {
namespace {

// The stream serial depends on the title alone, with no clock or random source, so encoding a
// sound again gives it the same number.
int SerialOf(const std::string& title) {
    std::uint32_t h = 2166136261u;  // FNV-1a
    for (unsigned char c : title) h = (h ^ c) * 16777619u;
    // Masking to 31 bits keeps the value non-negative in the int that ogg_stream_init takes.
    return static_cast<int>(h & 0x7FFFFFFF);
}

// A page only points into memory owned by the stream state, so its bytes are copied out before the
// next libogg call can reuse them.
void Append(std::vector<std::uint8_t>& out, const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

}  // namespace

std::vector<std::uint8_t> EncodeOggVorbis(const Samples& samples, int rate, float quality,
                                          const std::string& title) {
    std::vector<std::uint8_t> out;
    vorbis_info vi;
    vorbis_info_init(&vi);
    // At this point only vi has been set up, so it is all that needs clearing before the empty
    // result reports the failure.
    if (vorbis_encode_init_vbr(&vi, 1, rate, quality) != 0) {
        vorbis_info_clear(&vi);
        return out;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_comment_add_tag(&vc, "TITLE", title.c_str());
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, SerialOf(title));

    // A Vorbis stream must open with these three packets in this order. Flushing right after them
    // closes their last page, so the audio begins on a fresh one.
    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    ogg_page page;
    while (ogg_stream_flush(&os, &page) != 0) Append(out, page);

    constexpr std::size_t kChunk = 4096;
    std::size_t at = 0;
    bool done = false;
    while (!done) {
        // Reaches 0 only when every sample has been handed over: 10000 samples go in as 4096,
        // 4096, 1808, then 0. Empty input takes the end-of-stream branch at once.
        const std::size_t n = std::min(kChunk, samples.size() - at);
        if (n == 0) {
            vorbis_analysis_wrote(&vd, 0);  // end of stream
        } else {
            float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
            std::copy(samples.begin() + static_cast<long>(at), samples.begin() + static_cast<long>(at + n),
                      buffer[0]);
            vorbis_analysis_wrote(&vd, static_cast<int>(n));
            at += n;
        }
        // The encoder holds samples back until it has a full block, so one chunk may yield no
        // block or several; drain them all before feeding more.
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&vd, &packet) == 1) {
                ogg_stream_packetin(&os, &packet);
                while (ogg_stream_pageout(&os, &page) != 0) {
                    Append(out, page);
                    if (ogg_page_eos(&page)) done = true;
                }
            }
        }
        // If the end mark was not seen on a page above, this flush writes out what is left and
        // ends the loop, which has no more input to wait for.
        if (n == 0 && !done) {
            while (ogg_stream_flush(&os, &page) != 0) Append(out, page);
            done = true;
        }
    }

    // Torn down in reverse order of setup: the block refers to vd and vd refers to vi, so vi goes
    // last.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

}  // namespace sfxgen

// Writes the game's sound effects and music as mono Ogg Vorbis files:
//   k9_soundgen OUTPUT_DIR
// Everything is synthesised from fixed seeds, so a run reproduces the shipped
// files; `make sounds` runs it into assets/audio/.
#include <vorbis/vorbisenc.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "tools/soundgen/effects.h"

namespace {

// Returns false if the file cannot be opened, the encoder refuses the settings or the closing
// write fails. The order of the steps matters: headers, audio in chunks, an end mark, then the
// last page.
bool WriteOgg(const std::string& path, const soundgen::Buffer& samples, float quality) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, 1, soundgen::kRate, quality) != 0) {
        std::fclose(f);
        return false;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_comment_add_tag(&vc, "ENCODER", "k9_soundgen");
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 0x4B39);  // a fixed serial keeps the files reproducible

    ogg_packet header, comments, codes;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codes);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codes);
    ogg_page page;
    // Flush, unlike pageout, forces out a part-filled page, so the audio starts on a new page as
    // Ogg Vorbis requires.
    while (ogg_stream_flush(&os, &page)) {
        std::fwrite(page.header, 1, size_t(page.header_len), f);
        std::fwrite(page.body, 1, size_t(page.body_len), f);
    }

    // Moves all that the encoder has ready through packets into pages and writes the finished
    // ones. A part-filled page stays in os until a later call or the final flush.
    auto drain = [&] {
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&vd, &packet)) {
                ogg_stream_packetin(&os, &packet);
                while (ogg_stream_pageout(&os, &page)) {
                    std::fwrite(page.header, 1, size_t(page.header_len), f);
                    std::fwrite(page.body, 1, size_t(page.body_len), f);
                }
            }
        }
    };
    constexpr size_t kChunk = 4096;
    // 10000 samples go in as 4096, 4096 and 1808.
    for (size_t at = 0; at < samples.size(); at += kChunk) {
        const size_t n = std::min(kChunk, samples.size() - at);
        float** buffer = vorbis_analysis_buffer(&vd, int(n));
        for (size_t i = 0; i < n; ++i) buffer[0][i] = samples[at + i];
        vorbis_analysis_wrote(&vd, int(n));
        drain();
    }
    // A count of zero marks the end of the stream; drain must run once more to collect the last
    // blocks.
    vorbis_analysis_wrote(&vd, 0);
    drain();
    while (ogg_stream_flush(&os, &page)) {
        std::fwrite(page.header, 1, size_t(page.header_len), f);
        std::fwrite(page.body, 1, size_t(page.body_len), f);
    }
    // Torn down in reverse: the block uses vd and vd uses vi, so vi goes last.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    // Buffered data may only reach the disk here, so the result of closing counts.
    return std::fclose(f) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: k9_soundgen OUTPUT_DIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    int failed = 0;
    // A failure is reported and counted, and the run goes on with the other files; main then
    // returns 1.
    auto write = [&](const soundgen::Effect& e, float quality) {
        const std::string path = dir + "/" + e.name + ".ogg";
        if (!WriteOgg(path, e.samples, quality)) {
            std::fprintf(stderr, "k9_soundgen: cannot write %s\n", path.c_str());
            ++failed;
            return;
        }
        std::printf("%-22s %6.2f s\n", (e.name + ".ogg").c_str(), double(e.samples.size()) / soundgen::kRate);
    };
    for (const auto& e : soundgen::Effects()) write(e, 0.3f);
    // Music is long; a lower quality keeps each track to a few hundred KB.
    for (const auto& e : soundgen::Music()) write(e, 0.0f);
    return failed ? 1 : 0;
}

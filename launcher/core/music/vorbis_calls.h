#pragma once

#include <memory>
#include <vorbis/vorbisenc.h>

namespace launcher::core::music {

// The calls of libvorbisenc (with libvorbis and libogg, which it brings) that the encoder
// makes, looked up when music is first encoded: most runs encode none, and the libraries
// would otherwise load before the launcher's first window.
#define GRIMVALE_VORBIS_CALLS(X)                                                                             \
    X(vorbis_info_init)                                                                                      \
    X(vorbis_info_clear)                                                                                     \
    X(vorbis_comment_init)                                                                                   \
    X(vorbis_comment_clear)                                                                                  \
    X(vorbis_encode_init_vbr)                                                                                \
    X(vorbis_analysis_init)                                                                                  \
    X(vorbis_block_init)                                                                                     \
    X(vorbis_block_clear)                                                                                    \
    X(vorbis_dsp_clear)                                                                                      \
    X(vorbis_analysis_headerout)                                                                             \
    X(vorbis_analysis_buffer)                                                                                \
    X(vorbis_analysis_wrote)                                                                                 \
    X(vorbis_analysis_blockout)                                                                              \
    X(vorbis_analysis)                                                                                       \
    X(vorbis_bitrate_addblock)                                                                               \
    X(vorbis_bitrate_flushpacket)                                                                            \
    X(ogg_stream_init)                                                                                       \
    X(ogg_stream_clear)                                                                                      \
    X(ogg_stream_packetin)                                                                                   \
    X(ogg_stream_pageout)                                                                                    \
    X(ogg_stream_flush)

struct VorbisCalls {
#define GRIMVALE_VORBIS_MEMBER(name) decltype(&::name) name = nullptr;
    GRIMVALE_VORBIS_CALLS(GRIMVALE_VORBIS_MEMBER)
#undef GRIMVALE_VORBIS_MEMBER
};

// libvorbisenc's stable name, as the player's machine has it.
inline constexpr const char* kVorbisLibrary = "libvorbisenc.so.2";

// The calls of the library `soname`; null when it cannot be opened or lacks one of them.
std::unique_ptr<VorbisCalls> loadVorbisCalls(const char* soname);

// The calls of kVorbisLibrary, loaded once for the process; null when they cannot be.
const VorbisCalls* vorbisCalls();

} // namespace launcher::core::music

#pragma once

#include <optional>
#include <string_view>

namespace palvinor::sandbox {

// The playing time of an audio file held in memory, read from its own headers by
// libsndfile (WAV, FLAC, Ogg Vorbis/Opus, MP3 and the other formats it knows); nothing
// for bytes it cannot read (M4A, WebM) or that hold no samples.
std::optional<double> audioDurationSeconds(std::string_view bytes);

}  // namespace palvinor::sandbox

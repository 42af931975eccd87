#pragma once
// Encodes mono samples to an MP3 file with libmp3lame.

#include <string>

#include "synth.h"

namespace kv::assetgen {

// Writes a gapless-info frame too, so players that honour it loop without the encoder's padding.
bool writeMp3(const Samples& samples, const std::string& path, int kbps = 96);

}  // namespace kv::assetgen

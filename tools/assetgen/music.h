#pragma once
// The menu tune: sixteen bars of chords, bass, arpeggio, melody and light drums that loop.

#include "synth.h"

namespace kv::assetgen {

Samples menuTune();

}  // namespace kv::assetgen

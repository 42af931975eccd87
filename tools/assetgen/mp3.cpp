/*
 * Encodes a whole sound in memory, then writes it to disk in one go. The encoder is set up, fed
 * all samples at once and flushed; its tag frame then replaces the start of the buffer before the
 * file is opened, so an encoding error leaves no file behind.
 */
#include "mp3.h"

#include <lame/lame.h>

#include <cstdio>
#include <memory>

namespace kv::assetgen {

bool writeMp3(const Samples& samples, const std::string& path, int kbps) {
  // The deleter closes the encoder on every early return.
  std::unique_ptr<lame_global_flags, decltype(&lame_close)> lame(lame_init(), &lame_close);
  if (!lame) return false;
  lame_set_num_channels(lame.get(), 1);
  lame_set_in_samplerate(lame.get(), kSampleRate);
  lame_set_out_samplerate(lame.get(), kSampleRate);
  lame_set_mode(lame.get(), MONO);
  lame_set_brate(lame.get(), kbps);
  lame_set_quality(lame.get(), 5);
  lame_set_bWriteVbrTag(lame.get(), 1);
  if (lame_init_params(lame.get()) < 0) return false;

  // LAME's worst case is 1.25 bytes a sample plus 7200; the rest leaves room for the flush.
  std::vector<unsigned char> bytes(samples.size() * 5 / 4 + 7200 + 16384);
  int size = 0;
  if (!samples.empty()) {
    size = lame_encode_buffer_ieee_float(lame.get(), samples.data(), samples.data(), static_cast<int>(samples.size()),
                                         bytes.data(), static_cast<int>(bytes.size()));
    if (size < 0) return false;
  }
  const int tail = lame_encode_flush(lame.get(), bytes.data() + size, static_cast<int>(bytes.size()) - size);
  if (tail < 0) return false;
  size += tail;
  // The first frame was reserved for the tag that tells players the encoder's delay and padding.
  unsigned char tag[2880];
  const size_t tagSize = lame_get_lametag_frame(lame.get(), tag, sizeof tag);
  if (tagSize > 0 && tagSize <= sizeof tag && tagSize <= static_cast<size_t>(size))
    std::copy(tag, tag + tagSize, bytes.begin());

  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  // The file is closed even after a short write, and a failing fclose counts too, since buffered
  // bytes may reach the disk only there.
  const bool written = std::fwrite(bytes.data(), 1, size, file) == static_cast<size_t>(size);
  return std::fclose(file) == 0 && written;
}

}  // namespace kv::assetgen

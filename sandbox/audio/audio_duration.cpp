/*
 * Measures how long an audio upload plays by giving libsndfile virtual-I/O callbacks over the
 * bytes in memory instead of a file. MemoryFile holds the bytes and one read position, which the
 * seek, read and tell callbacks share through the user pointer. The file is opened read-only and
 * closed by the unique_ptr deleter on every return path. The result is frame count divided by
 * sample rate.
 */
#include "audio/audio_duration.hpp"

#include <sndfile.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace palvinor::sandbox {
namespace {

// libsndfile reads through these callbacks, so the upload never touches the disk.
struct MemoryFile {
  std::string_view bytes;
  sf_count_t at = 0;
};

MemoryFile& memoryFileOf(void* user) { return *static_cast<MemoryFile*>(user); }

sf_count_t memoryLength(void* user) {
  return static_cast<sf_count_t>(memoryFileOf(user).bytes.size());
}

sf_count_t memorySeek(sf_count_t offset, int whence, void* user) {
  auto& file = memoryFileOf(user);
  const auto size = static_cast<sf_count_t>(file.bytes.size());
  sf_count_t target = offset;
  if (whence == SEEK_CUR) target = file.at + offset;
  if (whence == SEEK_END) target = size + offset;
  // Targets outside 0..size get -1 and leave the position unchanged; seeking exactly to size is
  // allowed and marks end of data. Any other whence, such as SEEK_SET, uses the offset as given.
  if (target < 0 || target > size) return -1;
  file.at = target;
  return file.at;
}

sf_count_t memoryRead(void* out, sf_count_t count, void* user) {
  auto& file = memoryFileOf(user);
  const auto size = static_cast<sf_count_t>(file.bytes.size());
  // Reads stop at the end of the bytes: with 100 bytes, position 90 and count 64, n is 10. At the
  // end n is 0, which libsndfile takes as end of file.
  const auto n = std::clamp<sf_count_t>(count, 0, size - file.at);
  std::memcpy(out, file.bytes.data() + file.at, static_cast<std::size_t>(n));
  file.at += n;
  return n;
}

// The file is opened with SFM_READ only, so every write reports zero bytes written.
sf_count_t memoryWrite(const void*, sf_count_t, void*) { return 0; }

sf_count_t memoryTell(void* user) { return memoryFileOf(user).at; }

struct CloseSoundFile {
  void operator()(SNDFILE* file) const { sf_close(file); }
};

}  // namespace

std::optional<double> audioDurationSeconds(std::string_view bytes) {
  MemoryFile memory{bytes};
  SF_VIRTUAL_IO io{memoryLength, memorySeek, memoryRead, memoryWrite, memoryTell};
  SF_INFO info{};
  const std::unique_ptr<SNDFILE, CloseSoundFile> file(
      sf_open_virtual(&io, SFM_READ, &info, &memory));
  // A zero sample rate would divide by zero, and zero frames means no samples. For example, 88200
  // frames at 44100 Hz give 2.0 seconds.
  if (!file || info.samplerate <= 0 || info.frames <= 0) return std::nullopt;
  return static_cast<double>(info.frames) / info.samplerate;
}

}  // namespace palvinor::sandbox

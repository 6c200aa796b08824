#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace palvinor::assets {

// One file of the built UI, stored Brotli-compressed in the executable.
struct EmbeddedAsset {
  std::string_view path;       // "/index.html", "/assets/…"
  std::string_view mediaType;  // sent as Content-Type
  const unsigned char* compressed;
  std::size_t compressedSize;
  std::size_t size;  // after decompression
};

// The generated table, sorted by path.
std::span<const EmbeddedAsset> all();

// "/" names "/index.html"; unknown paths answer null.
const EmbeddedAsset* find(std::string_view path);

// The file's bytes, or nullopt when the stored data is damaged.
std::optional<std::string> decompress(const EmbeddedAsset& asset);

}  // namespace palvinor::assets

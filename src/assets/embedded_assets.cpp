/*
 * Finds the built UI files compiled into the program and unpacks them. find binary-searches the
 * path-sorted table from all(), and decompress inflates one entry into a buffer of its recorded
 * size.
 */
#include "assets/embedded_assets.hpp"

#include <brotli/decode.h>

#include <algorithm>

namespace palvinor::assets {

const EmbeddedAsset* find(std::string_view path) {
  if (path.empty() || path == "/") path = "/index.html";
  auto table = all();
  // lower_bound relies on the table being sorted by path; the match is confirmed below, because
  // lower_bound may land on the next path.
  auto found =
      std::lower_bound(table.begin(), table.end(), path,
                       [](const EmbeddedAsset& a, std::string_view p) { return a.path < p; });
  if (found == table.end() || found->path != path) return nullptr;
  return &*found;
}

std::optional<std::string> decompress(const EmbeddedAsset& asset) {
  std::string out(asset.size, '\0');
  size_t outSize = out.size();
  auto status = BrotliDecoderDecompress(asset.compressedSize, asset.compressed, &outSize,
                                        reinterpret_cast<uint8_t*>(out.data()));
  // A stream that decodes to fewer bytes than recorded also fails, so a shortened file is never
  // returned.
  if (status != BROTLI_DECODER_RESULT_SUCCESS || outSize != asset.size) return std::nullopt;
  return out;
}

}  // namespace palvinor::assets

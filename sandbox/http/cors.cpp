/*
 * Decides which browser origins may read answers: an exact match against four fixed origins, or
 * any origin for paths under /api/embed/.
 */
#include "http/cors.hpp"

#include <array>

namespace palvinor::sandbox {

bool isAllowedOrigin(std::string_view origin) {
  static constexpr std::array<std::string_view, 4> kOrigins = {
      "app://localhost", "http://127.0.0.1:9000", "http://127.0.0.1:5000", "http://localhost:9000"};
  for (auto allowed : kOrigins) {
    if (origin == allowed) return true;
  }
  return false;
}

bool isOpenToAnyOrigin(std::string_view path) { return path.rfind("/api/embed/", 0) == 0; }

}  // namespace palvinor::sandbox

/*
 * Decides whether a script message came from the app's own page: first by the top-level document's
 * address, then by the secret token inside the envelope, and only then does it hand on the inner
 * message. newBridgeToken makes that token once per process, and an empty token refuses every
 * envelope.
 */
#include "lib/bridge_admission.hpp"

#include <sodium.h>

namespace palvinor {
namespace {

// Compares without stopping at the first difference, so the time taken does
// not tell how much of a guess was right.
bool sameToken(std::string_view given, std::string_view expected) {
  if (given.size() != expected.size()) return false;
  unsigned char difference = 0;
  for (std::size_t i = 0; i < given.size(); ++i) {
    // Any differing byte leaves a set bit in `difference`, and nothing in the loop ever clears it.
    difference |= static_cast<unsigned char>(given[i] ^ expected[i]);
  }
  return difference == 0;
}

}  // namespace

BridgeAdmission admitBridgeMessage(const AppOriginForms& origin, std::string_view documentUrl,
                                   const nlohmann::json& envelope, std::string_view token) {
  if (!isNavigationAllowed(origin, documentUrl)) {
    return RefusedBridgeMessage{"the document is not the app's: " + std::string(documentUrl)};
  }
  // A non-object envelope is treated as having no token, so `find` is only called on an object.
  auto given = envelope.is_object() ? envelope.find("token") : envelope.end();
  if (token.empty() || given == envelope.end() || !given->is_string() ||
      !sameToken(given->get_ref<const std::string&>(), token)) {
    return RefusedBridgeMessage{"not sent by the app page's own script (a subframe?) in " +
                                std::string(documentUrl)};
  }
  auto message = envelope.find("message");
  // A missing message is passed on as JSON null, which parseBridgeMessage refuses as not an
  // object.
  return AdmittedBridgeMessage{message == envelope.end() ? nlohmann::json(nullptr) : *message};
}

std::string newBridgeToken() {
  if (sodium_init() < 0) return {};  // an empty token admits nothing
  unsigned char bytes[32];
  randombytes_buf(bytes, sizeof bytes);
  char hex[sizeof bytes * 2 + 1];
  sodium_bin2hex(hex, sizeof hex, bytes, sizeof bytes);
  // 32 random bytes become 64 hex digits, plus the terminator that sodium_bin2hex writes into the
  // last byte.
  return hex;
}

}  // namespace palvinor

/*
 * Renders the self-contained HTML pages of the Google Drive consent step: the Allow/Deny form and
 * the outcome page that follows it. Both go through consentHtmlPage, which inlines one fixed
 * stylesheet. It also sends a Content-Security-Policy that allows only that stylesheet, by its
 * SHA-256 hash, and form posts to the same origin. The email, state, title and message passed in
 * are HTML-escaped before they enter the page.
 */
#include "drive/consent_page.hpp"

#include <openssl/sha.h>

#include <array>

#include "crypto/base64url.hpp"
#include "http/html_text.hpp"

namespace palvinor::sandbox {
namespace {

constexpr const char* kConsentStyle =
    "body{font-family:system-ui,sans-serif;margin:0;background:#f5f6fa;color:#1d2433}"
    "main{max-width:28rem;margin:12vh auto;padding:2rem;border-radius:12px;background:#fff;"
    "box-shadow:0 2px 12px rgba(0,0,0,.08)}h1{font-size:1.3rem;margin:0 0 1rem}"
    "p{line-height:1.5}.actions{display:flex;gap:.75rem;justify-content:flex-end;margin-top:1.5rem}"
    "button{font:inherit;font-size:1rem;padding:.5rem 1.4rem;border-radius:8px;cursor:pointer;"
    "border:1px solid #98a2b3;background:#fff;color:#1d2433}"
    "button[value=allow]{background:#2942c8;border-color:#2942c8;color:#fff}"
    "button:focus-visible{outline:3px solid #8296ff;outline-offset:2px}"
    "@media (prefers-color-scheme:dark){body{background:#101828;color:#f2f4f7}"
    "main{background:#1d2939}button{background:#1d2939;color:#f2f4f7}}";

// CSP hashes are standard base64, padded.
std::string consentStyleHash() {
  // The hash must be of the exact bytes placed in the <style> element. Both come from
  // kConsentStyle, so editing the style keeps them in step, but any other style element or style
  // attribute would be blocked.
  std::array<unsigned char, SHA256_DIGEST_LENGTH> digest{};
  const std::string style = kConsentStyle;
  SHA256(reinterpret_cast<const unsigned char*>(style.data()), style.size(), digest.data());
  auto text = base64UrlEncode(std::string(digest.begin(), digest.end()));
  // base64url is turned into standard base64 by mapping '-' to '+' and '_' to '/', then padded. A
  // 32-byte digest left unpadded is 43 characters and gets one '='.
  for (auto& ch : text) {
    if (ch == '-') ch = '+';
    if (ch == '_') ch = '/';
  }
  while (text.size() % 4 != 0) text += '=';
  return text;
}

Reply consentHtmlPage(int status, const std::string& title, const std::string& content) {
  Reply reply;
  reply.status = status;
  reply.contentType = "text/html; charset=utf-8";
  // content goes in unescaped, so its callers must escape any user text themselves, as consentPage
  // and consentOutcomePage do.
  reply.raw =
      "<!doctype html><html lang=en><meta charset=utf-8>"
      "<meta name=viewport content=\"width=device-width\"><title>" +
      htmlEscape(title) + "</title><style>" + kConsentStyle + "</style><body><main>" + content +
      "</main></body></html>";
  reply.headers = {{"Content-Security-Policy", consentPagePolicy()},
                   {"X-Frame-Options", "DENY"},
                   {"Referrer-Policy", "same-origin"},
                   {"Cache-Control", "no-store"},
                   {"X-Content-Type-Options", "nosniff"}};
  return reply;
}

}  // namespace

std::string consentPagePolicy() {
  // Built once on first use, since the hash of the constant style never changes.
  static const std::string policy = "default-src 'none'; style-src 'sha256-" + consentStyleHash() +
                                    "'; form-action 'self'; frame-ancestors 'none'; "
                                    "base-uri 'none'";
  return policy;
}

Reply consentPage(const std::string& email, const std::string& state) {
  return consentHtmlPage(
      200, "Connect Google Drive",
      "<h1>Palvinor wants to access your Google Drive</h1>"
      "<p>Signed in to Palvinor as <strong>" +
          htmlEscape(email) +
          "</strong>.</p><p>Palvinor will see the names of your files and folders and "
          "download the files you import into a chatbot's knowledge.</p>"
          "<form method=post action=\"/google-drive/consent\">"
          "<input type=hidden name=state value=\"" +
          htmlEscape(state) +
          "\"><div class=actions><button name=decision value=deny>Deny</button>"
          "<button name=decision value=allow>Allow</button></div></form>");
}

Reply consentOutcomePage(int status, const std::string& title, const std::string& message) {
  // Error statuses, 400 and up, mark the message role=alert so assistive technology announces it.
  return consentHtmlPage(status, title,
                         "<h1>" + htmlEscape(title) + "</h1><p" +
                             (status >= 400 ? " role=alert" : "") + ">" + htmlEscape(message) +
                             "</p>");
}

}  // namespace palvinor::sandbox

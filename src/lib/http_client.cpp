/*
 * Wraps libcurl. One share handle keeps connections, DNS results and TLS sessions across requests,
 * while each send or download builds a fresh easy handle on the calling thread. perform sets the
 * URL, method, timeouts, body and headers, and streams the response into a BodySink that enforces
 * the size limit and feeds the observer. It then turns the outcome into a Result. HttpGlobalInit
 * runs curl's global set-up, which libcurl requires before its other calls.
 */
#include "lib/http_client.hpp"

#include <curl/curl.h>

#include <algorithm>
#include <array>
#include <mutex>
#include <stdexcept>
#include <string>

#include "build_config.hpp"

namespace palvinor {

struct HttpClient::Shared {
  CURLSH* handle = nullptr;
  // There is one mutex per kind of shared data, indexed by curl_lock_data, so connections, DNS and
  // TLS sessions lock independently.
  std::array<std::mutex, CURL_LOCK_DATA_LAST> locks;

  // curl calls these from whichever thread runs a transfer; the share's user data is this Shared
  // object.
  static void lock(CURL*, curl_lock_data data, curl_lock_access, void* self) {
    static_cast<Shared*>(self)->locks[data].lock();
  }
  static void unlock(CURL*, curl_lock_data data, void* self) {
    static_cast<Shared*>(self)->locks[data].unlock();
  }
};

namespace {

const std::string kUserAgent = std::string("Palvinor-Desktop/") + build::kVersion;

// Per-transfer state for the write callback: where the body goes, the limit (0 for none), whether
// it was crossed, and whether the observer has been told the body started.
struct BodySink {
  CURL* curl = nullptr;
  std::string* body = nullptr;
  const DownloadObserver* observer = nullptr;
  std::uint64_t limit = 0;
  bool overLimit = false;
  bool started = false;

  // Calls `started` at most once, with the announced length, or nullopt when curl reports -1 for
  // an unknown length.
  void start() {
    if (started || !observer) return;
    started = true;
    curl_off_t length = -1;
    curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    if (observer->started) {
      observer->started(length >= 0 ? std::optional<std::uint64_t>(length) : std::nullopt);
    }
  }
};

size_t appendBody(char* data, size_t size, size_t count, void* target) {
  auto* sink = static_cast<BodySink*>(target);
  // Counts the bytes already kept plus this chunk; with a limit of 100 and 90 bytes kept, a
  // 20-byte chunk is refused and none of it is appended.
  if (sink->limit != 0 && sink->body->size() + size * count > sink->limit) {
    sink->overLimit = true;
    return 0;  // curl ends the transfer with a write error
  }
  sink->body->append(data, size * count);
  if (sink->observer) {
    sink->start();
    if (sink->observer->received) sink->observer->received(size * count);
  }
  return size * count;
}

struct EasyHandle {
  // curl_easy_init may answer null; perform checks this before setting any option.
  CURL* curl = curl_easy_init();
  curl_slist* headers = nullptr;
  ~EasyHandle() {
    curl_slist_free_all(headers);
    if (curl) curl_easy_cleanup(curl);
  }
};

}  // namespace

HttpGlobalInit::HttpGlobalInit() {
  if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
    throw std::runtime_error("the HTTP client cannot be initialised");
  }
}

HttpGlobalInit::~HttpGlobalInit() { curl_global_cleanup(); }

HttpClient::HttpClient(HttpClientOptions options)
    : options_(options), shared_(std::make_unique<Shared>()) {
  // The share must exist before its options are set. The lock callbacks receive shared_.get(),
  // which stays at a fixed address because Shared lives behind a unique_ptr.
  shared_->handle = curl_share_init();
  if (!shared_->handle) throw std::runtime_error("the HTTP client cannot be created");
  curl_share_setopt(shared_->handle, CURLSHOPT_LOCKFUNC, &Shared::lock);
  curl_share_setopt(shared_->handle, CURLSHOPT_UNLOCKFUNC, &Shared::unlock);
  curl_share_setopt(shared_->handle, CURLSHOPT_USERDATA, shared_.get());
  curl_share_setopt(shared_->handle, CURLSHOPT_SHARE, CURL_LOCK_DATA_CONNECT);
  curl_share_setopt(shared_->handle, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
  curl_share_setopt(shared_->handle, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
}

HttpClient::~HttpClient() { curl_share_cleanup(shared_->handle); }

Result<HttpResponse> HttpClient::send(const HttpRequest& request) const {
  return perform(request, nullptr);
}

Result<HttpResponse> HttpClient::download(const HttpRequest& request,
                                          const DownloadObserver& observer) const {
  return perform(request, &observer);
}

Result<HttpResponse> HttpClient::perform(const HttpRequest& request,
                                         const DownloadObserver* observer) const {
  EasyHandle easy;
  if (!easy.curl) return Result<HttpResponse>::failure("cannot create a request");
  HttpResponse response;
  // curl writes its detailed message here. The buffer is zero-filled, so an empty first byte means
  // curl left no message.
  std::array<char, CURL_ERROR_SIZE> errorText{};

  curl_easy_setopt(easy.curl, CURLOPT_SHARE, shared_->handle);
  curl_easy_setopt(easy.curl, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(easy.curl, CURLOPT_CUSTOMREQUEST, request.method.c_str());
  // Stops curl from using signals for timeouts, which matters when transfers run on several
  // threads.
  curl_easy_setopt(easy.curl, CURLOPT_NOSIGNAL, 1L);
  // curl refuses any URL whose scheme is not http or https.
  curl_easy_setopt(easy.curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy.curl, CURLOPT_ERRORBUFFER, errorText.data());
  curl_easy_setopt(easy.curl, CURLOPT_WRITEFUNCTION, &appendBody);
  // The sink lives in this stack frame, which outlasts curl_easy_perform, the only call during
  // which curl invokes appendBody.
  BodySink sink{easy.curl, &response.body, observer, request.maxBodyBytes};
  curl_easy_setopt(easy.curl, CURLOPT_WRITEDATA, &sink);
  if (request.maxBodyBytes != 0) {
    // An announced length over the limit is refused before the body comes.
    curl_easy_setopt(easy.curl, CURLOPT_MAXFILESIZE_LARGE,
                     static_cast<curl_off_t>(request.maxBodyBytes));
  }
  curl_easy_setopt(easy.curl, CURLOPT_USERAGENT, kUserAgent.c_str());
  curl_easy_setopt(easy.curl, CURLOPT_CONNECTTIMEOUT_MS,
                   static_cast<long>(options_.connectTimeout.count()));
  curl_easy_setopt(easy.curl, CURLOPT_LOW_SPEED_LIMIT, options_.stallBytesPerSecond);
  // A stall time under one second is raised to one; for example, 0 s becomes 1 s.
  curl_easy_setopt(easy.curl, CURLOPT_LOW_SPEED_TIME,
                   std::max(1L, static_cast<long>(options_.stallTime.count())));
  // Every method except GET and HEAD sends the body, even an empty one. The size is given
  // explicitly, so the body is not cut short at a zero byte.
  if (request.method != "GET" && request.method != "HEAD") {
    curl_easy_setopt(easy.curl, CURLOPT_POSTFIELDS, request.body.data());
    curl_easy_setopt(easy.curl, CURLOPT_POSTFIELDSIZE_LARGE,
                     static_cast<curl_off_t>(request.body.size()));
  }
  for (const auto& [name, value] : request.headers) {
    easy.headers = curl_slist_append(easy.headers, (name + ": " + value).c_str());
  }
  // An empty Expect stops curl from waiting for "100 Continue" on larger bodies.
  easy.headers = curl_slist_append(easy.headers, "Expect:");
  curl_easy_setopt(easy.curl, CURLOPT_HTTPHEADER, easy.headers);

  CURLcode code = curl_easy_perform(easy.curl);
  // Both the callback's refusal and curl's own check of the announced length answer the same error
  // text.
  if (sink.overLimit || code == CURLE_FILESIZE_EXCEEDED) {
    return Result<HttpResponse>::failure(kBodyOverLimit);
  }
  if (code != CURLE_OK) {
    std::string text = errorText[0] ? errorText.data() : curl_easy_strerror(code);
    return Result<HttpResponse>::failure(text);
  }
  // The status is read only after a completed transfer, so a 4xx or 5xx answer still counts as
  // success here.
  curl_easy_getinfo(easy.curl, CURLINFO_RESPONSE_CODE, &response.status);
  sink.start();  // an empty body still started
  return Result<HttpResponse>::success(std::move(response));
}

}  // namespace palvinor

#include "lib/http_client.hpp"

#include <curl/curl.h>

#include <array>
#include <mutex>
#include <stdexcept>

namespace palvinor {

struct HttpClient::Shared {
  CURLSH* handle = nullptr;
  std::array<std::mutex, CURL_LOCK_DATA_LAST> locks;

  static void lock(CURL*, curl_lock_data data, curl_lock_access, void* self) {
    static_cast<Shared*>(self)->locks[data].lock();
  }
  static void unlock(CURL*, curl_lock_data data, void* self) {
    static_cast<Shared*>(self)->locks[data].unlock();
  }
};

namespace {

size_t appendBody(char* data, size_t size, size_t count, void* target) {
  static_cast<std::string*>(target)->append(data, size * count);
  return size * count;
}

struct EasyHandle {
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

HttpClient::HttpClient() : shared_(std::make_unique<Shared>()) {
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
  EasyHandle easy;
  if (!easy.curl) return Result<HttpResponse>::failure("cannot create a request");
  HttpResponse response;
  std::array<char, CURL_ERROR_SIZE> errorText{};

  curl_easy_setopt(easy.curl, CURLOPT_SHARE, shared_->handle);
  curl_easy_setopt(easy.curl, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(easy.curl, CURLOPT_CUSTOMREQUEST, request.method.c_str());
  curl_easy_setopt(easy.curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy.curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy.curl, CURLOPT_ERRORBUFFER, errorText.data());
  curl_easy_setopt(easy.curl, CURLOPT_WRITEFUNCTION, &appendBody);
  curl_easy_setopt(easy.curl, CURLOPT_WRITEDATA, &response.body);
  curl_easy_setopt(easy.curl, CURLOPT_USERAGENT, "Palvinor-Desktop/1.0.2");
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
  if (code != CURLE_OK) {
    std::string text = errorText[0] ? errorText.data() : curl_easy_strerror(code);
    return Result<HttpResponse>::failure(text);
  }
  curl_easy_getinfo(easy.curl, CURLINFO_RESPONSE_CODE, &response.status);
  return Result<HttpResponse>::success(std::move(response));
}

}  // namespace palvinor

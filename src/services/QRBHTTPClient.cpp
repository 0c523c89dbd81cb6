// The program's HTTP client on libcurl. A request runs to its end on the caller's thread and
// keeps the body for Read. Only http and https are spoken, also after a redirect (at most
// five); a connection must stand within 10 s and the whole transfer end within 120 s.
#include <curl/curl.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "Platform/Text.h"
#include "services/QRBServiceWeb.h"

namespace Qrbsvc_web {

namespace {

constexpr long kConnectTimeoutSeconds = 10;
constexpr long kTotalTimeoutSeconds = 120;
constexpr long kMaxRedirects = 5;

bool CurlStarted() {
  static const bool started = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  return started;
}

class TCurlHTTPClient final : public IQRBHTTPClient {
 public:
  explicit TCurlHTTPClient(CURL* easy) : easy_(easy) {}
  ~TCurlHTTPClient() { curl_easy_cleanup(easy_); }

  void Release() override { delete this; }
  void SetBodyLimit(std::uint32_t limit) override { limit_ = limit == 0 ? kWebBodyLimit : std::min(limit, kWebBodyLimit); }

  std::uint32_t Request(IQRBHTTPClientListener* listener, const std::wstring& url, std::uintptr_t& handle) override {
    handle = 0;
    body_.clear();
    listener_ = listener;
    started_ = false;
    tooLarge_ = false;
    curl_easy_reset(easy_);
    const std::string address = Platform::ToUtf8(url);
    curl_easy_setopt(easy_, CURLOPT_URL, address.c_str());
    curl_easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy_, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy_, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy_, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(easy_, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
    curl_easy_setopt(easy_, CURLOPT_TIMEOUT, kTotalTimeoutSeconds);
    curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy_, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limit_));
    curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &TCurlHTTPClient::OnWrite);
    curl_easy_setopt(easy_, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(easy_, CURLOPT_NOPROGRESS, listener ? 0L : 1L);
    curl_easy_setopt(easy_, CURLOPT_XFERINFOFUNCTION, &TCurlHTTPClient::OnProgress);
    curl_easy_setopt(easy_, CURLOPT_XFERINFODATA, this);
    const CURLcode code = curl_easy_perform(easy_);
    listener_ = nullptr;
    if (tooLarge_ || code == CURLE_FILESIZE_EXCEEDED) {
      body_.clear();
      return kWebRefused;
    }
    if (code != CURLE_OK) {
      body_.clear();
      return kWebTransportBase + static_cast<std::uint32_t>(code);
    }
    long status = 0;
    curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status);
    if (status >= 400) {
      body_.clear();
      return kWebHTTPStatusBase + static_cast<std::uint32_t>(status);
    }
    handle = ++requests_;
    return kWebOK;
  }

  std::uint32_t Read(std::uintptr_t handle, void* buffer, std::uint32_t& size) override {
    if (handle == 0 || handle != requests_) return kWebTransportBase + CURLE_BAD_FUNCTION_ARGUMENT;
    const auto needed = static_cast<std::uint32_t>(body_.size());
    if (size < needed || (needed > 0 && !buffer)) {
      size = needed;
      return kWebBufferTooSmall;
    }
    if (needed > 0) std::memcpy(buffer, body_.data(), needed);
    size = needed;
    return kWebOK;
  }

 private:
  static std::size_t OnWrite(char* data, std::size_t one, std::size_t count, void* self) {
    auto* client = static_cast<TCurlHTTPClient*>(self);
    const std::size_t bytes = one * count;
    if (client->body_.size() + bytes > client->limit_) {
      client->tooLarge_ = true;
      return 0;
    }
    client->body_.insert(client->body_.end(), data, data + bytes);
    return bytes;
  }

  static int OnProgress(void* self, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) {
    auto* client = static_cast<TCurlHTTPClient*>(self);
    if (!client->listener_) return 0;
    if (!client->started_ && total > 0) {
      client->started_ = true;
      client->listener_->Start(0, static_cast<std::uint32_t>(std::min<curl_off_t>(total, UINT32_MAX)));
    }
    if (client->started_) client->listener_->Progress(0, static_cast<std::uint32_t>(std::min<curl_off_t>(now, UINT32_MAX)));
    return 0;
  }

  CURL* easy_;
  std::vector<char> body_;
  IQRBHTTPClientListener* listener_ = nullptr;
  std::uint32_t limit_ = kWebBodyLimit;
  std::uintptr_t requests_ = 0;
  bool started_ = false;
  bool tooLarge_ = false;
};

}  // namespace

IQRBHTTPClient* CreateQRBHTTPClient() {
  if (!CurlStarted()) return nullptr;
  CURL* easy = curl_easy_init();
  if (!easy) return nullptr;
  return new TCurlHTTPClient(easy);
}

}  // namespace Qrbsvc_web

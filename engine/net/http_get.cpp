/*
 * Runs one curl transfer through a multi handle that the caller's polling drives. The constructor
 * checks the address, sets the options and queues the request; each Poll lets curl do what it can
 * now, during which TakeBody collects the reply. When curl reports the end, the outcome becomes a
 * state plus a body or an error, and the Transfer is destroyed. That state is final: later polls
 * just return it.
 */
#include "engine/net/http_get.h"

#include <curl/curl.h>

#include <string_view>

namespace engine {

namespace {

// curl's global set-up is not thread-safe and must come before any handle: done once, on first use.
bool CurlReady() {
  static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  return ready;
}

}  // namespace

struct HttpGet::Transfer {
  CURLM* multi = nullptr;
  CURL* easy = nullptr;
  char errorText[CURL_ERROR_SIZE] = {};
  std::string body;
  std::size_t cap = 0;
  bool tooLong = false;

  ~Transfer() {
    // The easy handle has to leave the multi handle before either is cleaned up.
    if (multi && easy) curl_multi_remove_handle(multi, easy);
    if (easy) curl_easy_cleanup(easy);
    if (multi) curl_multi_cleanup(multi);
  }
};

// curl hands the body over in pieces; one past the cap stops the transfer.
std::size_t HttpGet::TakeBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  const std::size_t bytes = size * count;
  // With a cap of 64 and 60 bytes held, a piece of 4 still fits, while one of 5 makes 65 and is
  // refused whole.
  if (transfer->body.size() + bytes > transfer->cap) {
    // Returning fewer bytes than offered makes curl abort with a write error; the flag lets Poll
    // report the real cause.
    transfer->tooLong = true;
    return 0;
  }
  transfer->body.append(data, bytes);
  return bytes;
}

HttpGet::HttpGet(HttpGetSettings settings) : maxBodyBytes_(settings.maxBodyBytes) {
  if (!std::string_view(settings.url).starts_with("https://")) {
    Fail("the address " + settings.url + " is not https");
    return;
  }
  if (!CurlReady()) {
    Fail("the HTTP client could not start");
    return;
  }
  transfer_ = std::make_unique<Transfer>();
  transfer_->multi = curl_multi_init();
  transfer_->easy = curl_easy_init();
  if (!transfer_->multi || !transfer_->easy) {
    Fail("the HTTP client could not start");
    return;
  }
  transfer_->cap = maxBodyBytes_;
  CURL* easy = transfer_->easy;
  curl_easy_setopt(easy, CURLOPT_URL, settings.url.c_str());
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!settings.caFile.empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, settings.caFile.c_str());
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, settings.timeoutMs);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);  // no alarm signals for name lookups on the main thread
  // This turns away a reply whose announced length is too big; TakeBody catches one that announces
  // none.
  curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBodyBytes_));
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &TakeBody);
  // curl keeps raw pointers to the Transfer and its error buffer, so both must stay in place until
  // the handle is cleaned up.
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer_.get());
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer_->errorText);
  if (curl_multi_add_handle(transfer_->multi, easy) != CURLM_OK) Fail("the HTTP client could not start");
}

HttpGet::~HttpGet() = default;

void HttpGet::Fail(std::string why) {
  state_ = State::Failed;
  error_ = std::move(why);
  transfer_.reset();
}

HttpGet::State HttpGet::Poll() {
  if (state_ != State::Running) return state_;
  int running = 0;
  if (curl_multi_perform(transfer_->multi, &running) != CURLM_OK) {
    Fail("the HTTP client failed");
    return state_;
  }
  int queued = 0;
  while (CURLMsg* message = curl_multi_info_read(transfer_->multi, &queued)) {
    if (message->msg != CURLMSG_DONE) continue;
    const CURLcode result = message->data.result;
    if (transfer_->tooLong || result == CURLE_FILESIZE_EXCEEDED) {
      Fail("the reply is longer than " + std::to_string(maxBodyBytes_) + " bytes");
    } else if (result != CURLE_OK) {
      // Copied first, because Fail destroys the Transfer that holds the buffer.
      const std::string detail = transfer_->errorText;
      Fail(detail.empty() ? curl_easy_strerror(result) : detail);
    } else {
      long status = 0;
      curl_easy_getinfo(transfer_->easy, CURLINFO_RESPONSE_CODE, &status);
      if (status < 200 || status > 299) {
        Fail("HTTP status " + std::to_string(status));
      } else {
        state_ = State::Succeeded;
        body_ = std::move(transfer_->body);
        transfer_.reset();
      }
    }
    // Each outcome above has reset transfer_, so another turn of the loop would dereference null.
    break;
  }
  return state_;
}

}  // namespace engine

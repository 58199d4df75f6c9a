// One HTTP GET over verified HTTPS, run without blocking the frame: Poll() it once a frame on the main thread
// (curl's multi interface underneath; no threads). It succeeds only with a 2xx answer whose body fits the cap;
// anything else (no connection, a certificate that does not verify, another status, a body too long, the time
// limit) fails with a short reason. Plain HTTP and redirects are never followed.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace engine {

struct HttpGetSettings {
  std::string url;                    // must start with "https://"
  long timeoutMs = 10000;             // the whole request, connection included
  std::size_t maxBodyBytes = 64;      // a longer body fails the request
  // Certificates to trust instead of the system's (a PEM file). Only tests set it, to trust their own server;
  // verification itself is never turned off.
  std::string caFile;
};

class HttpGet {
 public:
  enum class State { Running, Succeeded, Failed };

  // Starts the request; a URL that is not https fails it at once (the first Poll says so).
  explicit HttpGet(HttpGetSettings settings);
  ~HttpGet();
  HttpGet(const HttpGet&) = delete;
  HttpGet& operator=(const HttpGet&) = delete;

  // Moves the transfer on without waiting and says where it stands.
  State Poll();
  State state() const { return state_; }
  const std::string& body() const { return body_; }    // the reply body, once Succeeded
  const std::string& error() const { return error_; }  // why it failed, once Failed

 private:
  struct Transfer;
  static std::size_t TakeBody(char* data, std::size_t size, std::size_t count, void* transfer);
  void Fail(std::string why);

  std::unique_ptr<Transfer> transfer_;
  std::size_t maxBodyBytes_;
  State state_ = State::Running;
  std::string body_;
  std::string error_;
};

}  // namespace engine

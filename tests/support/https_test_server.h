// A small HTTPS server on 127.0.0.1 for the tests of the one HTTPS request: it answers GET / with the status and
// body a test gives (after an optional delay), under a self-signed certificate for 127.0.0.1 made afresh for each
// server. caFile() is that certificate as PEM, for a client that is to trust it.
#pragma once

#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

namespace engine::testing {

struct HttpsAnswer {
  int status = 200;
  std::string body;
  std::chrono::milliseconds delay{0};
};

class HttpsTestServer {
 public:
  HttpsTestServer(HttpsAnswer answer, const std::filesystem::path& folder) : answer_(std::move(answer)) {
    key_ = EVP_EC_gen("P-256");
    cert_ = X509_new();
    X509_set_version(cert_, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert_), ++serial_);
    X509_gmtime_adj(X509_getm_notBefore(cert_), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert_), 3600);
    X509_set_pubkey(cert_, key_);
    X509_NAME* name = X509_get_subject_name(cert_);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1,
                               -1, 0);
    X509_set_issuer_name(cert_, name);
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, cert_, cert_, nullptr, nullptr, 0);
    X509_EXTENSION* san = X509V3_EXT_conf_nid(nullptr, &ctx, NID_subject_alt_name, "IP:127.0.0.1");
    X509_add_ext(cert_, san, -1);
    X509_EXTENSION_free(san);
    X509_sign(cert_, key_, EVP_sha256());

    caFile_ = folder / ("test-ca-" + std::to_string(serial_) + ".pem");
    if (FILE* f = std::fopen(caFile_.c_str(), "w")) {
      PEM_write_X509(f, cert_);
      std::fclose(f);
    }

    server_ = std::make_unique<httplib::SSLServer>(cert_, key_);
    server_->Get("/", [this](const httplib::Request&, httplib::Response& res) {
      std::this_thread::sleep_for(answer_.delay);
      res.status = answer_.status;
      res.set_content(answer_.body, "text/plain");
    });
    port_ = server_->bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // A stop before the loop runs would be missed, and the join would wait for ever.
    for (int i = 0; port_ > 0 && !server_->is_running() && i < 5000; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~HttpsTestServer() {
    server_->stop();
    thread_.join();
    X509_free(cert_);
    EVP_PKEY_free(key_);
    std::error_code ec;
    std::filesystem::remove(caFile_, ec);
  }
  HttpsTestServer(const HttpsTestServer&) = delete;
  HttpsTestServer& operator=(const HttpsTestServer&) = delete;

  std::string url() const { return "https://127.0.0.1:" + std::to_string(port_) + "/"; }
  const std::filesystem::path& caFile() const { return caFile_; }

 private:
  static inline long serial_ = 0;
  HttpsAnswer answer_;
  EVP_PKEY* key_ = nullptr;
  X509* cert_ = nullptr;
  std::filesystem::path caFile_;
  std::unique_ptr<httplib::SSLServer> server_;
  int port_ = 0;
  std::thread thread_;
};

}  // namespace engine::testing

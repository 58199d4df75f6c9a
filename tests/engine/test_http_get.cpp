// The one HTTPS request: only https is ever asked, and a reply passes only when it is a 2xx with a small body
// under a certificate that verifies (the lookup's cases: tests/game/test_host_join.cpp).
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/io/data_folder.h"
#include "engine/net/http_get.h"
#include "support/https_test_server.h"

namespace engine {
namespace {

HttpGetSettings Settings(std::string url, std::string caFile = "") {
  HttpGetSettings settings;
  settings.url = std::move(url);
  settings.caFile = std::move(caFile);
  return settings;
}

HttpGet::State Finish(HttpGet& request) {
  for (int i = 0; i < 5000 && request.Poll() == HttpGet::State::Running; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return request.state();
}

TEST(HttpGet, PlainHttpIsNeverAsked) {
  HttpGet request(Settings("http://127.0.0.1:1/"));
  EXPECT_EQ(request.Poll(), HttpGet::State::Failed);
  EXPECT_NE(request.error().find("not https"), std::string::npos);
}

TEST(HttpGet, ABodyUpToTheCapIsTakenWhole) {
  testing::HttpsTestServer server({200, std::string(64, '7')}, DataFolder());
  HttpGet request(Settings(server.url(), server.caFile().string()));
  EXPECT_EQ(request.Poll(), HttpGet::State::Running) << "it never waits inside a poll";
  ASSERT_EQ(Finish(request), HttpGet::State::Succeeded) << request.error();
  EXPECT_EQ(request.body(), std::string(64, '7'));
}

TEST(HttpGet, ARedirectIsNotFollowed) {
  testing::HttpsTestServer server({302, ""}, DataFolder());
  HttpGet request(Settings(server.url(), server.caFile().string()));
  EXPECT_EQ(Finish(request), HttpGet::State::Failed);
  EXPECT_EQ(request.error(), "HTTP status 302");
}

}  // namespace
}  // namespace engine

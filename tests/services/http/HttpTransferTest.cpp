#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <string_view>

#include "services/http/HttpTransfer.h"
#include "support/LoopbackServer.h"
#include "support/RawReplyServer.h"

using services::HttpLimits;
using services::HttpReply;
using services::HttpTransfer;
using testing_support::RawReplyServer;

namespace {

using namespace std::chrono_literals;

HttpLimits ShortLimits() {
  HttpLimits limits;
  limits.connectTimeoutMs = 1000;
  limits.totalTimeoutMs = 1000;
  limits.maxBodyBytes = 1024;
  return limits;
}

std::string Chunked(std::size_t chunks, std::size_t size) {
  std::string body;
  for (std::size_t i = 0; i < chunks; ++i) {
    char line[32];
    std::snprintf(line, sizeof line, "%zx\r\n", size);
    body += line + std::string(size, 'x') + "\r\n";
  }
  return body;
}

// What a peer does with the connection once it has read the request.
struct HostileReply {
  const char* name;
  std::function<void(RawReplyServer&, int)> act;
  bool completes;           // a whole response arrived
  long status;              // when it completes
  const char* body;         // when it completes
  const char* errorPart;    // when it does not: part of the error
};

void Say(int connection, std::string_view bytes) { RawReplyServer::Send(connection, bytes); }

const HostileReply kHostileReplies[] = {
    {"NoReasonPhrase", [](auto&, int c) { Say(c, "HTTP/1.1 200\r\nContent-Length: 2\r\n\r\n{}"); }, true, 200, "{}", ""},
    {"OddStatus", [](auto&, int c) { Say(c, "HTTP/1.1 299 Odd\r\nContent-Length: 2\r\n\r\n{}"); }, true, 299, "{}", ""},
    {"NotHttpAtAll", [](auto&, int c) { Say(c, "SSH-2.0-OpenSSH_9.2\r\n"); }, false, 0, "", "HTTP/0.9"},
    {"StatusNotANumber", [](auto&, int c) { Say(c, "HTTP/1.1 abc OK\r\nContent-Length: 2\r\n\r\n{}"); }, false, 0, "",
     ""},
    {"HeaderLineWithoutColon",
     [](auto&, int c) { Say(c, "HTTP/1.1 200 OK\r\nthis is no header\r\nContent-Length: 2\r\n\r\n{}"); }, false, 0,
     "", "Header without colon"},
    {"ContentLengthNotANumber",
     [](auto&, int c) { Say(c, "HTTP/1.1 200 OK\r\nContent-Length: lots\r\n\r\n{}"); }, false, 0, "", ""},
    {"ContentLengthNegative",
     [](auto&, int c) { Say(c, "HTTP/1.1 200 OK\r\nContent-Length: -5\r\n\r\n{}"); }, false, 0, "", ""},
    {"ContentLengthOverTheCap",
     [](auto&, int c) { Say(c, "HTTP/1.1 200 OK\r\nContent-Length: 99999999999\r\n\r\n{}"); }, false, 0, "",
     "larger than 1024 bytes"},
    {"BodyCutShort",
     [](auto&, int c) { Say(c, "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\n{\"a\""); }, false, 0, "", "closed"},
    {"CloseDelimitedBody", [](auto&, int c) { Say(c, "HTTP/1.0 200 OK\r\n\r\n{\"a\": 1}"); }, true, 200,
     "{\"a\": 1}", ""},
    {"CloseDelimitedBodyOverTheCap",
     [](auto&, int c) { Say(c, "HTTP/1.0 200 OK\r\n\r\n" + std::string(4096, 'x')); }, false, 0, "",
     "larger than 1024 bytes"},
    {"Chunked",
     [](auto&, int c) { Say(c, "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\n{}\r\n0\r\n\r\n"); }, true,
     200, "{}", ""},
    {"ChunkSizeNotHex",
     [](auto&, int c) { Say(c, "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n{}\r\n0\r\n\r\n"); },
     false, 0, "", ""},
    {"ChunkSizeHuge",
     [](auto&, int c) {
       Say(c, "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nFFFFFFFFFFFFFFFFFFFF\r\n{}\r\n0\r\n\r\n");
     },
     false, 0, "", ""},
    {"ChunksOverTheCap",
     [](auto&, int c) { Say(c, "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n" + Chunked(8, 512)); },
     false, 0, "", "larger than 1024 bytes"},
    {"ChunksNeverEnd",
     [](RawReplyServer& s, int c) {
       Say(c, "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n");
       while (!s.Stopping() && RawReplyServer::Send(c, "1\r\nx\r\n")) std::this_thread::sleep_for(50ms);
     },
     false, 0, "", "timed out"},
    {"TrailersNeverEnd",
     [](RawReplyServer& s, int c) {
       Say(c, "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\n{}\r\n0\r\n");
       while (!s.Stopping() && RawReplyServer::Send(c, "X-Trailer: 1\r\n")) std::this_thread::sleep_for(1ms);
     },
     false, 0, "", ""},
    {"ContinueThenOk",
     [](auto&, int c) { Say(c, "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\n{}"); },
     true, 200, "{}", ""},
    {"HeadersWithoutEnd",
     [](RawReplyServer& s, int c) {
       Say(c, "HTTP/1.1 200 OK\r\n");
       for (int i = 0; !s.Stopping() && i < 200000; ++i)
         if (!RawReplyServer::Send(c, "X-Filler-" + std::to_string(i) + ": " + std::string(64, 'f') + "\r\n")) break;
     },
     false, 0, "", ""},
    {"OneHeaderLongerThanAnyBound",
     [](RawReplyServer& s, int c) {
       Say(c, "HTTP/1.1 200 OK\r\nX-Long: ");
       for (int i = 0; !s.Stopping() && i < 200000; ++i)
         if (!RawReplyServer::Send(c, std::string(64, 'f'))) break;
     },
     false, 0, "", ""},
    {"ResetAtOnce", [](auto&, int c) { RawReplyServer::Reset(c); }, false, 0, "", ""},
    {"ResetAfterTheStatusLine",
     [](auto&, int c) {
       Say(c, "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n");
       RawReplyServer::Reset(c);
     },
     false, 0, "", ""},
    {"ClosedWithoutAWord", [](auto&, int) {}, false, 0, "", "Empty reply"},
    {"Silent", [](RawReplyServer& s, int c) { s.Hold(c); }, false, 0, "", "timed out"},
    {"SlowDrip",
     [](RawReplyServer& s, int c) { s.Drip(c, "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\n{}", 100ms); }, false, 0,
     "", "timed out"},
};

class HttpTransferHostile : public ::testing::TestWithParam<HostileReply> {};

// Whatever the peer sends, a GET ends within its time-out, keeps at most the capped body, and
// either completes with the status and body or names what went wrong.
TEST_P(HttpTransferHostile, EndsInTimeAndSaysWhatCameBack) {
  const HostileReply& c = GetParam();
  RawReplyServer server([&](RawReplyServer& s, int connection, const std::string&) { c.act(s, connection); });
  ASSERT_TRUE(server.Start());
  const auto began = std::chrono::steady_clock::now();
  const HttpReply reply = HttpTransfer(ShortLimits()).Get(server.Url() + "/production.json", {});
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  server.Stop();

  EXPECT_LT(seconds, 4.0) << "bounded by the 1 s time-out";
  EXPECT_EQ(reply.completed, c.completes) << reply.Describe();
  if (c.completes) {
    EXPECT_EQ(reply.status, c.status);
    EXPECT_EQ(reply.body, c.body);
  } else {
    EXPECT_FALSE(reply.error.empty());
    EXPECT_NE(reply.error.find(c.errorPart), std::string::npos) << reply.error;
    EXPECT_LE(reply.body.size(), 1024u);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, HttpTransferHostile, ::testing::ValuesIn(kHostileReplies),
                         [](const auto& info) { return std::string(info.param.name); });

// What a log line shows of a URL: no user name or password, no query.
TEST(HttpTransfer, RedactedUrlsKeepNoCredentialOrQuery) {
  const struct {
    const char* url;
    const char* shown;
  } cases[] = {
      {"https://collector.example/events", "https://collector.example/events"},
      {"https://user:hunter2@collector.example:8443/events", "https://***@collector.example:8443/events"},
      {"https://token@collector.example", "https://***@collector.example"},
      {"https://a@b:c@collector.example/x", "https://***@collector.example/x"},
      {"https://collector.example/events?key=hunter2&x=1", "https://collector.example/events?***"},
      {"https://collector.example?key=hunter2", "https://collector.example?***"},
      {"https://collector.example/a@b", "https://collector.example/a@b"},  // an @ in the path is no credential
      {"ftp://user:hunter2@files.example/", "ftp://***@files.example/"},
      {"user:hunter2@files.example/x", "***@files.example/x"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(HttpTransfer::Redacted(c.url), c.shown) << c.url;
}

// A server that speaks plain HTTP where TLS was asked for (it answers the handshake with a 400
// page): the transfer fails and says so.
TEST(HttpTransfer, PlainHttpWhereTlsWasExpectedFailsNamingTheHandshake) {
  testing_support::LoopbackServer server;
  server.server().Get("/production.json", [](const auto&, auto& res) { res.set_content("{}", "application/json"); });
  ASSERT_TRUE(server.Start());
  std::string url = server.Url();
  url.replace(0, 4, "https");
  const HttpReply reply = HttpTransfer(ShortLimits()).Get(url + "/production.json", {});
  EXPECT_FALSE(reply.completed);
  EXPECT_NE(reply.error.find("SSL"), std::string::npos) << reply.error;
}

}  // namespace

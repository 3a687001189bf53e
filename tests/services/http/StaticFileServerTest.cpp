#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "services/http/StaticFileServer.h"
#include "support/TempFolder.h"

using services::StaticFileServer;
using testing_support::TempFolder;

namespace {

using namespace std::chrono_literals;

void Write(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

// A served folder with a page, a module, a sub-folder, links in and out, and a secret next to it.
struct Site {
  TempFolder temp{"pegfall-serve"};
  std::filesystem::path root = temp / "web";
  Site() {
    Write(root / "index.html", "<!doctype html>page");
    Write(root / "pegfall.wasm", std::string("\0asm\1\0\0\0", 8));
    Write(root / "game" / "index.html", "inner page");
    Write(root / "game" / "script.js", "var x;");
    std::filesystem::create_directories(root / "empty");
    Write(temp / "secret.txt", "do not serve");
    std::filesystem::create_symlink(temp / "secret.txt", root / "out.txt");
    std::filesystem::create_symlink(root / "game" / "script.js", root / "in.js");
    root = std::filesystem::canonical(root);
  }
};

// Sends `request` as it stands to the server and reads the reply until the server closes.
std::string Exchange(std::uint16_t port, const std::string& request, bool send = true) {
  const int client = ::socket(AF_INET, SOCK_STREAM, 0);
  timeval timeout{2, 0};
  ::setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  std::string reply;
  if (::connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
    if (send) ::send(client, request.data(), request.size(), MSG_NOSIGNAL);
    char buffer[4096];
    for (ssize_t got; (got = ::recv(client, buffer, sizeof buffer, 0)) > 0;) reply.append(buffer, got);
  }
  ::close(client);
  return reply;
}

std::string Get(std::uint16_t port, const std::string& target, const std::string& method = "GET") {
  return Exchange(port, method + " " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
}

std::string StatusLine(const std::string& reply) { return reply.substr(0, reply.find("\r\n")); }
std::string Body(const std::string& reply) {
  const std::size_t end = reply.find("\r\n\r\n");
  return end == std::string::npos ? std::string() : reply.substr(end + 4);
}

TEST(StaticFileServer, ResolvesOnlyFilesInsideTheFolder) {
  const Site site;
  struct Case {
    const char* target;
    int status;
    const char* file;  // relative to the root, when served
  };
  const Case cases[] = {
      {"/", 200, "index.html"},
      {"/pegfall.wasm", 200, "pegfall.wasm"},
      {"/game/", 200, "game/index.html"},
      {"/game", 200, "game/index.html"},
      {"/game/script.js?v=2#top", 200, "game/script.js"},
      {"//game/./script.js", 200, "game/script.js"},
      {"/%67ame/script%2Ejs", 200, "game/script.js"},
      {"/in.js", 200, "game/script.js"},
      {"/../secret.txt", 403, ""},
      {"/game/../../secret.txt", 403, ""},
      {"/%2e%2e/secret.txt", 403, ""},
      {"/game/..%2F..%2Fsecret.txt", 403, ""},
      {"/out.txt", 403, ""},
      {"/missing.js", 404, ""},
      {"/empty/", 404, ""},
      {"/%zz", 400, ""},
      {"/a%2", 400, ""},
      {"/index.html%00.js", 400, ""},
      {"index.html", 400, ""},
      {"", 400, ""},
  };
  for (const Case& c : cases) {
    const StaticFileServer::Resolution resolution = StaticFileServer::Resolve(site.root, c.target);
    EXPECT_EQ(resolution.status, c.status) << c.target;
    if (c.status == 200) {
      EXPECT_EQ(resolution.file, site.root / c.file) << c.target;
    }
  }
}

TEST(StaticFileServer, TypesFilesTheWayABrowserNeedsThem) {
  EXPECT_EQ(StaticFileServer::TypeOf("pegfall.wasm"), "application/wasm");
  EXPECT_EQ(StaticFileServer::TypeOf("index.html"), "text/html; charset=utf-8");
  EXPECT_EQ(StaticFileServer::TypeOf("pegfall.js"), "text/javascript; charset=utf-8");
  EXPECT_EQ(StaticFileServer::TypeOf("pegfall.data"), "application/octet-stream");
  EXPECT_EQ(StaticFileServer::TypeOf("README"), "application/octet-stream");
}

TEST(StaticFileServer, ServesFilesAndRefusesEverythingElseOverHttp) {
  const Site site;
  StaticFileServer server(site.root, {.port = 0});
  std::string error;
  ASSERT_TRUE(server.Start(error)) << error;
  const std::uint16_t port = server.Port();
  ASSERT_NE(port, 0);

  const std::string page = Get(port, "/");
  EXPECT_EQ(StatusLine(page), "HTTP/1.1 200 OK");
  EXPECT_NE(page.find("Content-Type: text/html; charset=utf-8\r\n"), std::string::npos);
  EXPECT_EQ(Body(page), "<!doctype html>page");

  const std::string module = Get(port, "/pegfall.wasm");
  EXPECT_NE(module.find("Content-Type: application/wasm\r\n"), std::string::npos);
  EXPECT_NE(module.find("Content-Length: 8\r\n"), std::string::npos);
  EXPECT_EQ(Body(module), std::string("\0asm\1\0\0\0", 8));

  const std::string head = Get(port, "/game/script.js", "HEAD");
  EXPECT_EQ(StatusLine(head), "HTTP/1.1 200 OK");
  EXPECT_NE(head.find("Content-Length: 6\r\n"), std::string::npos);
  EXPECT_EQ(Body(head), "");

  struct Case {
    std::string request;
    const char* status;
  };
  const Case refusals[] = {
      {"GET /../secret.txt HTTP/1.1\r\n\r\n", "HTTP/1.1 403 Forbidden"},
      {"GET /%2e%2e/secret.txt HTTP/1.1\r\n\r\n", "HTTP/1.1 403 Forbidden"},
      {"GET /out.txt HTTP/1.1\r\n\r\n", "HTTP/1.1 403 Forbidden"},
      {"GET /nothing HTTP/1.1\r\n\r\n", "HTTP/1.1 404 Not Found"},
      {"POST /index.html HTTP/1.1\r\nContent-Length: 0\r\n\r\n", "HTTP/1.1 405 Method Not Allowed"},
      {"GET /\r\n\r\n", "HTTP/1.1 400 Bad Request"},
      {"GET / SPDY/3\r\n\r\n", "HTTP/1.1 400 Bad Request"},
      {"GET / HTTP/1.1\r\nX-Long: " + std::string(20000, 'a') + "\r\n\r\n", "HTTP/1.1 431 Request Header Fields Too Large"},
  };
  for (const Case& c : refusals) {
    const std::string reply = Exchange(port, c.request);
    EXPECT_EQ(StatusLine(reply), c.status) << c.request.substr(0, 40);
    EXPECT_EQ(reply.find("do not serve"), std::string::npos) << c.request.substr(0, 40);
  }
  EXPECT_NE(Exchange(port, refusals[4].request).find("Allow: GET, HEAD\r\n"), std::string::npos);
}

TEST(StaticFileServer, SilentClientsNeitherBlockOthersNorStop) {
  const Site site;
  StaticFileServer server(site.root, {.port = 0, .maxConnections = 2, .ioTimeout = 300ms});
  std::string error;
  ASSERT_TRUE(server.Start(error)) << error;
  const std::uint16_t port = server.Port();

  // A client that connects and says nothing is dropped after the timeout, and meanwhile the
  // others are served.
  const auto began = std::chrono::steady_clock::now();
  std::thread silent([&] { EXPECT_EQ(Exchange(port, "", false), ""); });
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(StatusLine(Get(port, "/")), "HTTP/1.1 200 OK");
  silent.join();
  EXPECT_LT(std::chrono::steady_clock::now() - began, 2s);

  // Past the connection cap the next client hears 503 at once instead of waiting.
  std::thread first([&] { Exchange(port, "", false); });
  std::thread second([&] { Exchange(port, "", false); });
  std::this_thread::sleep_for(100ms);
  EXPECT_EQ(StatusLine(Get(port, "/")), "HTTP/1.1 503 Service Unavailable");
  first.join();
  second.join();

  const auto stopping = std::chrono::steady_clock::now();
  std::thread idle([&] { Exchange(port, "", false); });
  std::this_thread::sleep_for(50ms);
  server.Stop();
  EXPECT_LT(std::chrono::steady_clock::now() - stopping, 1s);
  idle.join();
  EXPECT_EQ(Get(port, "/"), "");  // nothing listens any more
}

TEST(StaticFileServer, StartNamesAMissingFolderAndABusyPort) {
  const Site site;
  std::string error;
  StaticFileServer missing(site.temp / "nowhere", {.port = 0});
  EXPECT_FALSE(missing.Start(error));
  EXPECT_NE(error.find("nowhere"), std::string::npos) << error;

  StaticFileServer first(site.root, {.port = 0});
  ASSERT_TRUE(first.Start(error)) << error;
  StaticFileServer second(site.root, {.port = first.Port()});
  EXPECT_FALSE(second.Start(error));
  EXPECT_NE(error.find("cannot listen on 127.0.0.1:" + std::to_string(first.Port())), std::string::npos) << error;
}

}  // namespace

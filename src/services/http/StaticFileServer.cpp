/*
 * Serves the files of one folder over HTTP/1.x on the loopback address, one request per
 * connection. Start resolves the folder, opens the listener and starts the acceptor thread, which
 * gives accepted connections a thread of their own up to a cap. That thread runs Serve: read the
 * head, check the request line, map the target to a file with Resolve and send it in chunks. The
 * acceptor and the sending loop watch stopping_. The connection list belongs to the acceptor while
 * it runs, and to Stop once the acceptor is joined.
 */
#include "services/http/StaticFileServer.h"

#ifndef __EMSCRIPTEN__
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>
#include <utility>
#include <vector>

namespace services {

namespace {

constexpr int kAcceptPollMs = 100;  // how soon the acceptor sees Stop()
constexpr std::size_t kChunkBytes = 64 * 1024;

std::string_view ReasonOf(int status) {
  switch (status) {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 431: return "Request Header Fields Too Large";
    case 503: return "Service Unavailable";
    default: return "Internal Server Error";
  }
}

// send may take part of the bytes, so the rest is offered again; an interrupted call is retried,
// and other errors, a time-out included, give up. MSG_NOSIGNAL turns a closed peer into an error
// return where a SIGPIPE could end the process.
bool SendAll(int connection, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t sent = ::send(connection, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (sent <= 0) {
      if (sent < 0 && errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(sent));
  }
  return true;
}

std::string Head(int status, std::string_view type, std::uintmax_t length) {
  std::string head = "HTTP/1.1 " + std::to_string(status) + " " + std::string(ReasonOf(status)) + "\r\n";
  head += "Content-Type: " + std::string(type) + "\r\n";
  head += "Content-Length: " + std::to_string(length) + "\r\n";
  head += "Cache-Control: no-cache\r\nX-Content-Type-Options: nosniff\r\nConnection: close\r\n";
  if (status == 405) head += "Allow: GET, HEAD\r\n";
  return head + "\r\n";
}

void SendStatus(int connection, int status) {
  const std::string body = std::to_string(status) + " " + std::string(ReasonOf(status)) + "\n";
  SendAll(connection, Head(status, "text/plain; charset=utf-8", body.size()) + body);
}

// 1500 ms becomes 1 s and 500000 us, as tv_usec must stay below a million. A zero duration would
// mean no time-out at all.
void SetTimeouts(int connection, std::chrono::milliseconds timeout) {
  timeval time{};
  time.tv_sec = static_cast<time_t>(timeout.count() / 1000);
  time.tv_usec = static_cast<suseconds_t>((timeout.count() % 1000) * 1000);
  ::setsockopt(connection, SOL_SOCKET, SO_RCVTIMEO, &time, sizeof time);
  ::setsockopt(connection, SOL_SOCKET, SO_SNDTIMEO, &time, sizeof time);
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The %XX escapes of a path decoded; false for a broken escape or an encoded NUL.
bool PercentDecoded(std::string_view text, std::string& out) {
  out.clear();
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    // Two digits must follow: "%4" at the end is refused, while "%41" becomes 4 * 16 + 1 = 65,
    // "A".
    if (i + 2 >= text.size()) return false;
    const int high = HexValue(text[i + 1]), low = HexValue(text[i + 2]);
    if (high < 0 || low < 0 || (high == 0 && low == 0)) return false;
    out += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return true;
}

// Compares whole path components, so a root /srv/web does not contain /srv/webx, as a plain text
// prefix would have it. Both paths must be canonical, or links could hide where the file lies.
bool IsInside(const std::filesystem::path& root, const std::filesystem::path& file) {
  const auto [rootEnd, fileAt] = std::mismatch(root.begin(), root.end(), file.begin(), file.end());
  return rootEnd == root.end();
}

// Reads the request's head (up to the blank line); 0 and the head, or the status to refuse it
// with, or -1 when the client went quiet or away.
int ReadHead(int connection, std::size_t maxBytes, std::string& head) {
  std::array<char, 2048> buffer{};
  while (head.find("\r\n\r\n") == std::string::npos) {
    if (head.size() > maxBytes) return 431;
    const ssize_t got = ::recv(connection, buffer.data(), buffer.size(), 0);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return -1;
    head.append(buffer.data(), static_cast<std::size_t>(got));
  }
  // Drops the blank line and whatever came after it; the limit then applies to the head alone.
  head.resize(head.find("\r\n\r\n"));
  return head.size() > maxBytes ? 431 : 0;
}

}  // namespace

StaticFileServer::StaticFileServer(std::filesystem::path folder, Options options)
    : folder_(std::move(folder)), options_(options) {}

StaticFileServer::~StaticFileServer() { Stop(); }

// The extension must match an entry exactly; anything else is served as plain bytes. Replies carry
// nosniff, so browsers go by this type, and a new kind of script or style file needs an entry
// here.
std::string_view StaticFileServer::TypeOf(const std::filesystem::path& file) {
  static constexpr std::pair<std::string_view, std::string_view> kTypes[] = {
      {".html", "text/html; charset=utf-8"}, {".js", "text/javascript; charset=utf-8"},
      {".wasm", "application/wasm"},          {".data", "application/octet-stream"},
      {".json", "application/json"},          {".css", "text/css; charset=utf-8"},
      {".png", "image/png"},                  {".svg", "image/svg+xml"},
      {".ico", "image/x-icon"},               {".txt", "text/plain; charset=utf-8"},
  };
  const std::string extension = file.extension().string();
  for (const auto& [suffix, type] : kTypes)
    if (extension == suffix) return type;
  return "application/octet-stream";
}

// Maps a request target to a file under root, or to the status to refuse it with: "/a//b/./c?x=1"
// gives a/b/c and "/" gives the folder's index.html. root must be canonical, as Start makes it,
// for the IsInside check.
StaticFileServer::Resolution StaticFileServer::Resolve(const std::filesystem::path& root, std::string_view target) {
  if (target.empty() || target.front() != '/') return {400, {}};
  target = target.substr(0, target.find_first_of("?#"));
  std::string decoded;
  // Decoding comes before the split, so an encoded ".." or slash meets the same checks as a plain
  // one.
  if (!PercentDecoded(target, decoded)) return {400, {}};
  std::filesystem::path relative;
  std::string_view rest = decoded;
  while (!rest.empty()) {
    const std::size_t slash = rest.find('/');
    const std::string_view part = rest.substr(0, slash);
    rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    if (part.empty() || part == ".") continue;
    if (part == "..") return {403, {}};
    relative /= std::string(part);
  }
  std::error_code code;
  std::filesystem::path file = root / relative;
  if (std::filesystem::is_directory(file, code)) file /= "index.html";
  // canonical follows links and fails for a missing file, so the checks below judge the file the
  // path really leads to.
  const std::filesystem::path real = std::filesystem::canonical(file, code);
  if (code) return {404, {}};
  if (!IsInside(root, real)) return {403, {}};  // a link that leads out of the folder
  if (!std::filesystem::is_regular_file(real, code)) return {404, {}};
  return {200, real};
}

bool StaticFileServer::Start(std::string& error) {
  std::error_code code;
  const std::filesystem::path root = std::filesystem::canonical(folder_, code);
  if (code || !std::filesystem::is_directory(root, code)) {
    error = "there is no folder " + folder_.string() + " to serve";
    return false;
  }
  folder_ = root;
  listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listener_ < 0) {
    error = std::string("no socket: ") + std::strerror(errno);
    return false;
  }
  const int yes = 1;
  ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(options_.port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  // getsockname reports the port really bound, which matters when options_.port is 0 and the
  // system picks one.
  if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listener_, 64) != 0 ||
      ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    error = "cannot listen on 127.0.0.1:" + std::to_string(options_.port) + ": " + std::strerror(errno);
    ::close(listener_);
    listener_ = -1;
    return false;
  }
  port_ = ntohs(address.sin_port);
  // Cleared before the thread starts, or a Start after a Stop would end its acceptor at once.
  stopping_ = false;
  acceptor_ = std::thread([this] { AcceptLoop(); });
  return true;
}

// The order matters: once the acceptor is joined no connection is added, so the list can be walked
// and emptied, and the listener is closed when the acceptor no longer polls it. A second call
// finds nothing left to do.
void StaticFileServer::Stop() {
  stopping_ = true;
  if (acceptor_.joinable()) acceptor_.join();
  for (Connection& connection : connections_)  // each ends within the I/O timeout
    if (connection.thread.joinable()) connection.thread.join();
  connections_.clear();
  if (listener_ >= 0) ::close(listener_);
  listener_ = -1;
}

void StaticFileServer::JoinFinished() {
  connections_.remove_if([](Connection& connection) {
    if (!connection.finished) return false;
    connection.thread.join();
    return true;
  });
}

void StaticFileServer::AcceptLoop() {
  while (!stopping_) {
    pollfd waiting{listener_, POLLIN, 0};
    if (::poll(&waiting, 1, kAcceptPollMs) <= 0) continue;
    const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) continue;
    SetTimeouts(connection, options_.ioTimeout);
    // Finished slots are freed first, so they do not count towards the cap.
    JoinFinished();
    if (connections_.size() >= options_.maxConnections) {
      SendStatus(connection, 503);
      ::close(connection);
      continue;
    }
    // The thread reports through slot, so the element must stay at its address until the thread is
    // joined.
    Connection& slot = connections_.emplace_back();
    slot.thread = std::thread([this, connection, &slot] {
      Serve(connection);
      ::close(connection);
      slot.finished = true;
    });
  }
}

void StaticFileServer::Serve(int connection) {
  std::string head;
  const int refused = ReadHead(connection, options_.maxRequestBytes, head);
  if (refused < 0) return;
  if (refused > 0) return SendStatus(connection, refused);
  const std::string_view line = std::string_view(head).substr(0, head.find("\r\n"));
  // In "GET /a HTTP/1.1" the spaces at 3 and 6 frame the target; a single space means a part is
  // missing.
  const std::size_t first = line.find(' '), last = line.rfind(' ');
  if (first == std::string_view::npos || first == last || line.substr(last + 1).substr(0, 7) != "HTTP/1.")
    return SendStatus(connection, 400);
  const std::string_view method = line.substr(0, first);
  const std::string_view target = line.substr(first + 1, last - first - 1);
  if (method != "GET" && method != "HEAD") return SendStatus(connection, 405);
  const Resolution resolution = Resolve(folder_, target);
  if (resolution.status != 200) return SendStatus(connection, resolution.status);

  std::ifstream in(resolution.file, std::ios::binary);
  std::error_code code;
  const std::uintmax_t size = std::filesystem::file_size(resolution.file, code);
  if (!in || code) return SendStatus(connection, 404);
  // Once the 200 head is out no other status can be sent, so later failures just end the
  // connection.
  if (!SendAll(connection, Head(200, TypeOf(resolution.file), size)) || method == "HEAD") return;
  std::vector<char> chunk(kChunkBytes);
  // A file of 100000 bytes goes out as 65536 and 34464, and the short read ends the loop. Checking
  // stopping_ cuts a long download short, so Stop need not wait for all of it.
  while (in && !stopping_) {
    in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
    if (in.gcount() <= 0 || !SendAll(connection, std::string_view(chunk.data(), static_cast<std::size_t>(in.gcount()))))
      return;
  }
}

}  // namespace services
#endif

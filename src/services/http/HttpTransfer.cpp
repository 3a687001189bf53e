/*
 * Runs one blocking HTTP request and reports its outcome as an HttpReply. Get and Post differ in
 * whether they pass Perform a body. Perform checks the scheme, sets up a fresh libcurl handle and
 * blocks until the transfer ends; meanwhile libcurl calls CollectBody to gather the reply and
 * CheckCancel to poll the caller's flag, both working on one TransferState on Perform's stack.
 * SchemeOf and Redacted are plain text helpers, and Redacted shapes the URLs that Perform puts
 * into its errors. In the browser build Perform just reports an error.
 */
#include "services/http/HttpTransfer.h"

#ifndef __EMSCRIPTEN__
#include <curl/curl.h>
#endif

#include <algorithm>
#include <cctype>
#include <memory>
#include <mutex>

namespace services {

#ifndef __EMSCRIPTEN__
namespace {

struct CurlDeleter {
  void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

// What the callbacks see of a transfer under way.
struct TransferState {
  std::string body;
  std::size_t maxBodyBytes = 0;
  bool tooLarge = false;
  const std::atomic<bool>* cancel = nullptr;
};

// Returning fewer bytes than were offered makes libcurl stop, so a chunk that would pass the cap
// is refused whole; landing exactly on the cap is allowed. tooLarge lets Perform tell this from
// other write errors.
std::size_t CollectBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto& state = *static_cast<TransferState*>(user);
  const std::size_t bytes = size * count;
  if (state.body.size() + bytes > state.maxBodyBytes) {
    state.tooLarge = true;
    return 0;  // libcurl ends the transfer with a write error
  }
  state.body.append(data, bytes);
  return bytes;
}

// A nonzero result makes libcurl end the transfer with CURLE_ABORTED_BY_CALLBACK; without a flag
// the transfer goes on.
int CheckCancel(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  const auto& state = *static_cast<TransferState*>(user);
  return state.cancel && state.cancel->load() ? 1 : 0;
}

// Global setup must be done before handles are made, and transfers may start on several threads at
// the same time; call_once makes the others wait for it.
void InitialiseCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace
#endif

std::string HttpTransfer::SchemeOf(std::string_view url) {
  const auto colon = url.find("://");
  if (colon == std::string_view::npos) return {};
  std::string scheme(url.substr(0, colon));
  std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
  return scheme == "http" || scheme == "https" ? scheme : std::string{};
}

// Works without a scheme too: "u:p@h/a?k=1" becomes "***@h/a?***". The search for "@" ends at the
// first "/", "?" or "#", so one in the path is not taken for a login.
std::string HttpTransfer::Redacted(std::string_view url) {
  const std::size_t separator = url.find("://");
  const std::size_t hostStart = separator == std::string_view::npos ? 0 : separator + 3;
  const std::size_t pathStart = std::min(url.find_first_of("/?#", hostStart), url.size());
  std::string_view authority = url.substr(hostStart, pathStart - hostStart);
  std::string shown(url.substr(0, hostStart));
  // The last "@" ends the login, so a password with an "@" in it is hidden whole.
  if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos) {
    shown += "***";
    authority.remove_prefix(at);  // "@host" stays
  }
  shown += authority;
  const std::string_view rest = url.substr(pathStart);
  const std::size_t query = rest.find('?');
  shown += rest.substr(0, query);
  if (query != std::string_view::npos) shown += "?***";
  return shown;
}

HttpReply HttpTransfer::Get(const std::string& url, const std::vector<std::string>& headers) const {
  return Perform(url, headers, nullptr);
}

HttpReply HttpTransfer::Post(const std::string& url, const std::vector<std::string>& headers, std::string_view body) const {
  return Perform(url, headers, &body);
}

#ifdef __EMSCRIPTEN__
// A page cannot wait for a reply: the browser delivers it to its own event loop, which only runs
// once the frame has returned. This blocking form therefore fails at once in the browser build,
// which sends nothing through it.
HttpReply HttpTransfer::Perform(const std::string& url, const std::vector<std::string>&, const std::string_view*) const {
  (void)cancel_;  // nothing to cancel
  HttpReply reply;
  reply.error = "the browser build cannot wait for " + Redacted(url);
  return reply;
}
#else
HttpReply HttpTransfer::Perform(const std::string& url, const std::vector<std::string>& headers,
                                const std::string_view* body) const {
  HttpReply reply;
  const std::string scheme = SchemeOf(url);
  if (scheme.empty()) {
    reply.error = "only http and https URLs are fetched (got '" + Redacted(url) + "')";
    return reply;
  }
  InitialiseCurlOnce();
  std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
  if (!curl) {
    reply.error = "libcurl could not start a transfer";
    return reply;
  }
  std::unique_ptr<curl_slist, CurlDeleter> headerList;
  for (const std::string& header : headers) {
    // curl_slist_append returns the list's head, or null with the old list untouched. The old
    // pointer is released before the reset, which would otherwise free the list now in use.
    curl_slist* grown = curl_slist_append(headerList.get(), header.c_str());
    if (grown) {
      headerList.release();
      headerList.reset(grown);
    }
  }
  TransferState state;
  state.maxBodyBytes = limits_.maxBodyBytes;
  state.cancel = cancel_;
  CURL* handle = curl.get();
  curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
  curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, scheme.c_str());
  // libcurl reads a redirect limit of -1 as unlimited, so following is switched on just for a
  // positive one.
  curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, limits_.maxRedirects > 0 ? 1L : 0L);
  curl_easy_setopt(handle, CURLOPT_MAXREDIRS, limits_.maxRedirects);
  curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, limits_.connectTimeoutMs);
  curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, limits_.totalTimeoutMs);
  // Refuses an oversized reply by its announced length; CollectBody covers replies that announce
  // none.
  curl_easy_setopt(handle, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits_.maxBodyBytes));
  curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, CollectBody);
  curl_easy_setopt(handle, CURLOPT_WRITEDATA, &state);
  // Progress callbacks are off by default; without this CheckCancel would not be called.
  curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, CheckCancel);
  curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &state);
  if (headerList) curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headerList.get());
  if (body) {
    curl_easy_setopt(handle, CURLOPT_POST, 1L);
    // libcurl does not copy the body, so the caller's text has to outlive the blocking perform
    // below.
    curl_easy_setopt(handle, CURLOPT_POSTFIELDS, body->data());
    curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body->size()));
    // A redirected post stays a post with its body: turned into a GET, the page at the new
    // address would answer for content that never reached it.
    curl_easy_setopt(handle, CURLOPT_POSTREDIR, static_cast<long>(CURL_REDIR_POST_ALL));
  }
  char errorText[CURL_ERROR_SIZE] = {};
  curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, errorText);

  const CURLcode code = curl_easy_perform(handle);
  // Read after a failure too; it stays 0 if no response arrived.
  curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &reply.status);
  if (code == CURLE_OK) {
    reply.completed = true;
    reply.body = std::move(state.body);
  } else if (state.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
    reply.error = "the reply is larger than " + std::to_string(limits_.maxBodyBytes) + " bytes";
  } else if (code == CURLE_ABORTED_BY_CALLBACK) {
    reply.error = "the transfer was cancelled";
  } else {
    reply.error = errorText[0] ? errorText : curl_easy_strerror(code);
  }
  return reply;
}

#endif

}  // namespace services

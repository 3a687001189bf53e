/*
 * Turns one HTTP request into an asynchronous emscripten fetch and its outcome into an HttpReply.
 * Get and Post both go through Send, which puts the body and header texts the request points at
 * into a heap-allocated Transfer and hands its ownership to the fetch through userData. Finish
 * takes it back when the fetch ends, builds the reply, closes the fetch and calls the callback.
 */
#include "services/http/BrowserFetch.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/fetch.h>

#include <cstring>
#include <memory>
#include <utility>

namespace services {

namespace {

// What a transfer under way owns: the callback, and the header texts and body fetch points at.
struct Transfer {
  BrowserFetch::Done done;
  std::size_t maxBodyBytes = 0;
  std::string body;
  std::vector<std::string> texts;    // names and values, in pairs
  std::vector<const char*> headers;  // into `texts`, ended by a null
};

// Both fetch handlers end here. Status 0 means no HTTP answer arrived; any other status counts as
// completed unless the body is over the cap. The unique_ptr frees the Transfer on return, after
// the callback has run.
void Finish(emscripten_fetch_t* fetch, bool answered) {
  std::unique_ptr<Transfer> transfer(static_cast<Transfer*>(fetch->userData));
  HttpReply reply;
  if (answered && fetch->status != 0) {
    if (static_cast<std::size_t>(fetch->numBytes) > transfer->maxBodyBytes) {
      reply.error = "the reply is larger than " + std::to_string(transfer->maxBodyBytes) + " bytes";
      reply.status = fetch->status;  // the status did arrive
    } else {
      reply.completed = true;
      reply.status = fetch->status;
      reply.body.assign(fetch->data, static_cast<std::size_t>(fetch->numBytes));
    }
  } else {
    reply.error = "the browser's fetch failed (refused, timed out or blocked as cross-origin)";
  }
  // Closing frees the fetch and its data, so the status and body must have been copied into the
  // reply by now.
  emscripten_fetch_close(fetch);
  transfer->done(reply);
}

}  // namespace

void BrowserFetch::Get(const std::string& url, const std::vector<std::string>& headers, const HttpLimits& limits,
                       Done done) {
  Send("GET", url, headers, std::string(), limits, std::move(done));
}

void BrowserFetch::Post(const std::string& url, const std::vector<std::string>& headers, std::string body,
                        const HttpLimits& limits, Done done) {
  Send("POST", url, headers, std::move(body), limits, std::move(done));
}

void BrowserFetch::Send(const char* method, const std::string& url, const std::vector<std::string>& headers,
                        std::string body, const HttpLimits& limits, Done done) {
  auto transfer = std::make_unique<Transfer>();
  transfer->done = std::move(done);
  transfer->maxBodyBytes = limits.maxBodyBytes;
  transfer->body = std::move(body);
  for (const std::string& line : headers) {
    const std::size_t colon = line.find(':');
    // A line without a colon is skipped. "Accept: text/html" becomes the pair "Accept",
    // "text/html"; a missing value becomes an empty string, so names and values stay in step.
    if (colon == std::string::npos) continue;
    const std::size_t value = line.find_first_not_of(' ', colon + 1);
    transfer->texts.push_back(line.substr(0, colon));
    transfer->texts.push_back(value == std::string::npos ? std::string() : line.substr(value));
  }
  // Pointers are taken once texts is complete: growing the vector moves its strings, and a short
  // string may keep its characters inside the object.
  for (const std::string& text : transfer->texts) transfer->headers.push_back(text.c_str());
  transfer->headers.push_back(nullptr);

  emscripten_fetch_attr_t attributes;
  emscripten_fetch_attr_init(&attributes);
  std::strncpy(attributes.requestMethod, method, sizeof(attributes.requestMethod) - 1);
  attributes.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  if (!transfer->body.empty()) {
    attributes.requestData = transfer->body.data();
    attributes.requestDataSize = transfer->body.size();
  }
  attributes.timeoutMSecs = static_cast<unsigned long>(limits.totalTimeoutMs);
  attributes.requestHeaders = transfer->headers.data();
  attributes.userData = transfer.release();  // taken back in Finish
  // A status that is not 2xx arrives as an error with the status set: still an answer.
  attributes.onsuccess = [](emscripten_fetch_t* fetch) { Finish(fetch, true); };
  attributes.onerror = [](emscripten_fetch_t* fetch) { Finish(fetch, true); };
  emscripten_fetch(&attributes, url.c_str());
}

}  // namespace services
#endif

// WebRequest: a curl multi handle per request, driven on a worker thread so Abort can wake it.
#include "platform/net/WebRequest.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/core/Strings.h"

namespace tavlo {
namespace {

// Get creates a request and calls Start, which checks the URL and headers, sets up the curl
// handles and hands a Transfer to a worker thread. Run drives curl there until the transfer ends
// or the abort flag is set, then turns the outcome into one Result. Refusals, aborts and completed
// transfers all end in Finish, which accepts the first result and ignores later ones. The getters
// test done_ first and give empty values until it is set.
constexpr long kMaxRedirects = 5;

std::atomic<int>& InFlightCount() {
  static std::atomic<int> count{0};
  return count;
}

// The outcome is remembered, so if curl fails to initialise, every later request fails as well
// without a second try. Threads that arrive together wait for the first one.
bool InitCurlOnce() {
  static std::once_flag once;
  static bool ok = false;
  std::call_once(once, [] { ok = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; });
  return ok;
}

// Checked here as well as by curl's protocol list: curl would guess "http" for a URL without a
// scheme, and a refused URL should fail without starting a thread.
bool HasAllowedScheme(const std::string& url) {
  const std::string lower = AsciiLower(url.substr(0, 8));
  return lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0;
}

// A CR or LF in a header would let a caller (or a setting) smuggle extra headers into the request.
bool IsSafeHeader(const std::string& name, const std::string& value) {
  if (name.empty()) return false;
  for (unsigned char c : name) {
    if (c <= ' ' || c == ':' || c >= 0x7f) return false;
  }
  for (unsigned char c : value) {
    // A NUL would cut the header short where Start passes it on through c_str().
    if (c == '\r' || c == '\n' || c == '\0') return false;
  }
  return true;
}

std::string FormatSeconds(float seconds) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(seconds));
  return buffer;
}

// What the curl callbacks fill while the transfer runs; only the worker touches it.
struct Transfer {
  std::vector<std::pair<std::string, std::string>> headers;
  std::string statusLine;
  std::vector<uint8_t> body;
  size_t maxBytes = WebRequest::kMaxResponseBytes;
  bool tooLarge = false;
  char errorBuffer[CURL_ERROR_SIZE] = {};
  curl_slist* requestHeaders = nullptr;
  float timeoutSeconds = 0;
};

size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  const size_t length = size * count;
  // Tested before the insert, so the stored body never exceeds the limit; a body of exactly
  // maxBytes still passes.
  if (transfer->body.size() + length > transfer->maxBytes) {
    transfer->tooLarge = true;
    return 0;  // makes curl stop with CURLE_WRITE_ERROR
  }
  transfer->body.insert(transfer->body.end(), data, data + length);
  return length;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  const size_t length = size * count;
  const std::string_view line = Trim(std::string_view(data, length));
  if (line.rfind("HTTP/", 0) == 0) {
    // A new response begins (after a redirect or a 100 Continue): only the last one counts.
    transfer->statusLine = std::string(line);
    transfer->headers.clear();
  } else if (const size_t colon = line.find(':'); colon != std::string_view::npos && colon > 0) {
    // The split is at the first colon, so "X-Time: 10:30" gives "X-Time" and "10:30".
    transfer->headers.emplace_back(std::string(Trim(line.substr(0, colon))),
                                   std::string(Trim(line.substr(colon + 1))));
  }
  // curl stops the transfer on any other count, so lines that are not headers, such as the blank
  // last one, are accepted as well.
  return length;
}

void RestrictToHttp(CURL* easy) {
#if LIBCURL_VERSION_NUM >= 0x075500
  // The second list is what covers redirects: HasAllowedScheme sees only the URL the caller gave.
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
#else
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS, CURLPROTO_HTTP | CURLPROTO_HTTPS);
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS, CURLPROTO_HTTP | CURLPROTO_HTTPS);
#endif
}

}  // namespace

std::shared_ptr<WebRequest> WebRequest::Get(std::string url, Headers headers, float timeoutSeconds,
                                            size_t maxBytes) {
  std::shared_ptr<WebRequest> request(new WebRequest(std::move(url)));
  request->Start(headers, timeoutSeconds, std::min(maxBytes, kMaxResponseBytes));
  return request;
}

WebRequest::WebRequest(std::string url) : url_(std::move(url)) {}

WebRequest::~WebRequest() {
  // The flag is set before the wake-up so the woken worker finds it. The join must come before the
  // cleanup, because Run uses multi_ and this object through a raw pointer until it returns.
  abortRequested_.store(true);
  if (multi_ != nullptr) curl_multi_wakeup(static_cast<CURLM*>(multi_));
  if (worker_.joinable()) worker_.join();
  if (multi_ != nullptr) curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

void WebRequest::Start(const Headers& headers, float timeoutSeconds, size_t maxBytes) {
  if (!HasAllowedScheme(url_)) {
    Debug::LogError("WebRequest: refused '" + url_ + "': only http and https URLs are allowed");
    Fail("Unsupported URL scheme (only http and https are allowed): " + url_);
    return;
  }
  for (const auto& [name, value] : headers) {
    if (!IsSafeHeader(name, value)) {
      Debug::LogError("WebRequest: refused request to '" + url_ + "': malformed header '" + name + "'");
      Fail("Malformed request header: " + name);
      return;
    }
  }
  if (!InitCurlOnce()) {
    Fail("curl could not be initialised");
    return;
  }

  CURL* easy = curl_easy_init();
  CURLM* multi = curl_multi_init();
  // One of the two may exist, so each is freed by itself; multi_ is still null here and the
  // destructor has nothing to free.
  if (easy == nullptr || multi == nullptr) {
    if (easy != nullptr) curl_easy_cleanup(easy);
    if (multi != nullptr) curl_multi_cleanup(multi);
    Fail("curl could not create a transfer");
    return;
  }
  multi_ = multi;

  // On the heap, since curl keeps raw pointers to it long after Start has returned.
  auto transfer = std::make_unique<Transfer>();
  for (const auto& [name, value] : headers) {
    // "Name;" is curl's way of sending a header with an empty value ("Name:" would remove it).
    const std::string line = value.empty() ? name + ";" : name + ": " + value;
    transfer->requestHeaders = curl_slist_append(transfer->requestHeaders, line.c_str());
  }
  transfer->timeoutSeconds = timeoutSeconds;
  transfer->maxBytes = maxBytes;

  curl_easy_setopt(easy, CURLOPT_URL, url_.c_str());
  curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
  // Keeps curl from using signals for its time-outs, which do not mix with threads.
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  RestrictToHttp(easy);
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
  curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
  curl_easy_setopt(easy, CURLOPT_USERAGENT, "Tavlo");
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->requestHeaders);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, OnBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, OnHeader);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, transfer.get());
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorBuffer);
  curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
  if (timeoutSeconds > 0 && std::isfinite(timeoutSeconds)) {
    // Rounding up turns 0.0004 s into 1 ms; 0 would mean no limit to curl. The cap keeps the cast
    // in range where long has 32 bits.
    const double ms = std::min(std::ceil(static_cast<double>(timeoutSeconds) * 1000.0), 2147483647.0);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(ms));
  }
  curl_multi_add_handle(multi, easy);

  // Set only once the checks have passed, so Finish does not subtract a refused request that was
  // never added.
  counted_ = true;
  InFlightCount().fetch_add(1);
  try {
    transfer.release();  // owned by the worker from here on (freed in Run)
    worker_ = std::thread([this, easy] { Run(easy); });
  } catch (const std::system_error& e) {
    // Fail comes first so that its message is the one kept; the "Request aborted" that Run reports
    // afterwards is ignored by Finish.
    Fail(std::string("Could not start a download thread: ") + e.what());
    abortRequested_.store(true);
    Run(easy);  // only cleans up: the abort flag stops it before any transfer
  }
}

void WebRequest::Run(void* handle) {
  CURL* easy = static_cast<CURL*>(handle);
  CURLM* multi = static_cast<CURLM*>(multi_);
  Transfer* transfer = nullptr;
  // The Transfer comes back through the handle, so Run can free it whether it runs on the worker
  // or directly from Start.
  curl_easy_getinfo(easy, CURLINFO_PRIVATE, reinterpret_cast<char**>(&transfer));

  CURLcode code = CURLE_OK;
  bool finished = false;
  std::string multiError;
  while (!abortRequested_.load()) {
    int running = 0;
    const CURLMcode mc = curl_multi_perform(multi, &running);
    if (mc != CURLM_OK) {
      multiError = curl_multi_strerror(mc);
      break;
    }
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
      if (message->msg == CURLMSG_DONE) {
        code = message->data.result;
        finished = true;
      }
    }
    if (finished || running == 0) break;
    // Woken early by curl's own timers, socket activity or Abort's curl_multi_wakeup.
    curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
  }

  Result result;
  curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &result.code);
  // The order of these tests matters: a body stopped by OnBody also arrives as a curl write error,
  // so tooLarge is looked at before the general code.
  if (!multiError.empty()) {
    result.error = "curl failed: " + multiError;
  } else if (!finished) {
    result.error = "Request aborted";
  } else if (transfer->tooLarge) {
    result.error = "Response too large (over " + std::to_string(transfer->maxBytes) + " bytes)";
  } else if (code == CURLE_OPERATION_TIMEDOUT) {
    result.error = "Request timed out after " + FormatSeconds(transfer->timeoutSeconds) + " s";
    if (transfer->errorBuffer[0] != '\0') result.error += std::string(" (") + transfer->errorBuffer + ")";
  } else if (code != CURLE_OK) {
    result.error =
        transfer->errorBuffer[0] != '\0' ? std::string(transfer->errorBuffer) : curl_easy_strerror(code);
  } else if (result.code >= 400) {
    // To curl a 404 is a successful transfer, so the status is turned into an error here, with the
    // body kept.
    result.error =
        transfer->statusLine.empty() ? "HTTP error " + std::to_string(result.code) : transfer->statusLine;
  }
  result.headers = std::move(transfer->headers);
  result.body = std::move(transfer->body);

  // The easy handle leaves the multi handle before it is cleaned up, and the header list and
  // Transfer go last because the handle points to both.
  curl_multi_remove_handle(multi, easy);
  curl_easy_cleanup(easy);
  curl_slist_free_all(transfer->requestHeaders);
  delete transfer;

  Finish(std::move(result));
}

void WebRequest::Finish(Result result) {
  {
    // The lock decides between Abort and the worker, and the count drops once for the same reason.
    // done_ is stored after result_, so a reader that sees true also sees the whole result.
    std::lock_guard<std::mutex> lock(mutex_);
    if (done_.load(std::memory_order_relaxed)) return;
    result_ = std::move(result);
    done_.store(true, std::memory_order_release);
    if (counted_) InFlightCount().fetch_sub(1);
  }
  doneChanged_.notify_all();
}

int WebRequest::InFlight() { return InFlightCount().load(); }

void WebRequest::Fail(std::string error) {
  Result result;
  result.error = std::move(error);
  Finish(std::move(result));
}

void WebRequest::Abort() {
  // Publishing first makes the request done on return, even though the worker may still be
  // stopping; whatever it reports later is ignored. The thread is joined by the destructor, not
  // here.
  Fail("Request aborted");
  abortRequested_.store(true);
  if (multi_ != nullptr) curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

bool WebRequest::Wait(float maxSeconds) const {
  std::unique_lock<std::mutex> lock(mutex_);
  auto ready = [this] { return done_.load(std::memory_order_acquire); };
  // Zero, negative, NaN and infinite values all wait without a limit. The predicate lets a
  // finished request return at once and ignores stray wake-ups.
  if (maxSeconds > 0 && std::isfinite(maxSeconds)) {
    return doneChanged_.wait_for(lock, std::chrono::duration<float>(maxSeconds), ready);
  }
  doneChanged_.wait(lock, ready);
  return true;
}

const std::string& WebRequest::error() const {
  static const std::string empty;
  // A reference taken before the request is done is to the static empty string and stays empty, so
  // callers ask again once isDone() is true.
  return isDone() ? result_.error : empty;
}

long WebRequest::responseCode() const { return isDone() ? result_.code : 0; }

std::string WebRequest::responseHeader(const std::string& name) const {
  const std::string wanted = AsciiLower(name);
  std::string joined;
  for (const auto& [key, value] : responseHeaders()) {
    if (AsciiLower(key) != wanted) continue;
    // Two Vary headers with "Accept" and "Origin" give "Accept, Origin".
    if (!joined.empty()) joined += ", ";
    joined += value;
  }
  return joined;
}

const std::vector<std::pair<std::string, std::string>>& WebRequest::responseHeaders() const {
  static const std::vector<std::pair<std::string, std::string>> empty;
  return isDone() ? result_.headers : empty;
}

const std::vector<uint8_t>& WebRequest::bytes() const {
  static const std::vector<uint8_t> empty;
  return isDone() ? result_.body : empty;
}

// Copies the bytes as they are on each call, with no conversion of the character set.
std::string WebRequest::text() const {
  const std::vector<uint8_t>& body = bytes();
  return std::string(body.begin(), body.end());
}

}  // namespace tavlo

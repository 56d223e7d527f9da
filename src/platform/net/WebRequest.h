// HTTP(S) GET on a libcurl worker thread; the game polls it once per frame from the main thread.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace tavlo {

// One transfer. Create it with Get(); it starts at once on its own worker thread.
//
// Game code polls: `if (request->isDone()) { if (request->error().empty()) use(request->text()); }`.
// The results (error, code, headers, body) are published together when the transfer ends and never
// change afterwards, so the references returned below stay valid for the request's lifetime.
//
// Only http:// and https:// URLs are accepted, also as redirect targets (at most 5 redirects).
// Anything else completes at once, without a thread, with an error.
//
// Dropping the last reference while the transfer runs aborts it and joins the worker. curl notices
// the abort at once, except while it waits for a DNS answer, which it cannot interrupt.
class WebRequest {
 public:
  using Headers = std::map<std::string, std::string>;

  // Responses larger than this are cut off with an error; downloaded data is outside data.
  static constexpr size_t kMaxResponseBytes = size_t{256} << 20;

  // timeoutSeconds limits the whole transfer; 0 (or less) means no limit. A body (as decoded, so a
  // compressed answer counts at its inflated size) of more than maxBytes ends the request with an
  // error; the limit is at most kMaxResponseBytes.
  static std::shared_ptr<WebRequest> Get(std::string url, Headers headers = {}, float timeoutSeconds = 0,
                                         size_t maxBytes = kMaxResponseBytes);

  ~WebRequest();
  WebRequest(const WebRequest&) = delete;
  WebRequest& operator=(const WebRequest&) = delete;

  const std::string& url() const { return url_; }

  bool isDone() const { return done_.load(std::memory_order_acquire); }
  // Empty when the request succeeded. Otherwise the HTTP status line ("HTTP/1.1 404 Not Found")
  // for statuses >= 400, or curl's message; a time-out says "timed out". Empty while not done.
  const std::string& error() const;
  // The final HTTP status, 0 when no response arrived (or not done yet).
  long responseCode() const;
  // A header of the final response, matched case-insensitively; repeated headers are joined
  // with ", ". Empty when absent.
  std::string responseHeader(const std::string& name) const;
  const std::vector<std::pair<std::string, std::string>>& responseHeaders() const;
  // The response body, also kept for HTTP error statuses (servers explain errors there).
  const std::vector<uint8_t>& bytes() const;
  std::string text() const;

  // Stops the transfer. The request is done from this call on with the error "Request aborted"
  // (unless it had already finished, in which case its results stay).
  void Abort();

  // Transfers started and not yet done, over all requests. A run that steps frames faster than real
  // time looks at it to know that an answer from outside is awaited.
  static int InFlight();

  // Blocks until done, or until maxSeconds pass when maxSeconds > 0; true when done.
  // For tools and tests: game code polls isDone() instead.
  bool Wait(float maxSeconds = 0) const;

 private:
  struct Result {
    std::string error;
    long code = 0;
    std::vector<std::pair<std::string, std::string>> headers;
    std::vector<uint8_t> body;
  };

  explicit WebRequest(std::string url);
  void Start(const Headers& headers, float timeoutSeconds, size_t maxBytes);
  void Run(void* easy);
  // Installs the result unless the request is already done (aborted). Thread-safe.
  void Finish(Result result);
  void Fail(std::string error);

  std::string url_;
  std::atomic<bool> done_{false};
  std::atomic<bool> abortRequested_{false};
  // Set before the worker starts: this request is counted in InFlight() until it is done.
  bool counted_ = false;
  // Written only by Finish before done_ is set, then read-only.
  Result result_;

  mutable std::mutex mutex_;
  mutable std::condition_variable doneChanged_;
  // Owned for the object's lifetime so Abort can wake it from any thread while the worker polls.
  void* multi_ = nullptr;
  std::thread worker_;
};

}  // namespace tavlo

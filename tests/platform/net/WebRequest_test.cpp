// WebRequest against a real local HTTP server (python3 http.server) that the fixture starts and stops.
#include "platform/net/WebRequest.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/Log.h"
#include "support/LocalHttpServer.h"

namespace tavlo {
namespace {

namespace fs = std::filesystem;

// Serves the temp folder, plus a few paths that show behaviours a plain file server cannot.
constexpr const char* kServerScript = R"PY(
import functools, gzip, http.server, os, sys, threading, time

# stdin is a pipe from the test process: when it closes (the test ended or crashed), stop.
def exit_with_parent():
    sys.stdin.buffer.read()
    os._exit(0)

threading.Thread(target=exit_with_parent, daemon=True).start()

class Handler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def reply(self, code, body, headers=()):
        self.send_response(code)
        for name, value in headers:
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        if self.path == "/echo-header":
            value = self.headers.get("X-Tavlo-Probe", "<missing>")
            self.reply(200, value.encode(), [("Content-Type", "text/plain"), ("X-Reply", "one"), ("x-reply", "two")])
        elif self.path == "/slow":
            time.sleep(30)
            self.reply(200, b"finished")
        elif self.path == "/redirect":
            self.reply(302, b"", [("Location", "/hello.txt")])
        elif self.path == "/loop":
            self.reply(302, b"", [("Location", "/loop")])
        elif self.path == "/gzip-zeros":
            self.reply(200, gzip.compress(bytes(1 << 20)), [("Content-Encoding", "gzip")])
        elif self.path == "/to-file":
            self.reply(302, b"", [("Location", "file:///etc/passwd")])
        else:
            super().do_GET()

server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(Handler, directory=sys.argv[1]))
server.daemon_threads = True
print(server.server_address[1], flush=True)
server.serve_forever()
)PY";

// Long enough for any healthy request on loopback; only stops a broken request from hanging the run.
constexpr float kHangGuardSeconds = 20.0f;

// Gives each test its own temp folder and its own server process, so files written by one test are
// not seen by another. The test body is skipped when SetUp fails an ASSERT, but TearDown still
// runs.
class WebRequestServer : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name over the X characters, so this must be a writable array and
    // not a pointer to a literal.
    char pattern[] = "/tmp/tavlo-webrequest-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    // The unnamed stream is closed at the end of this statement, so the file is complete before
    // the server starts.
    std::ofstream(root_ / "hello.txt") << "hello from tavlo";
    std::string error;
    ASSERT_TRUE(server_.Start(root_, kServerScript, error)) << error;
  }

  void TearDown() override {
    // The server goes first, as it is serving the folder that is deleted next.
    server_.Stop();
    std::error_code ec;
    // The overload with an error code does not throw, so a failed clean-up cannot fail the test.
    fs::remove_all(root_, ec);
  }

  std::string Url(const std::string& path) const { return server_.Url(path); }

  fs::path root_;
  testing::LocalHttpServer server_;
};

TEST_F(WebRequestServer, DownloadsFileWithStatusAndHeaders) {
  auto request = WebRequest::Get(Url("/hello.txt"));
  ASSERT_TRUE(request->Wait(kHangGuardSeconds));
  EXPECT_EQ(request->error(), "");
  EXPECT_EQ(request->responseCode(), 200);
  EXPECT_EQ(request->text(), "hello from tavlo");
  EXPECT_EQ(request->bytes().size(), 16u);
  // The name is looked up in another letter case than the server used; header names match without
  // regard to case. The value is the 16 bytes of the text.
  EXPECT_EQ(request->responseHeader("CONTENT-LENGTH"), "16");
}

TEST_F(WebRequestServer, SendsRequestHeadersAndJoinsRepeatedResponseHeaders) {
  auto request = WebRequest::Get(Url("/echo-header"), {{"X-Tavlo-Probe", "probe-value 42"}});
  ASSERT_TRUE(request->Wait(kHangGuardSeconds));
  EXPECT_EQ(request->error(), "");
  EXPECT_EQ(request->text(), "probe-value 42");
  EXPECT_EQ(request->responseHeader("content-type"), "text/plain");
  // The server sends X-Reply: one and x-reply: two. They count as the same header and are joined
  // in the order they came.
  EXPECT_EQ(request->responseHeader("X-REPLY"), "one, two");
  EXPECT_EQ(request->responseHeader("X-Absent"), "");
}

TEST_F(WebRequestServer, RefusesHeaderThatWouldInjectAnotherHeader) {
  auto request = WebRequest::Get(Url("/echo-header"), {{"X-Tavlo-Probe", "a\r\nX-Injected: 1"}});
  // There is no Wait: the line break in the value is refused inside Get, and the response code
  // stays 0.
  EXPECT_TRUE(request->isDone());
  EXPECT_NE(request->error(), "");
  EXPECT_EQ(request->responseCode(), 0);
}

TEST_F(WebRequestServer, HttpErrorStatusIsAnErrorWithItsStatusLine) {
  auto request = WebRequest::Get(Url("/missing.txt"));
  ASSERT_TRUE(request->Wait(kHangGuardSeconds));
  // The transfer itself works here. The code stays readable next to the error, so a caller can
  // tell a 404 from a lost connection, which leaves 0.
  EXPECT_EQ(request->responseCode(), 404);
  EXPECT_NE(request->error().find("HTTP/1."), std::string::npos) << request->error();
  EXPECT_NE(request->error().find("404"), std::string::npos) << request->error();
}

TEST_F(WebRequestServer, FollowsRedirectsButNotEndlessly) {
  auto redirected = WebRequest::Get(Url("/redirect"));
  // Both requests are started before either is waited for, so they may run side by side.
  auto looping = WebRequest::Get(Url("/loop"));
  ASSERT_TRUE(redirected->Wait(kHangGuardSeconds));
  ASSERT_TRUE(looping->Wait(kHangGuardSeconds));

  EXPECT_EQ(redirected->error(), "");
  // The code is that of the last answer, 200 for hello.txt, and not the 302 that led there.
  EXPECT_EQ(redirected->responseCode(), 200);
  EXPECT_EQ(redirected->text(), "hello from tavlo");
  EXPECT_NE(looping->error(), "");
}

TEST_F(WebRequestServer, RedirectToNonHttpSchemeIsRefused) {
  auto request = WebRequest::Get(Url("/to-file"));
  ASSERT_TRUE(request->Wait(kHangGuardSeconds));
  EXPECT_NE(request->error(), "");
  // A passwd file has a line starting with "root:", so finding it in the body would mean that the
  // redirect had read a local file.
  EXPECT_EQ(request->text().find("root:"), std::string::npos);
}

TEST_F(WebRequestServer, TimeLimitEndsRequestWithTimedOutError) {
  auto request = WebRequest::Get(Url("/slow"), {}, 0.5f);
  // The handler answers after 30 s, so a request done within the guard was cut off by the limit.
  ASSERT_TRUE(request->Wait(kHangGuardSeconds));
  EXPECT_NE(request->error().find("timed out"), std::string::npos) << request->error();
  EXPECT_EQ(request->text(), "");
}

// A compressed answer counts at its inflated size: a small gzip stream can hold a huge body.
TEST_F(WebRequestServer, SizeLimitEndsALargerBodyAndCountsItInflated) {
  std::ofstream(root_ / "block.bin", std::ios::binary) << std::string(100000, 'x');
  struct Case {
    const char* path;
    size_t limit;
    bool refused;
  };
  // The limit is inclusive: 100000 bytes pass a limit of 100000 and fail one of 99999. The zeros
  // inflate to 1048576 bytes, so they fail at 65536 although the compressed stream is far smaller
  // than that, and pass at exactly 1 << 20.
  for (const Case& c : {Case{"/block.bin", 99999, true}, Case{"/block.bin", 100000, false},
                        Case{"/gzip-zeros", 65536, true}, Case{"/gzip-zeros", size_t{1} << 20, false}}) {
    SCOPED_TRACE(std::string(c.path) + " " + std::to_string(c.limit));
    // The time limit of 0 does not cut these requests short, so any refusal comes from the size
    // limit.
    auto request = WebRequest::Get(Url(c.path), {}, 0, c.limit);
    ASSERT_TRUE(request->Wait(kHangGuardSeconds));
    EXPECT_EQ(request->error().find("too large") != std::string::npos, c.refused) << request->error();
    // Together with the line above, this makes "too large" the one error accepted, and an empty
    // error the rule for bodies within the limit.
    EXPECT_EQ(request->error().empty(), !c.refused);
  }
}

TEST_F(WebRequestServer, AbortFinishesAtOnceAndDroppingARunningRequestIsSafe) {
  auto aborted = WebRequest::Get(Url("/slow"));
  aborted->Abort();
  // The handler sleeps for 30 s, so being done right here means that Abort did not wait for an
  // answer.
  EXPECT_TRUE(aborted->isDone());
  EXPECT_NE(aborted->error().find("aborted"), std::string::npos) << aborted->error();

  // Destroying a request mid-transfer must abort and join its worker, not leave it writing into
  // freed memory (ASan builds catch that).
  for (int i = 0; i < 4; ++i) {
    auto dropped = WebRequest::Get(Url("/slow"), {{"X-Tavlo-Probe", "x"}});
    dropped.reset();
  }
  // Also destroys a request that was already aborted, a different path from dropping one that is
  // still running.
  aborted.reset();
}

TEST(WebRequest, ConnectionRefusedIsAnError) {
  // A bound socket that never listens: connecting to it is refused, and no other process can
  // take the port while the test runs.
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  // Zeroed, so the port is 0 and the system picks a free one.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  socklen_t length = sizeof address;
  // Reads back which port the system picked, as the URL needs the real number.
  ASSERT_EQ(getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length), 0);

  auto request = WebRequest::Get("http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/");
  ASSERT_TRUE(request->Wait(kHangGuardSeconds));
  // Closed only after the request is done, since closing gives up the port and another process
  // could then listen on it.
  close(fd);
  EXPECT_NE(request->error(), "");
  EXPECT_EQ(request->responseCode(), 0);
}

TEST(WebRequest, NonHttpUrlsCompleteAtOnceWithAnError) {
  // The list includes a URL with no scheme, an empty one, and httpx, which a check for the bare
  // prefix "http" would let through.
  const char* const urls[] = {
      "file:///etc/passwd",
      "ftp://127.0.0.1/file",
      "gopher://127.0.0.1/",
      "dict://127.0.0.1/",
      "127.0.0.1/hello.txt",  // curl alone would guess http for this
      "",
      "httpx://127.0.0.1/",
  };
  for (const char* url : urls) {
    SCOPED_TRACE(url);
    // A new capture per URL, so the error logged for one cannot satisfy the check for the next.
    LogCapture log;
    auto request = WebRequest::Get(url);
    // Checked without a Wait, because the scheme is refused within Get itself.
    EXPECT_TRUE(request->isDone());
    EXPECT_NE(request->error().find("only http and https"), std::string::npos) << request->error();
    EXPECT_TRUE(request->bytes().empty());
    EXPECT_TRUE(log.Contains("only http and https", LogLevel::Error));
  }
}

}  // namespace
}  // namespace tavlo

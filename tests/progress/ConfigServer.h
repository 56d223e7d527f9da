// Test helper: a local python3 HTTP server for configuration downloads, and a scene holding GameConfig.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "GameGlobals.h"
#include "platform/core/MonotonicClock.h"
#include "platform/headless/HeadlessEngine.h"
#include "platform/net/WebRequest.h"
#include "platform/resources/Resources.h"
#include "platform/resources/Settings.h"
#include "platform/store/Application.h"
#include "platform/store/PlayerPrefs.h"
#include "progress/GameConfig.h"
#include "progress/GameData.h"
#include "support/LocalHttpServer.h"

namespace tavlo::testing {

// Every path is "/{mode}/WordServer/tavlo.json": "good" serves good.json, "held/{gate}" serves it
// once "/release/{gate}" has been asked for, "error" answers 500, "noupdate" serves noupdate.json,
// "broken" serves a cut-off document, "file/{name}" serves the file {name} and "gzip/{name}" serves it
// gzip-compressed (Content-Encoding: gzip). "/geo" is the geolocation reply, and "/held/{gate}/geo" the
// same reply held like the document.
inline const char* kConfigServerScript = R"PY(
import gzip, http.server, os, sys, threading
root = sys.argv[1]
gates = {}
gates_lock = threading.Lock()
def gate(name):
    with gates_lock:
        return gates.setdefault(name, threading.Event())
def exit_with_parent():
    sys.stdin.buffer.read()
    os._exit(0)
threading.Thread(target=exit_with_parent, daemon=True).start()
GEO_REPLY = b'{"status":"success","countryCode":"DK"}'
def body(name):
    with open(os.path.join(root, name), "rb") as f:
        return f.read()
class Handler(http.server.BaseHTTPRequestHandler):
    def log_message(self, *args):
        pass
    def reply(self, code, data, headers={}):
        self.send_response(code)
        self.send_header("Content-Length", str(len(data)))
        for name, value in headers.items(): self.send_header(name, value)
        self.end_headers()
        self.wfile.write(data)
    def do_GET(self):
        parts = self.path.split("/")
        mode = parts[1]
        if mode == "good": self.reply(200, body("good.json"))
        elif mode == "held":
            gate(parts[2]).wait(120)
            if parts[3:] == ["geo"]: self.reply(200, GEO_REPLY)
            else: self.reply(200, body("good.json"))
        elif mode == "release":
            gate(parts[2]).set()
            self.reply(200, b"")
        elif mode == "file": self.reply(200, body(parts[2]))
        elif mode == "gzip": self.reply(200, gzip.compress(body(parts[2]), 1), {"Content-Encoding": "gzip"})
        elif mode == "error": self.reply(500, b"down")
        elif mode == "noupdate": self.reply(200, body("noupdate.json"))
        elif mode == "broken": self.reply(200, body("good.json")[:40])
        elif mode == "geo": self.reply(200, GEO_REPLY)
        else: self.reply(404, b"")
server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
server.daemon_threads = True
print(server.server_address[1], flush=True)
server.serve_forever()
)PY";

// A valid document that differs from the packaged one in its prices.
inline const char* kServedDocument =
    R"({"init_coins": 300, "hint_coins": 40, "wholeword_coins": 90, "shuffle_coins": 20,
        "bonus_coins": 3, "video_reward_coins": 25, "chapter_reward_coins": 50,
        "brilliance_number": [5, 10, 20], "Update": {"Current_Version": 7}})";
inline const char* kPackagedDocument =
    R"({"init_coins": 200, "hint_coins": 25, "wholeword_coins": 75, "shuffle_coins": 10,
        "bonus_coins": 2, "video_reward_coins": 25, "chapter_reward_coins": 50,
        "brilliance_number": [5, 10, 20], "Update": {"Current_Version": 1}})";

class ConfigScene : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/tavlo-config-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    std::filesystem::create_directories(root_ / "res/Data");
    std::filesystem::create_directories(root_ / "data");
    std::ofstream(root_ / "res/Data/mv_config.json") << kPackagedDocument;
    std::ofstream(root_ / "good.json") << kServedDocument;
    std::ofstream(root_ / "noupdate.json") << R"({"init_coins": 1, "hint_coins": 1})";
    Resources::SetRoot(root_ / "res");
    MonotonicClock::Freeze(1000);
    Application::SetPersistentDataPath((root_ / "data").string());
    PlayerPrefs::UseInMemory();
    Settings::Reset();
    ResetGameGlobals();
  }

  void TearDown() override {
    StopServer();
    MonotonicClock::UseSystemClock();
    ResetGameGlobals();
    Settings::Reset();
    Resources::Reset();
    Application::SetPersistentDataPath("");
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }

  void StartServer() {
    std::string error;
    ASSERT_TRUE(server_.Start(root_, kConfigServerScript, error)) << error;
  }

  void StopServer() { server_.Stop(); }

  std::string Base(const std::string& mode) const { return server_.Url("/" + mode); }

  // One launch's configuration fetch, up to the holder's Ready. The real-time clock stays frozen, so
  // only frame time moves; the test waits for the server's answer on the request itself. Returns the
  // holder (alive until the engine goes).
  GameConfig* Fetch(HeadlessEngine& h) {
    GameConfig* holder = StartFetch();
    if (const auto& request = holder->configRequest()) request->Wait(60);
    h.RunUntil([holder] { return holder->Ready; }, 1);
    return holder;
  }

  GameConfig* StartFetch() {
    GameConfig* holder = SceneObject::Create("GameConfig")->AddComponent<GameConfig>();
    holder->TryFetchConfigFileOnline();
    return holder;
  }

  // Lets the answers held at "held/{gate}" go.
  void Release(const std::string& gate) {
    ASSERT_TRUE(WebRequest::Get(server_.Url("/release/" + gate))->Wait(60));
  }

  std::filesystem::path root_;
  LocalHttpServer server_;
};

}  // namespace tavlo::testing

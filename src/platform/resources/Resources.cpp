// Resources: path checks, extension lookup on disk, and the name registries the front end fills.
#include "platform/resources/Resources.h"

#include <algorithm>
#include <deque>
#include <fstream>
#include <future>
#include <map>
#include <mutex>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace tavlo {
namespace fs = std::filesystem;
namespace {

#ifdef TAVLO_ASSETS_DIR
const char* const kDefaultRoot = TAVLO_ASSETS_DIR;
#else
// Relative, so it is looked up from the process's working directory.
const char* const kDefaultRoot = "assets";
#endif

// Tried in order before any other extension.
const char* const kPreferredExtensions[] = {".json", ".txt", ".bytes"};

// Everything the registries share, guarded by the one mutex. The mutex is not recursive: code
// holding it must not call a function that takes it again, such as Root, LoadNamed or
// PublishDecoded. The maps compare with std::less<> so that a string_view can be looked up without
// building a string.
struct State {
  std::mutex mutex;
  fs::path root = kDefaultRoot;
  std::map<std::string, std::shared_ptr<const Sprite>, std::less<>> sprites;
  std::map<std::string, std::shared_ptr<const Sprite>, std::less<>> placeholderSprites;
  struct DecodedOnDemand {
    int width = 0;
    int height = 0;
    SpriteDecoder decode;
    // Weak, so the entry alone doesn't keep an image in memory. It lasts while a caller or
    // recentlyDecoded holds it, and is decoded again after that.
    std::weak_ptr<const Sprite> live;
    // Shared, so that several threads can copy it under the lock and then wait on it without the
    // lock.
    std::shared_future<void> decoding;  // a decode started by PrefetchSprite
  };
  std::map<std::string, DecodedOnDemand, std::less<>> decodedOnDemand;
  // Strong references to a limited number of sprites, so that one released and soon asked for
  // again needn't be decoded anew.
  std::deque<std::shared_ptr<const Sprite>> recentlyDecoded;  // the newest first
  std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> clips;
  std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> placeholderClips;
  std::map<std::string, TemplateBuilder, std::less<>> templates;
};

State& GetState() {
  // Built on first use, which makes registering from another file's static initialisation
  // possible.
  static State state;
  return state;
}

// Paths come from content files, so they are quoted in logs without control characters.
std::string Printable(std::string_view text) {
  std::string out;
  // Works byte by byte, so a letter of two UTF-8 bytes shows as two question marks.
  for (unsigned char c : text.substr(0, 200)) out += (c >= 0x20 && c < 0x7f) ? static_cast<char>(c) : '?';
  if (text.size() > 200) out += "...";
  return out;
}

// Why a resource path is refused, or nullptr when it is fine.
const char* PathProblem(std::string_view path) {
  if (path.empty()) return "empty path";
  if (path.front() == '/') return "absolute path";
  if (path.find('\\') != std::string_view::npos) return "backslash in path";
  for (unsigned char c : path) {
    if (c < 0x20 || c == 0x7f) return "control character in path";
  }
  // Checks each part between slashes as a whole: "a..b" passes, "a/../b" does not. A doubled or
  // trailing slash leaves an empty part, so "ui//x" and "ui/" are both refused.
  size_t start = 0;
  while (true) {
    const size_t slash = path.find('/', start);
    const std::string_view part = path.substr(start, slash == std::string_view::npos ? slash : slash - start);
    if (part.empty()) return "empty path component";
    if (part == "..") return "'..' in path";
    if (part == ".") return "'.' in path";
    if (slash == std::string_view::npos) return nullptr;
    start = slash + 1;
  }
}

bool CheckPath(std::string_view path, const char* what) {
  if (const char* problem = PathProblem(path)) {
    Debug::LogError(std::string("Resources: refused ") + what + " '" + Printable(path) + "': " + problem);
    return false;
  }
  return true;
}

bool IsFile(const fs::path& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

enum class Lookup { Found, Missing, Ambiguous };

// Splits "icons/coin" into the folder root/icons and the stem "coin", then tries the exact file,
// the preferred extensions, and last a scan of the folder. `found` is set for Found only, `detail`
// for Ambiguous only. Expects a path that CheckPath has accepted.
Lookup Find(std::string_view path, fs::path* found, std::string* detail) {
  const fs::path root = Resources::Root();
  const size_t slash = path.rfind('/');
  const fs::path folder = slash == std::string_view::npos ? root : root / std::string(path.substr(0, slash));
  const std::string stem(slash == std::string_view::npos ? path : path.substr(slash + 1));

  if (IsFile(folder / stem)) {
    *found = folder / stem;
    return Lookup::Found;
  }
  // The first hit ends the search, so coin.json beside coin.txt is not ambiguous: "coin" gives the
  // .json file.
  for (const char* extension : kPreferredExtensions) {
    if (IsFile(folder / (stem + extension))) {
      *found = folder / (stem + extension);
      return Lookup::Found;
    }
  }

  std::vector<fs::path> matches;
  std::error_code ec;
  // With the error_code overloads a missing or unreadable folder ends the loop instead of
  // throwing, and with no matches the result is Missing.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path& candidate = it->path();
    // stem() strips the last extension only: coin.v2.png has the stem "coin.v2" and doesn't answer
    // to "coin".
    if (candidate.stem().string() == stem && candidate.has_extension() && IsFile(candidate)) {
      matches.push_back(candidate);
    }
  }
  if (matches.size() == 1) {
    *found = matches.front();
    return Lookup::Found;
  }
  if (matches.empty()) return Lookup::Missing;
  // Directory order is unspecified; sorting keeps the message the same from run to run.
  std::sort(matches.begin(), matches.end());
  for (const fs::path& match : matches) *detail += (detail->empty() ? "" : ", ") + match.filename().string();
  return Lookup::Ambiguous;
}

// Shared by the loaders: checks, looks up and reports in one place.
std::optional<fs::path> Resolve(std::string_view path, bool warnIfMissing) {
  if (!CheckPath(path, "resource path")) return std::nullopt;
  fs::path found;
  std::string detail;
  switch (Find(path, &found, &detail)) {
    case Lookup::Found:
      return found;
    case Lookup::Ambiguous:
      Debug::LogWarning("Resources: '" + Printable(path) + "' is ambiguous (" + detail +
                        "); name the file exactly");
      return std::nullopt;
    case Lookup::Missing:
      if (warnIfMissing) {
        Debug::LogWarning("Resources: '" + Printable(path) + "' not found under " +
                          Resources::Root().string());
      }
      return std::nullopt;
  }
  return std::nullopt;
}

// `Container` is a string or a byte vector: it needs a (count, value) constructor and contiguous
// data. An empty file gives an empty container, which callers can tell from nullopt, the answer on
// failure.
template <typename Container>
std::optional<Container> ReadFile(std::string_view resource, const fs::path& file) {
  std::error_code ec;
  const uintmax_t size = fs::file_size(file, ec);
  if (ec) {
    Debug::LogError("Resources: cannot read '" + file.string() + "' for '" + Printable(resource) +
                    "': " + ec.message());
    return std::nullopt;
  }
  // Tested before the buffer is allocated, so an oversized file costs no memory.
  if (size > Resources::kMaxFileBytes) {
    Debug::LogError("Resources: '" + file.string() + "' is too large (" + std::to_string(size) + " bytes)");
    return std::nullopt;
  }
  std::ifstream stream(file, std::ios::binary);
  Container data(static_cast<size_t>(size), 0);
  // read() fails when fewer than `size` bytes arrive, so a file that shrank after it was measured
  // gives nullopt rather than data padded with zeros.
  if (!stream || !stream.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(size))) {
    Debug::LogError("Resources: cannot read '" + file.string() + "' for '" + Printable(resource) + "'");
    return std::nullopt;
  }
  return data;
}

// Sprites and clips share one rule: placeholders while the registry is empty, nullptr afterwards.
// A name the front end draws itself (`alwaysPlaceholder`) gets its placeholder in any case.
template <typename T>
std::shared_ptr<const T> LoadNamed(std::map<std::string, std::shared_ptr<const T>, std::less<>>& registered,
                                   std::map<std::string, std::shared_ptr<const T>, std::less<>>& placeholders,
                                   std::string_view name, const char* kind, bool alwaysPlaceholder = false) {
  std::unique_lock<std::mutex> lock(GetState().mutex);
  if (const auto it = registered.find(name); it != registered.end()) return it->second;
  // Before any clip is registered, "click" gives a placeholder carrying that name. Once some other
  // clip is registered, the same call gives nullptr, even though the placeholder made earlier is
  // still stored. An empty name never gets one.
  if ((registered.empty() || alwaysPlaceholder) && !name.empty()) {
    // Kept in the map, so repeated loads of one name return the same object.
    auto& placeholder = placeholders[std::string(name)];
    if (!placeholder) {
      auto made = std::make_shared<T>();
      made->name = std::string(name);
      placeholder = std::move(made);
    }
    return placeholder;
  }
  lock.unlock();
  Debug::LogWarning(std::string("Resources: no ") + kind + " named '" + Printable(name) + "'");
  return nullptr;
}

}  // namespace

void Resources::SetRoot(fs::path root) {
  std::lock_guard<std::mutex> lock(GetState().mutex);
  GetState().root = std::move(root);
}

// Returns a copy made under the lock, so the caller's path stays valid when SetRoot changes the
// root.
fs::path Resources::Root() {
  std::lock_guard<std::mutex> lock(GetState().mutex);
  return GetState().root;
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
  const auto file = Resolve(path, true);
  if (!file) return std::nullopt;
  return ReadFile<std::string>(path, *file);
}

std::optional<std::vector<uint8_t>> Resources::LoadBytes(std::string_view path) {
  const auto file = Resolve(path, true);
  if (!file) return std::nullopt;
  return ReadFile<std::vector<uint8_t>>(path, *file);
}

// Also false when several files match and none is preferred. A malformed path is still logged as
// an error here; IsValidPath tests one silently.
bool Resources::Exists(std::string_view path) { return Resolve(path, false).has_value(); }

std::optional<fs::path> Resources::ResolvePath(std::string_view path) { return Resolve(path, true); }

bool Resources::IsValidPath(std::string_view path) { return PathProblem(path) == nullptr; }

// Gives the sorted names of the regular files directly in the folder, without subfolders and dot
// files. A folder that doesn't exist gives an empty list and no log. The root itself can't be
// listed, as an empty path is refused.
std::vector<std::string> Resources::ListFolder(std::string_view path) {
  std::vector<std::string> names;
  if (!CheckPath(path, "folder path")) return names;
  const fs::path folder = Root() / std::string(path);
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return names;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.empty() || name.front() == '.' || !IsFile(it->path())) continue;
    names.push_back(name);
  }
  // An error part way through ends the loop; the names gathered so far are still returned.
  if (ec) Debug::LogWarning("Resources: cannot list '" + Printable(path) + "': " + ec.message());
  std::sort(names.begin(), names.end());
  return names;
}

void Resources::RegisterSprite(std::string name, Sprite sprite) {
  if (name.empty()) {
    Debug::LogError("Resources: refused a sprite without a name");
    return;
  }
  // Must come before `name` is moved into the map below.
  if (sprite.name.empty()) sprite.name = name;
  std::lock_guard<std::mutex> lock(GetState().mutex);
  // Replaces a sprite registered earlier under this name; callers holding the old one keep it
  // alive through their own pointer.
  GetState().sprites.insert_or_assign(std::move(name), std::make_shared<const Sprite>(std::move(sprite)));
}

void Resources::RegisterSprite(std::string name, int width, int height, SpriteDecoder decode) {
  if (name.empty() || !decode) {
    Debug::LogError("Resources: refused a sprite without a name or a decoder");
    return;
  }
  State::DecodedOnDemand entry;
  entry.width = width;
  entry.height = height;
  entry.decode = std::move(decode);
  // A decode of the entry replaced may still run and needs the lock to finish: it is let go outside.
  std::shared_future<void> replacedDecode;
  std::lock_guard<std::mutex> lock(GetState().mutex);
  GetState().sprites.erase(name);
  auto& slot = GetState().decodedOnDemand[std::move(name)];
  // Taken out before the slot is overwritten: dropping the last future of a std::async task waits
  // for that task, and here the lock is held.
  replacedDecode = std::move(slot.decoding);
  slot = std::move(entry);
}

namespace {

// Makes `native` the decoded sprite `name` unless another decode got there first, and keeps it among the
// recently decoded. Takes the lock; what drops out of the recent ones is freed outside it.
std::shared_ptr<const Sprite> PublishDecoded(std::string_view name, std::shared_ptr<void> native) {
  State& state = GetState();
  // Declared before the lock guard, so it is destroyed after the guard has let go of the mutex.
  std::vector<std::shared_ptr<const Sprite>> dropped;
  std::lock_guard<std::mutex> lock(state.mutex);
  const auto entry = state.decodedOnDemand.find(name);
  if (entry == state.decodedOnDemand.end()) return nullptr;  // forgotten meanwhile (a reset)
  // When two threads decoded the same sprite, the second finds the first one's result here and
  // returns that, and its own `native` is released. Callers therefore share one object.
  std::shared_ptr<const Sprite> sprite = entry->second.live.lock();
  if (!sprite) {
    sprite = std::make_shared<const Sprite>(
        Sprite{std::string(name), entry->second.width, entry->second.height, std::move(native)});
    entry->second.live = sprite;
  }
  auto& recent = state.recentlyDecoded;
  // Removed before being put in front, so a sprite takes one place however often it is loaded.
  // With a limit of three, A, B, C becomes B, A, C when B is loaded again; D then makes it D, B, A
  // and C drops out.
  std::erase(recent, sprite);
  recent.push_front(sprite);
  while (recent.size() > Resources::kDecodedSpritesKept) {
    dropped.push_back(std::move(recent.back()));
    recent.pop_back();
  }
  return sprite;
}

}  // namespace

// Names decoded on demand are looked up first, the others go to LoadNamed. For an on-demand sprite
// the call may block its thread, either decoding the image or waiting for a prefetch to do so.
std::shared_ptr<const Sprite> Resources::LoadSprite(std::string_view name) {
  State& state = GetState();
  std::unique_lock<std::mutex> lock(state.mutex);
  auto onDemand = state.decodedOnDemand.find(name);
  if (onDemand == state.decodedOnDemand.end()) {
    // The placeholder rule counts sprites decoded on demand as registered.
    const bool unknown = !state.decodedOnDemand.empty() && !name.starts_with("art:") &&
                         state.sprites.find(name) == state.sprites.end();
    // Released here because LoadNamed takes the same mutex.
    lock.unlock();
    if (unknown) {
      Debug::LogWarning("Resources: no sprite named '" + Printable(name) + "'");
      return nullptr;
    }
    // "art:" sprites are drawn from the art kit at whatever size they appear, never loaded.
    return LoadNamed(state.sprites, state.placeholderSprites, name, "sprite", name.starts_with("art:"));
  }
  if (std::shared_future<void> decoding = onDemand->second.decoding; decoding.valid()) {
    // Prefetched: its decode is on its way, so wait for it rather than decode twice.
    lock.unlock();
    // Waits without the lock, since the decoding thread needs it to publish. The future stays in
    // the entry after it finishes, and then this returns at once.
    decoding.wait();
    lock.lock();
    // The map may have changed during the wait, so the old iterator can't be used; a reset may
    // have removed the entry.
    onDemand = state.decodedOnDemand.find(name);
    if (onDemand == state.decodedOnDemand.end()) return nullptr;
  }
  // Found whenever anyone still holds the sprite, even if it has left the recent list. If the
  // prefetch failed, or its result has been freed since, this is empty and the code below decodes
  // it here.
  if (std::shared_ptr<const Sprite> live = onDemand->second.live.lock()) {
    lock.unlock();
    return PublishDecoded(name, nullptr);  // keeps it among the recent ones
  }
  // Decoded outside the lock: a large image takes a while, and other threads may read resources.
  const SpriteDecoder decode = onDemand->second.decode;
  lock.unlock();
  std::shared_ptr<void> native = decode();
  if (!native) {
    Debug::LogWarning("Resources: cannot decode the sprite '" + Printable(name) + "'");
    return nullptr;
  }
  return PublishDecoded(name, std::move(native));
}

bool Resources::SpriteDecoded(std::string_view name) {
  State& state = GetState();
  std::lock_guard<std::mutex> lock(state.mutex);
  const auto onDemand = state.decodedOnDemand.find(name);
  // Names not registered for decoding on demand count as decoded, unknown ones included: there is
  // no decode to wait for.
  return onDemand == state.decodedOnDemand.end() || !onDemand->second.live.expired();
}

// Starts the decode on another thread and returns without waiting. Nothing happens for names not
// decoded on demand or for sprites still in memory. LoadSprite finds the future in the entry and
// waits on it.
void Resources::PrefetchSprite(std::string_view name) {
  State& state = GetState();
  std::lock_guard<std::mutex> lock(state.mutex);
  const auto onDemand = state.decodedOnDemand.find(name);
  if (onDemand == state.decodedOnDemand.end() || !onDemand->second.live.expired()) return;
  std::shared_future<void>& decoding = onDemand->second.decoding;
  // A decode under way is left alone. Overwriting its future could wait for the task with the lock
  // held, while the task needs that lock to publish, and neither would go on. A finished one may
  // be replaced, so a failed or since freed sprite can be prefetched again.
  if (decoding.valid() && decoding.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
  try {
    // Name and decoder are captured by value: the string_view and the entry may be gone by the
    // time the thread runs. std::launch::async demands a real thread; a deferred task would never
    // become ready in the check above.
    decoding = std::async(std::launch::async, [name = std::string(name), decode = onDemand->second.decode] {
                 std::shared_ptr<void> native = decode();
                 if (!native) {
                   Debug::LogWarning("Resources: cannot decode the sprite '" + Printable(name) + "'");
                   return;
                 }
                 PublishDecoded(name, std::move(native));
               }).share();
  } catch (const std::system_error&) {
    decoding = {};  // no thread: the load decodes it when it is asked for
  }
}

void Resources::RegisterAudioClip(std::string name, AudioClip clip) {
  if (name.empty()) {
    Debug::LogError("Resources: refused an audio clip without a name");
    return;
  }
  if (clip.name.empty()) clip.name = name;
  std::lock_guard<std::mutex> lock(GetState().mutex);
  GetState().clips.insert_or_assign(std::move(name), std::make_shared<const AudioClip>(std::move(clip)));
}

std::shared_ptr<const AudioClip> Resources::LoadAudioClip(std::string_view name) {
  State& state = GetState();
  return LoadNamed(state.clips, state.placeholderClips, name, "audio clip");
}

void Resources::RegisterTemplate(std::string path, TemplateBuilder builder) {
  if (!CheckPath(path, "template path")) return;
  if (!builder) {
    Debug::LogError("Resources: refused template '" + path + "' without a builder");
    return;
  }
  bool replaced = false;
  {
    std::lock_guard<std::mutex> lock(GetState().mutex);
    // insert_or_assign returns true for a new key, so its negation means an older builder was
    // replaced. `path` is copied rather than moved, as the warning below still needs it.
    replaced = !GetState().templates.insert_or_assign(path, std::move(builder)).second;
  }
  if (replaced) Debug::LogWarning("Resources: template '" + path + "' registered twice; the later one wins");
}

bool Resources::HasTemplate(std::string_view path) {
  std::lock_guard<std::mutex> lock(GetState().mutex);
  return GetState().templates.find(path) != GetState().templates.end();
}

// Returns a copy of the builder, so the caller runs it without the lock and the builder can itself
// load sprites or fetch other templates.
TemplateBuilder Resources::GetTemplate(std::string_view path) {
  {
    std::lock_guard<std::mutex> lock(GetState().mutex);
    const auto& templates = GetState().templates;
    if (const auto it = templates.find(path); it != templates.end()) return it->second;
  }
  Debug::LogWarning("Resources: no template registered under '" + Printable(path) + "'");
  return nullptr;
}

void Resources::Reset() {
  // Decodes still on their way finish first: they publish into the registry being cleared.
  std::vector<std::shared_future<void>> decoding;
  {
    // The futures are copied under the lock and waited for after its release, because a decode has
    // to take the same mutex before it can finish.
    std::lock_guard<std::mutex> lock(GetState().mutex);
    for (auto& [name, entry] : GetState().decodedOnDemand)
      if (entry.decoding.valid()) decoding.push_back(entry.decoding);
  }
  for (auto& d : decoding) d.wait();
  std::lock_guard<std::mutex> lock(GetState().mutex);
  State& state = GetState();
  state.root = kDefaultRoot;
  state.sprites.clear();
  state.placeholderSprites.clear();
  state.decodedOnDemand.clear();
  state.recentlyDecoded.clear();
  state.clips.clear();
  state.placeholderClips.clear();
  state.templates.clear();
}

// Gives nullptr when no template is registered under the path; GetTemplate has then logged it.
SceneObject* Instantiate(const std::string& resourcePath, SceneObject* parent) {
  auto builder = Resources::GetTemplate(resourcePath);
  if (!builder) return nullptr;
  SceneBuild build;
  return builder(parent);
}

}  // namespace tavlo

// Packaged resources: text and bytes under the assets root, sprites and clips by name, templates by path.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavlo {

class SceneObject;

// An image the front end loaded. Headless runs see placeholders with no native data.
struct Sprite {
  std::string name;
  int width = 0;
  int height = 0;
  std::shared_ptr<void> native;  // the front end's texture; opaque to the engine
};

// A sound the front end loaded.
struct AudioClip {
  std::string name;
  float length = 0.0f;           // seconds
  std::shared_ptr<void> native;  // the front end's sample; opaque to the engine
};

// Decodes an image on demand: the front end's native data, or null when the file cannot be decoded.
using SpriteDecoder = std::function<std::shared_ptr<void>()>;

// Builds a template ("prefab") under `parent` and returns its root.
using TemplateBuilder = std::function<SceneObject*(SceneObject* parent)>;

// Resource paths are relative, '/'-separated and without extension ("Data/mv_config").
// They may come from content files, so every path is checked: absolute paths, "." and "..",
// backslashes and empty components are refused with an error log.
//
// A path names the file with that stem in its folder: the exact name first, then .json, .txt,
// .bytes, then any other extension if exactly one file has it (several are ambiguous: refused).
//
// Sprites and clips: the front end registers what it loaded. While no sprite (clip) at all is
// registered, as in a headless run, LoadSprite (LoadAudioClip) hands out a placeholder with the
// requested name, zero size and no native data, so the game runs without art or sound. Once any
// is registered, an unknown name logs a warning and yields nullptr.
//
// A sprite registered with a decoder (large images: the series backgrounds) is decoded when it is first
// loaded and stays decoded while anything holds it; the last kDecodedSpritesKept decoded ones are kept
// besides, so going back to a recent screen decodes nothing, and older ones are freed.
//
// Thread-safe.
class Resources {
 public:
  // The assets root: TAVLO_ASSETS_DIR from the build unless SetRoot was called.
  static void SetRoot(std::filesystem::path root);
  static std::filesystem::path Root();

  static std::optional<std::string> LoadText(std::string_view path);
  static std::optional<std::vector<uint8_t>> LoadBytes(std::string_view path);
  // Quiet about a missing resource (it is a question), loud about malformed paths and ambiguity.
  static bool Exists(std::string_view path);
  // The file a resource path names, for loaders that read files themselves (images, sounds, zip
  // archives); nullopt with a warning when missing.
  static std::optional<std::filesystem::path> ResolvePath(std::string_view path);
  // True for a well-formed resource path; logs nothing.
  static bool IsValidPath(std::string_view path);
  // The names (with extension) of the files directly inside the packaged folder `path`
  // ("Localization/English"), sorted byte-wise so every run reads them in the same order.
  // Subfolders and hidden files are left out. A missing folder (or a file) gives an empty list
  // quietly, as Exists does; a malformed path is refused with an error log and gives an empty list.
  static std::vector<std::string> ListFolder(std::string_view path);

  static void RegisterSprite(std::string name, Sprite sprite);
  // A sprite of this size whose native data `decode` makes when it is loaded.
  static void RegisterSprite(std::string name, int width, int height, SpriteDecoder decode);
  static constexpr size_t kDecodedSpritesKept = 3;
  // False only for a sprite with a decoder that is not decoded now (loading it would decode it).
  static bool SpriteDecoded(std::string_view name);
  // Starts decoding such a sprite on a thread of its own; it joins the recently decoded ones when
  // done. A load meanwhile waits for that decode. Nothing for other sprites or one decoded already.
  static void PrefetchSprite(std::string_view name);
  static std::shared_ptr<const Sprite> LoadSprite(std::string_view name);
  static void RegisterAudioClip(std::string name, AudioClip clip);
  static std::shared_ptr<const AudioClip> LoadAudioClip(std::string_view name);

  static void RegisterTemplate(std::string path, TemplateBuilder builder);
  static bool HasTemplate(std::string_view path);
  // The builder, or an empty function (compares equal to nullptr) with a warning.
  static TemplateBuilder GetTemplate(std::string_view path);

  // Forgets every registration and restores the default root (for tests).
  static void Reset();

  // Resources larger than this are refused: a packaged file that big is a packaging fault.
  static constexpr uintmax_t kMaxFileBytes = uintmax_t{512} << 20;
};

// Creates the template registered under `resourcePath` (Resources::RegisterTemplate) under `parent`.
// It lives here, not beside the other Instantiate, because the scene tree knows nothing of resources.
SceneObject* Instantiate(const std::string& resourcePath, SceneObject* parent = nullptr);

}  // namespace tavlo

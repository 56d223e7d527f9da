// Sound through SDL_mixer: clips under "AudioClip/" loaded and registered, AudioSource commands played.
#include "platform/sdl/Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace tavlo {
namespace {

int MixVolume(float volume) {
  return std::clamp(static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)), 0, MIX_MAX_VOLUME);
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

SdlAudio::~SdlAudio() { Close(); }

bool SdlAudio::Open() {
  if (open_) return true;
  if (!SDL_WasInit(SDL_INIT_AUDIO)) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      Debug::LogWarning(std::string("[Audio] no audio device, the game runs silent: ") + SDL_GetError());
      return false;
    }
    ownsSubsystem_ = true;
  }
  Mix_Init(MIX_INIT_OGG);
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    Debug::LogWarning(std::string("[Audio] no audio device, the game runs silent: ") + Mix_GetError());
    Mix_Quit();
    if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    ownsSubsystem_ = false;
    return false;
  }
  Mix_AllocateChannels(kChannels);
  open_ = true;
  AudioSource::output = [this](const AudioCommand& c) { Handle(c); };
  return true;
}

void SdlAudio::Close() {
  stopLoading_ = true;
  WaitForClips();
  if (!open_) return;
  AudioSource::output = nullptr;
  Mix_HaltChannel(-1);
  voices_.clear();
  // Samples must be freed while the mixer is open: the clips stay known to the game, now silent.
  for (const auto& [name, length] : registered_)
    Resources::RegisterAudioClip(name, AudioClip{name, length, nullptr});
  registered_.clear();
  Mix_CloseAudio();
  Mix_Quit();
  if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  ownsSubsystem_ = false;
  open_ = false;
}

std::optional<AudioClip> SdlAudio::LoadClip(const std::filesystem::path& file, const std::string& name) {
  if (!open_) return std::nullopt;
  // The mixer does not free the stream of a file it cannot read, so the stream stays ours to close.
  SDL_RWops* stream = SDL_RWFromFile(file.string().c_str(), "rb");
  Mix_Chunk* chunk = stream ? Mix_LoadWAV_RW(stream, 0) : nullptr;
  if (stream) SDL_RWclose(stream);
  if (!chunk) {
    Debug::LogWarning("[Audio] cannot load " + file.string() + ": " + Mix_GetError());
    return std::nullopt;
  }
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  Mix_QuerySpec(&frequency, &format, &channels);
  int bytesPerFrame = static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8) * channels;
  AudioClip clip;
  clip.name = name;
  clip.length = frequency > 0 && bytesPerFrame > 0
                    ? static_cast<float>(chunk->alen) / static_cast<float>(bytesPerFrame) /
                          static_cast<float>(frequency)
                    : 0.f;
  // Freeing a chunk halts the channels playing it, so a clip dropped by Resources::Reset never
  // leaves the mixer reading freed samples.
  clip.native = std::shared_ptr<void>(chunk, [](void* p) { Mix_FreeChunk(static_cast<Mix_Chunk*>(p)); });
  return clip;
}

std::vector<std::pair<std::filesystem::path, std::string>> SdlAudio::ClipFiles(
    const std::filesystem::path& root) {
  std::vector<std::pair<std::filesystem::path, std::string>> files;
  std::filesystem::path dir = root / "AudioClip";
  std::error_code ec;
  if (!std::filesystem::is_directory(dir, ec)) return files;
  for (auto it = std::filesystem::recursive_directory_iterator(dir, ec);
       !ec && it != std::filesystem::end(it); it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    std::string ext = Lower(it->path().extension().string());
    if (ext != ".wav" && ext != ".ogg") continue;
    std::filesystem::path rel = std::filesystem::relative(it->path(), dir, ec);
    files.emplace_back(it->path(), "AudioClip/" + rel.replace_extension().generic_string());
  }
  return files;
}

bool SdlAudio::LoadAndRegister(const std::filesystem::path& file, const std::string& name) {
  std::optional<AudioClip> clip = LoadClip(file, name);
  if (!clip) return false;
  {
    std::lock_guard<std::mutex> lock(registeredMutex_);
    registered_.emplace_back(name, clip->length);
  }
  Resources::RegisterAudioClip(name, std::move(*clip));
  return true;
}

int SdlAudio::RegisterClips(const std::filesystem::path& assetsRoot) {
  if (!open_) return 0;
  int count = 0;
  for (const auto& [file, name] : ClipFiles(assetsRoot))
    if (LoadAndRegister(file, name)) ++count;
  return count;
}

void SdlAudio::RegisterClipsInBackground(const std::filesystem::path& assetsRoot) {
  if (!open_) return;
  WaitForClips();
  stopLoading_ = false;
  try {
    loader_ = std::thread([this, files = ClipFiles(assetsRoot)] {
      // SDL keeps per-thread data (its last error text) for a thread it did not start and frees it
      // only when told to, before the thread ends.
      struct ThreadDataFreed {
        ~ThreadDataFreed() { SDL_TLSCleanup(); }
      } freed;
      for (const auto& [file, name] : files) {
        if (stopLoading_) return;
        LoadAndRegister(file, name);
      }
    });
  } catch (const std::system_error& e) {
    Debug::LogWarning(std::string("[Audio] no thread to load the clips on (") + e.what() +
                      "); loading them now");
    RegisterClips(assetsRoot);
  }
}

void SdlAudio::WaitForClips() {
  if (loader_.joinable()) loader_.join();
}

void SdlAudio::StopVoices(const AudioSource* source, bool oneShotsToo) {
  std::erase_if(voices_, [&](const Voice& v) {
    if (v.source != source || (v.oneShot && !oneShotsToo)) return false;
    Mix_HaltChannel(v.channel);
    return true;
  });
}

void SdlAudio::Handle(const AudioCommand& c) {
  if (!open_) return;
  using Kind = AudioCommand::Kind;
  switch (c.kind) {
    case Kind::Play:
    case Kind::PlayOneShot: {
      // A source has one main sound: Play restarts it; one-shots layer on top.
      if (c.kind == Kind::Play) StopVoices(c.source, false);
      auto* chunk = c.clip ? static_cast<Mix_Chunk*>(c.clip->native.get()) : nullptr;
      if (!chunk) return;  // a name with nothing loaded: silence, as the engine's state already says
      bool loop = c.kind == Kind::Play && c.loop;
      int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
      if (channel < 0) {
        Debug::LogWarning("[Audio] every channel is busy; '" + c.clip->name + "' is dropped");
        return;
      }
      Mix_Volume(channel, MixVolume(c.volume));
      // A channel freed by a finished sound may be handed out again; forget its old owner.
      std::erase_if(voices_, [&](const Voice& v) { return v.channel == channel; });
      voices_.push_back({c.source, channel, c.kind == Kind::PlayOneShot, loop, false,
                         Time::unscaledTimeAsDouble, c.clip->length});
      break;
    }
    case Kind::Stop:
    case Kind::Release:
      StopVoices(c.source, true);
      break;
    case Kind::Pause:
      for (Voice& v : voices_)
        if (v.source == c.source && !v.oneShot) Mix_Pause(v.channel), v.paused = true;
      break;
    case Kind::UnPause:
      for (Voice& v : voices_)
        if (v.source == c.source && !v.oneShot) Mix_Resume(v.channel), v.paused = false;
      break;
  }
}

void SdlAudio::Update() {
  if (!open_) return;
  std::erase_if(voices_, [](const Voice& v) { return !v.paused && !Mix_Playing(v.channel); });
  double now = Time::unscaledTimeAsDouble;
  for (Voice& v : voices_) {
    if (v.oneShot || v.paused) continue;
    // Every voice here has a live source: a source going away sends Release, which drops its voices.
    bool engineStillPlaying = v.loop || now - v.startTime < static_cast<double>(v.length) - 0.05;
    if (!engineStillPlaying) continue;
    const AudioSource* s = v.source;
    if (v.loop && !s->loop) {
      v.loop = false;  // looping switched off: it now ends with this pass through the clip
      if (v.length > 0) {
        v.startTime = now - std::fmod(now - v.startTime, static_cast<double>(v.length));
        double left = static_cast<double>(v.length) - (now - v.startTime);
        Mix_ExpireChannel(v.channel, std::max(1, static_cast<int>(left * 1000)));
      }
    }
    Mix_Volume(v.channel, MixVolume(s->mute ? 0.f : s->volume));
  }
}

int SdlAudio::playingChannels() const { return open_ ? Mix_Playing(-1) : 0; }

int SdlAudio::ChannelOf(const AudioSource* source) const {
  for (const Voice& v : voices_)
    if (v.source == source && !v.oneShot) return v.channel;
  return -1;
}

int SdlAudio::ChannelVolume(int channel) const { return open_ ? Mix_Volume(channel, -1) : 0; }

}  // namespace tavlo

// Finnish spelling through libvoikko, loaded at run time so that nothing else in the build links it.
#pragma once

#include <string>

namespace tavlo::contentgen {

class VoikkoSpeller {
 public:
  VoikkoSpeller() = default;
  ~VoikkoSpeller();
  VoikkoSpeller(const VoikkoSpeller&) = delete;
  VoikkoSpeller& operator=(const VoikkoSpeller&) = delete;

  // Opens `library` (a file name such as "libvoikko.so.1" or a path) and its Finnish dictionary
  // (`dictionaryPath` "" for the library's own search path). False with a clear `error` when either
  // is missing; the speller then accepts nothing.
  bool Open(const std::string& library, const std::string& dictionaryPath, std::string& error);
  bool IsOpen() const { return handle_ != nullptr; }
  // True when voikko accepts `word` (UTF-8) as it is written.
  bool Accepts(const std::string& word) const;

 private:
  void* library_ = nullptr;
  void* handle_ = nullptr;
  int (*spell_)(void*, const char*) = nullptr;
  void (*terminate_)(void*) = nullptr;
};

}  // namespace tavlo::contentgen

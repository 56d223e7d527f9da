// Finnish spelling through libvoikko, loaded at run time so that nothing else in the build links it.
#include "Voikko.h"

#include <dlfcn.h>

namespace tavlo::contentgen {

namespace {
// libvoikko's C interface (voikko.h): VOIKKO_SPELL_OK is 1.
using InitFn = void* (*)(const char** error, const char* langcode, const char* path);
constexpr int kSpellOk = 1;
}  // namespace

VoikkoSpeller::~VoikkoSpeller() {
  // The handle goes first, because terminate_ points into code that dlclose may unmap. The null
  // checks let a speller that was never opened, or whose Open stopped halfway, be destroyed.
  if (handle_ && terminate_) terminate_(handle_);
  if (library_) dlclose(library_);
}

bool VoikkoSpeller::Open(const std::string& library, const std::string& dictionaryPath, std::string& error) {
  // RTLD_NOW makes an unresolved function fail here with a message instead of at the first
  // spelling call.
  library_ = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!library_) {
    // dlerror may return null, which must not be added to a std::string.
    const char* why = dlerror();
    error = "cannot load " + library + " (" + (why ? why : "not found") +
            "); the Finnish build needs libvoikko and voikko-fi (run scripts/setup)";
    return false;
  }
  auto init = reinterpret_cast<InitFn>(dlsym(library_, "voikkoInit"));
  spell_ = reinterpret_cast<int (*)(void*, const char*)>(dlsym(library_, "voikkoSpellCstr"));
  terminate_ = reinterpret_cast<void (*)(void*)>(dlsym(library_, "voikkoTerminate"));
  if (!init || !spell_ || !terminate_) {
    error = library + " lacks voikkoInit, voikkoSpellCstr or voikkoTerminate";
    return false;
  }
  const char* initError = nullptr;
  // A null path, unlike an empty string, selects the library's own search path.
  handle_ = init(&initError, "fi", dictionaryPath.empty() ? nullptr : dictionaryPath.c_str());
  if (!handle_) {
    error = std::string("voikko has no Finnish dictionary (") + (initError ? initError : "unknown error") +
            "); install voikko-fi (run scripts/setup)";
    return false;
  }
  return true;
}

bool VoikkoSpeller::Accepts(const std::string& word) const {
  // handle_ is set only after spell_ was found, so this one test also guards the call through
  // spell_.
  return handle_ && spell_(handle_, word.c_str()) == kSpellOk;
}

}  // namespace tavlo::contentgen

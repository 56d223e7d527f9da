// Base of every engine object, weak references that turn null when the object is gone, and type names.
#pragma once

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

namespace tavlo {

class Object {
 public:
  Object() : token_(std::make_shared<char>(0)) {}
  // Copies (used when cloning components) get their own identity.
  Object(const Object&) : token_(std::make_shared<char>(0)) {}
  Object& operator=(const Object&) { return *this; }
  virtual ~Object() = default;

  std::weak_ptr<void> aliveToken() const { return token_; }

 private:
  std::shared_ptr<void> token_;
};

// A pointer that reads as null once its object has been deleted, like an engine object reference.
template <class T>
class WeakRef {
 public:
  WeakRef() = default;
  WeakRef(T* ptr) : ptr_(ptr) {  // NOLINT: implicit, reads like assigning a reference
    if (ptr) token_ = ptr->aliveToken();
  }
  T* get() const { return ptr_ && !token_.expired() ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const T* other) const { return get() == other; }
  // The raw address, even when the object is gone (for identity checks only).
  T* address() const { return ptr_; }
  void reset() {
    ptr_ = nullptr;
    token_.reset();
  }

 private:
  T* ptr_ = nullptr;
  std::weak_ptr<void> token_;
};

namespace detail {
inline std::string Demangle(const char* mangled) {
  int status = 0;
  char* out = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string name = status == 0 && out ? out : mangled;
  std::free(out);
  return name;
}
}  // namespace detail

// The unqualified class name of T ("ADClient" for tavlo::ADClient), as log texts and object names use it.
template <class T>
std::string TypeName() {
  std::string full = detail::Demangle(typeid(T).name());
  size_t angle = full.find('<');
  size_t cut = full.rfind("::", angle == std::string::npos ? std::string::npos : angle);
  return cut == std::string::npos ? full : full.substr(cut + 2);
}

}  // namespace tavlo

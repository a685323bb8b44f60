// Liveness token: tweens, delayed calls and listeners hold it weakly, so a dead owner is dropped.
#pragma once

#include <memory>

namespace platform {

class Lifetime {
 public:
  Lifetime() : token_(std::make_shared<char>(0)) {}
  // A copy is a new object with a life of its own.
  Lifetime(const Lifetime&) : token_(std::make_shared<char>(0)) {}
  Lifetime& operator=(const Lifetime&) { return *this; }
  virtual ~Lifetime() = default;

  // Expires when this object is destroyed.
  std::weak_ptr<void> lifeToken() const { return token_; }

 private:
  std::shared_ptr<char> token_;
};

}  // namespace platform

// A service reached through its class: `T::instance` is the current object, or none. The class
// derives from Service<itself> and holds a Service<itself>::Current as its last member, so the
// object becomes current once its other members are made and, if it still is, stops being
// current before they go: `Current current_{this};`.
#pragma once

namespace tarnquill {

template <class T>
class Service {
 public:
  // Which object is current when a second one is made: the newest, or the first (a manager of
  // which only the first does anything).
  enum class Takeover { newest, first };

  // The current object, or none.
  static inline T* instance = nullptr;

  // The object's hold on `instance`.
  class Current {
   public:
    explicit Current(T* self, Takeover takeover = Takeover::newest) : self_(self) {
      if (takeover == Takeover::newest || !instance) instance = self;
    }
    ~Current() {
      if (instance == self_) instance = nullptr;
    }
    Current(const Current&) = delete;
    Current& operator=(const Current&) = delete;

    // The object is the current one.
    bool held() const { return instance == self_; }

   private:
    T* self_;
  };

 protected:
  Service() = default;
  ~Service() = default;
};

}  // namespace tarnquill

// A level's task.
#pragma once

namespace pelloria {

class Task {
 public:
  explicit Task(int type) : type_(type) {}
  virtual ~Task() = default;

  int type() const { return type_; }

 private:
  int type_;
};

}  // namespace pelloria

// One asset library to load: its name and its weight on the loading bar.
#pragma once

#include <string>

#include "tarnquill/events/CallbackEventDispatcher.h"

namespace pelloria {

class ExternalResource : public tarnquill::CallbackEventDispatcher {
 public:
  explicit ExternalResource(std::string url, double size = 1) : url_(std::move(url)), size_(size) {}

  const std::string& url() const { return url_; }
  double size() const { return size_; }

 private:
  std::string url_;
  double size_;
};

}  // namespace pelloria

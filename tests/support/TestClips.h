// Clips with labelled frames made by code, for tests of what watches a timeline.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/display/Clip.h"
#include "platform/timeline/ClipDefinition.h"

namespace pelloria::test {

// A playing clip of `frames` frames with these labels (name, frame).
inline std::shared_ptr<platform::Clip> labelledClip(int frames, std::vector<std::pair<std::string, int>> labels) {
  auto def = std::make_shared<platform::ClipDefinition>();
  def->name = "TestClip";
  def->totalFrames = frames;
  for (auto& [name, frame] : labels) def->labels.push_back({name, frame});
  return std::make_shared<platform::Clip>(std::move(def));
}

}  // namespace pelloria::test

// The initialisation queue: parameterless functions run one per frame, with the progress
// reported after each, so the loading bar moves while the screens are built.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "tarnquill/events/CallbackEventDispatcher.h"

namespace pelloria {

class FunctionsRunner : public tarnquill::CallbackEventDispatcher {
 public:
  using Function = std::function<void()>;

  static constexpr const char* EVENT_PROGRESS = "EVENT_PROGRESS";
  static constexpr const char* EVENT_LOADED = "EVENT_LOADED";
  // A function threw: listeners receive the runner and the error text. The queue stops there
  // and stays unfinished.
  static constexpr const char* EVENT_FAILED = "EVENT_FAILED";

  FunctionsRunner() = default;
  ~FunctionsRunner() override;

  // Appends the functions, in their order, at the back of the queue.
  void addFunctions(const std::vector<Function>& list);
  void addFunction(Function function);
  // Counts the queue and runs it: the front function one frame (`delayBetweenRun`) later and
  // so on; "EVENT_LOADED" once the queue is empty (at once for an empty queue).
  void runFunctions();
  // Functions run ÷ functions queued at runFunctions (it passes 1 when functions were added
  // afterwards).
  double loadedPercent() const;

  bool failed() const { return failed_; }
  const std::string& lastError() const { return lastError_; }

  std::deque<Function> functions;
  // Frames between one function and the next.
  int delayBetweenRun = 1;
  int totalFunctions = 0;
  int ranFuntions = 0;

 private:
  void runNext();
  void scheduleNext();

  bool failed_ = false;
  std::string lastError_;
};

}  // namespace pelloria

// The initialisation queue.
#include "utils/FunctionsRunner.h"

#include <exception>

#include "platform/anim/Tweener.h"
#include "platform/core/Trace.h"

namespace pelloria {

// Works through a queue of functions by letting each run schedule the next, so frames can pass
// between them. runFunctions fixes the total and starts the chain; runNext takes one function,
// reports progress and hands over to scheduleNext, which announces the end once the queue is
// empty. A thrown exception breaks the chain and leaves the remaining functions queued.
FunctionsRunner::~FunctionsRunner() { platform::Tweener::killDelayedCallsOf(this); }

void FunctionsRunner::addFunctions(const std::vector<Function>& list) {
  for (const auto& f : list) functions.push_back(f);
}

void FunctionsRunner::addFunction(Function function) { functions.push_back(std::move(function)); }

void FunctionsRunner::runFunctions() {
  totalFunctions = static_cast<int>(functions.size());
  ranFuntions = 0;
  failed_ = false;
  lastError_.clear();
  // A second call must not leave two chains running.
  platform::Tweener::killDelayedCallsTo(this, &FunctionsRunner::runNext);
  scheduleNext();
}

void FunctionsRunner::scheduleNext() {
  if (functions.empty()) {
    dispatchEvent(EVENT_LOADED);
    return;
  }
  platform::Tweener::delayedCallFrames(delayBetweenRun, this, &FunctionsRunner::runNext);
}

void FunctionsRunner::runNext() {
  if (functions.empty()) {
    dispatchEvent(EVENT_LOADED);
    return;
  }
  // Taken off the queue before the call, so the function may itself append more work, and a failed
  // one is not run again by a later runFunctions.
  Function function = std::move(functions.front());
  functions.pop_front();
  try {
    if (function) function();
  } catch (const std::exception& e) {
    failed_ = true;
    lastError_ = e.what();
  } catch (...) {
    failed_ = true;
    lastError_ = "unknown error";
  }
  if (failed_) {
    platform::trace("initialisation: function {} of {} failed: {}", ranFuntions + 1, totalFunctions, lastError_);
    dispatchEvent(EVENT_FAILED, this, lastError_);
    return;
  }
  ++ranFuntions;
  dispatchEvent(EVENT_PROGRESS);
  // After the last function this reports the loaded event in the same frame as its progress event.
  scheduleNext();
}

double FunctionsRunner::loadedPercent() const {
  if (totalFunctions <= 0) return 1.0;
  return static_cast<double>(ranFuntions) / static_cast<double>(totalFunctions);
}

}  // namespace pelloria

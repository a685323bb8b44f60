// A plain button on one of a view's child clips.
#pragma once

#include <functional>
#include <memory>

#include "tarnquill/ui/components/CustomButton.h"

namespace pelloria {

class AbstractViewManager;

// A button on the view's child clip `name` whose clicks run `action` while the view lives (the
// listener is known by the view and that name); none when the view has no such clip.
std::shared_ptr<tarnquill::CustomButton> makeViewButton(AbstractViewManager& view, const char* name,
                                                        std::function<void()> action);

}  // namespace pelloria

// The one event object of the display tree.
#include "platform/events/Event.h"

namespace platform {

Event::Event(std::string_view type, bool bubbles, bool cancelable)
    : type_(type), bubbles_(bubbles), cancelable_(cancelable) {}

}  // namespace platform

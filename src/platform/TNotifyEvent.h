#pragma once

#include <functional>

class TComponent;

// A bound event handler taking the sender; an empty one is not called.
using TNotifyEvent = std::function<void(TComponent* Sender)>;

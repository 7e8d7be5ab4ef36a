// Waits for something a simulated device does on its own thread.
#pragma once

#include <functional>

// True as soon as condition holds; false when it still does not after a minute.
bool eventually(const std::function<bool()>& condition);

// The wait for a simulated device. It shares the machine with the program, so a loaded machine can
// keep it from running for a long time: the limit only ends a test whose device never gets there.
#include "Eventually.h"

#include <chrono>
#include <thread>

bool eventually(const std::function<bool()>& condition)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

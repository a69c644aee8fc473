#pragma once

#include <string>
#include <vector>

namespace pedid::test
{

/** A connection to the X server that $DISPLAY names, held for a test, through which it sets RandR
    monitors of its own.

    A virtual server that loses its last client resets (monitors and all) and refuses connections
    for a moment: holding a session keeps the server up while the code under test opens and closes
    its own connections, and a session that starts while the server resets waits for it (up to five
    seconds) rather than fail. */
class RandrTestSession
{
public:
    RandrTestSession();

    /** Deletes the monitors this session set, then closes. */
    ~RandrTestSession();

    /** False without a server. */
    bool isOpen() const noexcept { return display != nullptr; }

    /** Adds (or replaces) a monitor without outputs, as a desktop that splits one output has; false
        without a session or without RandR 1.5. */
    bool setMonitor (const std::string& name, int x, int y, int width, int height);

private:
    void* display = nullptr;
    std::vector<unsigned long> monitors;

    RandrTestSession (const RandrTestSession&) = delete;
    RandrTestSession& operator= (const RandrTestSession&) = delete;
};

} // namespace pedid::test

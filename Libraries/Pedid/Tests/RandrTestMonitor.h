#pragma once

#include <string>

namespace pedid::test
{

/** A RandR monitor without outputs (as a desktop that splits one output has) on the default screen
    of the display $DISPLAY names, for as long as the object lives. It keeps its connection to the
    server open meanwhile: a virtual server that loses its last client resets, monitors and all. */
class RandrTestMonitor
{
public:
    RandrTestMonitor (const std::string& name, int x, int y, int width, int height);
    ~RandrTestMonitor();

    /** False without a server or without RandR 1.5. */
    bool isSet() const noexcept { return display != nullptr; }

private:
    void* display = nullptr;
    unsigned long name = 0;

    RandrTestMonitor (const RandrTestMonitor&) = delete;
    RandrTestMonitor& operator= (const RandrTestMonitor&) = delete;
};

} // namespace pedid::test

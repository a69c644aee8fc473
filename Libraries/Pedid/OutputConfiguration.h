#pragma once

#include "Pedid/Edid.h"

#include <cstdint>
#include <iosfwd>

namespace pedid
{

class DeviceOutput;

//==============================================================================
/**
    One output's state, as read from a back-end or as wanted: a plain record, copied deeply (its
    EDID included). A default record has both indices -1 and every other field zero, false or empty.
*/
struct OutputConfiguration
{
    int32_t cardIndex = -1;
    int32_t outputIndex = -1;
    bool plugged = false;
    float refreshRate = 0.0f;
    uint64_t width = 0;
    uint64_t height = 0;
    int32_t x = 0;
    int32_t y = 0;
    bool forcedEdid = false;
    Edid edid;
    int32_t connectionType = 0;
    int32_t numberOfLanes = 0;
    int32_t bitRate = 0;
    int32_t outputBandwidth = 0;
    int32_t linkColorDepth = 0;

    /** A record of an output's current state, with its card's and its own index. The output is
        asked, in order: refresh rate, resolution, position, plugged, forced EDID, EDID (left empty
        when the output has none), connection type, lanes, bit rate, bandwidth, link colour depth. */
    static OutputConfiguration read (int32_t cardIndex, int32_t outputIndex, DeviceOutput& output);
};

/** Writes the output report, one item a line: the indices, plugged and forced; then, only for an
    output that is plugged or forced, its frequency, resolution, position, EDID name and connection
    type. */
std::ostream& operator<< (std::ostream& stream, const OutputConfiguration& configuration);

} // namespace pedid

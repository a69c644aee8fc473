/*
 * Takes a snapshot of one output by querying it field by field, and prints such a snapshot as
 * text. The snapshot holds its own values, so printing it asks the output nothing.
 */
#include "Pedid/OutputConfiguration.h"

#include "Pedid/DeviceOutput.h"

#include <ostream>

namespace pedid
{

OutputConfiguration OutputConfiguration::read (int32_t cardIndex, int32_t outputIndex, DeviceOutput& output)
{
    OutputConfiguration configuration;
    configuration.cardIndex = cardIndex;
    configuration.outputIndex = outputIndex;

    // The queries in this order: back-ends that talk to a driver may depend on it.
    configuration.refreshRate = output.getRefreshRate();
    const auto resolution = output.getResolution();
    configuration.width = resolution.width;
    configuration.height = resolution.height;
    const auto position = output.getPosition();
    configuration.x = position.x;
    configuration.y = position.y;
    configuration.plugged = output.isPlugged();
    configuration.forcedEdid = output.hasForcedEdid();

    Edid edid;

    // The EDID goes through a local so that a failed query leaves the record's own EDID empty,
    // whatever the output may have written before it returned false.
    if (output.getEdid (edid))
        configuration.edid = std::move (edid);

    configuration.connectionType = output.getConnectionType();
    configuration.numberOfLanes = output.getNumberOfLanes();
    configuration.bitRate = output.getBitRate();
    configuration.outputBandwidth = output.getOutputBandwidth();
    configuration.linkColorDepth = output.getLinkColorDepth();
    return configuration;
}

std::ostream& operator<< (std::ostream& stream, const OutputConfiguration& configuration)
{
    // The flags are turned into numbers, so they print as 1 or 0 even on a stream set to
    // boolalpha.
    stream << "Adapter Index: " << configuration.cardIndex << "\n"
           << "Output Index: " << configuration.outputIndex << "\n"
           << "Plugged: " << (configuration.plugged ? 1 : 0) << "\n"
           << "Forced Edid: " << (configuration.forcedEdid ? 1 : 0) << "\n";

    // An output that is neither plugged nor forced gets a report of four lines only. Every line,
    // the last included, ends with a line end.
    if (configuration.plugged || configuration.forcedEdid)
    {
        stream << "Frequency: " << configuration.refreshRate << "\n"
               << "Resolution: " << configuration.width << " x " << configuration.height << "\n"
               << "Position: " << configuration.x << " : " << configuration.y << "\n"
               << "Edid Name: " << configuration.edid.getName() << "\n"
               << "Connetion Type: " << configuration.connectionType << "\n";
    }

    return stream;
}

} // namespace pedid

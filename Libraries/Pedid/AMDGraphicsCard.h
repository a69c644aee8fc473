#pragma once

#include "Pedid/AMDDisplayLibrary.h"
#include "Pedid/GraphicsCard.h"

#include <memory>
#include <vector>

namespace pedid
{

class AMDDeviceOutput;

//==============================================================================
/**
    One AMD board: its connectors are its outputs, in the order the board layout lists them from
    the last to the first. Made and owned by AMDConcreteGraphicsEnvironment; the library is the
    environment's, lent for the card's whole life.

    The card keeps the display arrangement (display maps and targets) that the library last
    reported; each output's mode is a record inside it, so that moving outputs and then
    applyDisplaySettings() sends the whole arrangement at once.
*/
class AMDGraphicsCard  : public GraphicsCard
{
public:
    AMDGraphicsCard (AMDDisplayLibrary& library, int adapterIndex, int adapterIdentifier, juce::String name);

    /** Destroys what release() has not (the outputs' contexts and the card's). */
    ~AMDGraphicsCard() override;

    /** Creates the card's context and builds its outputs; false when either fails. */
    bool initialize();

    /** Destroys every output's context and deletes the outputs, frees the arrangement, destroys
        the card's context. False when a context could not be destroyed (the others still are). */
    bool release();

    /** The library's index of the adapter that made this card. */
    int getAdapterIndex() const noexcept { return adapterIndex; }

    /** The number of connectors the board layout reported. */
    int getNumberOfConnectors() const noexcept { return numberOfConnectors; }

    //==============================================================================
    juce::String getOsIdentifier() override             { return {}; }

    /** The adapter identifier that the library reports. */
    int getOsIndex() override                           { return adapterIdentifier; }
    juce::String getName() override                     { return name; }
    size_t getNumberOfOutputs() override;

    /** The output at an index, or none out of range. */
    DeviceOutput* getOutput (size_t index) override;

    /** Refreshes the library's view and re-reads every output's state and mode; "Error to update
        graphic card." on failure. */
    bool update (juce::String& error) override;

    /** Sends the card's display arrangement to the driver, then reloadDisplaySettings(). */
    bool applyDisplaySettings (juce::String& error) override;

    /** Re-reads every output's current mode; stops at the first failure. */
    bool reloadDisplaySettings (juce::String& error) override;

    uint64_t getUsedMemory (bool) override          { return 0; }

    /** The board's memory size from the library, 0 when it cannot tell. */
    uint64_t getDedicatedMemory() override;
    uint64_t getSharedSystemMemory() override       { return 0; }

private:
    enum class Load { create, update };
    bool loadOutputs (Load load);
    AMDDeviceOutput* findOutputOfConnector (int connectorIndex) const;

    AMDDisplayLibrary& library;
    adl::Context context = nullptr;
    bool initialised = false;
    const int adapterIndex;
    const int adapterIdentifier;
    const juce::String name;
    std::vector<std::unique_ptr<AMDDeviceOutput>> outputs;
    int numberOfConnectors = 0;

    int numberOfMaps = 0;
    AMDLibraryArray<adl::DisplayMap> maps;
    int numberOfTargets = 0;
    AMDLibraryArray<adl::DisplayTarget> targets;

    JUCE_DECLARE_NON_COPYABLE (AMDGraphicsCard)
};

} // namespace pedid

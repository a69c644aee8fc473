/*
 * Builds and maintains the outputs of one AMD adapter through calls to the display library.
 * initialize() creates the context and then has loadOutputs() make one output per connector;
 * update() runs the same function again to refresh those outputs in place. The card owns the
 * arrays of maps and targets, and the outputs hold pointers into the maps, so an output's edit
 * reaches the driver when applyDisplaySettings() sends the arrays. For that reason the outputs
 * must let go of their modes before the arrays are replaced or freed.
 */
#include "Pedid/AMDGraphicsCard.h"

#include "Pedid/AMDDeviceOutput.h"

namespace pedid
{

// Makes no driver call: context stays null until initialize(), and update() answers false while it
// is null.
AMDGraphicsCard::AMDGraphicsCard (AMDDisplayLibrary& libraryToUse, int adapter, int identifier, juce::String cardName)
    : library (libraryToUse),
      adapterIndex (adapter),
      adapterIdentifier (identifier),
      name (std::move (cardName))
{
}

AMDGraphicsCard::~AMDGraphicsCard()
{
    // After an explicit release() the list of outputs is already empty, so no output's context is
    // released twice.
    release();
}

bool AMDGraphicsCard::initialize()
{
    if (library.createContext (context) != 0)
        return false;

    // A failure here leaves the context and the outputs built so far in place; release() or the
    // destructor frees them.
    if (! loadOutputs (Load::create))
        return false;

    initialised = true;
    return true;
}

bool AMDGraphicsCard::release()
{
    bool released = true;

    // Every output's context is destroyed even when an earlier one fails: a context left behind
    // would stay allocated in the driver for the process's whole life.
    for (auto& output : outputs)
        released = output->releaseContext() == 0 && released;

    // The outputs go before the maps because their modes point into them, and the card's own
    // context goes last.
    outputs.clear();
    maps.reset();
    numberOfMaps = 0;
    targets.reset();
    numberOfTargets = 0;
    initialised = false;
    // The call stands to the left of && so that it runs even when an output has already failed;
    // the same holds in the loop above.
    return library.destroyContext (context) == 0 && released;
}

size_t AMDGraphicsCard::getNumberOfOutputs()
{
    return outputs.size();
}

DeviceOutput* AMDGraphicsCard::getOutput (size_t index)
{
    return index < outputs.size() ? outputs[index].get() : nullptr;
}

AMDDeviceOutput* AMDGraphicsCard::findOutputOfConnector (int connectorIndex) const
{
    for (auto& output : outputs)
        if (output->getIndex() == connectorIndex)
            return output.get();

    return nullptr;
}

// Asks for the board layout, the mapped displays, the arrangement and the EDID capability, then
// joins them for each connector. If an update fails after the arrangement has been swapped, the
// outputs not yet reached stay without display and mode until a later update reaches them.
bool AMDGraphicsCard::loadOutputs (Load load)
{
    const auto& entries = library.entries();

    int validFlags = 0, numberOfSlots = 0, connectorCount = 0;
    adl::BracketSlotInfo* slots = nullptr;
    adl::ConnectorInfo* returnedConnectors = nullptr;
    const auto layoutCode = AMDDisplayLibrary::call (entries.boardLayoutGet, context, adapterIndex, &validFlags,
                                                     &numberOfSlots, &slots, &connectorCount, &returnedConnectors);
    // Slots are freed, and connectors get an owner, before layoutCode is tested, so that the early
    // return leaks neither array.
    AMDLibraryFree() (slots);   // the slots are not needed
    AMDLibraryArray<adl::ConnectorInfo> connectors (returnedConnectors);

    if (layoutCode != 0)
        return false;

    // A missing array or a negative count becomes 0 connectors, and the load then succeeds with no
    // outputs.
    numberOfConnectors = connectors != nullptr ? juce::jmax (0, connectorCount) : 0;

    // Holds copies, since the library's array is freed at the end of the block. The display
    // pointers taken from this vector further down last only until this function returns, and it
    // must not grow once they are taken.
    std::vector<adl::DisplayInfo> mappedDisplays;
    {
        int count = 0;
        adl::DisplayInfo* returned = nullptr;
        const auto code = AMDDisplayLibrary::call (entries.displayInfoGet, context, adapterIndex, &count, &returned, 0);
        AMDLibraryArray<adl::DisplayInfo> displays (returned);

        if (code != 0)
            return false;

        for (int i = 0; displays != nullptr && i < count; ++i)
            if ((displays.get()[i].iDisplayInfoValue & adl::displayInfoMapped) != 0)
                mappedDisplays.push_back (displays.get()[i]);
    }

    // The new arrangement replaces the old one only once it has arrived: until then the outputs'
    // modes still point into the old arrays.
    {
        int mapCount = 0, targetCount = 0;
        adl::DisplayMap* returnedMaps = nullptr;
        adl::DisplayTarget* returnedTargets = nullptr;
        const auto code = AMDDisplayLibrary::call (entries.displayMapConfigGet, context, adapterIndex, &mapCount,
                                                   &returnedMaps, &targetCount, &returnedTargets, 1);
        AMDLibraryArray<adl::DisplayMap> newMaps (returnedMaps);
        AMDLibraryArray<adl::DisplayTarget> newTargets (returnedTargets);

        if (code != 0)
            return false;

        // Moving the new arrays in frees the old ones, so every output drops its pointers first.
        // During creation the list is still empty and this does nothing.
        for (auto& output : outputs)
            output->attach (nullptr, adapterIndex, nullptr);

        maps = std::move (newMaps);
        numberOfMaps = maps != nullptr ? juce::jmax (0, mapCount) : 0;
        targets = std::move (newTargets);
        numberOfTargets = targets != nullptr ? juce::jmax (0, targetCount) : 0;
    }

    int edidCaps = 0;

    if (AMDDisplayLibrary::call (entries.edidManagementCaps, context, adapterIndex, &edidCaps) != 0)
        return false;

    // Only the value 1 counts as support. The answer holds for the whole board and is handed to
    // outputs when they are created, not on update.
    const bool canForceEdid = edidCaps == 1;

    // Runs backwards, so with three connectors outputs[0] belongs to connector entry 2 and
    // outputs[2] to entry 0.
    for (int c = numberOfConnectors - 1; c >= 0; --c)
    {
        adl::DevicePort port {};
        port.iConnectorIndex = connectors.get()[c].iConnectorIndex;
        port.aMSTRad.iLinkNumber = 1;

        adl::ConnectionState state {};

        if (AMDDisplayLibrary::call (entries.connectionStateGet, context, adapterIndex, port, &state) != 0)
            return false;

        const adl::DisplayInfo* display = nullptr;

        // Links the connector to its display by logical display index. With no match display stays
        // null, and the output is still made or updated, without a display or mode.
        for (auto& candidate : mappedDisplays)
        {
            if (candidate.displayID.iDisplayLogicalIndex == state.iDisplayIndex)
            {
                display = &candidate;
                break;
            }
        }

        adl::Mode* mode = nullptr;

        // The first map on the display's logical adapter supplies the mode. It is a pointer into
        // maps, not a copy, so two displays on the same logical adapter share one record and an
        // edit through either changes both.
        for (int m = 0; display != nullptr && m < numberOfMaps; ++m)
        {
            auto& candidate = maps.get()[m].displayMode;

            if (candidate.displayID.iDisplayLogicalAdapterIndex == display->displayID.iDisplayLogicalAdapterIndex)
            {
                mode = &candidate;
                break;
            }
        }

        // The display may sit on another logical adapter than the card: with the card on 0 and its
        // display on 3, the output uses 3. Without a display the card's own index stands in.
        const int outputAdapter = display != nullptr ? display->displayID.iDisplayLogicalAdapterIndex : adapterIndex;

        if (load == Load::create)
        {
            auto output = std::make_unique<AMDDeviceOutput> (library, *this, port, mode, canForceEdid, display,
                                                             outputAdapter);

            // An output that fails here is not yet in the list, so its unique_ptr deletes it on
            // return.
            if (! output->initialize())
                return false;

            outputs.push_back (std::move (output));
            continue;
        }

        // The output is found by its connector index, not by its place in the list: a board
        // that reports its connectors in another order (or a new one) must not reach past the
        // list or into another connector's output. A connector without an output has none to update.
        auto* output = findOutputOfConnector (port.iConnectorIndex);

        if (output == nullptr)
            continue;

        output->attach (display, outputAdapter, mode);

        if (! output->update())
            return false;
    }

    return true;
}

bool AMDGraphicsCard::update (juce::String& error)
{
    // The refresh comes before loadOutputs() so that its queries read the renewed view; the null
    // test keeps a card without a context from calling the library.
    const auto refreshed = context != nullptr
                        && AMDDisplayLibrary::call (library.entries().mainControlRefresh, context) == 0;

    if (! refreshed || ! loadOutputs (Load::update))
    {
        error = "Error to update graphic card.";
        return false;
    }

    return true;
}

bool AMDGraphicsCard::applyDisplaySettings (juce::String& error)
{
    // Sends maps and targets as they stand, with whatever the outputs changed in their modes. If
    // the driver refuses them, those edits are not undone here; the next successful load replaces
    // them.
    const auto code = AMDDisplayLibrary::call (library.entries().displayMapConfigSet, context, adapterIndex,
                                               numberOfMaps, maps.get(), numberOfTargets, targets.get());

    if (code != 0)
    {
        error = "Fail to edit the current displays settings.\n" + AMDDisplayLibrary::getMessage (code);
        return false;
    }

    return reloadDisplaySettings (error);
}

bool AMDGraphicsCard::reloadDisplaySettings (juce::String& error)
{
    for (auto& output : outputs)
        if (! output->rereadMode (error))
            return false;

    return true;
}

uint64_t AMDGraphicsCard::getDedicatedMemory()
{
    adl::MemoryInfo info {};

    if (AMDDisplayLibrary::call (library.entries().memoryInfoGet, context, adapterIndex, &info) != 0)
        return 0;

    // Zero and negative sizes answer 0, because a cast of -1 to uint64_t would give
    // 18446744073709551615.
    return info.iMemorySize > 0 ? (uint64_t) info.iMemorySize : 0;
}

} // namespace pedid

#pragma once

#include "Pedid/Position.h"
#include "Pedid/Resolution.h"

#include <juce_core/juce_core.h>

#include <cstddef>
#include <cstdint>

namespace pedid
{

class DeviceOutput;

//==============================================================================
/**
    One graphics card (adapter) as a back-end sees it, with its display outputs. Back-ends derive
    from it; an operation a back-end lacks keeps the base answer given here ("not supported" for
    the operations that change something: false, with "not supported" written into error).

    The card owns its outputs; it is owned by its ConcreteGraphicsEnvironment and used on that
    environment's thread only.
*/
class GraphicsCard
{
public:
    /** Loads of a card, each a fraction of 1. */
    struct Performances
    {
        double gpu = 0.0;
        double memoryController = 0.0;
        double videoEngine = 0.0;
        double busInterface = 0.0;
    };

    /** Frees the outputs. */
    virtual ~GraphicsCard();

    /** The operating system's locally unique identifier of the adapter as text; empty when the
        back-end has none. Two back-ends of one machine give the same text for the same adapter. */
    virtual juce::String getOsIdentifier() = 0;

    /** The operating system's index of the adapter; -1 when there is none. */
    virtual int getOsIndex() = 0;

    /** The adapter's name. */
    virtual juce::String getName() = 0;

    /** The board's serial number; base: empty. */
    virtual juce::String getSerialNumber();

    /** The PCI identifiers as text; base: empty. */
    virtual juce::String getPciIdentifier();

    /** The number of outputs. */
    virtual size_t getNumberOfOutputs() = 0;

    /** The output at an index; null for an index out of range. */
    virtual DeviceOutput* getOutput (size_t index) = 0;

    /** The card's outputs take part in arrangements while it is enabled (it is when created);
        the outputs of a disabled card are moved out of the way. */
    virtual void disable();
    virtual void enable();
    virtual bool isEnabled();

    /** Re-reads the card's state from the driver; base: "not supported". */
    virtual bool update (juce::String& error);

    /** Commits the outputs' pending layouts and modes to the driver, then reloads them; base: "not
        supported". */
    virtual bool applyDisplaySettings (juce::String& error);

    /** Re-reads every output's current mode from the driver; base: "not supported". */
    virtual bool reloadDisplaySettings (juce::String& error);

    /** Video memory in use in bytes: dedicated when shared is false, shared system memory when true;
        base 0. */
    virtual uint64_t getUsedMemory (bool shared);

    /** Dedicated video memory in bytes; base 0. */
    virtual uint64_t getDedicatedMemory();

    /** Shared system memory in bytes; base 0. */
    virtual uint64_t getSharedSystemMemory();

    /** Fills the card's loads; base: all four 0 and false. */
    virtual bool getPerformances (Performances& loads);

    /** The operating system's device names of the displays attached to the card; base: empty. */
    virtual juce::StringArray getDisplayNames();

    //==============================================================================
    /** The position and resolution of the first output (in index order) that is plugged or has a
        forced EDID; false, with both left as they were, when there is none. */
    bool getFirstActiveOutputArea (Position& position, Resolution& resolution);

    /** True when an output is plugged or has a forced EDID. */
    bool hasActiveOutput();

protected:
    GraphicsCard() = default;

    /** Writes "not supported" into error and answers false: the answer of an operation a back-end
        lacks. */
    static bool notSupported (juce::String& error);

private:
    bool enabled = true;

    JUCE_DECLARE_NON_COPYABLE (GraphicsCard)
};

} // namespace pedid

#pragma once

#include "Pedid/GraphicsCard.h"
#include "Pedid/NvidiaDeviceOutput.h"
#include "Pedid/NvidiaDriver.h"

#include <memory>
#include <vector>

namespace pedid
{

//==============================================================================
/**
    One physical NVIDIA GPU: its name, board serial number, PCI identifiers, memory, loads, the
    names of the displays attached to it, and one output per target of the active display paths
    that it drives. Made by NvidiaConcreteGraphicsEnvironment, which owns it; the card owns its
    outputs. Used on the thread that owns the environment.

    Its operating-system index is that of the Windows adapter with the same operating-system
    identifier, found through a Windows-only environment when the card is made; -1 where there is
    none (always on Linux). Its name ends with that index plus one in parentheses, so " (0)" when
    the adapter is unknown.
*/
class NvidiaGraphicsCard : public GraphicsCard
{
public:
    /** Reads the serial number, the PCI identifiers and the operating-system index. A value the
        driver does not give stays empty (or -1) and is not reported. */
    NvidiaGraphicsCard (const NvidiaDriver& driver, nvapi::PhysicalGpuHandle gpu, const juce::String& name,
                        const juce::StringArray& displayNames);

    ~NvidiaGraphicsCard() override;

    /** Reads the memory totals and adds an output for every target of the display paths that
        belongs to this GPU. Called once, by the environment, after making the card. True when the
        display configuration was read; a failure leaves the memory at 0 or the card without
        outputs. */
    bool readMemoryAndOutputs();

    /** The adapter's locally unique identifier, asked from the driver at each call, as
        "HHHH-HHHH-LLLL-LLLL" (hexadecimal, high part first); empty when the driver cannot give it. */
    juce::String getOsIdentifier() override;
    int getOsIndex() override;
    juce::String getName() override;
    juce::String getSerialNumber() override;
    juce::String getPciIdentifier() override;

    size_t getNumberOfOutputs() override;
    /** The output at an index; null out of range. */
    DeviceOutput* getOutput (size_t index) override;

    /** Memory in use, asked from the driver at each call: dedicated, or shared system memory when
        shared is true; 0 when the driver cannot tell. */
    uint64_t getUsedMemory (bool shared) override;
    uint64_t getDedicatedMemory() override;
    uint64_t getSharedSystemMemory() override;

    /** The GPU, memory-controller, video-engine and bus-interface loads (fractions of 1), asked
        from the driver at each call; all 0 and false when it cannot tell. */
    bool getPerformances (Performances& loads) override;

    juce::StringArray getDisplayNames() override;

private:
    void addOutput (uint32_t displayId, const nvapi::SourceModeInfo& sourceMode);

    NvidiaDriver driver;
    juce::String name, serialNumber, pciIdentifier;
    int osIndex = -1;
    std::vector<std::unique_ptr<NvidiaDeviceOutput>> outputs;
    nvapi::PhysicalGpuHandle gpu = nullptr;
    juce::StringArray displayNames;
    uint64_t dedicatedMemory = 0, sharedSystemMemory = 0;

    JUCE_DECLARE_NON_COPYABLE (NvidiaGraphicsCard)
};

} // namespace pedid

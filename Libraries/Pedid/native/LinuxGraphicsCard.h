#pragma once

#include "Pedid/GraphicsCard.h"
#include "Pedid/native/LinuxDeviceOutput.h"

#include <memory>
#include <vector>

namespace pedid
{

//==============================================================================
/**
    One card of the Linux back-end: a DRM card of the kernel (/sys/class/drm/cardN), or the X screen
    when there is none. It only reads: the operations that change something answer "not supported".

    Its memory totals are those of the moment the environment was initialised; the memory in use is
    read anew from the kernel at each call (0 where the driver does not tell).
*/
class LinuxGraphicsCard final : public GraphicsCard
{
public:
    /** What the environment found of the card. */
    struct Description
    {
        juce::String name;                  ///< "<vendor> <device id> (<driver>)", or "X screen N"
        juce::String osIdentifier;          ///< the PCI slot, e.g. "0000:03:00.0"; empty for an X screen
        int osIndex = -1;                   ///< N of cardN, or the X screen's number
        uint64_t dedicatedMemory = 0;
        uint64_t sharedSystemMemory = 0;
        juce::File usedDedicatedMemoryFile; ///< a kernel attribute holding bytes in use; none: 0
        juce::File usedSharedMemoryFile;
    };

    LinuxGraphicsCard (Description description, std::vector<std::unique_ptr<LinuxDeviceOutput>> outputs);
    ~LinuxGraphicsCard() override;

    juce::String getOsIdentifier() override;
    int getOsIndex() override;
    juce::String getName() override;
    size_t getNumberOfOutputs() override;
    DeviceOutput* getOutput (size_t index) override;
    uint64_t getUsedMemory (bool shared) override;
    uint64_t getDedicatedMemory() override;
    uint64_t getSharedSystemMemory() override;

private:
    Description description;
    std::vector<std::unique_ptr<LinuxDeviceOutput>> outputs;
};

} // namespace pedid

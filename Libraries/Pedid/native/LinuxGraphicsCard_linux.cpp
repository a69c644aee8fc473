/*
 * Holds a card's description and owns its outputs, both handed over at construction and left
 * unchanged from then on. The getters answer from these copies; getUsedMemory alone goes back to
 * the kernel, through SysfsAttribute.
 */
#include "Pedid/native/LinuxGraphicsCard.h"

#include "Pedid/native/SysfsAttribute.h"

namespace pedid
{

LinuxGraphicsCard::LinuxGraphicsCard (Description cardDescription,
                                      std::vector<std::unique_ptr<LinuxDeviceOutput>> cardOutputs)
    : description (std::move (cardDescription)), outputs (std::move (cardOutputs))
{
}

LinuxGraphicsCard::~LinuxGraphicsCard() = default;

juce::String LinuxGraphicsCard::getOsIdentifier()       { return description.osIdentifier; }
int LinuxGraphicsCard::getOsIndex()                     { return description.osIndex; }
juce::String LinuxGraphicsCard::getName()               { return description.name; }
size_t LinuxGraphicsCard::getNumberOfOutputs()          { return outputs.size(); }
uint64_t LinuxGraphicsCard::getDedicatedMemory()        { return description.dedicatedMemory; }
uint64_t LinuxGraphicsCard::getSharedSystemMemory()     { return description.sharedSystemMemory; }

DeviceOutput* LinuxGraphicsCard::getOutput (size_t index)
{
    // The card keeps ownership, so the pointer is valid only while the card lives. With two
    // outputs, index 2 gives null.
    return index < outputs.size() ? outputs[index].get() : nullptr;
}

uint64_t LinuxGraphicsCard::getUsedMemory (bool shared)
{
    const auto& file = shared ? description.usedSharedMemoryFile : description.usedDedicatedMemoryFile;
    // A default File stands for "no such attribute"; a missing or malformed file also ends as 0.
    return file == juce::File() ? 0 : SysfsAttribute::readUnsigned (file);
}

} // namespace pedid

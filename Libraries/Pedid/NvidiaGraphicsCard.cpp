#include "Pedid/NvidiaGraphicsCard.h"

#include "Pedid/GraphicsEnvironment.h"
#include "Pedid/GraphicsEnvironmentFactory.h"

#include <cstdio>

namespace pedid
{
namespace
{

// Counts of display paths and of targets per path come from the driver; larger ones are not a
// machine's but a broken driver's, and are refused before anything is allocated for them.
constexpr uint32_t maximumNvidiaDisplayPaths = 1024;
constexpr uint32_t maximumNvidiaTargetsPerPath = 1024;

juce::String formatNvidiaSerialNumber (const uint8_t (&number)[16])
{
    bool allZero = true;

    for (auto byte : number)
        allZero = allZero && byte == 0;

    if (allZero)
        return {};

    char text[40] {};
    std::snprintf (text, sizeof (text), "%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X",
                   number[0], number[1], number[2], number[3], number[4], number[5], number[6], number[7],
                   number[8], number[9], number[10], number[11], number[12], number[13], number[14], number[15]);
    return text;
}

juce::String formatNvidiaPciIdentifier (uint32_t deviceId, uint32_t subsystemId)
{
    // The low half of the device identifier holds the PCI vendor: it comes first.
    char text[24] {};
    std::snprintf (text, sizeof (text), "%02X%02X %02X%02X %02X%02X %02X%02X",
                   (deviceId >> 8) & 0xFF, deviceId & 0xFF, (deviceId >> 24) & 0xFF, (deviceId >> 16) & 0xFF,
                   (subsystemId >> 24) & 0xFF, (subsystemId >> 16) & 0xFF, (subsystemId >> 8) & 0xFF, subsystemId & 0xFF);
    return text;
}

} // namespace

//==============================================================================
NvidiaGraphicsCard::NvidiaGraphicsCard (const NvidiaDriver& driverToUse, nvapi::PhysicalGpuHandle gpuHandle,
                                        const juce::String& gpuName, const juce::StringArray& names)
    : driver (driverToUse), name (gpuName), gpu (gpuHandle), displayNames (names)
{
    nvapi::BoardInfo board {};
    board.version = nvapi::boardInfoVersion;

    if (driver.gpuGetBoardInfo (gpu, board) == nvapi::ok)
        serialNumber = formatNvidiaSerialNumber (board.boardNumber);

    uint32_t deviceId = 0, subsystemId = 0, revisionId = 0, externalDeviceId = 0;

    if (driver.gpuGetPCIIdentifiers (gpu, deviceId, subsystemId, revisionId, externalDeviceId) == nvapi::ok)
        pciIdentifier = formatNvidiaPciIdentifier (deviceId, subsystemId);

    // The Windows back-end writes its adapters' identifiers in the same form: the adapter with this
    // card's identifier gives the card its index. An unknown (empty) identifier matches no adapter.
    const auto identifier = getOsIdentifier();
    GraphicsEnvironment windows;
    juce::String windowsError;

    if (createConcreteGraphicsEnvironment (windows, windowsError, true))
    {
        if (identifier.isNotEmpty())
            osIndex = windows.findGraphicsCardIndexByOsIdentifier (identifier);

        windows.release();
    }
}

NvidiaGraphicsCard::~NvidiaGraphicsCard() = default;

bool NvidiaGraphicsCard::readMemoryAndOutputs()
{
    nvapi::MemoryInfo memory {};
    memory.version = nvapi::memoryInfoVersion;

    if (driver.gpuGetMemoryInfo (gpu, memory) == nvapi::ok)
    {
        // The driver counts in KiB.
        dedicatedMemory = (uint64_t) memory.dedicatedVideoMemory * 1024;
        sharedSystemMemory = (uint64_t) memory.sharedSystemMemory * 1024;
    }

    // Three calls: the number of paths, then their number of targets, then the targets and source
    // modes into records allocated here.
    uint32_t pathCount = 0;
    driver.dispGetDisplayConfig (pathCount, nullptr);

    if (pathCount == 0 || pathCount > maximumNvidiaDisplayPaths)
        return false;

    std::vector<nvapi::PathInfo> paths (pathCount);

    for (auto& path : paths)
        path.version = nvapi::pathInfoVersion;

    if (driver.dispGetDisplayConfig (pathCount, paths.data()) != nvapi::ok)
        return false;

    std::vector<std::vector<nvapi::PathTargetInfo>> targets (paths.size());
    std::vector<nvapi::SourceModeInfo> sourceModes (paths.size());

    for (size_t i = 0; i < paths.size(); ++i)
    {
        if (paths[i].targetInfoCount == 0)
            continue;

        if (paths[i].targetInfoCount > maximumNvidiaTargetsPerPath)
            return false;

        targets[i].resize (paths[i].targetInfoCount);
        paths[i].targetInfo = targets[i].data();
        paths[i].sourceModeInfo = &sourceModes[i];
    }

    // The driver is never told of more paths than were allocated, whatever it answered before.
    pathCount = (uint32_t) paths.size();
    const auto status = driver.dispGetDisplayConfig (pathCount, paths.data());

    if (status == nvapi::ok && pathCount == paths.size())
    {
        for (size_t i = 0; i < paths.size(); ++i)
        {
            // Only the targets there was room for were written, whatever count the driver reports now.
            const auto written = std::min<size_t> (paths[i].targetInfoCount, targets[i].size());

            for (size_t j = 0; j < written; ++j)
                addOutput (targets[i][j].displayId, sourceModes[i]);
        }
    }

    return status == nvapi::ok;
}

void NvidiaGraphicsCard::addOutput (uint32_t displayId, const nvapi::SourceModeInfo& sourceMode)
{
    nvapi::PhysicalGpuHandle owner = nullptr;
    uint32_t outputId = 0;

    if (driver.sysGetGpuAndOutputIdFromDisplayId (displayId, owner, outputId) != nvapi::ok || owner != gpu)
        return;

    // One call gives at most its 256 bytes, which is all an Edid keeps; the driver's size is that
    // of the whole EDID and may be larger.
    nvapi::EdidData record {};
    record.version = nvapi::edidDataVersion;
    record.offset = 0;
    Edid edid;

    if (driver.gpuGetEDID (gpu, outputId, record) == nvapi::ok && record.edidSize > 0)
        edid = Edid (record.data, std::min<size_t> (record.edidSize, nvapi::EdidData::bytesPerCall));

    outputs.push_back (std::make_unique<NvidiaDeviceOutput> (outputId, sourceMode, std::move (edid)));
}

juce::String NvidiaGraphicsCard::getOsIdentifier()
{
    nvapi::LogicalGpuHandle logicalGpu = nullptr;

    if (driver.getLogicalGPUFromPhysicalGPU (gpu, logicalGpu) != nvapi::ok)
        return {};

    nvapi::LocallyUniqueIdentifier identifier {};
    nvapi::LogicalGpuData data {};
    data.version = nvapi::logicalGpuDataVersion;
    data.osAdapterId = &identifier;

    if (driver.gpuGetLogicalGpuInfo (logicalGpu, data) != nvapi::ok)
        return {};

    const auto high = (uint32_t) identifier.highPart, low = identifier.lowPart;
    char text[24] {};
    std::snprintf (text, sizeof (text), "%02X%02X-%02X%02X-%02X%02X-%02X%02X",
                   (high >> 24) & 0xFF, (high >> 16) & 0xFF, (high >> 8) & 0xFF, high & 0xFF,
                   (low >> 24) & 0xFF, (low >> 16) & 0xFF, (low >> 8) & 0xFF, low & 0xFF);
    return text;
}

int NvidiaGraphicsCard::getOsIndex()
{
    return osIndex;
}

juce::String NvidiaGraphicsCard::getName()
{
    return name + " (" + juce::String (osIndex + 1) + ")";
}

juce::String NvidiaGraphicsCard::getSerialNumber()
{
    return serialNumber;
}

juce::String NvidiaGraphicsCard::getPciIdentifier()
{
    return pciIdentifier;
}

size_t NvidiaGraphicsCard::getNumberOfOutputs()
{
    return outputs.size();
}

DeviceOutput* NvidiaGraphicsCard::getOutput (size_t index)
{
    return index < outputs.size() ? outputs[index].get() : nullptr;
}

uint64_t NvidiaGraphicsCard::getUsedMemory (bool shared)
{
    nvapi::MemoryInfo memory {};
    memory.version = nvapi::memoryInfoVersion;

    if (driver.gpuGetMemoryInfo (gpu, memory) != nvapi::ok)
        return 0;

    // The differences are the driver's unsigned 32-bit KiB, wrapping as they do there.
    const uint32_t used = shared ? memory.sharedSystemMemory - memory.systemVideoMemory
                                 : memory.dedicatedVideoMemory - memory.currentAvailableDedicatedVideoMemory;
    return (uint64_t) used * 1024;
}

uint64_t NvidiaGraphicsCard::getDedicatedMemory()
{
    return dedicatedMemory;
}

uint64_t NvidiaGraphicsCard::getSharedSystemMemory()
{
    return sharedSystemMemory;
}

bool NvidiaGraphicsCard::getPerformances (Performances& loads)
{
    nvapi::DynamicPstatesInfo info {};
    info.version = nvapi::dynamicPstatesInfoVersion;

    if (driver.gpuGetDynamicPstatesInfoEx (gpu, info) != nvapi::ok)
    {
        loads = {};
        return false;
    }

    // Domains 0 to 3: GPU, frame buffer (the memory controller), video engine, bus interface.
    loads.gpu = info.utilization[0].percentage * 0.01;
    loads.memoryController = info.utilization[1].percentage * 0.01;
    loads.videoEngine = info.utilization[2].percentage * 0.01;
    loads.busInterface = info.utilization[3].percentage * 0.01;

    return true;
}

juce::StringArray NvidiaGraphicsCard::getDisplayNames()
{
    return displayNames;
}

} // namespace pedid

/*
 * Turns each typed method into a call through a pointer that the driver's query function hands out
 * for an identifier. A method names the signature and the identifier, call looks the entry point
 * up through find, and the driver's status comes back unchanged. No pointer found is kept and no
 * lock is taken here. Results are written straight into the caller's variables, and records pass
 * through as they are, so the caller must stamp their version first.
 */
#include "Pedid/NvidiaDriver.h"

namespace pedid
{

// Any of the three may be null, since each pointer is tested where it is used.
NvidiaDriver::NvidiaDriver (nvapi::InitializeFunction initialize, nvapi::UnloadFunction unload,
                            nvapi::QueryInterfaceFunction queryInterface) noexcept
    : initializeFunction (initialize), unloadFunction (unload), queryInterfaceFunction (queryInterface)
{
}

// The query function answers an untyped pointer, so nothing checks that Function fits the
// identifier. A wrong pairing still compiles and then calls the driver with the wrong arguments.
template <typename Function>
Function NvidiaDriver::find (nvapi::FunctionId identifier) const
{
    // The null returned here becomes noImplementation in call, which lets a default-built driver
    // take every query below.
    if (queryInterfaceFunction == nullptr)
        return nullptr;

    return reinterpret_cast<Function> (queryInterfaceFunction ((uint32_t) identifier));
}

NvidiaDriver NvidiaDriver::systemClient()
{
    // No NVIDIA driver client is linked into this program: on Linux the driver has none, so the
    // back-end initialises with "library not found" and the factory moves on to the next one.
    return {};
}

nvapi::Status NvidiaDriver::initialize() const
{
    // Without a client the answer is -2, which the environment reports as "NvAPI_Initialize
    // failure -2".
    return initializeFunction != nullptr ? initializeFunction() : nvapi::libraryNotFound;
}

nvapi::Status NvidiaDriver::unload() const
{
    // With no unload function this is a failure status, so the environment's shutdown answers
    // false.
    return unloadFunction != nullptr ? unloadFunction() : nvapi::apiNotInitialized;
}

// Each entry point is asked for at its call: the driver's query function is cheap, and a driver
// without one of them fails that call alone.
template <typename Function, typename... Arguments>
nvapi::Status NvidiaDriver::call (nvapi::FunctionId identifier, Arguments... arguments) const
{
    // Arguments are taken by value: arrays decay to pointers to the caller's storage, but a plain
    // reference would be copied and its result lost. That is why the methods below pass &count or
    // &info, yet handles and name as they stand.
    auto function = find<Function> (identifier);
    return function != nullptr ? function (arguments...) : nvapi::noImplementation;
}

nvapi::Status NvidiaDriver::enumPhysicalGPUs (nvapi::PhysicalGpuHandle (&handles)[nvapi::maximumPhysicalGpus], uint32_t& count) const
{
    // The driver is not told how much room it has, so the parameter's type makes the compiler
    // refuse an array that does not hold exactly 64 handles.
    return call<nvapi::EnumPhysicalGPUsFunction> (nvapi::FunctionId::enumPhysicalGPUs, handles, &count);
}

nvapi::Status NvidiaDriver::gpuGetFullName (nvapi::PhysicalGpuHandle gpu, nvapi::ShortString& name) const
{
    return call<nvapi::GpuGetFullNameFunction> (nvapi::FunctionId::gpuGetFullName, gpu, name);
}

nvapi::Status NvidiaDriver::gpuGetBoardInfo (nvapi::PhysicalGpuHandle gpu, nvapi::BoardInfo& info) const
{
    // A BoardInfo of 20 bytes at record version 1 must arrive stamped 0x10014, which is
    // boardInfoVersion.
    return call<nvapi::GpuGetBoardInfoFunction> (nvapi::FunctionId::gpuGetBoardInfo, gpu, &info);
}

nvapi::Status NvidiaDriver::gpuGetPCIIdentifiers (nvapi::PhysicalGpuHandle gpu, uint32_t& deviceId, uint32_t& subsystemId,
                                                  uint32_t& revisionId, uint32_t& externalDeviceId) const
{
    // All four results have the same type, so a swapped pair would compile unnoticed; keep the
    // signature's order.
    return call<nvapi::GpuGetPCIIdentifiersFunction> (nvapi::FunctionId::gpuGetPCIIdentifiers,
                   gpu, &deviceId, &subsystemId, &revisionId, &externalDeviceId);
}

nvapi::Status NvidiaDriver::getLogicalGPUFromPhysicalGPU (nvapi::PhysicalGpuHandle gpu, nvapi::LogicalGpuHandle& logicalGpu) const
{
    // The handle obtained here is the one gpuGetLogicalGpuInfo needs, so this call comes first.
    return call<nvapi::GetLogicalGPUFromPhysicalGPUFunction> (nvapi::FunctionId::getLogicalGPUFromPhysicalGPU, gpu, &logicalGpu);
}

nvapi::Status NvidiaDriver::gpuGetLogicalGpuInfo (nvapi::LogicalGpuHandle logicalGpu, nvapi::LogicalGpuData& data) const
{
    // data.osAdapterId must already point to the caller's own storage, because the driver writes
    // through it.
    return call<nvapi::GpuGetLogicalGpuInfoFunction> (nvapi::FunctionId::gpuGetLogicalGpuInfo, logicalGpu, &data);
}

nvapi::Status NvidiaDriver::gpuGetMemoryInfo (nvapi::PhysicalGpuHandle gpu, nvapi::MemoryInfo& info) const
{
    return call<nvapi::GpuGetMemoryInfoFunction> (nvapi::FunctionId::gpuGetMemoryInfo, gpu, &info);
}

nvapi::Status NvidiaDriver::gpuGetDynamicPstatesInfoEx (nvapi::PhysicalGpuHandle gpu, nvapi::DynamicPstatesInfo& info) const
{
    return call<nvapi::GpuGetDynamicPstatesInfoExFunction> (nvapi::FunctionId::gpuGetDynamicPstatesInfoEx, gpu, &info);
}

nvapi::Status NvidiaDriver::dispGetDisplayConfig (uint32_t& pathCount, nvapi::PathInfo* paths) const
{
    // pathCount goes by address because the driver answers the count through it. A caller asks for
    // the count first, then passes that many stamped records.
    return call<nvapi::DispGetDisplayConfigFunction> (nvapi::FunctionId::dispGetDisplayConfig, &pathCount, paths);
}

nvapi::Status NvidiaDriver::sysGetGpuAndOutputIdFromDisplayId (uint32_t displayId, nvapi::PhysicalGpuHandle& gpu,
                                                               uint32_t& outputId) const
{
    // Translates the displayId of a path's target into the GPU and output mask that gpuGetEDID
    // takes.
    return call<nvapi::SysGetGpuAndOutputIdFromDisplayIdFunction> (nvapi::FunctionId::sysGetGpuAndOutputIdFromDisplayId,
                   displayId, &gpu, &outputId);
}

nvapi::Status NvidiaDriver::gpuGetEDID (nvapi::PhysicalGpuHandle gpu, uint32_t outputId, nvapi::EdidData& edid) const
{
    // A longer EDID takes several calls with edid.offset moved on: 384 bytes are 256 from offset
    // 0, then 128 from offset 256.
    return call<nvapi::GpuGetEDIDFunction> (nvapi::FunctionId::gpuGetEDID, gpu, outputId, &edid);
}

nvapi::Status NvidiaDriver::enumNvidiaDisplayHandle (uint32_t index, nvapi::DisplayHandle& display) const
{
    // Callers count index up from 0 and stop at the first status other than ok.
    return call<nvapi::EnumNvidiaDisplayHandleFunction> (nvapi::FunctionId::enumNvidiaDisplayHandle, index, &display);
}

nvapi::Status NvidiaDriver::getAssociatedNvidiaDisplayName (nvapi::DisplayHandle display, nvapi::ShortString& name) const
{
    return call<nvapi::GetAssociatedNvidiaDisplayNameFunction> (nvapi::FunctionId::getAssociatedNvidiaDisplayName, display, name);
}

nvapi::Status NvidiaDriver::getPhysicalGPUsFromDisplay (nvapi::DisplayHandle display,
                                                        nvapi::PhysicalGpuHandle (&handles)[nvapi::maximumPhysicalGpus],
                                                        uint32_t& count) const
{
    // The count is passed on unclamped; readNvidiaDisplayNames limits it to 64 before it reads the
    // handles.
    return call<nvapi::GetPhysicalGPUsFromDisplayFunction> (nvapi::FunctionId::getPhysicalGPUsFromDisplay,
                   display, handles, &count);
}

nvapi::Status NvidiaDriver::enumNvidiaUnAttachedDisplayHandle (uint32_t index, nvapi::UnattachedDisplayHandle& display) const
{
    // Unattached displays have their own index sequence, again from 0, and their own handle type,
    // so the compiler keeps them out of the calls for attached ones.
    return call<nvapi::EnumNvidiaUnAttachedDisplayHandleFunction> (nvapi::FunctionId::enumNvidiaUnAttachedDisplayHandle,
                   index, &display);
}

nvapi::Status NvidiaDriver::getUnAttachedAssociatedDisplayName (nvapi::UnattachedDisplayHandle display, nvapi::ShortString& name) const
{
    return call<nvapi::GetUnAttachedAssociatedDisplayNameFunction> (nvapi::FunctionId::getUnAttachedAssociatedDisplayName,
                   display, name);
}

nvapi::Status NvidiaDriver::getPhysicalGPUFromUnAttachedDisplay (nvapi::UnattachedDisplayHandle display,
                                                                 nvapi::PhysicalGpuHandle& gpu) const
{
    // An unattached display answers a single owner, where an attached one fills an array of GPUs.
    return call<nvapi::GetPhysicalGPUFromUnAttachedDisplayFunction> (nvapi::FunctionId::getPhysicalGPUFromUnAttachedDisplay,
                   display, &gpu);
}

} // namespace pedid

#pragma once

#include "Pedid/NvidiaDriverInterface.h"

namespace pedid
{

//==============================================================================
/**
    The NVIDIA driver as the back-end reaches it: the client's initialise and unload functions and
    its query function, which hands out every other entry point by its identifier. Each call below
    asks the query function for its entry point and answers nvapi::noImplementation when it has
    none, so a driver that lacks a function fails that call only.

    A driver is a small value (three function pointers) that the environment copies. systemClient()
    is the machine's client; tests build one over an in-process table of their own. Calls are made
    on the thread that owns the environment; initialize and unload are serialised by the
    environment's process-wide lock, not here.
*/
class NvidiaDriver
{
public:
    /** A driver with no library: initialize answers nvapi::libraryNotFound. */
    NvidiaDriver() = default;

    NvidiaDriver (nvapi::InitializeFunction initialize, nvapi::UnloadFunction unload,
                  nvapi::QueryInterfaceFunction queryInterface) noexcept;

    /** The client of this machine's driver library. There is no NVIDIA driver client on Linux:
        there it initialises with nvapi::libraryNotFound. */
    static NvidiaDriver systemClient();

    nvapi::Status initialize() const;
    nvapi::Status unload() const;

    nvapi::Status enumPhysicalGPUs (nvapi::PhysicalGpuHandle (&handles)[nvapi::maximumPhysicalGpus], uint32_t& count) const;
    nvapi::Status gpuGetFullName (nvapi::PhysicalGpuHandle, nvapi::ShortString& name) const;
    nvapi::Status gpuGetBoardInfo (nvapi::PhysicalGpuHandle, nvapi::BoardInfo&) const;
    nvapi::Status gpuGetPCIIdentifiers (nvapi::PhysicalGpuHandle, uint32_t& deviceId, uint32_t& subsystemId,
                                        uint32_t& revisionId, uint32_t& externalDeviceId) const;
    nvapi::Status getLogicalGPUFromPhysicalGPU (nvapi::PhysicalGpuHandle, nvapi::LogicalGpuHandle&) const;
    nvapi::Status gpuGetLogicalGpuInfo (nvapi::LogicalGpuHandle, nvapi::LogicalGpuData&) const;
    nvapi::Status gpuGetMemoryInfo (nvapi::PhysicalGpuHandle, nvapi::MemoryInfo&) const;
    nvapi::Status gpuGetDynamicPstatesInfoEx (nvapi::PhysicalGpuHandle, nvapi::DynamicPstatesInfo&) const;
    /** paths null asks for the number of paths only. */
    nvapi::Status dispGetDisplayConfig (uint32_t& pathCount, nvapi::PathInfo* paths) const;
    nvapi::Status sysGetGpuAndOutputIdFromDisplayId (uint32_t displayId, nvapi::PhysicalGpuHandle&, uint32_t& outputId) const;
    nvapi::Status gpuGetEDID (nvapi::PhysicalGpuHandle, uint32_t outputId, nvapi::EdidData&) const;
    nvapi::Status enumNvidiaDisplayHandle (uint32_t index, nvapi::DisplayHandle&) const;
    nvapi::Status getAssociatedNvidiaDisplayName (nvapi::DisplayHandle, nvapi::ShortString& name) const;
    nvapi::Status getPhysicalGPUsFromDisplay (nvapi::DisplayHandle, nvapi::PhysicalGpuHandle (&handles)[nvapi::maximumPhysicalGpus],
                                              uint32_t& count) const;
    nvapi::Status enumNvidiaUnAttachedDisplayHandle (uint32_t index, nvapi::UnattachedDisplayHandle&) const;
    nvapi::Status getUnAttachedAssociatedDisplayName (nvapi::UnattachedDisplayHandle, nvapi::ShortString& name) const;
    nvapi::Status getPhysicalGPUFromUnAttachedDisplay (nvapi::UnattachedDisplayHandle, nvapi::PhysicalGpuHandle&) const;

private:
    template <typename Function>
    Function find (nvapi::FunctionId) const;

    template <typename Function, typename... Arguments>
    nvapi::Status call (nvapi::FunctionId, Arguments...) const;

    nvapi::InitializeFunction initializeFunction = nullptr;
    nvapi::UnloadFunction unloadFunction = nullptr;
    nvapi::QueryInterfaceFunction queryInterfaceFunction = nullptr;
};

} // namespace pedid

#pragma once

#include <cstddef>
#include <cstdint>

/*
    The part of the NVIDIA driver's client interface that the NVIDIA back-end uses, declared by this
    project: status codes, opaque handles, the records it passes (in the vendor's documented layouts,
    each stamped with its size and record version) and the identifiers through which the driver's
    query function hands out each entry point. Nothing else of the vendor's interface is declared.
*/

#if defined (_WIN32)
 #define PEDID_NVIDIA_CALL __cdecl
#else
 #define PEDID_NVIDIA_CALL
#endif

namespace pedid::nvapi
{

//==============================================================================
/** Status codes the driver answers: 0 is success, every failure is negative. */
using Status = int32_t;

enum StatusCode : Status
{
    ok                         = 0,
    error                      = -1,
    libraryNotFound            = -2,
    noImplementation           = -3,
    apiNotInitialized          = -4,
    invalidArgument            = -5,
    nvidiaDeviceNotFound       = -6,
    endEnumeration             = -7,
    invalidHandle              = -8,
    incompatibleStructVersion  = -9
};

//==============================================================================
/** Opaque handles given out by the driver. */
struct PhysicalGpu;
struct LogicalGpu;
struct Display;
struct UnattachedDisplay;

using PhysicalGpuHandle       = PhysicalGpu*;
using LogicalGpuHandle        = LogicalGpu*;
using DisplayHandle           = Display*;
using UnattachedDisplayHandle = UnattachedDisplay*;

/** Room for handles that the driver fills in one call (GPUs of the system or of a display). */
constexpr size_t maximumPhysicalGpus = 64;

/** A short text of the driver: at most 63 characters and a terminating zero. */
constexpr size_t shortStringLength = 64;
using ShortString = char[shortStringLength];

/** The version stamp of a record: its size in the low 16 bits, its record version above. */
template <typename Record>
constexpr uint32_t makeVersion (uint32_t recordVersion) noexcept
{
    return (uint32_t) sizeof (Record) | (recordVersion << 16);
}

//==============================================================================
/** Board information, record version 1. */
struct BoardInfo
{
    uint32_t version;
    uint8_t boardNumber[16];
};

/** The operating system's locally unique identifier of an adapter. */
struct LocallyUniqueIdentifier
{
    uint32_t lowPart;
    int32_t highPart;
};

/** Logical-GPU information, record version 1: the driver writes the adapter's identifier where
    osAdapterId points. */
struct LogicalGpuData
{
    uint32_t version;
    void* osAdapterId;
    uint32_t physicalGpuCount;
    PhysicalGpuHandle physicalGpuHandles[maximumPhysicalGpus];
    uint32_t reserved[8];
};

/** Display-driver memory information, record version 3; every amount in KiB. */
struct MemoryInfo
{
    uint32_t version;
    uint32_t dedicatedVideoMemory;
    uint32_t availableDedicatedVideoMemory;
    uint32_t systemVideoMemory;
    uint32_t sharedSystemMemory;
    uint32_t currentAvailableDedicatedVideoMemory;
    uint32_t dedicatedVideoMemoryEvictionsSize;
    uint32_t dedicatedVideoMemoryEvictionCount;
};

/** Dynamic performance-state information, record version 1: the utilisation of domain 0 (GPU),
    1 (frame buffer), 2 (video engine) and 3 (bus interface), in percent. */
struct DynamicPstatesInfo
{
    static constexpr size_t maximumUtilizations = 8;

    struct Utilization
    {
        uint32_t isPresent : 1;
        uint32_t percentage;
    };

    uint32_t version;
    uint32_t flags;
    Utilization utilization[maximumUtilizations];
};

/** The source mode of a display path: the desktop area that its targets show. */
struct SourceModeInfo
{
    uint32_t width;
    uint32_t height;
    uint32_t colorDepth;
    int32_t colorFormat;
    int32_t x;
    int32_t y;
    int32_t spanningOrientation;
    uint32_t isGdiPrimary : 1;
    uint32_t isSliFocus : 1;
    uint32_t reservedBits : 30;
};

/** One target (display) of a display path, record version 2. */
struct PathTargetInfo
{
    uint32_t displayId;
    void* details;
    uint32_t targetId;
};

/** One display path, record version 2. The caller allocates targetInfo (targetInfoCount records)
    and sourceModeInfo (one record) before the call that fills them. */
struct PathInfo
{
    uint32_t version;
    uint32_t sourceId;
    uint32_t targetInfoCount;
    PathTargetInfo* targetInfo;
    SourceModeInfo* sourceModeInfo;
    uint32_t isNonNvidiaAdapter : 1;
    uint32_t reservedBits : 31;
    void* osAdapterId;
};

/** An EDID, record version 3: one call answers at most 256 bytes from offset; edidSize is the size
    of the whole EDID. */
struct EdidData
{
    static constexpr size_t bytesPerCall = 256;

    uint32_t version;
    uint8_t data[bytesPerCall];
    uint32_t edidSize;
    uint32_t edidId;
    uint32_t offset;
};

constexpr uint32_t boardInfoVersion          = makeVersion<BoardInfo> (1);
constexpr uint32_t logicalGpuDataVersion     = makeVersion<LogicalGpuData> (1);
constexpr uint32_t memoryInfoVersion         = makeVersion<MemoryInfo> (3);
constexpr uint32_t dynamicPstatesInfoVersion = makeVersion<DynamicPstatesInfo> (1);
constexpr uint32_t pathInfoVersion           = makeVersion<PathInfo> (2);
constexpr uint32_t edidDataVersion           = makeVersion<EdidData> (3);

// The driver checks these stamps against its own layouts: on 64-bit targets the records must keep
// the vendor's sizes.
static_assert (sizeof (void*) != 8 || sizeof (BoardInfo) == 20);
static_assert (sizeof (void*) != 8 || sizeof (LogicalGpuData) == 568);
static_assert (sizeof (MemoryInfo) == 32);
static_assert (sizeof (DynamicPstatesInfo) == 72);
static_assert (sizeof (SourceModeInfo) == 32);
static_assert (sizeof (void*) != 8 || sizeof (PathTargetInfo) == 24);
static_assert (sizeof (void*) != 8 || sizeof (PathInfo) == 48);
static_assert (sizeof (EdidData) == 272);

//==============================================================================
/** The identifiers through which the driver's query function hands out its entry points. */
enum class FunctionId : uint32_t
{
    enumPhysicalGPUs                       = 0xE5AC921F,
    gpuGetFullName                         = 0xCEEE8E9F,
    gpuGetBoardInfo                        = 0x22D54523,
    gpuGetPCIIdentifiers                   = 0x2DDFB66E,
    getLogicalGPUFromPhysicalGPU           = 0xADD604D1,
    gpuGetLogicalGpuInfo                   = 0x842B066E,
    gpuGetMemoryInfo                       = 0x07F9B368,
    gpuGetDynamicPstatesInfoEx             = 0x60DED2ED,
    dispGetDisplayConfig                   = 0x11ABCCF8,
    sysGetGpuAndOutputIdFromDisplayId      = 0x112BA1A5,
    gpuGetEDID                             = 0x37D32E69,
    enumNvidiaDisplayHandle                = 0x9ABDD40D,
    getAssociatedNvidiaDisplayName         = 0x22A78B05,
    getPhysicalGPUsFromDisplay             = 0x34EF9506,
    enumNvidiaUnAttachedDisplayHandle      = 0x20DE9260,
    getUnAttachedAssociatedDisplayName     = 0x4888D790,
    getPhysicalGPUFromUnAttachedDisplay    = 0x5018ED61
};

//==============================================================================
/** The signatures of the entry points, one per identifier above, and of the client's own three. */
using InitializeFunction  = Status (PEDID_NVIDIA_CALL*)();
using UnloadFunction      = Status (PEDID_NVIDIA_CALL*)();
using QueryInterfaceFunction = void* (PEDID_NVIDIA_CALL*) (uint32_t identifier);

using EnumPhysicalGPUsFunction = Status (PEDID_NVIDIA_CALL*) (PhysicalGpuHandle handles[maximumPhysicalGpus], uint32_t* count);
using GpuGetFullNameFunction = Status (PEDID_NVIDIA_CALL*) (PhysicalGpuHandle, ShortString name);
using GpuGetBoardInfoFunction = Status (PEDID_NVIDIA_CALL*) (PhysicalGpuHandle, BoardInfo*);
using GpuGetPCIIdentifiersFunction = Status (PEDID_NVIDIA_CALL*) (PhysicalGpuHandle, uint32_t* deviceId, uint32_t* subsystemId,
                                                                   uint32_t* revisionId, uint32_t* externalDeviceId);
using GetLogicalGPUFromPhysicalGPUFunction = Status (PEDID_NVIDIA_CALL*) (PhysicalGpuHandle, LogicalGpuHandle*);
using GpuGetLogicalGpuInfoFunction = Status (PEDID_NVIDIA_CALL*) (LogicalGpuHandle, LogicalGpuData*);
using GpuGetMemoryInfoFunction = Status (PEDID_NVIDIA_CALL*) (PhysicalGpuHandle, MemoryInfo*);
using GpuGetDynamicPstatesInfoExFunction = Status (PEDID_NVIDIA_CALL*) (PhysicalGpuHandle, DynamicPstatesInfo*);
using DispGetDisplayConfigFunction = Status (PEDID_NVIDIA_CALL*) (uint32_t* pathCount, PathInfo* paths);
using SysGetGpuAndOutputIdFromDisplayIdFunction = Status (PEDID_NVIDIA_CALL*) (uint32_t displayId, PhysicalGpuHandle*,
                                                                                uint32_t* outputId);
using GpuGetEDIDFunction = Status (PEDID_NVIDIA_CALL*) (PhysicalGpuHandle, uint32_t outputId, EdidData*);
using EnumNvidiaDisplayHandleFunction = Status (PEDID_NVIDIA_CALL*) (uint32_t index, DisplayHandle*);
using GetAssociatedNvidiaDisplayNameFunction = Status (PEDID_NVIDIA_CALL*) (DisplayHandle, ShortString name);
using GetPhysicalGPUsFromDisplayFunction = Status (PEDID_NVIDIA_CALL*) (DisplayHandle, PhysicalGpuHandle handles[maximumPhysicalGpus],
                                                                         uint32_t* count);
using EnumNvidiaUnAttachedDisplayHandleFunction = Status (PEDID_NVIDIA_CALL*) (uint32_t index, UnattachedDisplayHandle*);
using GetUnAttachedAssociatedDisplayNameFunction = Status (PEDID_NVIDIA_CALL*) (UnattachedDisplayHandle, ShortString name);
using GetPhysicalGPUFromUnAttachedDisplayFunction = Status (PEDID_NVIDIA_CALL*) (UnattachedDisplayHandle, PhysicalGpuHandle*);

} // namespace pedid::nvapi

/*
 * Implements a fake NVIDIA driver as plain functions that answer from the lists and status codes
 * of the one installed NvidiaFakeDriver object. The back-end receives the open, close and query
 * entry points from driver() and obtains the other functions by identifier through the query.
 * Handles encode an index into the fake's lists, so each function first turns its handle back into
 * an entry and refuses one it does not know. Records that carry a version stamp are checked next,
 * and the status set by the test then decides whether data is written. The object must exist for
 * as long as any of these functions can be called.
 */
#include "Pedid/Tests/NvidiaFakeDriver.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace pedid
{
namespace
{

// The driver's functions take no context argument, so they find their data through this pointer.
// It is set and cleared by the constructor and destructor.
NvidiaFakeDriver* installedNvidiaFake = nullptr;
// Guards only the list of wrong stamps; the other data of the fake is read without it.
std::mutex nvidiaFakeVersionsLock;

// Handles are distinct made-up addresses per kind: the back-end only passes them back.
constexpr uintptr_t nvFakeGpuHandleBase = 0x10000, nvFakeLogicalGpuHandleBase = 0x20000;
constexpr uintptr_t nvFakeDisplayHandleBase = 0x30000, nvFakeUnattachedHandleBase = 0x40000;
// 0x1000 handles of 16 bytes fill 0x10000 addresses, exactly the distance between two bases. The
// ranges meet without overlapping, so an address belongs to one kind at most.
constexpr uintptr_t nvFakeHandleStride = 16, nvFakeHandlesPerKind = 0x1000;

// The index is not checked. From 0x1000 on, the address would fall into the range of the next
// kind.
template <typename Handle>
Handle makeNvFakeHandle (uintptr_t base, int index)
{
    return reinterpret_cast<Handle> (base + (uintptr_t) index * nvFakeHandleStride);
}

// The reverse of makeNvFakeHandle. It gives -1 for null, for an address between two handles and
// for a handle of another kind: 0x20010 is index 1 among logical GPUs but is out of range for
// physical ones. The caller still has to compare the index with its list.
template <typename Handle>
int nvFakeHandleIndex (Handle handle, uintptr_t base)
{
    const auto address = reinterpret_cast<uintptr_t> (handle);

    if (address < base || address >= base + nvFakeHandlesPerKind * nvFakeHandleStride || (address - base) % nvFakeHandleStride != 0)
        return -1;

    return (int) ((address - base) / nvFakeHandleStride);
}

// The stamps a 64-bit driver expects: each record's size in the vendor's layout, and its record
// version. Written out here rather than taken from the back-end's declarations, so that a wrong
// declaration is answered as the driver would answer it.
constexpr bool nvFakeKnowsStamps = sizeof (void*) == 8;
// The low 16 bits are the record's size and the bits above them its version: 0x10014 is version 1
// with 20 bytes. Three records fall back to the back-end's own constant when pointers are not 64
// bits wide, and for those the check then cannot notice a wrong size.
constexpr uint32_t nvFakeBoardInfoStamp          = nvFakeKnowsStamps ? 0x10014 : nvapi::boardInfoVersion;
constexpr uint32_t nvFakeLogicalGpuDataStamp     = nvFakeKnowsStamps ? 0x10238 : nvapi::logicalGpuDataVersion;
constexpr uint32_t nvFakeMemoryInfoStamp         = 0x30020;
constexpr uint32_t nvFakeDynamicPstatesInfoStamp = 0x10048;
constexpr uint32_t nvFakePathInfoStamp           = nvFakeKnowsStamps ? 0x20030 : nvapi::pathInfoVersion;
// Version 3 with 0x110 = 272 bytes: 256 bytes of data and four 32-bit fields.
constexpr uint32_t nvFakeEdidDataStamp           = 0x30110;

// Throws when a driver function is called with no fake installed, for instance by an environment
// that outlives the fixture, so the mistake does not become a null access.
NvidiaFakeDriver& currentNvidiaFake()
{
    if (installedNvidiaFake == nullptr)
        throw std::logic_error ("no NVIDIA fake driver is installed");

    return *installedNvidiaFake;
}

// A wrong stamp is kept as well as refused, since the back-end may treat the refusal as ordinary
// missing data. The fixture checks the list when the test ends.
bool hasNvFakeVersion (uint32_t given, uint32_t expected)
{
    if (given == expected)
        return true;

    // Several environments may send records from different threads, and adding to the list at the
    // same time would corrupt it.
    const std::lock_guard<std::mutex> guard (nvidiaFakeVersionsLock);
    currentNvidiaFake().badVersions.push_back (given);
    return false;
}

// Gives null for a handle that is well formed but lies past the list, such as index 5 with three
// GPUs. The pointer refers into the list and holds only until GPUs are added or removed.
const NvidiaFakeDriver::Gpu* nvFakeGpu (nvapi::PhysicalGpuHandle handle)
{
    const auto index = nvFakeHandleIndex (handle, nvFakeGpuHandleBase);
    auto& gpus = currentNvidiaFake().gpus;
    return index >= 0 && index < (int) gpus.size() ? &gpus[(size_t) index] : nullptr;
}

// Clears the whole text and copies at most one character less than its length, so a name that is
// too long is cut and still ends in a zero.
void copyNvFakeName (const std::string& name, nvapi::ShortString text)
{
    std::memset (text, 0, nvapi::shortStringLength);
    std::memcpy (text, name.data(), std::min (name.size(), nvapi::shortStringLength - 1));
}

nvapi::Status takeNvFakeLibraryCall (const nvapi::Status answer)
{
    auto& driver = currentNvidiaFake();

    // fetch_add returns the count from before this call, so anything above zero means that another
    // thread is still inside an open or close. Both kinds share the counter, which also catches an
    // open during a close. The flag is only ever set here, so one overlap is enough to be
    // remembered.
    if (driver.libraryCallsInside.fetch_add (1) > 0)
        driver.libraryCallsOverlapped = true;

    if (driver.libraryCallDuration.count() > 0)
        std::this_thread::sleep_for (driver.libraryCallDuration);

    driver.libraryCallsInside.fetch_sub (1);
    return answer;
}

//==============================================================================
nvapi::Status PEDID_NVIDIA_CALL nvFakeInitialize()
{
    // Counted before the answer is chosen, so failed attempts are included.
    ++currentNvidiaFake().initializeCalls;
    return takeNvFakeLibraryCall (currentNvidiaFake().initializeStatus);
}

nvapi::Status PEDID_NVIDIA_CALL nvFakeUnload()
{
    ++currentNvidiaFake().unloadCalls;
    return takeNvFakeLibraryCall (currentNvidiaFake().unloadStatus);
}

nvapi::Status PEDID_NVIDIA_CALL nvFakeEnumPhysicalGPUs (nvapi::PhysicalGpuHandle handles[nvapi::maximumPhysicalGpus], uint32_t* count)
{
    auto& driver = currentNvidiaFake();

    // On failure neither the handles nor the count are written, and the caller's values stay as
    // they were.
    if (driver.enumerateStatus != nvapi::ok)
        return driver.enumerateStatus;

    // A negative reportedGpuCount means the real number of GPUs. Any other value is reported as it
    // is, but the handles written stop at the size of the caller's array.
    const auto reported = driver.reportedGpuCount >= 0 ? (size_t) driver.reportedGpuCount : driver.gpus.size();

    for (size_t i = 0; i < std::min (reported, nvapi::maximumPhysicalGpus); ++i)
        handles[i] = NvidiaFakeDriver::gpuHandle ((int) i);

    *count = (uint32_t) reported;
    return nvapi::ok;
}

nvapi::Status PEDID_NVIDIA_CALL nvFakeGetFullName (nvapi::PhysicalGpuHandle handle, nvapi::ShortString name)
{
    auto* gpu = nvFakeGpu (handle);

    if (gpu == nullptr)
        return nvapi::invalidHandle;

    // The text is written only on success, so a caller that ignores the status sees its own old
    // contents. The other queries for a GPU's data follow the same rule.
    if (gpu->nameStatus == nvapi::ok)
        copyNvFakeName (gpu->name, name);

    return gpu->nameStatus;
}

nvapi::Status PEDID_NVIDIA_CALL nvFakeGetBoardInfo (nvapi::PhysicalGpuHandle handle, nvapi::BoardInfo* info)
{
    auto* gpu = nvFakeGpu (handle);

    if (gpu == nullptr)
        return nvapi::invalidHandle;

    // The stamp is checked before the status set by the test, so a wrong one is noted even in a
    // test where this query is meant to fail.
    if (! hasNvFakeVersion (info->version, nvFakeBoardInfoStamp))
        return nvapi::incompatibleStructVersion;

    if (gpu->boardInfoStatus == nvapi::ok)
        std::memcpy (info->boardNumber, gpu->boardNumber, sizeof (info->boardNumber));

    return gpu->boardInfoStatus;
}

nvapi::Status PEDID_NVIDIA_CALL nvFakeGetPCIIdentifiers (nvapi::PhysicalGpuHandle handle, uint32_t* deviceId, uint32_t* subsystemId,
                                                        uint32_t* revisionId, uint32_t* externalDeviceId)
{
    auto* gpu = nvFakeGpu (handle);

    if (gpu == nullptr)
        return nvapi::invalidHandle;

    // The external device identifier is the upper half of the device identifier: 0x1E3010DE gives
    // 0x1E30.
    if (gpu->pciStatus == nvapi::ok)
    {
        *deviceId = gpu->deviceId;
        *subsystemId = gpu->subsystemId;
        *revisionId = 0xA1;
        *externalDeviceId = gpu->deviceId >> 16;
    }

    return gpu->pciStatus;
}

nvapi::Status PEDID_NVIDIA_CALL nvFakeGetLogicalGpu (nvapi::PhysicalGpuHandle handle, nvapi::LogicalGpuHandle* logicalGpu)
{
    auto* gpu = nvFakeGpu (handle);

    if (gpu == nullptr)
        return nvapi::invalidHandle;

    // Logical and physical GPUs are paired one to one by index: handle 0x10010 gives 0x20010.
    // nvFakeGetLogicalGpuInfo relies on this to find the same entry again.
    if (gpu->logicalGpuStatus == nvapi::ok)
        *logicalGpu = makeNvFakeHandle<nvapi::LogicalGpuHandle> (nvFakeLogicalGpuHandleBase,
                                                               nvFakeHandleIndex (handle, nvFakeGpuHandleBase));

    return gpu->logicalGpuStatus;
}

nvapi::Status PEDID_NVIDIA_CALL nvFakeGetLogicalGpuInfo (nvapi::LogicalGpuHandle handle, nvapi::LogicalGpuData* data)
{
    const auto index = nvFakeHandleIndex (handle, nvFakeLogicalGpuHandleBase);

    if (index < 0 || index >= (int) currentNvidiaFake().gpus.size())
        return nvapi::invalidHandle;

    if (! hasNvFakeVersion (data->version, nvFakeLogicalGpuDataStamp))
        return nvapi::incompatibleStructVersion;

    const auto& gpu = currentNvidiaFake().gpus[(size_t) index];

    if (gpu.logicalGpuInfoStatus != nvapi::ok)
        return gpu.logicalGpuInfoStatus;

    // The caller supplies the memory for the adapter identifier and puts its address in the record
    // before the call. Without it there is nowhere to write.
    if (data->osAdapterId == nullptr)
        return nvapi::invalidArgument;

    auto* luid = static_cast<nvapi::LocallyUniqueIdentifier*> (data->osAdapterId);
    luid->lowPart = gpu.luidLowPart;
    luid->highPart = gpu.luidHighPart;
    data->physicalGpuCount = 1;
    data->physicalGpuHandles[0] = NvidiaFakeDriver::gpuHandle (index);
    return nvapi::ok;
}

nvapi::Status PEDID_NVIDIA_CALL nvFakeGetMemoryInfo (nvapi::PhysicalGpuHandle handle, nvapi::MemoryInfo* info)
{
    auto* gpu = nvFakeGpu (handle);

    if (gpu == nullptr)
        return nvapi::invalidHandle;

    if (! hasNvFakeVersion (info->version, nvFakeMemoryInfoStamp))
        return nvapi::incompatibleStructVersion;

    if (gpu->memoryStatus == nvapi::ok)
    {
        info->dedicatedVideoMemory = gpu->dedicatedVideoMemory;
        // Set to the total, not to what is currently available. A back-end reading this field by
        // mistake would compute zero used memory instead of the difference a test expects.
        info->availableDedicatedVideoMemory = gpu->dedicatedVideoMemory;
        info->currentAvailableDedicatedVideoMemory = gpu->currentAvailableDedicatedVideoMemory;
        info->systemVideoMemory = gpu->systemVideoMemory;
        info->sharedSystemMemory = gpu->sharedSystemMemory;
    }

    return gpu->memoryStatus;
}

nvapi::Status PEDID_NVIDIA_CALL nvFakeGetDynamicPstatesInfo (nvapi::PhysicalGpuHandle handle, nvapi::DynamicPstatesInfo* info)
{
    auto* gpu = nvFakeGpu (handle);

    if (gpu == nullptr)
        return nvapi::invalidHandle;

    if (! hasNvFakeVersion (info->version, nvFakeDynamicPstatesInfoStamp))
        return nvapi::incompatibleStructVersion;

    if (gpu->pstatesStatus == nvapi::ok)
    {
        // Only the first four entries are filled, in the order graphics, memory controller, video
        // engine and bus interface, as the test of the loads expects. The rest of the record stays
        // as the caller left it.
        for (size_t i = 0; i < 4; ++i)
        {
            info->utilization[i].isPresent = 1;
            info->utilization[i].percentage = gpu->utilization[i];
        }
    }

    return gpu->pstatesStatus;
}

// One function answers the three steps of reading the configuration, told apart by its arguments:
// no array asks for the number of paths, an array without record pointers asks for the number of
// targets, and an array with them asks for the data. Each step has its own status, and the counts
// or records are written even when that status is a failure.
nvapi::Status PEDID_NVIDIA_CALL nvFakeGetDisplayConfig (uint32_t* pathCount, nvapi::PathInfo* paths)
{
    auto& driver = currentNvidiaFake();

    if (paths == nullptr)
    {
        *pathCount = driver.countedPaths != 0 ? driver.countedPaths : (uint32_t) driver.paths.size();
        return driver.displayConfigStatus[0];
    }

    // No more entries are touched than the caller has room for or the fake has paths, whichever is
    // smaller.
    const auto given = std::min ((size_t) *pathCount, driver.paths.size());
    bool recordsAllocated = false;

    for (size_t i = 0; i < given; ++i)
    {
        if (! hasNvFakeVersion (paths[i].version, nvFakePathInfoStamp))
            return nvapi::incompatibleStructVersion;

        // A pointer in any single entry makes this the third step. The stamps are checked in both
        // steps that pass an array.
        recordsAllocated = recordsAllocated || paths[i].targetInfo != nullptr || paths[i].sourceModeInfo != nullptr;
    }

    if (! recordsAllocated)
    {
        for (size_t i = 0; i < given; ++i)
        {
            paths[i].sourceId = (uint32_t) i;
            // A countedTargets of zero means the real number. Any other value is reported for
            // every path, which is how a test offers an absurd count.
            paths[i].targetInfoCount = driver.countedTargets != 0 ? driver.countedTargets
                                                                  : (uint32_t) driver.paths[i].displayIds.size();
        }

        return driver.displayConfigStatus[1];
    }

    for (size_t i = 0; i < given; ++i)
    {
        const auto& path = driver.paths[i];

        // On entry targetInfoCount is the room the caller allocated, so at most that many targets
        // are written.
        if (paths[i].targetInfo != nullptr)
            for (size_t j = 0; j < std::min ((size_t) paths[i].targetInfoCount, path.displayIds.size()); ++j)
                paths[i].targetInfo[j].displayId = path.displayIds[j];

        if (paths[i].sourceModeInfo != nullptr)
            *paths[i].sourceModeInfo = path.sourceMode;

        // Has to come after the loop above, which still needs the old value as the limit. With one
        // target, room for one and an extra of 5, one record is written and 6 are reported.
        paths[i].targetInfoCount = (uint32_t) path.displayIds.size() + driver.extraTargetsOnThirdCall;
    }

    *pathCount = (uint32_t) ((int) driver.paths.size() + driver.extraPathsOnThirdCall);
    // The path count stored just above is added up in signed numbers because the extra can be
    // negative: two paths with -1 give 1.
    return driver.displayConfigStatus[2];
}

nvapi::Status PEDID_NVIDIA_CALL nvFakeGetGpuAndOutputId (uint32_t displayId, nvapi::PhysicalGpuHandle* gpu, uint32_t* outputId)
{
    const auto found = currentNvidiaFake().displayTargets.find (displayId);

    // A display identifier that the test did not map is refused, which differs from a mapped one
    // whose own status is a failure.
    if (found == currentNvidiaFake().displayTargets.end())
        return nvapi::invalidArgument;

    if (found->second.status == nvapi::ok)
    {
        *gpu = NvidiaFakeDriver::gpuHandle (found->second.gpu);
        *outputId = found->second.outputId;
    }

    return found->second.status;
}

nvapi::Status PEDID_NVIDIA_CALL nvFakeGetEdid (nvapi::PhysicalGpuHandle handle, uint32_t outputId, nvapi::EdidData* edid)
{
    auto* gpu = nvFakeGpu (handle);

    if (gpu == nullptr)
        return nvapi::invalidHandle;

    if (! hasNvFakeVersion (edid->version, nvFakeEdidDataStamp))
        return nvapi::incompatibleStructVersion;

    const auto found = gpu->edids.find (outputId);

    if (found == gpu->edids.end())
        return nvapi::error;

    const auto& bytes = found->second;
    // The offset is limited to the size, so the subtraction below cannot wrap. For 300 bytes,
    // offset 0 gives 256, offset 256 gives the remaining 44, and anything past the end gives none.
    const auto offset = std::min ((size_t) edid->offset, bytes.size());
    const auto count = std::min (bytes.size() - offset, nvapi::EdidData::bytesPerCall);
    std::memset (edid->data, 0, sizeof (edid->data));
    std::memcpy (edid->data, bytes.data() + offset, count);
    // Reports the full size, here 300, even though one call returns 256 bytes at most, so a caller
    // must not take it for the number of bytes it received.
    edid->edidSize = (uint32_t) bytes.size();
    edid->edidId = 1;
    return nvapi::ok;
}

nvapi::Status PEDID_NVIDIA_CALL nvFakeEnumDisplay (uint32_t index, nvapi::DisplayHandle* display)
{
    // Callers count the index up from zero until this code comes back. It marks the normal end of
    // the list, not a failure.
    if (index >= currentNvidiaFake().attachedDisplays.size())
        return nvapi::endEnumeration;

    *display = makeNvFakeHandle<nvapi::DisplayHandle> (nvFakeDisplayHandleBase, (int) index);
    return nvapi::ok;
}

const NvidiaFakeDriver::AttachedDisplay* nvFakeAttachedDisplay (nvapi::DisplayHandle handle)
{
    const auto index = nvFakeHandleIndex (handle, nvFakeDisplayHandleBase);
    auto& displays = currentNvidiaFake().attachedDisplays;
    return index >= 0 && index < (int) displays.size() ? &displays[(size_t) index] : nullptr;
}

nvapi::Status PEDID_NVIDIA_CALL nvFakeGetDisplayName (nvapi::DisplayHandle handle, nvapi::ShortString name)
{
    auto* display = nvFakeAttachedDisplay (handle);

    if (display == nullptr)
        return nvapi::invalidHandle;

    if (display->nameStatus == nvapi::ok)
        copyNvFakeName (display->name, name);

    return display->nameStatus;
}

nvapi::Status PEDID_NVIDIA_CALL nvFakeGetGpusFromDisplay (nvapi::DisplayHandle handle, nvapi::PhysicalGpuHandle handles[nvapi::maximumPhysicalGpus],
                                                         uint32_t* count)
{
    auto* display = nvFakeAttachedDisplay (handle);

    if (display == nullptr)
        return nvapi::invalidHandle;

    if (display->gpusStatus == nvapi::ok)
    {
        // At most an array's worth of handles is written, while the count reports the whole list.
        // Duplicates are passed on as the test gave them.
        const auto written = std::min (display->gpus.size(), nvapi::maximumPhysicalGpus);

        for (size_t i = 0; i < written; ++i)
            handles[i] = NvidiaFakeDriver::gpuHandle (display->gpus[i]);

        *count = (uint32_t) display->gpus.size();
    }

    return display->gpusStatus;
}

nvapi::Status PEDID_NVIDIA_CALL nvFakeEnumUnattachedDisplay (uint32_t index, nvapi::UnattachedDisplayHandle* display)
{
    if (index >= currentNvidiaFake().unattachedDisplays.size())
        return nvapi::endEnumeration;

    *display = makeNvFakeHandle<nvapi::UnattachedDisplayHandle> (nvFakeUnattachedHandleBase, (int) index);
    // The handle lies in a range of its own, so passing it to a function for attached displays
    // gives invalidHandle.
    return nvapi::ok;
}

const NvidiaFakeDriver::UnattachedDisplay* nvFakeUnattachedDisplay (nvapi::UnattachedDisplayHandle handle)
{
    const auto index = nvFakeHandleIndex (handle, nvFakeUnattachedHandleBase);
    auto& displays = currentNvidiaFake().unattachedDisplays;
    return index >= 0 && index < (int) displays.size() ? &displays[(size_t) index] : nullptr;
}

nvapi::Status PEDID_NVIDIA_CALL nvFakeGetUnattachedName (nvapi::UnattachedDisplayHandle handle, nvapi::ShortString name)
{
    auto* display = nvFakeUnattachedDisplay (handle);

    if (display == nullptr)
        return nvapi::invalidHandle;

    if (display->nameStatus == nvapi::ok)
        copyNvFakeName (display->name, name);

    return display->nameStatus;
}

nvapi::Status PEDID_NVIDIA_CALL nvFakeGetGpuFromUnattached (nvapi::UnattachedDisplayHandle handle, nvapi::PhysicalGpuHandle* gpu)
{
    auto* display = nvFakeUnattachedDisplay (handle);

    if (display == nullptr)
        return nvapi::invalidHandle;

    // The GPU index comes straight from the test. One that names no GPU still gives a well-formed
    // handle, which the GPU queries then refuse.
    if (display->gpuStatus == nvapi::ok)
        *gpu = NvidiaFakeDriver::gpuHandle (display->gpu);

    return display->gpuStatus;
}

// Gives the address of the function for an identifier, or null if the identifier is unknown or
// listed in missingFunctions, which lets a test take single functions away. Open and close are not
// found here, because driver() hands them over directly.
void* PEDID_NVIDIA_CALL nvFakeQueryInterface (uint32_t identifier)
{
    const auto function = (nvapi::FunctionId) identifier;

    if (currentNvidiaFake().missingFunctions.count (function) != 0)
        return nullptr;

    // The caller gets an untyped address and has to cast it back to the exact signature. There is
    // no default case, so a compiler that warns about switches can point out an identifier added
    // without a function.
    switch (function)
    {
        case nvapi::FunctionId::enumPhysicalGPUs:                    return reinterpret_cast<void*> (&nvFakeEnumPhysicalGPUs);
        case nvapi::FunctionId::gpuGetFullName:                      return reinterpret_cast<void*> (&nvFakeGetFullName);
        case nvapi::FunctionId::gpuGetBoardInfo:                     return reinterpret_cast<void*> (&nvFakeGetBoardInfo);
        case nvapi::FunctionId::gpuGetPCIIdentifiers:                return reinterpret_cast<void*> (&nvFakeGetPCIIdentifiers);
        case nvapi::FunctionId::getLogicalGPUFromPhysicalGPU:        return reinterpret_cast<void*> (&nvFakeGetLogicalGpu);
        case nvapi::FunctionId::gpuGetLogicalGpuInfo:                return reinterpret_cast<void*> (&nvFakeGetLogicalGpuInfo);
        case nvapi::FunctionId::gpuGetMemoryInfo:                    return reinterpret_cast<void*> (&nvFakeGetMemoryInfo);
        case nvapi::FunctionId::gpuGetDynamicPstatesInfoEx:          return reinterpret_cast<void*> (&nvFakeGetDynamicPstatesInfo);
        case nvapi::FunctionId::dispGetDisplayConfig:                return reinterpret_cast<void*> (&nvFakeGetDisplayConfig);
        case nvapi::FunctionId::sysGetGpuAndOutputIdFromDisplayId:   return reinterpret_cast<void*> (&nvFakeGetGpuAndOutputId);
        case nvapi::FunctionId::gpuGetEDID:                          return reinterpret_cast<void*> (&nvFakeGetEdid);
        case nvapi::FunctionId::enumNvidiaDisplayHandle:             return reinterpret_cast<void*> (&nvFakeEnumDisplay);
        case nvapi::FunctionId::getAssociatedNvidiaDisplayName:      return reinterpret_cast<void*> (&nvFakeGetDisplayName);
        case nvapi::FunctionId::getPhysicalGPUsFromDisplay:          return reinterpret_cast<void*> (&nvFakeGetGpusFromDisplay);
        case nvapi::FunctionId::enumNvidiaUnAttachedDisplayHandle:   return reinterpret_cast<void*> (&nvFakeEnumUnattachedDisplay);
        case nvapi::FunctionId::getUnAttachedAssociatedDisplayName:  return reinterpret_cast<void*> (&nvFakeGetUnattachedName);
        case nvapi::FunctionId::getPhysicalGPUFromUnAttachedDisplay: return reinterpret_cast<void*> (&nvFakeGetGpuFromUnattached);
    }

    return nullptr;
}

} // namespace

//==============================================================================
NvidiaFakeDriver::NvidiaFakeDriver()
{
    // Thrown before the pointer is set. The destructor of a half-built object does not run, so the
    // fake installed earlier stays in place.
    if (installedNvidiaFake != nullptr)
        throw std::logic_error ("an NVIDIA fake driver is already installed");

    installedNvidiaFake = this;
}

NvidiaFakeDriver::~NvidiaFakeDriver()
{
    installedNvidiaFake = nullptr;
}

NvidiaDriver NvidiaFakeDriver::driver() const
{
    // The three functions do not refer to this object but to whichever fake is installed when they
    // are called. Environments have to be closed before the fake goes, as closing them later would
    // throw.
    return { &nvFakeInitialize, &nvFakeUnload, &nvFakeQueryInterface };
}

// Does not check that the GPU exists, which is what lets the enumeration hand out handles beyond
// the list.
nvapi::PhysicalGpuHandle NvidiaFakeDriver::gpuHandle (int index)
{
    return makeNvFakeHandle<nvapi::PhysicalGpuHandle> (nvFakeGpuHandleBase, index);
}

} // namespace pedid

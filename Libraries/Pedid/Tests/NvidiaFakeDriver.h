#pragma once

#include "Pedid/NvidiaDriver.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace pedid
{

//==============================================================================
/**
    An NVIDIA driver in the test process: it answers every entry point the back-end uses from the
    tables below, by identifier through its query function, and checks the version stamp of every
    record it is given (a record with a wrong stamp is answered nvapi::incompatibleStructVersion and
    its stamp is kept in badVersions).

    Constructing one installs it as the driver that driver() reaches (one at a time); the destructor
    removes it. GPUs are referred to by their index in gpus; an index that is not there stands for a
    GPU of another driver (its handle is valid but belongs to no card).
*/
class NvidiaFakeDriver
{
public:
    struct Gpu
    {
        std::string name;
        nvapi::Status nameStatus = nvapi::ok;

        uint8_t boardNumber[16] {};
        nvapi::Status boardInfoStatus = nvapi::ok;

        uint32_t deviceId = 0, subsystemId = 0;
        nvapi::Status pciStatus = nvapi::ok;

        uint32_t luidLowPart = 0;
        int32_t luidHighPart = 0;
        nvapi::Status logicalGpuStatus = nvapi::ok;
        nvapi::Status logicalGpuInfoStatus = nvapi::ok;

        /** In KiB, as the driver counts. */
        uint32_t dedicatedVideoMemory = 0, currentAvailableDedicatedVideoMemory = 0;
        uint32_t systemVideoMemory = 0, sharedSystemMemory = 0;
        nvapi::Status memoryStatus = nvapi::ok;

        /** Utilisation of domains 0 to 3, in percent. */
        uint32_t utilization[4] {};
        nvapi::Status pstatesStatus = nvapi::ok;

        /** The EDID of each output identifier; an output without one answers nvapi::error. */
        std::map<uint32_t, std::vector<uint8_t>> edids;
    };

    struct AttachedDisplay
    {
        std::string name;
        std::vector<int> gpus;
        nvapi::Status nameStatus = nvapi::ok, gpusStatus = nvapi::ok;
    };

    struct UnattachedDisplay
    {
        std::string name;
        int gpu = 0;
        nvapi::Status nameStatus = nvapi::ok, gpuStatus = nvapi::ok;
    };

    struct Path
    {
        nvapi::SourceModeInfo sourceMode {};
        std::vector<uint32_t> displayIds;
    };

    struct DisplayTarget
    {
        int gpu = 0;
        uint32_t outputId = 0;
        nvapi::Status status = nvapi::ok;
    };

    NvidiaFakeDriver();
    ~NvidiaFakeDriver();

    /** A driver whose functions answer from this fake. */
    NvidiaDriver driver() const;

    /** The handle the fake gives out for the GPU at an index. */
    static nvapi::PhysicalGpuHandle gpuHandle (int index);

    // What the fake answers.
    nvapi::Status initializeStatus = nvapi::ok;
    nvapi::Status unloadStatus = nvapi::ok;
    nvapi::Status enumerateStatus = nvapi::ok;
    /** How many GPUs the enumeration reports (-1: as many as gpus holds). */
    int reportedGpuCount = -1;
    std::vector<Gpu> gpus;
    std::vector<AttachedDisplay> attachedDisplays;
    std::vector<UnattachedDisplay> unattachedDisplays;

    std::vector<Path> paths;
    /** The answer of the first, second and third display-configuration call. */
    nvapi::Status displayConfigStatus[3] = { nvapi::ok, nvapi::ok, nvapi::ok };
    /** When set, the number of paths the first display-configuration call reports, and the number
        of targets of every path the second one reports, in place of the real ones. */
    uint32_t countedPaths = 0, countedTargets = 0;
    /** Paths the third display-configuration call reports on top of paths. */
    int extraPathsOnThirdCall = 0;
    /** Targets every path reports on top of its own at the third call (the records are not written). */
    uint32_t extraTargetsOnThirdCall = 0;
    std::map<uint32_t, DisplayTarget> displayTargets;

    /** Entry points that the query function does not hand out. */
    std::set<nvapi::FunctionId> missingFunctions;

    /** Time each initialise and unload takes (to catch calls that overlap). */
    std::chrono::milliseconds libraryCallDuration { 0 };

    // What the fake saw.
    std::atomic<int> initializeCalls { 0 }, unloadCalls { 0 };
    std::atomic<int> libraryCallsInside { 0 };
    std::atomic<bool> libraryCallsOverlapped { false };
    std::vector<uint32_t> badVersions;
};

} // namespace pedid

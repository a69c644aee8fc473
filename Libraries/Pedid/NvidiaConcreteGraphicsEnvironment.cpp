#include "Pedid/NvidiaConcreteGraphicsEnvironment.h"

#include <cstring>
#include <mutex>

namespace pedid
{
namespace
{

// Serialises the driver's initialise and unload between all NVIDIA environments of the process.
std::mutex& nvidiaDriverLibraryLock()
{
    static std::mutex lock;
    return lock;
}

juce::String nvidiaShortStringText (const nvapi::ShortString& text)
{
    // The driver terminates its texts, but a text that fills the whole record must not be read past.
    const auto* end = static_cast<const char*> (std::memchr (text, 0, nvapi::shortStringLength));
    const auto length = end != nullptr ? (size_t) (end - text) : nvapi::shortStringLength;
    return juce::String::fromUTF8 (text, (int) length);
}

// The names of the displays attached to a GPU: first the attached displays, each name once per
// time the display lists this GPU, then the unattached ones that belong to it.
juce::StringArray readNvidiaDisplayNames (const NvidiaDriver& driver, nvapi::PhysicalGpuHandle gpu)
{
    juce::StringArray names;

    nvapi::DisplayHandle display = nullptr;

    for (uint32_t i = 0; driver.enumNvidiaDisplayHandle (i, display) == nvapi::ok; ++i)
    {
        nvapi::ShortString name {};
        nvapi::PhysicalGpuHandle gpus[nvapi::maximumPhysicalGpus] {};
        uint32_t gpuCount = 0;

        if (driver.getAssociatedNvidiaDisplayName (display, name) != nvapi::ok
            || driver.getPhysicalGPUsFromDisplay (display, gpus, gpuCount) != nvapi::ok)
            continue;

        // The count comes from the driver: never read past the room it was given.
        for (uint32_t g = 0; g < std::min<uint32_t> (gpuCount, (uint32_t) nvapi::maximumPhysicalGpus); ++g)
            if (gpus[g] == gpu)
                names.add (nvidiaShortStringText (name));
    }

    nvapi::UnattachedDisplayHandle unattached = nullptr;

    for (uint32_t i = 0; driver.enumNvidiaUnAttachedDisplayHandle (i, unattached) == nvapi::ok; ++i)
    {
        nvapi::ShortString name {};
        nvapi::PhysicalGpuHandle owner = nullptr;

        if (driver.getUnAttachedAssociatedDisplayName (unattached, name) == nvapi::ok
            && driver.getPhysicalGPUFromUnAttachedDisplay (unattached, owner) == nvapi::ok
            && owner == gpu)
            names.add (nvidiaShortStringText (name));
    }

    return names;
}

} // namespace

//==============================================================================
NvidiaConcreteGraphicsEnvironment::NvidiaConcreteGraphicsEnvironment()
    : NvidiaConcreteGraphicsEnvironment (NvidiaDriver::systemClient())
{
}

NvidiaConcreteGraphicsEnvironment::NvidiaConcreteGraphicsEnvironment (NvidiaDriver driverToUse)
    : driver (driverToUse)
{
}

NvidiaConcreteGraphicsEnvironment::~NvidiaConcreteGraphicsEnvironment()
{
    // The holder deletes a failed environment without shutdown, and a user may forget it: the
    // driver was opened by this environment, so it is closed here rather than left open.
    cards.clear();

    if (driverInitialized)
        unloadDriver();
}

bool NvidiaConcreteGraphicsEnvironment::initialize (juce::String& error)
{
    nvapi::Status status;

    {
        const std::lock_guard<std::mutex> guard (nvidiaDriverLibraryLock());
        status = driver.initialize();
    }

    if (status != nvapi::ok)
    {
        error = "NvAPI_Initialize failure " + juce::String (status);
        return false;
    }

    driverInitialized = true;

    nvapi::PhysicalGpuHandle handles[nvapi::maximumPhysicalGpus] {};
    uint32_t count = 0;
    status = driver.enumPhysicalGPUs (handles, count);

    if (status != nvapi::ok)
    {
        error = "Cannot enumerate GPUs in the system " + juce::String (status);

        // The factory deletes a failed environment without shutdown: close the driver now.
        unloadDriver();
        return false;
    }

    for (uint32_t i = 0; i < std::min<uint32_t> (count, (uint32_t) nvapi::maximumPhysicalGpus); ++i)
    {
        nvapi::ShortString name {};

        if (driver.gpuGetFullName (handles[i], name) != nvapi::ok)
            continue;

        auto card = std::make_unique<NvidiaGraphicsCard> (driver, handles[i], nvidiaShortStringText (name),
                                                          readNvidiaDisplayNames (driver, handles[i]));
        card->readMemoryAndOutputs();
        cards.push_back (std::move (card));
    }

    return true;
}

bool NvidiaConcreteGraphicsEnvironment::shutdown()
{
    cards.clear();

    return unloadDriver();
}

bool NvidiaConcreteGraphicsEnvironment::unloadDriver()
{
    const std::lock_guard<std::mutex> guard (nvidiaDriverLibraryLock());
    driverInitialized = false;
    return driver.unload() == nvapi::ok;
}

size_t NvidiaConcreteGraphicsEnvironment::getNumberOfGraphicsCards()
{
    return cards.size();
}

GraphicsCard* NvidiaConcreteGraphicsEnvironment::getGraphicsCard (size_t index)
{
    return index < cards.size() ? cards[index].get() : nullptr;
}

bool NvidiaConcreteGraphicsEnvironment::getCapabilityA()
{
    return false;
}

int NvidiaConcreteGraphicsEnvironment::getCode()
{
    return 0;
}

bool NvidiaConcreteGraphicsEnvironment::getCapabilityB()
{
    return false;
}

bool NvidiaConcreteGraphicsEnvironment::printDisplays()
{
    return true;
}

} // namespace pedid

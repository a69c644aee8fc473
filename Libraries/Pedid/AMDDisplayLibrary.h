#pragma once

#include "Pedid/AMDDisplayLibraryTypes.h"

#include <juce_core/juce_core.h>

#include <cstdlib>
#include <memory>
#include <utility>

namespace pedid
{

//==============================================================================
/**
    AMD's display library, opened by name at run time, with its table of 23 entry points.

    One instance belongs to an AMDConcreteGraphicsEnvironment, which lends it by reference to its
    cards and outputs; the library stays open until the instance is destroyed. Not thread-safe: the
    environment's user serialises every call, as for the whole back-end.

    An entry point that the library lacks stays empty and is never called: call() answers
    missingEntryCode for it, which reads as "not supported" wherever a code is turned into text.
*/
class AMDDisplayLibrary
{
public:
    /** The name opened when none is given: the driver's library of the platform. */
    static const char* const defaultLibraryName;

    /** The code call() answers for an entry point that the library lacks (the library's own "not
        supported" code). */
    static constexpr int missingEntryCode = -8;

    /** Remembers the name; nothing is opened before load(). */
    explicit AMDDisplayLibrary (juce::String libraryName = defaultLibraryName);
    ~AMDDisplayLibrary();

    /** Opens the library (a second attempt when the first fails) and resolves the entry points.
        True when the library counts as loaded: both "ADL2_Display_Modes_Set" and
        "ADL2_Adapter_MemoryInfo_Get" were found. An empty name opens nothing. */
    bool load();

    bool isLoaded() const noexcept                      { return loaded; }
    const juce::String& getLibraryName() const noexcept { return libraryName; }

    /** The entry points, in the order they are resolved; empty when missing. */
    struct EntryPoints
    {
        adl::MainControlCreate mainControlCreate = nullptr;
        adl::MainControlRefresh mainControlRefresh = nullptr;
        adl::MainControlDestroy mainControlDestroy = nullptr;
        adl::NumberOfAdaptersGet numberOfAdaptersGet = nullptr;
        adl::AdapterInfoGet adapterInfoGet = nullptr;
        adl::ConnectionStateGet connectionStateGet = nullptr;
        adl::ConnectionDataGet connectionDataGet = nullptr;
        adl::ConnectionDataSet connectionDataSet = nullptr;
        adl::SupportedConnectionsGet supportedConnectionsGet = nullptr;
        adl::EmulationModeSet emulationModeSet = nullptr;
        adl::ConnectionDataRemove connectionDataRemove = nullptr;
        adl::BoardLayoutGet boardLayoutGet = nullptr;
        adl::AdapterActiveGet adapterActiveGet = nullptr;      // resolved, never called
        adl::AdapterIdGet adapterIdGet = nullptr;
        adl::AdapterActiveSet adapterActiveSet = nullptr;      // resolved, never called
        adl::AdapterPrimarySet adapterPrimarySet = nullptr;
        adl::EdidManagementCaps edidManagementCaps = nullptr;
        adl::DisplayInfoGet displayInfoGet = nullptr;
        adl::DisplayModesGet displayModesGet = nullptr;
        adl::DisplayMapConfigGet displayMapConfigGet = nullptr;
        adl::DisplayMapConfigSet displayMapConfigSet = nullptr;
        adl::DisplayModesSet displayModesSet = nullptr;
        adl::MemoryInfoGet memoryInfoGet = nullptr;
    };

    const EntryPoints& entries() const noexcept { return entryPoints; }

    /** Calls an entry point of entries() and answers its code, or missingEntryCode without calling
        when it is empty. */
    template <typename Function, typename... Arguments>
    static int call (Function function, Arguments&&... arguments)
    {
        if (function == nullptr)
            return missingEntryCode;

        return function (std::forward<Arguments> (arguments)...);
    }

    /** Creates a context that enumerates connected adapters only; on failure the context stays
        null. Answers the library's code. */
    int createContext (adl::Context& context) const;

    /** Destroys a context and empties it; a null context counts as destroyed (0). */
    int destroyContext (adl::Context& context) const;

    /** The allocator handed to the library: the C run-time's, none for a size of zero or less. */
    static void* PEDID_ADL_CALL allocate (int size);

    /** The message of a code, for error texts (empty for most codes). */
    static juce::String getMessage (int code);

    /** The name of a code ("ADL_ERR", ...), or the code in decimal. */
    static juce::String getCodeName (int code);

private:
    juce::String libraryName;
    juce::DynamicLibrary library;
    EntryPoints entryPoints;
    bool loaded = false;

    JUCE_DECLARE_NON_COPYABLE (AMDDisplayLibrary)
};

//==============================================================================
/** Frees an array that the library allocated through AMDDisplayLibrary::allocate. */
struct AMDLibraryFree
{
    void operator() (void* block) const noexcept { std::free (block); }
};

/** Owns an array that the library returned. */
template <typename Record>
using AMDLibraryArray = std::unique_ptr<Record, AMDLibraryFree>;

} // namespace pedid

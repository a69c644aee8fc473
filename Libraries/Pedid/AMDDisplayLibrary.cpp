/*
 * Opens a driver library by name, fills a table of function pointers from it, and wraps the
 * creation and end of contexts and the wording of result codes. The context calls go through
 * call(), so before a load(), or after one that opened nothing, they answer missingEntryCode
 * because the table is empty. Contexts are kept by the callers and must be destroyed while this
 * instance lives. The code texts are static and need no loaded library.
 */
#include "Pedid/AMDDisplayLibrary.h"

namespace pedid
{

#if defined (_WIN32)
const char* const AMDDisplayLibrary::defaultLibraryName = "atiadlxx.dll";
#else
const char* const AMDDisplayLibrary::defaultLibraryName = "libatiadlxx.so";
#endif

AMDDisplayLibrary::AMDDisplayLibrary (juce::String name)
    : libraryName (std::move (name))
{
}

AMDDisplayLibrary::~AMDDisplayLibrary()
{
    // Pointers copied from the table lead into the library's code and dangle from here on.
    library.close();
}

namespace
{
    // The function type is deduced from the field, so the cast follows its signature and calling
    // convention. The compiler can't check that the name belongs to that field: a wrong pair would
    // call with the wrong arguments.
    template <typename Function>
    void resolveAMDEntry (juce::DynamicLibrary& library, const char* name, Function& entry)
    {
        entry = reinterpret_cast<Function> (library.getFunction (name));
    }
}

bool AMDDisplayLibrary::load()
{
    // Emptied first, so a repeated load() that fails leaves no pointers from the earlier library.
    entryPoints = {};
    loaded = false;

    // An empty name would open the program itself.
    if (libraryName.isEmpty())
        return false;

    if (! library.open (libraryName) && ! library.open (libraryName))
        return false;

    // A missing name doesn't stop the later lookups. Entries that were found stay in the table
    // even when the result is false, so isLoaded() is the test, not a single pointer.
    auto& e = entryPoints;
    resolveAMDEntry (library, "ADL2_Main_Control_Create", e.mainControlCreate);
    resolveAMDEntry (library, "ADL2_Main_Control_Refresh", e.mainControlRefresh);
    resolveAMDEntry (library, "ADL2_Main_Control_Destroy", e.mainControlDestroy);
    resolveAMDEntry (library, "ADL2_Adapter_NumberOfAdapters_Get", e.numberOfAdaptersGet);
    resolveAMDEntry (library, "ADL2_Adapter_AdapterInfo_Get", e.adapterInfoGet);
    resolveAMDEntry (library, "ADL2_Adapter_ConnectionState_Get", e.connectionStateGet);
    resolveAMDEntry (library, "ADL2_Adapter_ConnectionData_Get", e.connectionDataGet);
    resolveAMDEntry (library, "ADL2_Adapter_ConnectionData_Set", e.connectionDataSet);
    resolveAMDEntry (library, "ADL2_Adapter_SupportedConnections_Get", e.supportedConnectionsGet);
    resolveAMDEntry (library, "ADL2_Adapter_EmulationMode_Set", e.emulationModeSet);
    resolveAMDEntry (library, "ADL2_Adapter_ConnectionData_Remove", e.connectionDataRemove);
    resolveAMDEntry (library, "ADL2_Adapter_BoardLayout_Get", e.boardLayoutGet);
    resolveAMDEntry (library, "ADL2_Adapter_Active_Get", e.adapterActiveGet);
    resolveAMDEntry (library, "ADL2_Adapter_ID_Get", e.adapterIdGet);
    resolveAMDEntry (library, "ADL2_Adapter_Active_Set", e.adapterActiveSet);
    resolveAMDEntry (library, "ADL2_Adapter_Primary_Set", e.adapterPrimarySet);
    resolveAMDEntry (library, "ADL2_Adapter_EDIDManagement_Caps", e.edidManagementCaps);
    resolveAMDEntry (library, "ADL2_Display_DisplayInfo_Get", e.displayInfoGet);
    resolveAMDEntry (library, "ADL2_Display_Modes_Get", e.displayModesGet);
    resolveAMDEntry (library, "ADL2_Display_DisplayMapConfig_Get", e.displayMapConfigGet);
    resolveAMDEntry (library, "ADL2_Display_DisplayMapConfig_Set", e.displayMapConfigSet);
    resolveAMDEntry (library, "ADL2_Display_Modes_Set", e.displayModesSet);
    resolveAMDEntry (library, "ADL2_Adapter_MemoryInfo_Get", e.memoryInfoGet);

    // Drivers old enough to lack the last two entries lack too much of the rest.
    loaded = e.displayModesSet != nullptr && e.memoryInfoGet != nullptr;
    return loaded;
}

int AMDDisplayLibrary::createContext (adl::Context& context) const
{
    context = nullptr;
    // A local receives the handle, so whatever a failing call writes never reaches the caller.
    adl::Context created = nullptr;
    const auto code = call (entryPoints.mainControlCreate, &AMDDisplayLibrary::allocate, 1, &created);

    if (code == 0)
        context = created;

    return code;
}

int AMDDisplayLibrary::destroyContext (adl::Context& context) const
{
    if (context == nullptr)
        return 0;

    // On failure the handle is kept, so the caller can try again; without the entry point this
    // gives -8 and the context stays set.
    const auto code = call (entryPoints.mainControlDestroy, context);

    if (code == 0)
        context = nullptr;

    return code;
}

void* PEDID_ADL_CALL AMDDisplayLibrary::allocate (int size)
{
    // The test comes before the cast because a negative int would turn into a huge size_t.
    return size > 0 ? std::malloc ((size_t) size) : nullptr;
}

namespace
{
    struct AMDCodeText
    {
        int code;
        const char* name;
        const char* message;
    };

    // 0 has no row, nor have -13 to -19.
    const AMDCodeText amdCodeTexts[] = {
        { 4, "ADL_ON_WAIT", "Need to wait." },
        { 3, "ADL_OK_RESTART", "Need to restart." },
        { 2, "ADL_OK_MODE_CHANGE", "" },
        { 1, "ADL_OK_WARNING", "Execution is ok, but with warning." },
        { -1, "ADL_ERR", "Fail to call driver function. Please check your settings." },
        { -2, "ADL_ERR_NOT_INIT", "" },
        { -3, "ADL_ERR_INVALID_PARAM", "" },
        { -4, "ADL_ERR_INVALID_PARAM_SIZE", "" },
        { -5, "ADL_ERR_INVALID_ADL_IDX", "" },
        { -6, "ADL_ERR_INVALID_CONTROLLER_IDX", "" },
        { -7, "ADL_ERR_INVALID_DIPLAY_IDX", "" },
        { -8, "ADL_ERR_NOT_SUPPORTED",
          "The function is not supported by your driver or your settings are wrong, please check them." },
        { -9, "ADL_ERR_NULL_POINTER", "" },
        { -10, "ADL_ERR_DISABLED_ADAPTER", "" },
        { -11, "ADL_ERR_INVALID_CALLBACK", "" },
        { -12, "ADL_ERR_RESOURCE_CONFLICT", "" },
        { -20, "ADL_ERR_SET_INCOMPLETE", "" },
        { -21, "ADL_ERR_NO_XDISPLAY", "" },
    };

    // The result points into the static table, so it stays valid and nobody frees it.
    const AMDCodeText* findAMDCodeText (int code)
    {
        for (auto& text : amdCodeTexts)
            if (text.code == code)
                return &text;

        return nullptr;
    }
}

juce::String AMDDisplayLibrary::getMessage (int code)
{
    // An empty result can mean an unknown code or a row without a message, as for -2;
    // getCodeName() tells them apart.
    if (auto* text = findAMDCodeText (code))
        return text->message;

    return {};
}

juce::String AMDDisplayLibrary::getCodeName (int code)
{
    if (auto* text = findAMDCodeText (code))
        return text->name;

    // For example, 0 gives "0" and -13 gives "-13", while -8 is found above and gives
    // "ADL_ERR_NOT_SUPPORTED".
    return juce::String (code);
}

} // namespace pedid

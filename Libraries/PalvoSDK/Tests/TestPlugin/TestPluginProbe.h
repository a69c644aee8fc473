#pragma once

/**
    What the test plug-in (PalvoTestPlugin.so) records of the engine's calls, and two switches that make
    its device factory fail. The plug-in exports palvoTestPluginProbe(), which a test finds with dlsym
    in the loaded module: the record lives in the module and goes when the module is unloaded, so a
    test that reads it after an unload keeps its own handle on the module until then.
*/
struct PalvoTestPluginProbe
{
    int pluginLoaded = 0;
    int pluginUnloading = 0;
    int graphicsContextCreated = 0;
    int graphicsContextDestroying = 0;
    int memoryReports = 0;
    int devicesCreated = 0;
    int devicesDeleted = 0;

    /** In pluginLoaded: the library had no parent yet (it is added after the hook). */
    bool loadedBeforeAdded = false;
    /** In pluginUnloading: the library's classes were undeclared but still its own. */
    bool unloadingAfterUndeclare = false;
    /** The context of the last graphics-context hook. */
    const void* lastContext = nullptr;

    /** Set by a test: the factory's initialize answers false with "Plugin Test Device is switched off". */
    bool failInitialize = false;
    /** Set by a test: the factory creates no device. */
    bool refuseDevices = false;
    /** Set by a test before the load: the plug-in's library names itself with 300 characters. */
    bool longLibraryName = false;
};

/** The exported C function that returns the module's record. */
using PalvoTestPluginProbeFunction = PalvoTestPluginProbe* (*)();
#define PALVO_TEST_PLUGIN_PROBE_FUNCTION "palvoTestPluginProbe"

// Modules that are not sound plug-ins, for the tests: PALVO_BROKEN_PLUGIN selects which.
//   1  exports no "createPluginLibrary"
//   2  its "createPluginLibrary" returns null
//   3  its "createPluginLibrary" returns an object that is not a plug-in library

#include "Zek/Standard/MemoryBlockDescription.h"

#define PALVO_TEST_PLUGIN_EXPORT extern "C" __attribute__ ((visibility ("default")))

#if PALVO_BROKEN_PLUGIN == 1
PALVO_TEST_PLUGIN_EXPORT int createSomethingElse()
{
    return 1;
}
#elif PALVO_BROKEN_PLUGIN == 2
PALVO_TEST_PLUGIN_EXPORT zek::Object* createPluginLibrary()
{
    return nullptr;
}
#elif PALVO_BROKEN_PLUGIN == 3
PALVO_TEST_PLUGIN_EXPORT zek::Object* createPluginLibrary()
{
    return new zek::MemoryBlockDescription ("not a plugin", 1);
}
#else
 #error "PALVO_BROKEN_PLUGIN must be 1, 2 or 3"
#endif

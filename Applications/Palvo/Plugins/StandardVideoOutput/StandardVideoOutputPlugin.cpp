// The engine plug-in module "StandardVideoOutput": its entry point hands the engine the library of
// the window's video output. Like every plug-in it links no library of the project and uses the
// classes of the program that loads it.

#include "StandardVideoOutput/StandardVideoOutputDevice.h"

extern "C" __attribute__ ((visibility ("default"))) zek::Object* createPluginLibrary()
{
    return new palvo::StandardVideoOutputLibrary();
}

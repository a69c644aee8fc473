#pragma once

// What the SDK's fuzzers share: the object model with the graphics library and the SDK's, added as a
// program adds them, built once for the whole run, and a handle that deletes the objects they make.

#include "FuzzInput.h"

#include "Graphics/GraphicsLibrary.h"
#include "PalvoSDK/PalvoSDKLibrary.h"
#include "Zek/Core/Library.h"

namespace palvo::fuzz
{

inline void initialiseSdkObjectModelOnce()
{
    static const bool initialised = []
    {
        zek::fuzz::initialiseObjectModelOnce();
        zek::TopLevelLibrary::getInstance()->addLibrary (std::make_unique<graphics::GraphicsLibrary>());
        zek::TopLevelLibrary::getInstance()->addLibrary (std::make_unique<PalvoSDKLibrary>());
        return true;
    }();
    juce::ignoreUnused (initialised);
}

struct ObjectDeleter
{
    void operator() (zek::Object* o) const  { delete o; }
};

/** An object a fuzzer made, deleted with it. */
using ObjectHandle = std::unique_ptr<zek::Object, ObjectDeleter>;

} // namespace palvo::fuzz

#pragma once

// What the SDK's fuzzers share: the object model with the graphics library and the SDK's, added as a
// program adds them, built once for the whole run, and a handle that deletes the objects they make.

#include "FuzzInput.h"

#include "Graphics/GraphicsLibrary.h"
#include "PalvoSDK/PalvoSDKLibrary.h"
#include "Zek/Core/Library.h"

#include <cstdlib>
#include <memory>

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

/** A new object of a class from a fuzzer's list; a listed class that makes none aborts: the list is
    wrong. */
inline ObjectHandle createListedObject (zek::Class& cls)
{
    ObjectHandle object (cls.createObject());

    if (object == nullptr)
        std::abort();

    return object;
}

} // namespace palvo::fuzz

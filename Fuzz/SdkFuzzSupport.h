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

/** How a State fuzzer goes on with the object it loaded. */
enum class LoadedObjectUse
{
    once,          // the loaded object only
    andItsCopy     // then a second new object, copied from it
};

/** One input of a State fuzzer: a listed class and a State picked from data; the State loaded into a
    new object of that class, which use(object) then exercises; the object exported (read-only
    variables too when exportReadOnly) and printed; and, for andItsCopy, copied into a second new
    object, exercised the same way. */
template <size_t N, class Use>
int loadListedObject (const uint8_t* data, size_t size, const char* const (&classNames)[N], bool exportReadOnly,
                      LoadedObjectUse objects, Use&& use)
{
    zek::ToStringExecutionContext context;
    const auto picked = zek::fuzz::pickClassAndState (data, size, classNames, context);

    if (! picked.has_value())
        return 0;

    const auto object = createListedObject (*picked->cls);
    zek::loadObjectFromState (*object, context, picked->state, false);
    use (*object);

    juce::ignoreUnused (zek::Object::exportState (*object, exportReadOnly, false), object->toString());

    if (objects == LoadedObjectUse::andItsCopy)
    {
        const auto copy = createListedObject (*picked->cls);
        object->copyTo (*copy);
        use (*copy);
    }

    return 0;
}

} // namespace palvo::fuzz

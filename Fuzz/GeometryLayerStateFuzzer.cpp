// Loads arbitrary State text (stored 3D layers and groups of users, in their current and older
// forms: lists of node users, colliders, reference renderers, modifiers, tools and placements where
// older versions kept them) into the geometry layer and the group and reference users, then uses
// what was loaded as the engine does without a graphics context: its status, whether it writes
// depth, the users it draws through; exports it and loads the export into a fresh object. The first
// byte of the input picks the class; the rest is the State text. Whatever the text says, nothing
// reads out of bounds, every loop ends, and:
// - a layer's user is a geometry layer user, and a group holds only users;
// - the export of what loaded, in today's form, loads back into an object with the same users.

#include "SdkFuzzSupport.h"

#include "PalvoSDK/Layer/Geometry/GroupGeometryLayerUser.h"
#include "PalvoSDK/Layer/GeometryLayer.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/State.h"
#include "Zek/Network/SuccessStatus.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"

#include <cstdio>
#include <cstdlib>

namespace
{
    // The seeds name their class by its index here: append, never reorder.
    const char* const classNames[] = { "GeometryLayer", "GroupGeometryLayerUser", "ReferenceGeometryLayerUser" };

    [[noreturn]] void fail (const char* what)
    {
        std::fprintf (stderr, "GeometryLayerStateFuzzer: %s\n", what);
        std::abort();
    }

    void useUser (palvo::GeometryLayerUser& user, int depth)
    {
        zek::SuccessStatus status;
        juce::ignoreUnused (user.checkStatus (status), user.writesDepth(), user.getIntensityVariable());

        if (auto* group = dynamic_cast<palvo::GroupGeometryLayerUser*> (&user); group != nullptr && depth < 8)
            for (int i = 0; i < group->renderers.getNumElements(); ++i)
            {
                auto* child = group->renderers.getTypedElement (i);

                if (child == nullptr)
                    fail ("a group holds what is no user");

                useUser (*child, depth + 1);
            }
    }

    /** The users a layer or user draws through, as class names, outermost first. */
    juce::String describeUsers (zek::Object& object, int depth = 0)
    {
        auto* user = dynamic_cast<palvo::GeometryLayerUser*> (&object);

        if (auto* layer = dynamic_cast<palvo::GeometryLayer*> (&object))
            user = dynamic_cast<palvo::GeometryLayerUser*> (static_cast<zek::ObjectOwnedPointer&> (layer->renderer).get());

        if (user == nullptr)
            return "-";

        auto text = user->getClassName();

        if (auto* group = dynamic_cast<palvo::GroupGeometryLayerUser*> (user); group != nullptr && depth < 8)
            for (int i = 0; i < group->renderers.getNumElements(); ++i)
                if (auto* child = group->renderers.getTypedElement (i))
                    text << " (" << describeUsers (*child, depth + 1) << ")";

        return text;
    }

    /** The export of object, in today's form, loads into a fresh object with the same users. (Values
        that the lower classes keep without being able to read them back are not this fuzzer's.) */
    void checkReload (zek::Object& object)
    {
        const auto stored = zek::Object::exportState (object, false, false);

        if (stored == nullptr)
            return;

        const auto copy = palvo::fuzz::createListedObject (*object.getClass());
        zek::ExecutionContext quiet;
        zek::loadObjectFromState (*copy, quiet, stored, false);

        if (describeUsers (*copy) != describeUsers (object))
            fail ("an export does not load back the users it was written with");
    }

    void useLoadedObject (zek::Object& object)
    {
        if (auto* layer = dynamic_cast<palvo::GeometryLayer*> (&object))
        {
            zek::SuccessStatus status;
            juce::ignoreUnused (layer->checkStatus (status), layer->usesDepthBuffer(), layer->getIntensityVariable());

            auto* held = static_cast<zek::ObjectOwnedPointer&> (layer->renderer).get();
            auto* user = dynamic_cast<palvo::GeometryLayerUser*> (held);

            if (held != nullptr && user == nullptr)
                fail ("a layer's user is no geometry layer user");

            if (user != nullptr)
                useUser (*user, 0);
        }

        if (auto* user = dynamic_cast<palvo::GeometryLayerUser*> (&object))
            useUser (*user, 0);

        checkReload (object);
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    palvo::fuzz::initialiseSdkObjectModelOnce();
    return palvo::fuzz::loadListedObject (data, size, classNames, false, palvo::fuzz::LoadedObjectUse::andItsCopy, useLoadedObject);
}

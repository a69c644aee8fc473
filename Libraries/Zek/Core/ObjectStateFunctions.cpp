// The whole-object State operations: an object to a State and back, to a file and back, and copies
// made through a State.

#include "Zek/Core/Class.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/ObjectExporter.h"
#include "Zek/Core/ObjectImporter.h"
#include "Zek/Core/RandomGenerator.h"
#include "Zek/Core/ServiceInterface.h"

#include <mutex>

namespace zek
{

namespace
{
    /** A fresh key for remapping uids: the current service's next draw, else a process-wide generator's.
        Never 0, which would keep every uid as it is. */
    juce::uint64 drawUidRemappingKey()
    {
        juce::uint64 key = 0;

        if (auto* service = ServiceInterface::getCurrentOfThread())
        {
            while (key == 0)
                key = service->getRandomGenerator().nextUint64();

            return key;
        }

        // Threads that run no service (tools, tests, start-up) share one generator.
        static std::mutex mutex;
        static RandomGenerator generator ((juce::int64) juce::Time::getHighResolutionTicks());

        const std::lock_guard<std::mutex> lock (mutex);

        while (key == 0)
            key = generator.nextUint64();

        return key;
    }
}

//==============================================================================
StatePtr Object::exportState (const Object& object, bool omitDefaults, bool withClassExpression)
{
    return StateObjectExporter::objectToState (object, omitDefaults ? (juce::uint32) ObjectExporter::omitDefaultValues : 0u,
                                               withClassExpression);
}

bool loadObjectFromState (Object& object, ExecutionContext& context, const StatePtr& state, bool discardBasedOnNumChanges)
{
    ObjectImporter importer (context, state, discardBasedOnNumChanges);

    // The object and the owners that it is a variable of are all being loaded: their handlers stay
    // quiet while their variables change. Those already in a silent update are someone else's.
    std::vector<Object*> flagged;

    for (auto* o = &object; o != nullptr; o = o->getParent())
    {
        if (! o->isInSilentUpdate())
        {
            o->setFlag (Object::loading, true);
            flagged.push_back (o);
        }

        if (! o->isVariable())
            break;
    }

    const auto result = importer.importObject (object);

    for (auto it = flagged.rbegin(); it != flagged.rend(); ++it)
        (*it)->setFlag (Object::loading, false);

    return result;
}

Object* createObjectFromState (ExecutionContext& context, const StatePtr& state, bool discardBasedOnNumChanges, Object* parent)
{
    if (state == nullptr)
    {
        context.error ("no class expression");
        return nullptr;
    }

    juce::String error;
    auto* cls = state->getClass (&error);

    if (cls == nullptr)
    {
        context.error (error);
        return nullptr;
    }

    auto* object = cls->createObject (parent);

    if (object == nullptr)
        return nullptr;

    // The object is returned whether or not its State could be read: the problems are reported.
    ObjectImporter importer (context, state, discardBasedOnNumChanges);
    importer.importObject (*object);

    return object;
}

bool saveObjectToFile (const Object& object, const juce::File& file, ExecutionContext& context, bool withClassExpression)
{
    const auto state = Object::exportState (object, true, withClassExpression);
    return state->writeToFile (context, file);
}

bool loadObjectFromFile (Object& object, ExecutionContext& context, const juce::File& file)
{
    auto state = State::readFromFile (context, file);

    if (state == nullptr)
        return false;

    return loadObjectFromState (object, context, StatePtr (state.release()), true);
}

bool copyObjectThroughState (const Object& source, Object& target, ExecutionContext& context)
{
    const auto exported = StateObjectExporter::objectToState (source, ObjectExporter::exportReadOnlyVariables, false);

    // New uids for everything the copy holds, references inside it following: with the source's uids
    // an import into the same space would find the source's objects and take them over instead of
    // making new ones.
    StateUidRemapper remapper (drawUidRemappingKey());
    const auto copy = remapper.cloneWithNewUids (*exported);

    // A variable has no uid of its own to take.
    if (target.isVariable())
        copy->uid = 0;

    return loadObjectFromState (target, context, copy, false);
}

} // namespace zek

/*
 * Wraps one shared State node as an Object: copying and loading both go through setState, so the
 * receiving object sends changed only when its node really differs.
 */
#include "Zek/Core/StateObject.h"

#include "Zek/Core/ObjectExporter.h"
#include "Zek/Core/ObjectImporter.h"

namespace zek
{

StateObject::StateObject() = default;

StateObject::StateObject (const StatePtr& s) : state (s) {}

StateObject::~StateObject()
{
    state = StatePtr();
}

void StateObject::setState (StateObject& object, const StatePtr& newState, bool notify)
{
    if (object.state.get() == newState.get())
        return;

    object.state = newState;

    if (notify)
        object.changed();
}

Class* StateObject::computeClass()
{
    // The registered meta-class is preferred; the lookup by name serves only while getInstance
    // gives null.
    if (auto* cls = StateObjectClass::getInstance())
        return cls;

    return findClass ("State");
}

bool StateObject::copyTo (Object& target) const
{
    auto* other = dynamic_cast<StateObject*> (&target);

    if (other == nullptr)
        return false;

    // The class is copied before setState sends changed, so the notification comes after both
    // steps.
    copyClassTo (*other);
    setState (*other, state, true);
    return true;
}

bool StateObject::equals (const Object& other) const
{
    auto* s = dynamic_cast<const StateObject*> (&other);
    return s != nullptr && s->state.get() == state.get();
}

juce::String StateObject::toString() const
{
    return state == nullptr ? juce::String ("<null>") : state->toShortString (1);
}

void StateObject::exportTo (ObjectExporter& exporter) const
{
    exporter.writeState (state);
}

bool StateObject::load (ObjectImporter& importer)
{
    StatePtr child;

    // The read fills a local handle, so a failure leaves the node held before in place.
    if (! importer.readOwnedState (child))
        return false;

    setState (*this, child, true);
    return true;
}

} // namespace zek

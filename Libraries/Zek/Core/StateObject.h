#pragma once

#include "Zek/Core/Class.h"
#include "Zek/Core/Object.h"
#include "Zek/Core/State.h"

namespace zek
{

//==============================================================================
/**
    A raw State value tree living inside the object model (class "State"): a settings value, a
    message field carrying an unparsed value, a remembered widget state. The node is shared, never
    copied, between State objects, exporters and importers; two State objects hold the same value
    only when they hold the same node.
*/
class StateObject : public Object
{
public:
    /** Holds no State. */
    StateObject();
    /** Holds the given node. */
    explicit StateObject (const StatePtr& state);
    ~StateObject() override;

    const StatePtr& getState() const noexcept       { return state; }

    /** Replaces the held node when newState is another node; then, with notify, sends changed. */
    static void setState (StateObject& object, const StatePtr& newState, bool notify);

    /** The class registered as "State" (the compiled type has another name). */
    Class* computeClass() override;

    //==============================================================================
    bool copyTo (Object& target) const override;
    bool equals (const Object& other) const override;
    juce::String toString() const override;
    void exportTo (ObjectExporter& exporter) const override;
    bool load (ObjectImporter& importer) override;

private:
    StatePtr state;
};

/** The meta-class "State": no variables, no attributes. */
class StateObjectClass : public CppClassOf<StateObject, StateObjectClass>
{
public:
    StateObjectClass() : CppClassOf ({ "Object" }) {}
};

} // namespace zek

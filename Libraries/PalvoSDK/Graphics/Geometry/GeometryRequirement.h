#pragma once

#include "Zek/Core/Hook.h"
#include "Zek/Core/State.h"

#include <juce_core/juce_core.h>
#include <vector>

namespace zek
{
class Class;
class SuccessStatus;
}

namespace palvo
{

class Geometry;

//==============================================================================
/**
    What an element needs from the geometry it is given: the properties named by its class's
    attribute "geometryRequirement" (one GeometryProperty name in quotes, or a list of names), and
    the message of the last check. Geometry masks, geometry layer users and geometry modifiers hold
    one by value, initialise it when their class is set, check each geometry before using it and
    report the message through their status.

    A plain record, copyable; used on the thread of its element.
*/
class GeometryRequirement
{
public:
    /** No class, no requirement, no property, empty message. */
    GeometryRequirement();

    /** Reads the requirement of cls (not owned; null gives none): its attribute
        "geometryRequirement", then the properties it names. The properties read before are dropped
        first, so initialising again (a layer user whose reference changes) never lists a property
        twice. A name that is no GeometryProperty is reported into the current execution context
        and left out. */
    void initialize (zek::Class* cls);

    /** True when geometry has every required property, and the message is cleared. Otherwise
        false, with the message "No <missing properties> information in geometry" (joined as
        "A, B nor C"), or, when samplable alone is missing, "Random emission is not implemented in
        geometries of type <class>" naming the decorated geometry of a decorator. */
    bool check (Geometry& geometry);
    /** check (geometry), reading ownerClass first when no class was read yet: an element made by
        its C++ type rather than by its class never had its class set, and reads it on first use. */
    bool check (Geometry& geometry, zek::Class* ownerClass);

    /** True when the last check passed; otherwise sets status to an error with the message and
        returns false. */
    bool checkStatus (zek::SuccessStatus& status) const;

    /** The geometry a decorator geometry decorates (null when it decorates none, or geometry is no
        decorator): installed by the decorator geometries, which the message of a missing samplable
        property looks through, one level deep. */
    static zek::Hook<Geometry* (Geometry& geometry)> decoratedGeometry;

    /** The class read by initialize, or null. */
    zek::Class* getClass() const noexcept                           { return cls; }
    /** The attribute "geometryRequirement" as read (empty without one). */
    const zek::StatePtr& getRequirement() const noexcept            { return requirement; }
    /** The required GeometryProperty values, in the order read. */
    const std::vector<juce::int32>& getProperties() const noexcept  { return properties; }
    /** The message of the last check; empty when it passed. */
    const juce::String& getMessage() const noexcept                 { return message; }

private:
    void readProperties();

    zek::Class* cls = nullptr;
    zek::StatePtr requirement;
    std::vector<juce::int32> properties;
    juce::String message;
};

} // namespace palvo

#pragma once

#include "Zek/Atomic/Enumeration.h"
#include "Zek/Atomic/EnumerationClass.h"

#include <glm/vec3.hpp>

namespace palvo
{

//==============================================================================
/**
    The local axis of a placed object that its placement turns toward a target: `xPos` (0, a new
    value) "+X", `xNeg` "-X", `zPos` "+Z", `zNeg` "-Z"; there is none for Y, the up axis. Elements
    are stored by name in States: never rename them.
*/
class Placement3dTargetAxis : public zek::Enumeration
{
public:
    enum : int
    {
        xPos = 0, xNeg, zPos, zNeg,
        numAxes
    };

    explicit Placement3dTargetAxis (juce::int64 initialValue = xPos);

    /** The unit vector of axis in the object's coordinates; +Z for any other value. */
    static glm::vec3 getAxisVector (juce::int64 axis) noexcept;

    /** The registered meta-class, null outside the Geometry library's lifetime. */
    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "Placement3dTargetAxis": its four elements in value order, labelled "+X", "-X", "+Z",
    "-Z". */
class Placement3dTargetAxisClass : public zek::EnumerationClassOf<Placement3dTargetAxis, Placement3dTargetAxisClass>
{ public: Placement3dTargetAxisClass(); };

} // namespace palvo

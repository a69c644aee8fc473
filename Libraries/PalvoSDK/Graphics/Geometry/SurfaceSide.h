#pragma once

#include "Zek/Atomic/Enumeration.h"
#include "Zek/Atomic/EnumerationClass.h"

namespace palvo
{

//==============================================================================
/**
    Which faces of a surface a geometry draws: "front" (0, a new value), "back" or "both".
    Elements are stored by name in States: never rename them.
*/
class SurfaceSide : public zek::Enumeration
{
public:
    enum : int
    {
        front = 0, back, both,
        numSides
    };

    explicit SurfaceSide (juce::int64 initialValue = 0);

    /** The registered meta-class, null outside the Geometry library's lifetime. */
    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "SurfaceSide": its three elements in value order, no labels. */
class SurfaceSideClass : public zek::EnumerationClassOf<SurfaceSide, SurfaceSideClass>
{ public: SurfaceSideClass(); };

} // namespace palvo

#pragma once

#include "Zek/Atomic/Enumeration.h"
#include "Zek/Atomic/EnumerationClass.h"

namespace palvo
{

//==============================================================================
/** How a path's curve runs on one side of a control point: "linear" (0, a new value), "quadratic"
    or "cubic". Elements are stored by name in States: never rename them. */
class PathInterpolation : public zek::Enumeration
{
public:
    enum : int
    {
        linear = 0, quadratic, cubic,
        numInterpolations
    };

    explicit PathInterpolation (juce::int64 initialValue = linear);

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "PathInterpolation": its three elements in value order, no labels. */
class PathInterpolationClass : public zek::EnumerationClassOf<PathInterpolation, PathInterpolationClass>
{ public: PathInterpolationClass(); };

} // namespace palvo

#pragma once

#include "Zek/Atomic/Enumeration.h"
#include "Zek/Atomic/EnumerationClass.h"

namespace palvo
{

//==============================================================================
/**
    How a signed-distance shape merges with those before it: "passThrough" (0, a new value),
    "replace", "add", "subtract", "intersect" or "exclude".
    Elements are stored by name in States: never rename them.
*/
class SdfMerger : public zek::Enumeration
{
public:
    enum : int
    {
        passThrough = 0, replace, add, subtract, intersect, exclude,
        numMergers
    };

    explicit SdfMerger (juce::int64 initialValue = 0);

    /** The registered meta-class, null outside the Geometry library's lifetime. */
    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "SdfMerger": its six elements in value order, no labels. */
class SdfMergerClass : public zek::EnumerationClassOf<SdfMerger, SdfMergerClass>
{ public: SdfMergerClass(); };

} // namespace palvo

#pragma once

#include "Zek/Atomic/Enumeration.h"
#include "Zek/Atomic/EnumerationClass.h"

namespace palvo
{

//==============================================================================
/**
    How two signed-distance shapes are joined where they meet: "fillet" (0, a new value), "chamfer",
    "smoothPolynomial", "smoothExponential", "columns" or "stairs".
    Elements are stored by name in States: never rename them.
*/
class SdfJoiner : public zek::Enumeration
{
public:
    enum : int
    {
        fillet = 0, chamfer, smoothPolynomial, smoothExponential, columns, stairs,
        numJoiners
    };

    explicit SdfJoiner (juce::int64 initialValue = 0);

    /** The registered meta-class, null outside the Geometry library's lifetime. */
    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "SdfJoiner": its six elements in value order; "smoothPolynomial" and
    "smoothExponential" are labelled "Smooth (polynomial)" and "Smooth (exponential)" for "us-en". */
class SdfJoinerClass : public zek::EnumerationClassOf<SdfJoiner, SdfJoinerClass>
{ public: SdfJoinerClass(); };

} // namespace palvo

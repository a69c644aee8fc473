#pragma once

#include "Zek/Atomic/Enumeration.h"
#include "Zek/Atomic/EnumerationClass.h"

namespace palvo
{

//==============================================================================
/**
    Which parameter lines of a parametric geometry are drawn as its wireframe: "all" (0, a new value),
    "onlyOnU" or "onlyOnV".
    Elements are stored by name in States: never rename them.
*/
class Wireframe : public zek::Enumeration
{
public:
    enum : int
    {
        all = 0, onlyOnU, onlyOnV,
        numModes
    };

    explicit Wireframe (juce::int64 initialValue = 0);

    /** The registered meta-class, null outside the Geometry library's lifetime. */
    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "Wireframe": its three elements in value order, labelled "All", "Only on U" and
    "Only on V" for "us-en". */
class WireframeClass : public zek::EnumerationClassOf<Wireframe, WireframeClass>
{ public: WireframeClass(); };

} // namespace palvo

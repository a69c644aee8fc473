#pragma once

#include "PalvoSDK/GeneratedLibraryUnit.h"
#include "PalvoSDK/Graphics/Geometry/SdfJoiner.h"
#include "Zek/Atomic/Integer.h"
#include "Zek/Atomic/Real.h"

namespace palvo
{

class SdfJoinerOptions;

//==============================================================================
/**
    How two signed distances are joined where their shapes meet, as the uniforms of its snippet
    ("SdfJoinOptions.pglsl", the struct `SdfJoinOptions`): the profile of the seam, its radius (0, a
    hard edge, whatever the profile), the smooth exponential profile's exponent and the column and
    stair profiles' count. The snippet's `sdfMin` and `sdfMax` are the joined union and intersection
    that shape generators call. Rendering thread.
*/
class SdfJoinOptions : public zek::Object
{
public:
    /** Fillet, radius 0, exponent 2, count 5. */
    SdfJoinOptions();
    ~SdfJoinOptions() override;

    /** Fills the variables from a joiner's options: the profile and the radius (a negative or
        non-finite one taken as 0) when options is given and enabled, else fillet and 0; the exponent
        and count from options when it is given, enabled or not, else 2 and 5. Each variable that
        changes signals it. */
    void setFromJoiner (const SdfJoinerOptions* options, double radius);

    /** The profile ("SdfJoiner"), the snippet's int `joiner`. */
    SdfJoiner joiner;
    /** The radius of the seam ("PositiveReal"). */
    zek::PositiveReal joinerRadius;
    /** The smooth exponential profile's exponent ("PositiveReal", declared default 2.0). */
    zek::PositiveReal joinerExponent;
    /** The number of columns or stairs ("PositiveInteger", declared default 5). */
    zek::PositiveInteger joinerCount;

    /** The registered meta-class, null outside the Geometry library's lifetime. */
    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "SdfJoinOptions": base "Object", its snippet and the four variables. */
class SdfJoinOptionsClass : public ShaderClassOf<SdfJoinOptions, SdfJoinOptionsClass>
{ public: SdfJoinOptionsClass(); };

} // namespace palvo

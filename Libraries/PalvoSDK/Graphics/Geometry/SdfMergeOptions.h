#pragma once

#include "PalvoSDK/Graphics/Geometry/SdfJoinOptions.h"
#include "PalvoSDK/Graphics/Geometry/SdfMerger.h"
#include "Zek/Atomic/Percentage.h"

namespace palvo
{

//==============================================================================
/**
    How a new signed distance merges into the existing one: the join of SdfJoinOptions, plus the
    merge operation and its opacity, as the uniforms of its snippet ("SdfMergeOptions.pglsl", the
    struct `SdfMergeOptions`, whose `mergeDistances` shape generators call). A new one (opacity 0)
    leaves the existing distance as it is. Rendering thread.
*/
class SdfMergeOptions : public SdfJoinOptions
{
public:
    /** Pass-through, opacity 0, and the join options' defaults. */
    SdfMergeOptions();
    ~SdfMergeOptions() override;

    /** merger as it is, the opacity limited to [0, 1] (a non-finite one taken as 0), then
        setFromJoiner (options, radius). Each variable that changes signals it. */
    void set (juce::int64 newMerger, double opacity, const SdfJoinerOptions* options, double radius);

    /** How much of the merge shows ("Percentage"), the snippet's float `mergeOpacity`. */
    zek::Percentage mergeOpacity;
    /** The merge operation ("SdfMerger"), the snippet's int `merger`. */
    SdfMerger merger;

    /** The registered meta-class, null outside the Geometry library's lifetime. */
    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "SdfMergeOptions": base "SdfJoinOptions", its snippet, `mergeOpacity`, `merger`. */
class SdfMergeOptionsClass : public ShaderClassOf<SdfMergeOptions, SdfMergeOptionsClass>
{ public: SdfMergeOptionsClass(); };

} // namespace palvo

/*
 * Extends the join settings with a merge operation and its opacity, and sets all of them in one
 * call. The join part is left to the base class, so its fallbacks for null or disabled options
 * apply here too.
 */
#include "PalvoSDK/Graphics/Geometry/SdfMergeOptions.h"

#include "PalvoSDK/StaticClass.h"

#include "SdfMergeOptions.pglsl.h"

#include <cmath>

namespace palvo
{

SdfMergeOptions::SdfMergeOptions()
    : mergeOpacity (0.0), merger (SdfMerger::passThrough)
{
    mergeOpacity.setParent (this);
    merger.setParent (this);
}

SdfMergeOptions::~SdfMergeOptions() = default;

void SdfMergeOptions::set (juce::int64 newMerger, double opacity, const SdfJoinerOptions* options, double radius)
{
    merger.setValue (newMerger);
    // An opacity of 1.5 becomes 1, but infinity becomes 0. NaN needs the finite test because it
    // would pass through the limits unchanged.
    mergeOpacity.setValue (std::isfinite (opacity) ? juce::jlimit (0.0, 1.0, opacity) : 0.0);
    setFromJoiner (options, radius);
}

PALVO_DEFINE_STATIC_CLASS (SdfMergeOptions)

SdfMergeOptionsClass::SdfMergeOptionsClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (SdfMergeOptions),
                     { "SdfJoinOptions", false, {},
                       { ZEK_VARIABLE (SdfMergeOptions, mergeOpacity, "Percentage", false),
                         ZEK_VARIABLE (SdfMergeOptions, merger, "SdfMerger", false) } })
{
}

} // namespace palvo

/*
 * Holds the shader-side copy of the join settings and fills it from the user-facing options.
 * setFromJoiner is the one place here that translates between the two, and it resolves missing or
 * disabled options to a hard edge, so the snippet needs no switch for them.
 */
#include "PalvoSDK/Graphics/Geometry/SdfJoinOptions.h"

#include "PalvoSDK/Graphics/Geometry/SdfJoinerOptions.h"
#include "PalvoSDK/StaticClass.h"

#include "SdfJoinOptions.pglsl.h"

#include <cmath>

namespace palvo
{

SdfJoinOptions::SdfJoinOptions()
    : joiner (SdfJoiner::fillet), joinerRadius (0.0), joinerExponent (2.0), joinerCount (5)
{
    for (auto* variable : std::initializer_list<zek::Object*> { &joiner, &joinerRadius, &joinerExponent, &joinerCount })
        variable->setParent (this);
}

SdfJoinOptions::~SdfJoinOptions() = default;

void SdfJoinOptions::setFromJoiner (const SdfJoinerOptions* options, double radius)
{
    // Null and disabled options count the same for the profile and radius, but not for the
    // exponent and count below.
    const auto applies = options != nullptr && options->enabled.getValue();

    // A radius that is not a finite number would reach every distance of the snippet.
    if (! std::isfinite (radius))
        radius = 0.0;

    // With disabled options of shape columns, count 8 and a radius of 0.3, this stores fillet and
    // radius 0 but still count 8.
    joiner.setValue (applies ? options->shape.getValue() : (juce::int64) SdfJoiner::fillet);
    joinerRadius.setValue (applies ? radius : 0.0);
    // Copied even while disabled: with a radius of 0 they do not affect the seam.
    joinerExponent.setValue (options != nullptr ? options->exponent.getValue() : 2.0);
    joinerCount.setValue (options != nullptr ? options->count.getValue() : 5);
}

PALVO_DEFINE_STATIC_CLASS (SdfJoinOptions)

SdfJoinOptionsClass::SdfJoinOptionsClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (SdfJoinOptions),
                     { "Object", false, {},
                       { ZEK_VARIABLE (SdfJoinOptions, joiner, "SdfJoiner", false),
                         ZEK_VARIABLE (SdfJoinOptions, joinerRadius, "PositiveReal", false),
                         ZEK_VARIABLE (SdfJoinOptions, joinerExponent, "PositiveReal", false, { { "default", "2.0" } }),
                         ZEK_VARIABLE (SdfJoinOptions, joinerCount, "PositiveInteger", false, { { "default", "5" } }) } })
{
}

} // namespace palvo

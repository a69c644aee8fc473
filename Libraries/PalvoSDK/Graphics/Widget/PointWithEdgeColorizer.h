#pragma once

#include "PalvoSDK/GeneratedLibraryUnit.h"
#include "PalvoSDK/Graphics/FragmentColorShader.h"
#include "Zek/Atomic/Boolean.h"
#include "Zek/Atomic/Real.h"
#include "Zek/Standard/ColorWithAlpha.h"

#include <glm/vec4.hpp>

namespace palvo
{

//==============================================================================
/**
    The colour shader of point-helper handles, drawn over a square quad: a square of `color`
    ("ColorWithAlpha") of half-side `baseSize` ("Pixels") pixels with a one-pixel centre dot and a
    two-pixel outline in the inverse colour (same alpha); with `mouseOver` ("Boolean") the quad is
    three times baseSize wide and the ring outside the outline is a halo at a fifth of the alpha,
    without it the quad ends at the outline. Snippet "PointWithEdgeColorizer.pglsl".

    Made through its class or constructed: transparent black, base size 0, not hovered. Every
    renderer draws handles with one shared instance (shared()); rendering thread, like every element.
*/
class PointWithEdgeColorizer : public FragmentColorShader
{
public:
    PointWithEdgeColorizer();
    ~PointWithEdgeColorizer() override;

    zek::ColorWithAlpha color;
    zek::Pixels baseSize;
    zek::Boolean mouseOver;

    /** Sets the three variables, each with notification. */
    void set (const glm::vec4& colour, float size, bool hovered);

    /** The one instance every handle is drawn with: made on first use (thread-safe), destroyed at
        exit. Used on the rendering thread only, like any element. */
    static PointWithEdgeColorizer& shared();

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "PointWithEdgeColorizer": base "FragmentColorShader", `color`, `baseSize`,
    `mouseOver`, class attributes "shaderSourceCode" and "shaderSourceCodeOrigin". */
class PointWithEdgeColorizerClass : public ShaderClassOf<PointWithEdgeColorizer, PointWithEdgeColorizerClass>
{
public:
    PointWithEdgeColorizerClass();
};

} // namespace palvo

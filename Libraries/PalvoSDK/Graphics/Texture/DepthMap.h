#pragma once

#include "Graphics/Type/Matrix4d.h"
#include "PalvoSDK/GeneratedLibraryUnit.h"

namespace palvo
{

//==============================================================================
/**
    The depth a render pass left at each screen coordinate, and from it the view-space position and
    normal there, for shaders that need the scene's depth. Abstract ("Object"); its snippet
    "DepthMap.pglsl" declares the interface `DepthMap` (`isEmpty`, `computeNormalizedDepth`,
    `computeNormalFromDepth`, and `computeDepth` and `computePosition` through the inverse
    projection).

    `projectionMatrix` and `inverseProjectionMatrix` ("Matrix4d", the identity, both "dynamic": the
    shader engine treats their changes as dynamic values) are written by the map's owner at the end
    of each pass. Rendering thread.
*/
class DepthMap : public zek::Object
{
public:
    DepthMap();
    ~DepthMap() override;

    graphics::Matrix4d projectionMatrix;
    graphics::Matrix4d inverseProjectionMatrix;

    static zek::Class* getStaticClass() noexcept;
};

/** The depth map of a pass without depth: `isEmpty` true, a normalized depth of 0 and the normal
    (0, 0, 1) everywhere. Snippet "EmptyDepthMap.pglsl". */
class EmptyDepthMap : public DepthMap
{
public:
    EmptyDepthMap();
    ~EmptyDepthMap() override;

    static zek::Class* getStaticClass() noexcept;
};

//==============================================================================
/** The meta-class "DepthMap": abstract, base "Object", the two projection matrices. */
class DepthMapClass : public ShaderClassOf<DepthMap, DepthMapClass>
{ public: DepthMapClass(); };

/** The meta-class "EmptyDepthMap": base "DepthMap", nothing of its own. */
class EmptyDepthMapClass : public ShaderClassOf<EmptyDepthMap, EmptyDepthMapClass>
{ public: EmptyDepthMapClass(); };

} // namespace palvo

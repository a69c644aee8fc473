#pragma once

#include "Zek/Core/Class.h"
#include "Zek/Core/Object.h"

#include <memory>

namespace graphics
{
class GraphicsContext;
}

namespace palvo
{

class Geometry;
class Transform2dVertexModifier;

//==============================================================================
/**
    The standard textures, meshes and blending techniques of one graphics context. The rendering
    service makes one per context, initialises it once the context exists and releases it before the
    context goes. So far it holds the 2D-transform vertex modifier; initialising and releasing only
    record which context it is bound to. Used on the rendering thread.
*/
class GraphicsStandardResources : public zek::Object
{
public:
    GraphicsStandardResources();
    ~GraphicsStandardResources() override;

    /** Binds the resources to context (made current by the caller). True. */
    bool initialize (graphics::GraphicsContext& context);
    /** Gives back what was made on context (current); nothing when the resources belong to another
        context or to none. */
    void release (graphics::GraphicsContext& context);

    /** The context the resources were initialised on and not yet released from, or null. */
    graphics::GraphicsContext* getContext() const noexcept    { return boundContext; }

    /** The vertex modifier that moves vertices through a 2D transform (its defaults: no transform),
        whose parent is the resources. Renderers point it at a transform for one draw. */
    Transform2dVertexModifier& getTransform2dVertexModifier() noexcept    { return *transform2dVertexModifier; }
    /** The unit square as a lattice of 100 × 100 cells, drawn as triangles. None until the resources
        build their meshes: null, and what draws it draws nothing meanwhile. */
    Geometry* getGrid100() const noexcept                                   { return nullptr; }

    static zek::Class* getStaticClass() noexcept;

private:
    graphics::GraphicsContext* boundContext = nullptr;
    std::unique_ptr<Transform2dVertexModifier> transform2dVertexModifier;
};

/** The meta-class "GraphicsStandardResources" (base "Object", abstract: each rendering service makes
    its own, never by name). It carries the engine's shared shader includes, each as the class
    attribute "shaderInclude" + name (its text) and "shaderInclude" + name + "Origin" (its path in the
    source tree), which any snippet includes as name + ".pglsl", in this order: "Common" (constants,
    luminance, straight-alpha blends, wrap modes, feathering, sRGB and gamma conversion; the
    rendering service's common source), "Random" (hashes and pseudo-random values), "NoiseCommon"
    (the building blocks of gradient noises), "HSL" (hue, saturation, lightness), "CreateReferential"
    (an orthonormal frame around a direction), "MatrixUtilities" (translation, rotation and scale
    matrices for row vectors), "QuaternionUtilities", "PBRUtilities" (the sampling and shadowing terms
    of image-based lighting) and "SdfUtilities" (distances to segments and Bézier curves, with the
    signs of inside tests). */
class GraphicsStandardResourcesClass : public zek::CppClassOf<GraphicsStandardResources, GraphicsStandardResourcesClass>
{
public:
    GraphicsStandardResourcesClass();
    void declareAttributes (zek::ExecutionContext& context) override;
};

} // namespace palvo

#pragma once

#include "Zek/Core/Class.h"
#include "Zek/Core/Object.h"

#include <memory>
#include <vector>

namespace graphics
{
class GraphicsContext;
}

namespace palvo
{

class BlendingModeTechnique;
class Geometry;
class Transform2dVertexModifier;

//==============================================================================
/**
    The standard textures, meshes and blending techniques of one graphics context. The rendering
    service makes one per context, initialises it once the context exists and releases it before the
    context goes. So far it holds the 2D-transform vertex modifier and the blending techniques,
    made as draws ask for them; initialising records which context it is bound to. Used on the
    rendering thread.
*/
class GraphicsStandardResources : public zek::Object
{
public:
    GraphicsStandardResources();
    ~GraphicsStandardResources() override;

    /** Binds the resources to context (made current by the caller). True. */
    bool initialize (graphics::GraphicsContext& context);
    /** Gives back what was made on context (current) with releaseGraphicsResources and unbinds the
        resources; nothing when they belong to another context or to none. */
    void release (graphics::GraphicsContext& context);
    /** Each cached blending technique frees what it holds on context (current), then goes; the
        next request for a mode makes a new one. */
    void releaseGraphicsResources (graphics::GraphicsContext& context);

    /** The technique of a blending mode (a BlendingMode value), made on first use with the
        resources as its parent and owned by them. Null, with nothing cached, for a value without
        technique ("passThrough", or outside 1 to 29) or whose technique class is not registered:
        the renderer then draws nothing. */
    BlendingModeTechnique* getBlendingModeTechnique (int mode);
    /** A new technique of the class that carries out mode, without parent; null for a value
        without technique, or when the class registry does not know its class. */
    static std::unique_ptr<BlendingModeTechnique> createBlendingModeTechnique (int mode);
    /** How many blending-mode values the technique cache has room for: one past the highest value
        asked for since the last release, whether its technique is made or not. */
    int getNumBlendingModeTechniqueEntries() const noexcept    { return (int) blendingModeTechniques.size(); }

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
    /** Indexed by blending-mode value; an entry is empty until its mode is asked for. */
    std::vector<std::unique_ptr<BlendingModeTechnique>> blendingModeTechniques;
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

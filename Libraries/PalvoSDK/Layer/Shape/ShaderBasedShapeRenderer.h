#pragma once

#include "PalvoSDK/DescribedGeneratedClass.h"
#include "PalvoSDK/Layer/Shape/AtomicShapeRenderer.h"
#include "PalvoSDK/Layer/Shape/ShapeColorizer.h"
#include "PalvoSDK/Layer/ShaderHost.h"

namespace palvo
{

//==============================================================================
/**
    An atomic shape renderer whose colorizer is an object of the class its own class names by the
    attribute "shader" (a ShapeColorizer kind), made on first use as its child and kept for the
    renderer's lifetime. The generated classes "ShaderBasedShapeRenderer(X)" carry that attribute;
    concrete renderers derive from one and may narrow the draw area, which is the whole target
    here. Rendering thread.
*/
class ShaderBasedShapeRenderer : public ShaderHost<AtomicShapeRenderer, ShapeColorizer>
{
public:
    ShaderBasedShapeRenderer();
    ~ShaderBasedShapeRenderer() override;

    /** The hosted colorizer (getShader), whatever the shape; null when the class names none. */
    ShapeColorizer* getColorizer (Shape&, ShapeContext&, glm::vec2) override    { return getShader(); }
    /** The zero matrix: the whole target. */
    glm::mat4 computeDrawArea (Shape& shape) override;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "ShaderBasedShapeRenderer": abstract, base "AtomicShapeRenderer". */
class ShaderBasedShapeRendererClass : public zek::CppClassOf<ShaderBasedShapeRenderer, ShaderBasedShapeRendererClass>
{ public: ShaderBasedShapeRendererClass(); };

/** The generator "ShaderBasedShapeRenderer" (parameter `shader`, an Object class): the abstract
    classes ShaderBasedShapeRenderer(X), base "ShaderBasedShapeRenderer", attribute shader = X. */
class ShaderBasedShapeRendererClassGenerator : public DescribedGeneratedClassGenerator
{ public: ShaderBasedShapeRendererClassGenerator(); };

} // namespace palvo

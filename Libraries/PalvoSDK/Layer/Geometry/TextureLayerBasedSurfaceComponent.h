#pragma once

#include "PalvoSDK/Layer/Geometry/SurfaceComponent.h"
#include "PalvoSDK/Layer/Geometry/TextureLayerBasedSurfaceComponentShader.h"
#include "PalvoSDK/Layer/TextureGenerator.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"

namespace palvo
{

//==============================================================================
/**
    A surface component that reads a texture: its `map` ("OwnedPointer(TextureGenerator)", a white
    uniform generator by default where a library registers that class) makes the texture that the
    hosted TextureLayerBasedSurfaceComponentShader reads. Its `scale` and `wrapModes` are those of the
    hosted shader: reading or writing them through the component's variables reaches the shader's
    (made first when needed), defaults included. Abstract by name; the generated classes
    "TextureLayerBasedSurfaceComponent(X)" name the shader. Rendering thread.
*/
class TextureLayerBasedSurfaceComponent : public SurfaceComponent
{
public:
    TextureLayerBasedSurfaceComponent();
    ~TextureLayerBasedSurfaceComponent() override;

    zek::OwnedPointer<TextureGenerator> map;

    /** The hosted shader when it reads a texture (made on first use), else null. */
    TextureLayerBasedSurfaceComponentShader* getTextureShader();

    using SurfaceComponent::getShader;

    /** Null without `map` or when it generates no texture this frame; else the shader's `texture`
        pointed at that texture, then the surface component's binding. */
    SurfaceComponentShader* getShader (zek::Object* context, Geometry& geometry) override;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "TextureLayerBasedSurfaceComponent": abstract, base "SurfaceComponent"; map
    (a white uniform generator, shown in the element tree), then the hosted shader's scale and
    wrapModes (advanced). */
class TextureLayerBasedSurfaceComponentClass
    : public zek::CppClassOf<TextureLayerBasedSurfaceComponent, TextureLayerBasedSurfaceComponentClass>
{ public: TextureLayerBasedSurfaceComponentClass(); };

/** The generator "TextureLayerBasedSurfaceComponent": parameter "shader"; the class
    TextureLayerBasedSurfaceComponent(X) derives from "TextureLayerBasedSurfaceComponent", makes its
    objects and carries "shader" = X. */
class TextureLayerBasedSurfaceComponentClassGenerator : public DescribedGeneratedClassGenerator
{ public: TextureLayerBasedSurfaceComponentClassGenerator(); };

} // namespace palvo

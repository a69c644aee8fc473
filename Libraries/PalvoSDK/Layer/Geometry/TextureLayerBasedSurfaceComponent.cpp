/*
 * Feeds a generated texture to the shader hosted by a surface component. For each geometry the map
 * makes the texture, the shader is pointed at it, and only then does the base class bind the
 * shader. The component stores no scale or wrap modes: two accessor functions lead those declared
 * variables to the hosted shader's own members.
 */
#include "PalvoSDK/Layer/Geometry/TextureLayerBasedSurfaceComponent.h"

#include "PalvoSDK/Element/Tool.h"
#include "PalvoSDK/PluginClassNames.h"
#include "PalvoSDK/StaticClass.h"

namespace palvo
{

namespace
{
    // The declared variables `scale` and `wrapModes` of the component are the hosted shader's; none
    // while it hosts no texture-reading shader.
    zek::Object* accessShaderScale (zek::Object& component)
    {
        // The cast is unchecked, so this accessor may only be given a
        // TextureLayerBasedSurfaceComponent, as the class description below does.
        auto* shader = static_cast<TextureLayerBasedSurfaceComponent&> (component).getTextureShader();
        return shader != nullptr ? &shader->scale : nullptr;
    }

    zek::Object* accessShaderWrapModes (zek::Object& component)
    {
        auto* shader = static_cast<TextureLayerBasedSurfaceComponent&> (component).getTextureShader();
        return shader != nullptr ? &shader->wrapModes : nullptr;
    }
}

TextureLayerBasedSurfaceComponent::TextureLayerBasedSurfaceComponent()
{
    map.setParent (this);
}

TextureLayerBasedSurfaceComponent::~TextureLayerBasedSurfaceComponent() = default;

TextureLayerBasedSurfaceComponentShader* TextureLayerBasedSurfaceComponent::getTextureShader()
{
    // Calls the getShader() without arguments, not the overload below, so asking for the texture
    // shader from inside that overload does not recurse.
    return dynamic_cast<TextureLayerBasedSurfaceComponentShader*> (getShader());
}

SurfaceComponentShader* TextureLayerBasedSurfaceComponent::getShader (zek::Object* context, Geometry& geometry)
{
    auto* generator = map.get();
    auto* texture = generator != nullptr ? generateTexture (*generator) : nullptr;

    // Leaving before the base call keeps the shader from being bound with the texture of an
    // earlier call.
    if (texture == nullptr)
        return nullptr;

    // A hosted shader of another kind fails the cast; it gets no texture but is still bound by the
    // base.
    if (auto* textureShader = getTextureShader())
        pointIfDifferent (textureShader->texture, texture);

    return SurfaceComponent::getShader (context, geometry);
}

PALVO_DEFINE_STATIC_CLASS (TextureLayerBasedSurfaceComponent)

TextureLayerBasedSurfaceComponentClass::TextureLayerBasedSurfaceComponentClass()
    : CppClassOf ({ "SurfaceComponent", true, {},
                    { ZEK_VARIABLE (TextureLayerBasedSurfaceComponent, map, "OwnedPointer(TextureGenerator)", false,
                                    { { "default", juce::String ("=> '") + pluginClassNames::uniformTextureGenerator + " {\n"
                                                   "  color = {red = 1.0, green = 1.0, blue = 1.0, alpha = 1.0}\n"
                                                   "}" },
                                      { "displayInElementTree", "true" } }),
                      zek::VariableSpec { "Size2d(Real)", "scale", &accessShaderScale, false, { { "advanced", "true" } } },
                      zek::VariableSpec { "FrameWrapModes", "wrapModes", &accessShaderWrapModes, false, { { "advanced", "true" } } } } })
{
}

// The generated classes share one C++ type and one base class; what tells them apart is the
// "shader" parameter.
TextureLayerBasedSurfaceComponentClassGenerator::TextureLayerBasedSurfaceComponentClassGenerator()
    : DescribedGeneratedClassGenerator ("shader",
                                        { [] { return TextureLayerBasedSurfaceComponent::getStaticClass(); },
                                          [] () -> zek::Object* { return new TextureLayerBasedSurfaceComponent(); },
                                          {}, {} })
{
}

} // namespace palvo

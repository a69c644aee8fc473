/*
 * Gives a 2D renderer its neutral behaviour, so that a derived kind overrides just what it
 * changes: no scene target, no part in a pass, no depth buffer, normal blending. What remains
 * answers questions about the renderer's place in the element tree. A child asks which canvas it
 * lies in, and the answer comes from searching the ancestors; the visibility of the two lists
 * depends on their content and on the parent.
 */
#include "PalvoSDK/Layer/TextureRenderer.h"

#include "PalvoSDK/Graphics/BlendingMode.h"
#include "PalvoSDK/Layer/Compo.h"
#include "PalvoSDK/Layer/Texture/TextureLayer.h"
#include "PalvoSDK/StaticClass.h"
#include "Zek/Core/ObjectCast.h"

namespace palvo
{

TextureRenderer::TextureRenderer() : opacity (1.0)
{
    opacity.setParent (this);
    modifiers.setParent (this);
    lastInputTexture.setParent (this);
}

TextureRenderer::~TextureRenderer() = default;

//==============================================================================
void TextureRenderer::setTarget (SceneTarget*)
{
}

void TextureRenderer::collectSceneTargets (SceneTargetSet&, bool, zek::VariableDependenciesDeclarator&)
{
}

bool TextureRenderer::isRenderedBy (LayerInterpreter&)
{
    return false;
}

bool TextureRenderer::usesDepthBuffer()
{
    return false;
}

Box2d TextureRenderer::computeBoundingBox (const Box2d& canvasBox)
{
    return canvasBox;
}

void TextureRenderer::drawTexture (GraphicsRenderer&, const TextureGenerationResult&, double)
{
}

juce::int64 TextureRenderer::getBlendingMode() const
{
    return BlendingMode::normal;
}

//==============================================================================
juce::Colour TextureRenderer::getDisplayColour() const
{
    return juce::Colour (120, 140, 255);
}

Canvas* TextureRenderer::getCanvasOfChild (zek::Object& child)
{
    // The test is on the address of the list itself, so an element held by the list does not match
    // it.
    if (&child == &modifiers)
    {
        auto* layer = zek::findAncestorOfType<TextureLayer> (*this, -1);
        return layer != nullptr ? layer->getGenerator() : nullptr;
    }

    auto* compo = zek::findAncestorOfType<Compo> (*this, -1);
    return compo != nullptr ? &compo->rasterizer : nullptr;
}

bool TextureRenderer::isVariableVisible (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const
{
    const zek::ObjectOwnedVector* list = &variable == &modifiers ? static_cast<const zek::ObjectOwnedVector*> (&modifiers)
                                        : &variable == &tools ? static_cast<const zek::ObjectOwnedVector*> (&tools) : nullptr;

    if (list != nullptr)
    {
        // Declared before the list is read, so that an answer given for an empty list can be
        // revised once it gains an element. The const_cast is there for the call's signature; the
        // list is not modified here.
        declarator.declareDependency (const_cast<zek::ObjectOwnedVector&> (*list));
        // An empty list directly under a texture layer is hidden, while the same empty list under
        // another texture renderer stays visible.
        return ! list->isEmpty() || dynamic_cast<TextureRenderer*> (getParentElement()) != nullptr;
    }

    return DefaultCanvasProvider<AnnotatedElement>::isVariableVisible (variable, declarator);
}

//==============================================================================
PALVO_DEFINE_STATIC_CLASS (TextureRenderer)

TextureRendererClass::TextureRendererClass()
    : CppClassOf ({ "AnnotatedElement", true, { { "friendlyName", "\"2D Renderer\"" }, { "mainValue", "\"opacity\"" } },
                    { ZEK_VARIABLE (TextureRenderer, opacity, "Percentage", false, { { "default", "1.0" }, { "oftenAnimated", "true" } }),
                      ZEK_VARIABLE (TextureRenderer, modifiers, "OwnedVector(TextureModifier)", false) } })
{
}

} // namespace palvo

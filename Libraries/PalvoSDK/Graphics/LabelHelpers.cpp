/*
 * Prepares text generators, draws their textures as labels, and draws scaled helper meshes. The
 * generator's settings are found at run time by variable name or class name, and a setting whose
 * lookup finds nothing of the expected type is skipped. A generator set up once by
 * createLabelTextGenerator can serve many drawLabel calls, each of which rewrites its colour and
 * text before asking for a texture. Drawing happens outside the camera, and the camera, depth and
 * blending changes are undone before drawLabel returns.
 */
#include "PalvoSDK/Graphics/LabelHelpers.h"

#include "Graphics/Type/GeometryType.h"
#include "PalvoSDK/Element/Element.h"
#include "PalvoSDK/Graphics/Geometry/SurfaceSide.h"
#include "PalvoSDK/Graphics/GraphicsRenderer.h"
#include "PalvoSDK/Graphics/GraphicsStandardResources.h"
#include "PalvoSDK/Graphics/Texture/Texture.h"
#include "PalvoSDK/LayerServices.h"
#include "PalvoSDK/PluginClassNames.h"
#include "PalvoSDK/Type/Canvas.h"
#include "PalvoSDK/Type/Font.h"
#include "PalvoSDK/Type/ImageResolution.h"
#include "Zek/Atomic/Boolean.h"
#include "Zek/Atomic/Enumeration.h"
#include "Zek/Atomic/StringObject.h"
#include "Zek/Core/Class.h"
#include "Zek/Core/ObjectSpaceBase.h"
#include "Zek/Pointer/ObjectSharedPointer.h"
#include "Zek/Standard/ColorWithAlpha.h"
#include "Zek/Standard/StandardEnumerations.h"

#include <glm/gtc/matrix_transform.hpp>

namespace palvo
{

namespace
{
    template <class ValueType>
    ValueType* findLabelVariable (zek::Object& generator, const char* name)
    {
        // The cast gives null both for a missing variable and for one of another type, so callers
        // need a single check.
        return dynamic_cast<ValueType*> (generator.findVariable (name));
    }

    template <class ValueType>
    ValueType* findLabelVariableOfClass (zek::Object& generator, const char* className)
    {
        auto* cls = zek::findClass (className);
        return cls != nullptr ? dynamic_cast<ValueType*> (generator.findVariableOfClass (cls)) : nullptr;
    }
}

Element* createLabelTextGenerator (zek::ObjectSharedPointer& holder, zek::ObjectSpaceBase& space, Engine* engine, int size)
{
    auto* cls = zek::findClass (pluginClassNames::textTextureGenerator);
    // The size is checked before anything is created, which bounds the texture: 1024 gives 20480
    // by 1024 pixels. A refused size still reaches the holder below and empties it.
    auto* made = (cls != nullptr && size > 0 && size <= maxLabelTextSize) ? cls->createObject (nullptr) : nullptr;
    auto* generator = dynamic_cast<Element*> (made);

    if (generator == nullptr && made != nullptr)
    {
        // Made by its class, counted at 0: a reference taken and given back destroys it.
        made->addReference();
        made->releaseReference();
    }

    // The holder's reference keeps the generator; the one it held before is released.
    holder.set (generator, true);

    if (generator == nullptr)
        return nullptr;

    if (auto* resolution = findLabelVariable<ImageResolution> (*generator, "resolution"))
        resolution->setPixelSize (20 * size, size);

    if (auto* font = findLabelVariableOfClass<Font> (*generator, "Font"))
        font->size.setValue (size);

    if (auto* outline = findLabelVariable<zek::Boolean> (*generator, "outline"))
        outline->setValue (true);

    if (auto* justification = findLabelVariableOfClass<zek::Enumeration> (*generator, "Justification"))
        justification->setValue (zek::Justification::topLeft);

    if (generator->getSpace() != &space)
        generator->attach (&space, generator->getClass(), generator->getParent());

    generator->cacheEngineContexts (engine);
    return generator;
}

void drawLabel (zek::Object* generator, GraphicsRenderer& renderer, const glm::vec3& position, const juce::String& text,
                const glm::vec4& colour)
{
    if (generator == nullptr)
        return;

    // Colour and text have to be written before the texture is generated below, since the
    // generator takes them from these variables.
    if (auto* textColor = findLabelVariable<zek::ColorWithAlpha> (*generator, "textColor"))
        textColor->setRGBA (colour.r, colour.g, colour.b, colour.a);

    if (auto* textValue = findLabelVariable<zek::StringObject> (*generator, "text"))
        textValue->setValue (text);

    // A null result passes through the cast as null, so a failed generation ends at the check
    // below, before any renderer state has changed.
    auto* texture = dynamic_cast<Texture*> (layerservices::generateTexture.callOr (nullptr, *generator));
    auto* canvas = dynamic_cast<Canvas*> (generator);

    if (texture == nullptr || canvas == nullptr)
        return;

    auto labelPosition = position;
    // Remembered here because the renderer no longer reports being inside once the camera is left;
    // the end of the function needs the earlier answer.
    const bool leftCamera = renderer.isInsideCamera();

    if (leftCamera)
    {
        const auto projected = renderer.getModelViewProjectionWindowMatrix() * glm::vec4 (position, 1.0f);

        // A position on the camera's plane has no image on screen.
        if (projected.w == 0.0f)
            return;

        // The perspective divide: (2, 1, 4, 4) becomes (0.5, 0.25, 1).
        labelPosition = glm::vec3 (projected) / projected.w;
        renderer.leaveCamera();
    }

    const auto target = renderer.getTargetResolution();
    const auto extents = renderer.getWindowMatrix() * glm::vec4 ((float) target.x, (float) target.y, 1.0f, 1.0f);
    // Normalised coordinates span two units across the target, so half its size is the pixels per
    // unit. The absolute value keeps a mirrored window matrix from giving a negative count.
    const auto halfWidth = (int) (std::abs (extents.x) / 2.0f);
    const auto halfHeight = (int) (std::abs (extents.y) / 2.0f);
    const auto resolution = canvas->getResolution();

    // A target (or window) too small to hold a pixel would scale the label without bound.
    if (halfWidth > 0 && halfHeight > 0)
    {
        // With an identity window, a 1920 by 1080 target has halves of 960 and 540, so a 400 by 20
        // label scales to about 0.417 by 0.037.
        const glm::vec3 scale (resolution.x / (float) halfWidth, resolution.y / (float) halfHeight, 1.0f);

        renderer.pushDepthState (false, true);
        renderer.pushBlendingMode (GraphicsRenderer::normalBlending);

        // When beginDraw refuses, endDraw is skipped with the quad, but the two pops below still
        // run and keep the stacks balanced.
        if (renderer.beginDraw (&renderer.getTextureColorizer (texture, 1.0), nullptr))
        {
            // Moves down by the label's scaled height and 0.001 in depth: (0.5, 0.25, 0.9) with a
            // height of 0.037 gives (0.5, 0.213, 0.899).
            const glm::vec3 corner (labelPosition.x, labelPosition.y - scale.y, labelPosition.z - 0.001f);
            // The quad is scaled first and then translated, so the corner itself stays unscaled.
            renderer.pushWindowMatrix (glm::scale (glm::translate (glm::mat4 (1.0f), corner), scale));
            renderer.drawQuad();
            renderer.popWindowMatrix();
            renderer.endDraw();
        }

        renderer.popBlendingMode();
        renderer.popDepthState();
    }

    // Also reached when the target was too small to draw on, so the caller gets its camera back
    // either way.
    if (leftCamera)
        renderer.enterCamera();
}

glm::vec4 getLabelTextColour (const zek::Color& colorLabel)
{
    if (colorLabel.isBlack())
        return glm::vec4 (1.0f);

    return { (float) colorLabel.red.getValue(), (float) colorLabel.green.getValue(), (float) colorLabel.blue.getValue(), 1.0f };
}

bool drawHelperMesh (GraphicsRenderer& renderer, zek::Class* cls, float scale)
{
    auto* resources = renderer.getStandardResources();
    auto* geometry = resources != nullptr ? resources->getHelperGeometry (cls) : nullptr;

    // Missing resources and a missing mesh both end here, before the model matrix is pushed.
    if (geometry == nullptr)
        return false;

    // Multiplied onto the current model matrix, so the mesh grows about the origin the caller has
    // placed, not the world's.
    renderer.pushModelMatrix (glm::scale (glm::mat4 (1.0f), glm::vec3 (scale)));
    renderer.renderGeometry (renderer.getUniformColorizer ({ 0.8f, 0.8f, 0.8f, 0.8f }), *geometry,
                             graphics::GeometryType::triangles, nullptr, SurfaceSide::front);
    renderer.popModelMatrix();
    return true;
}

} // namespace palvo

// Loads arbitrary State text (a document's placements, texture renderers, texture layers and
// modifiers, in their current and older forms) into the 2D and 3D placements, the scale pointer, the
// texture renderers, the texture layer and the depth settings, then uses them as the renderers do:
// their matrices, transforms, scale factors, the canvas a linked placement extracts, round trips of
// their own matrices and their bounding boxes. The first byte of the input picks the class; the rest
// is the State text. Whatever the text says, nothing reads out of bounds, every loop ends, and an
// extracted canvas never divides by a scale of nothing.

#include "SdkFuzzSupport.h"

#include "PalvoSDK/Layer/Geometry/Placement3d.h"
#include "PalvoSDK/Layer/SingleTextureRenderer.h"
#include "PalvoSDK/Layer/Texture/GroupTextureRenderer.h"
#include "PalvoSDK/Layer/Texture/Parametric2dPlacement.h"
#include "PalvoSDK/Layer/Texture/Single3dTextureRenderer.h"
#include "PalvoSDK/Layer/Texture/TextureLayer.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/State.h"

#include <cmath>
#include <cstdlib>

namespace
{
    const char* const classNames[] =
    {
        "Parametric2dPlacement", "Placement2dScaleOwnedPointer", "ScaleFactorPlacement2dScale", "SizePlacement2dScale",
        "PositionOrientation3dPlacement", "PositionOrientationSize3dPlacement", "PositionTargetRoll3dPlacement",
        "TargetOrientationDistance3dPlacement", "Placement3dTarget", "SingleTextureRenderer", "GroupTextureRenderer",
        "Single3dTextureRenderer", "TextureLayer", "RendererDepthSettings",
    };

    /** A placement as the renderers use it: its matrix and transform, its scale, its own matrix set
        back, the points it contains. */
    void usePlacement2d (palvo::Placement2d& placement)
    {
        const auto matrix = placement.getMatrix();
        juce::ignoreUnused (placement.getTransform(), placement.getScaleFactor(), placement.containsPoint ({ 0.5f, 0.5f, 0.0f }));

        if (auto* parametric = dynamic_cast<palvo::Parametric2dPlacement*> (&placement))
        {
            // The canvas of its children, linked or not, is read without dividing by nothing.
            const auto aspect = parametric->getAspectRatio();
            const auto scale = parametric->getLinkedPlacement() != nullptr ? parametric->getLinkedPlacement()->getScaleFactor()
                                                                           : glm::vec2 (1.0f);

            if ((scale.x == 0.0f || scale.y == 0.0f) && aspect != 1.0)
                std::abort();

            juce::ignoreUnused (parametric->snapPositionToPixels ({ 0.25f, 0.75f }), parametric->computeLocalMatrix());
            parametric->setFromMatrix (matrix);
            juce::ignoreUnused (parametric->getMatrix());
        }
    }

    void usePlacement3d (palvo::Placement3d& placement)
    {
        const auto matrix = placement.getMatrix();
        juce::ignoreUnused (placement.isMirrored(), placement.isAxisAligned());
        placement.setFromMatrix (matrix);
        placement.setPosition ({ 1.0f, 2.0f, 3.0f });
        juce::ignoreUnused (placement.getMatrix());
    }

    void useRenderer (palvo::TextureRenderer& renderer)
    {
        const auto box = renderer.computeBoundingBox (palvo::Box2d (palvo::Box2d::Initial::unit));
        juce::ignoreUnused (box, renderer.usesDepthBuffer());
        palvo::SceneTargetSet targets;
        zek::IgnoreVariableDependenciesDeclarator ignored;
        renderer.collectSceneTargets (targets, true, ignored);
        zek::SuccessStatus status;
        juce::ignoreUnused (renderer.checkStatus (status));

        if (auto* single = dynamic_cast<palvo::SingleTextureRenderer*> (&renderer))
        {
            if (auto* placement = single->placement.get())
                usePlacement2d (*placement);

            glm::vec3 anchor;
            juce::ignoreUnused (single->getAnchor (glm::mat4 (1.0f), anchor), single->getBoundingBox());
        }

        if (auto* group = dynamic_cast<palvo::GroupTextureRenderer*> (&renderer))
            for (int i = 0; i < group->renderers.getNumElements(); ++i)
                if (auto* child = group->renderers.getTypedElement (i))
                    useRenderer (*child);

        if (auto* plane = dynamic_cast<palvo::Single3dTextureRenderer*> (&renderer))
        {
            juce::ignoreUnused (plane->computeModelMatrix ({ 1920.0f, 1080.0f }));

            if (auto* placement = plane->placement.get())
                usePlacement3d (*placement);
        }
    }

    void useLoadedObject (zek::Object& object)
    {
        if (auto* placement = dynamic_cast<palvo::Placement2d*> (&object))
            usePlacement2d (*placement);

        if (auto* placement = dynamic_cast<palvo::Placement3d*> (&object))
            usePlacement3d (*placement);

        if (auto* renderer = dynamic_cast<palvo::TextureRenderer*> (&object))
            useRenderer (*renderer);

        if (auto* layer = dynamic_cast<palvo::TextureLayer*> (&object))
        {
            juce::ignoreUnused (layer->getBoundingBox(), layer->findVariable ("opacity"), layer->findVariable ("blendingMode"));

            if (auto* renderer = layer->getRenderer())
            {
                // A layer's stored opacity keeps its renderer's within [0, 1].
                if (! (renderer->opacity.getValue() >= 0.0 && renderer->opacity.getValue() <= 1.0))
                    std::abort();

                useRenderer (*renderer);
            }
        }

        if (auto* pointer = dynamic_cast<palvo::Placement2dScaleOwnedPointer*> (&object))
            if (auto* scale = pointer->get())
                juce::ignoreUnused (scale->getScaleFactor());
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    palvo::fuzz::initialiseSdkObjectModelOnce();
    return palvo::fuzz::loadListedObject (data, size, classNames, false, palvo::fuzz::LoadedObjectUse::andItsCopy, useLoadedObject);
}

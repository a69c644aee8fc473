/*
 * Implements what LED screens share and leaves pixel pitch and light shader to concrete kinds.
 * Each pre-update ties `resolution` to the current source's canvas; the status check then compares
 * that resolution with the source's pixel size. Geometry questions are answered from
 * `geometryGenerator`, so a new screen has no shape until one is set. The texture that lights a
 * simulated stage comes from the source through a pipeline renderer, with a white texture as the
 * fallback.
 */
#include "PalvoSDK/Project/Stage/LedScreen.h"

#include "PalvoSDK/Graphics/Geometry/SurfaceSide.h"
#include "PalvoSDK/Graphics/GraphicsRenderer.h"
#include "PalvoSDK/Graphics/GraphicsStandardResources.h"
#include "PalvoSDK/Project/Pipeline/ContentArea.h"
#include "PalvoSDK/Project/Pipeline/Pipeline.h"
#include "PalvoSDK/Project/Pipeline/PixelizedTexture.h"
#include "PalvoSDK/StaticClass.h"
#include "Zek/Standard/Rational.h"

namespace palvo
{

LedScreen::LedScreen()
{
    resolution.setParent (this);
    geometryGenerator.setParent (this);
}

LedScreen::~LedScreen() = default;

// The canvas is handed over again at each pre-update, ahead of the base step, so a source changed
// since the last frame counts before StageDisplay does its own work.
bool LedScreen::preUpdate (FrameInformation& frame)
{
    resolution.setSourceCanvas ("Content Resolution", source.getSourceCanvas());
    return StageDisplay::preUpdate (frame);
}

// The first problem found ends the check, so StageDisplay's check runs only when this class has
// nothing to report. The zero test must stay ahead of the ratios, which divide by the content's
// sides.
bool LedScreen::checkStatus (zek::SuccessStatus& status)
{
    if (source.get() == nullptr)
    {
        status.setError ("No source: cannot determine resolution");
        return false;
    }

    const auto content = source.getSourcePixelSize();

    if (content.x == 0 || content.y == 0)
    {
        status.setError ("Empty resolution");
        return false;
    }

    // An inherited resolution follows the source's canvas, so only a size set on the screen itself
    // is compared with the content.
    if (resolution.preset.getValue() == imageResolutionPresets::inheritedResolution)
        return StageDisplay::checkStatus (status);

    // The screen may show its content at a small exact ratio on each side (1:1, 2:1, 3:2...).
    const auto screenWidth = resolution.width.getValue();
    const auto screenHeight = resolution.height.getValue();

    // Reduces screen over content and accepts terms up to 4: 1920 over 1280 gives 3/2 and passes,
    // 1920 over 1024 gives 15/8 and fails.
    const auto isSmallRatio = [] (juce::int32 screen, juce::int32 shown)
    {
        juce::int32 numerator = 0, denominator = 1;
        zek::Rational (screen, shown).getReduced (numerator, denominator);
        return numerator <= 4 && denominator <= 4;
    };

    // The sides are tested apart, so 2:1 across with 1:1 down is accepted.
    if (! isSmallRatio (screenWidth, content.x) || ! isSmallRatio (screenHeight, content.y))
    {
        status.setWarning ("Resolution mismatch: content is " + juce::String (content.x) + "x" + juce::String (content.y)
                           + ", screen is " + juce::String (screenWidth) + "x" + juce::String (screenHeight));
        return false;
    }

    return StageDisplay::checkStatus (status);
}

// Without a source the cast gives null, so the screen falls back to the base name.
juce::String LedScreen::getDefaultName() const
{
    if (dynamic_cast<ContentArea*> (const_cast<PipelineSourceWeakPointer&> (source).get()) != nullptr)
        return "Led " + source.toString();

    return StageDisplay::getDefaultName();
}

void LedScreen::declareVariableDependencies (zek::VariableDependenciesDeclarator& declarator) const
{
    auto& shown = const_cast<PipelineSourceWeakPointer&> (source);
    declarator.declareDependency (shown);

    // Declaring the pointer alone covers a switch to another target; this adds what the present
    // target itself depends on.
    if (auto* target = shown.get())
        target->declareVariableDependencies (declarator);

    StageDisplay::declareVariableDependencies (declarator);
}

Geometry* LedScreen::getGeometry()
{
    return getGeometryOf (geometryGenerator);
}

int LedScreen::getSide()
{
    return SurfaceSide::both;
}

juce::int64 LedScreen::getGeometryVersion()
{
    return getGeometryVersionOf (geometryGenerator);
}

Canvas* LedScreen::getCanvasOfChild (zek::Object&)
{
    return this;
}

glm::vec2 LedScreen::getResolution() const
{
    return { (float) resolution.width.getValue(), (float) resolution.height.getValue() };
}

// The object returned is a member of the pipeline's parameters: the pipeline keeps it, and callers
// must not delete it.
zek::Object* LedScreen::getRenderingParameters()
{
    auto* pipeline = findPipeline (*this);
    return pipeline != nullptr ? &pipeline->parameters.defaultProcessorQuality : nullptr;
}

Geometry* LedScreen::getGeometry (glm::mat4& placementMatrix)
{
    placementMatrix = getPlacementMatrix();
    return getGeometry();
}

Texture* LedScreen::getLightTexture (GraphicsRenderer& renderer, PipelineRenderer* pipelineRenderer)
{
    auto* texture = pipelineRenderer != nullptr ? source.getSourceTexture (*pipelineRenderer, true) : nullptr;

    if (texture == nullptr)
    {
        auto* resources = renderer.getStandardResources();
        return resources != nullptr ? &resources->getWhiteTexture() : nullptr;
    }

    // The pixel grid is a preview aid: the light takes the pixels' colours without it.
    auto* reached = texture;

    // Unwraps decorators from the outside in. It stops at a pixelized texture, or ends with null
    // when a texture that decorates nothing is reached, in which case no grid is changed.
    while (reached != nullptr && dynamic_cast<PixelizedTexture*> (reached) == nullptr)
    {
        auto* decorator = dynamic_cast<DecoratorTexture*> (reached);
        reached = decorator != nullptr ? decorator->texture.get() : nullptr;
    }

    if (auto* pixelized = dynamic_cast<PixelizedTexture*> (reached))
        pixelized->displayPixelEdges.setValue (false);

    // The outermost texture is returned, not the one reached inside, so the decorators around the
    // pixelized texture still apply.
    return texture;
}

void LedScreen::setGeometryGenerator (GeometryGenerator* generator)
{
    geometryGenerator.set (generator, true);
}

PALVO_DEFINE_STATIC_CLASS (LedScreen)

LedScreenClass::LedScreenClass()
    : CppClassOf ({ "StageDisplay", true, { { "nameForFriendlyNames", "\"Led\"" } },
                    { ZEK_VARIABLE (LedScreen, resolution, "InheritableImageResolution", false) } })
{
}

} // namespace palvo

/*
 * Derives the size and texture shown from an outside source and an optional extractor. A new
 * source size reaches `sourceCanvas` through variableChanged; updateResolution then computes the
 * extracted size and offers it to `resolution`, whose change in turn signals the canvas users.
 * Producing a texture follows the same path: the source's texture is passed on as it is, or
 * wrapped in `extractedTexture` when the extractor's matrix is not the identity.
 */
#include "PalvoSDK/Layer/Texture/ExternalResolutionTextureGenerator.h"

#include "PalvoSDK/Layer/Texture/TextureGenerationResult.h"
#include "PalvoSDK/StaticClass.h"
#include "Zek/Core/Accessor.h"

#include <cmath>

namespace palvo
{

//==============================================================================
ExternalResolutionTextureGenerator::ExternalResolutionTextureGenerator()
{
    sourceResolution.setParent (this);
    extractor.setParent (this);
    // Lets changes inside the placement count as changes of `extractor`, which variableChanged
    // answers by refreshing the resolution.
    extractor.setFlag (zek::Object::propagateChildrenChanges);
    resolution.setParent (this);
    sourceCanvas.setParent (this);
    extractedTexture.setParent (this);
}

ExternalResolutionTextureGenerator::~ExternalResolutionTextureGenerator() = default;

void ExternalResolutionTextureGenerator::setSourceResolution (int width, int height)
{
    const zek::VolatileTransactionScope automatic (*this);
    sourceResolution.width.setValue (width);
    sourceResolution.height.setValue (height);
    // On the rendering service's thread variableChanged may already have refreshed after the width
    // alone; this call works with both sides set, and also serves the other threads, where
    // variableChanged does not refresh.
    updateResolution();
}

void ExternalResolutionTextureGenerator::setSourceResolution (const zek::PixelSize& size)
{
    setSourceResolution (size.width.getValue(), size.height.getValue());
}

void ExternalResolutionTextureGenerator::updateResolution()
{
    // Set before the offer further down, because a resolution takes an offered size only while it
    // inherits.
    resolution.preset.setValue (imageResolutionPresets::inheritedResolution);

    if (hasFlag (zek::Object::defaultInstance))
        return;

    auto* placement = getExtractor();
    const auto scale = placement != nullptr ? placement->getScaleFactor() : glm::vec2 (1.0f, 1.0f);
    auto* cls = getClass();
    const auto friendlyName = cls != nullptr ? cls->getName() : juce::String();
    auto name = friendlyName + " Resolution";

    // Only scaling counts: an extractor that merely shifts the picture keeps the plain name.
    if (scale.x != 1.0f || scale.y != 1.0f)
        name = "Extracted " + name;

    // The extractor canvas answers (0, 0) for an empty extract; a size that is no number counts as 0.
    const auto extracted = ExtractorCanvas::getResolution();
    // Rounds half up: 359.64 gives 360 and 0.4 gives 0. The finite test must precede the cast,
    // since converting a NaN or an infinity to an integer is undefined.
    const auto round = [] (float side) { return std::isfinite (side) && side > 0.0f ? (juce::int32) (side + 0.5f) : 0; };
    const zek::PixelSize size (round (extracted.x), round (extracted.y));
    resolution.setSource (name, this, size);

    // An offered size with a zero side is not taken over: the source (or the extract) is empty, and
    // so is what the generator shows.
    if ((size.width.getValue() == 0 || size.height.getValue() == 0)
         && (resolution.width.getValue() != 0 || resolution.height.getValue() != 0))
        resolution.setSize (0, 0);
}

//==============================================================================
bool ExternalResolutionTextureGenerator::produceTexture (TextureGenerationResult& result)
{
    // Filled apart from the caller's result, which stays as it was when produceSourceTexture
    // returns false.
    TextureGenerationResult local;
    local.canvas = &sourceCanvas;

    if (! produceSourceTexture (local))
        return false;

    result = local;

    if (auto* placement = getExtractor(); placement != nullptr && ! isIdentityMatrix (placement->getMatrix()))
    {
        // Only a moving extractor needs a texture to wrap; otherwise a null one is passed on and
        // the call still succeeds.
        if (local.texture == nullptr)
            return false;

        extractedTexture.setTexture (local.texture, DecoratorTexture::ImportHelpers::no);
        extractorTransform = placement->getTransform();
        extractedTexture.transform.set (extractorTransform.get(), true);
        result.texture = &extractedTexture;
    }

    // Replaces the source canvas set above, so that readers measure the texture by the extracted
    // resolution.
    result.canvas = this;
    return true;
}

glm::vec2 ExternalResolutionTextureGenerator::getResolution() const
{
    return { (float) resolution.width.getValue(), (float) resolution.height.getValue() };
}

bool ExternalResolutionTextureGenerator::isExtractorChild (const zek::Object& child) const
{
    return &child == &extractor || child.isDescendantOf (extractor, true);
}

Canvas* ExternalResolutionTextureGenerator::getCanvasOfChild (zek::Object& child)
{
    // The extractor is measured against the whole source. Measured against the generator, whose
    // resolution follows from the extractor's scale, the two would depend on each other.
    return isExtractorChild (child) ? &sourceCanvas : ExtractorCanvas::getCanvasOfChild (child);
}

Canvas* ExternalResolutionTextureGenerator::getSecondCanvasOfChild (zek::Object& child)
{
    return isExtractorChild (child) ? &sourceCanvas : ExtractorCanvas::getSecondCanvasOfChild (child);
}

void ExternalResolutionTextureGenerator::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    // Done before updateResolution below, which works out the extracted size from this canvas.
    if (&variable == &sourceResolution)
        sourceCanvas.resolution = { (float) sourceResolution.width.getValue(), (float) sourceResolution.height.getValue() };

    if ((&variable == &extractor || &variable == &sourceResolution) && isRunningInRenderingService())
        updateResolution();
    else if (&variable == &resolution)
        signalCanvasChanged();

    ExtractorCanvas::variableChanged (variable, changedObject);
}

void ExternalResolutionTextureGenerator::postUpdate (FrameInformation& frame)
{
    // Repeated after each update, which also catches extractor changes made off the rendering
    // service's thread, where variableChanged skips the refresh.
    updateResolution();
    ExtractorCanvas::postUpdate (frame);
}

//==============================================================================
PALVO_DEFINE_STATIC_CLASS (ExternalResolutionTextureGenerator)

ExternalResolutionTextureGeneratorClass::ExternalResolutionTextureGeneratorClass()
    : CppClassOf ({ "TextureGenerator", true, {},
                    { ZEK_VARIABLE (ExternalResolutionTextureGenerator, sourceResolution, "PixelSize", true, { { "advanced", "true" } }),
                      ZEK_VARIABLE (ExternalResolutionTextureGenerator, extractor, "OwnedPointer(Placement2d)", false,
                                    { { "default", "=> 'Parametric2dPlacement { anchor={x=0.0,y=0.0}, position={x=0.0,y=0.0}, "
                                                   "scale={stretch = true, size = {width=1.0,height=1.0,linked=true}} }" },
                                      { "propagateChildrenChanges", "true" }, { "advanced", "true" } }),
                      ZEK_VARIABLE (ExternalResolutionTextureGenerator, resolution, "InheritableImageResolution", true,
                                    { { "default", "{preset=\"inheritedResolution\",width=0, height=0}" } }) } })
{
}

} // namespace palvo

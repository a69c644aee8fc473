#pragma once

#include "PalvoSDK/Graphics/Texture/ExtractedTexture.h"
#include "PalvoSDK/Layer/Placement2d.h"
#include "PalvoSDK/Layer/Texture/ExtractorCanvas.h"
#include "PalvoSDK/Layer/Texture/SimpleCanvas.h"
#include "PalvoSDK/Layer/TextureGenerator.h"
#include "PalvoSDK/Type/ImageResolution.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"
#include "Zek/Standard/PixelSize.h"

#include <memory>

namespace palvo
{

//==============================================================================
/**
    A generator that shows an outside source (a camera, a video input, a picture of another
    program) at the source's own resolution, optionally through an `extractor` placement that keeps
    a part of it. The kind learns the source's size and calls setSourceResolution; the read-only
    `sourceResolution` records it, `sourceCanvas` (a plain canvas of that resolution, no size) is
    the source canvas, and the read-only `resolution` always equals the extracted resolution (the
    source's times the extractor's scale, rounded), named after the generator's class ("<friendly
    name> Resolution", "Extracted <friendly name> Resolution" when the extractor scales). A scale of
    zero, or a source of zero size, gives a 0 × 0 resolution: no pass renders at it.

    Abstract: the kind fills the source texture (produceSourceTexture); an extractor that is not the
    identity shows it through `extractedTexture`. Its changes are atomic. Rendering thread.
*/
class ExternalResolutionTextureGenerator : public ExtractorCanvas<TextureGenerator>
{
public:
    ExternalResolutionTextureGenerator();
    ~ExternalResolutionTextureGenerator() override;

    zek::PixelSize sourceResolution;
    zek::OwnedPointer<Placement2d> extractor;
    InheritableImageResolution resolution;

    /** The canvas of the source: its resolution is `sourceResolution`, its size (0, 0). */
    SimpleCanvas sourceCanvas;
    /** The source read through the extractor's transform, when the extractor moves it. */
    ExtractedTexture extractedTexture;

    //==============================================================================
    /** The placement held by `extractor`, or null. */
    Placement2d* getExtractor() const override                      { return extractor.get(); }
    /** `sourceCanvas`. */
    Canvas* getSourceCanvas() const override                        { return const_cast<SimpleCanvas*> (&sourceCanvas); }
    /** Fills result (whose canvas is the source canvas) with the source's texture; whether there is one. */
    virtual bool produceSourceTexture (TextureGenerationResult& result) = 0;

    /** For the kinds: the source's size in pixels. Sets `sourceResolution` (width, then height, each
        notified) and updates `resolution`, in one volatile transaction (no undo step). */
    void setSourceResolution (int width, int height);
    void setSourceResolution (const zek::PixelSize& size);

    /** Forces the preset "inheritedResolution" and offers `resolution` the extracted resolution
        under its name. Nothing beyond the preset on a class's default instance. */
    void updateResolution();

    //==============================================================================
    /** The source texture, read through the extractor when it is not the identity; the result's
        canvas is the generator. False when the source gives nothing, or when it gives no texture
        while the extractor moves it. */
    bool produceTexture (TextureGenerationResult& result) override;

    /** No physical size: (0, 0). */
    glm::vec2 getSize() const override                              { return {}; }
    /** `resolution`'s width and height. */
    glm::vec2 getResolution() const override;

    /** `sourceCanvas` for the extractor and what lies in it; else the generator's answers. */
    Canvas* getCanvasOfChild (zek::Object& child) override;
    Canvas* getSecondCanvasOfChild (zek::Object& child) override;

    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;
    /** updateResolution, then the element's. */
    void postUpdate (FrameInformation& frame) override;
    bool areChangesAtomic() const override                          { return true; }

    static zek::Class* getStaticClass() noexcept;

private:
    /** Keeps the extractor's transform alive while `extractedTexture` points at it. */
    std::shared_ptr<Transform2d> extractorTransform;

    bool isExtractorChild (const zek::Object& child) const;
};

//==============================================================================
/** The meta-class "ExternalResolutionTextureGenerator": abstract, base "TextureGenerator";
    `sourceResolution` (read-only), `extractor` (a parametric placement covering the whole source),
    `resolution` (read-only, inherited). */
class ExternalResolutionTextureGeneratorClass : public zek::CppClassOf<ExternalResolutionTextureGenerator,
                                                                       ExternalResolutionTextureGeneratorClass>
{ public: ExternalResolutionTextureGeneratorClass(); };

} // namespace palvo

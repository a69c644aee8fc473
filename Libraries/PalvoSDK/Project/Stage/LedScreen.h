#pragma once

#include "PalvoSDK/Graphics/GeometryBasedHitTestable.h"
#include "PalvoSDK/Layer/Geometry/GeometryGenerator.h"
#include "PalvoSDK/Project/Stage/StageDisplay.h"
#include "PalvoSDK/Type/Canvas.h"
#include "PalvoSDK/Type/ImageResolution.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"

namespace palvo
{

class LightShader;
class PipelineRenderer;
class Texture;

//==============================================================================
/**
    A stage display that emits the content it receives: its pixel `resolution` (following its
    source's canvas, "Content Resolution", unless a size is set) and the geometry generator that
    gives its shape, which a concrete screen sets (`geometryGenerator`, not saved, none when new).
    The screen is the canvas of everything below it: no size of its own here (a concrete screen
    answers getSize), `resolution` in pixels, the rendering quality of its pipeline. Its status
    tells a missing source, an empty source and a screen whose size is no small ratio of its
    content's. In a simulated stage it lights the stage with its content. Concrete screens are
    supplied by extensions. Abstract. Rendering thread, except editing.
*/
class LedScreen : public StageDisplay,
                  public Canvas,
                  public GeometryBasedHitTestable
{
public:
    LedScreen();
    ~LedScreen() override;

    InheritableImageResolution resolution;

    zek::OwnedPointer<GeometryGenerator> geometryGenerator;

    /** Points `resolution` at the source's canvas under the name "Content Resolution" (so that an
        inherited resolution follows it), then the element's pre-update. */
    bool preUpdate (FrameInformation& frame) override;
    /** An error without source ("No source: cannot determine resolution") or when the source's
        pixel size has a zero side ("Empty resolution"); a warning when `resolution` is set and a
        side's ratio to the content's, reduced, has a term over 4 ("Resolution mismatch: content is
        WxH, screen is wxh"); false in those cases, else the element's check. */
    bool checkStatus (zek::SuccessStatus& status) override;
    /** "Led " and the source's text when the source is a content area; else the element's. */
    juce::String getDefaultName() const override;
    /** `source`, what the source's target depends on, then the element's. */
    void declareVariableDependencies (zek::VariableDependenciesDeclarator& declarator) const override;

    /** The geometry of `geometryGenerator` for users outside a layer; null without a generator. */
    Geometry* getGeometry() override;
    /** Both sides. */
    int getSide() override;
    /** The changes of the `geometryGenerator` pointer, plus the generator's change count and
        166451 when there is one. */
    juce::int64 getGeometryVersion() override;

    /** The screen itself, for every child. */
    Canvas* getCanvasOfChild (zek::Object& child) override;

    // The canvas: its size is the concrete screen's.
    /** The width and height of `resolution`. */
    glm::vec2 getResolution() const override;
    zek::Object& asObject() override                    { return *this; }
    /** The `defaultProcessorQuality` of the parameters of the screen's pipeline; null without one. */
    zek::Object* getRenderingParameters() override;

    /** For the hit tests: getGeometry, placed by the matrix of `placement` (the identity without
        one). */
    Geometry* getGeometry (glm::mat4& placement) override;

    /** The texture that lights the stage for this screen: the white texture of the renderer's
        standard resources without a pipeline renderer or without a source texture, else the
        source's pixelized texture, whose pixel grid is switched off so the light carries none.
        Null only when there are no standard resources. */
    Texture* getLightTexture (GraphicsRenderer& renderer, PipelineRenderer* pipelineRenderer);

    /** The distance between the centres of two neighbouring pixels of the physical screen, in
        meters across and down. Shown to users; nothing here asks for it. */
    virtual glm::vec2 getPixelPitch() const = 0;
    /** The light this screen casts with texture (the screen keeps it), or null for none. */
    virtual LightShader* createLightShader (Texture& texture) = 0;

    /** Sets `geometryGenerator`, with a change. */
    void setGeometryGenerator (GeometryGenerator* generator);

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "LedScreen": abstract, base "StageDisplay", nameForFriendlyNames "Led"; resolution
    (InheritableImageResolution). */
class LedScreenClass : public zek::CppClassOf<LedScreen, LedScreenClass>
{ public: LedScreenClass(); };

} // namespace palvo

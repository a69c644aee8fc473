#pragma once

#include "PalvoSDK/Layer/Geometry/GeometryGenerator.h"
#include "PalvoSDK/Project/Stage/StageDisplay.h"
#include "PalvoSDK/Type/ImageResolution.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"

namespace palvo
{

class LightShader;
class PipelineRenderer;
class Texture;

//==============================================================================
/**
    A stage display that emits the content it receives: its pixel `resolution` (inherited from its
    source unless set) and the geometry generator that gives its shape, which a concrete screen
    sets (`geometryGenerator`, not saved, none when new). Concrete screens are supplied by
    extensions. Abstract. Rendering thread, except editing.
*/
class LedScreen : public StageDisplay
{
public:
    LedScreen();
    ~LedScreen() override;

    InheritableImageResolution resolution;

    zek::OwnedPointer<GeometryGenerator> geometryGenerator;

    /** The geometry of `geometryGenerator` for users outside a layer; null without a generator. */
    Geometry* getGeometry() override;
    /** Both sides. */
    int getSide() override;
    /** The changes of the `geometryGenerator` pointer, plus the generator's change count and
        166451 when there is one. */
    juce::int64 getGeometryVersion() override;

    /** The texture that lights the stage for this screen: the white texture of the renderer's
        standard resources without a pipeline renderer or without a source texture, else the
        source's pixelized texture, whose pixel grid is switched off so the light carries none.
        Null only when there are no standard resources. */
    Texture* getLightTexture (GraphicsRenderer& renderer, PipelineRenderer* pipelineRenderer);
    /** The light this screen casts with texture, kept by the screen; none here (concrete screens
        supply theirs). */
    virtual LightShader* createLightShader (Texture& /*texture*/)    { return nullptr; }

    /** Sets `geometryGenerator`, with a change. */
    void setGeometryGenerator (GeometryGenerator* generator);

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "LedScreen": abstract, base "StageDisplay", nameForFriendlyNames "Led"; resolution
    (InheritableImageResolution). */
class LedScreenClass : public zek::CppClassOf<LedScreen, LedScreenClass>
{ public: LedScreenClass(); };

} // namespace palvo

#pragma once

#include "PalvoSDK/Layer/Layer.h"
#include "PalvoSDK/Layer/LayerVectorScene.h"
#include "PalvoSDK/Layer/TextureGenerator.h"
#include "PalvoSDK/Layer/VideoRasterizer.h"
#include "PalvoSDK/Type/Canvas.h"
#include "Zek/Container/ObjectOwnedVector.h"

namespace palvo
{

//==============================================================================
/**
    A composition: a texture generator that draws its `layers` through its own `rasterizer`, which
    gives it its resolution, output quality and gamma. It is stored in a composition document
    (".compo", the extension of texture generators). The composition owns its layers, its rasterizer
    and its content layer, and keeps the light list that the pre-pass fills with the lights inside
    it. As far as it is built here it produces no texture.
*/
class Compo : public TextureGenerator, public CompoMarker
{
public:
    Compo();
    ~Compo() override;

    CompoVideoRasterizer rasterizer;
    zek::OwnedVector<Layer> layers;

    /** The layer that draws `layers` (a LayerVectorScene owned by the composition). */
    LayerVectorScene& getContentLayer() noexcept            { return *contentLayer; }
    /** The lights inside the composition, as the last pre-pass found them. */
    LightList& getLightList() noexcept                      { return lightList; }

    /** The rasterizer's resolution. */
    glm::vec2 getResolution() const override                { return rasterizer.getResolution(); }
    /** The rasterizer's size. */
    glm::vec2 getSize() const override                      { return rasterizer.getSize(); }
    /** The gamma of the rasterizer's quality. */
    graphics::GammaValue* getRenderingGammaValue() override { return &rasterizer.quality.gammaValue; }
    /** Nothing yet. */
    bool produceTexture (TextureGenerationResult&) override { return false; }

    static zek::Class* getStaticClass() noexcept;

private:
    std::unique_ptr<LayerVectorScene> contentLayer;
    LightList lightList;
};

/** The meta-class "Compo": base "TextureGenerator"; rasterizer (CompoVideoRasterizer), layers
    (OwnedVector(Layer)). */
class CompoClass : public zek::CppClassOf<Compo, CompoClass>
{ public: CompoClass(); };

} // namespace palvo

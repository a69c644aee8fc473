#include "PalvoSDK/Layer/Compo.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

Compo::Compo() : contentLayer (std::make_unique<LayerVectorScene>())
{
    rasterizer.setParent (this);
    layers.setParent (this);
    contentLayer->setParent (this);
}

Compo::~Compo()
{
    contentLayer.reset();
}

PALVO_DEFINE_STATIC_CLASS (Compo)

CompoClass::CompoClass()
    : CppClassOf ({ "TextureGenerator", false, {},
                    { ZEK_VARIABLE (Compo, rasterizer, "CompoVideoRasterizer", false),
                      ZEK_VARIABLE (Compo, layers, "OwnedVector(Layer)", false) } })
{
}

} // namespace palvo

#include "PalvoSDK/Layer/Compo.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

Compo::Compo()
{
    rasterizer.setParent (this);
    layers.setParent (this);
}

PALVO_DEFINE_STATIC_CLASS (Compo)

CompoClass::CompoClass()
    : CppClassOf ({ "TextureGenerator", false, {},
                    { ZEK_VARIABLE (Compo, rasterizer, "CompoVideoRasterizer", false),
                      ZEK_VARIABLE (Compo, layers, "OwnedVector(Layer)", false) } })
{
}

} // namespace palvo

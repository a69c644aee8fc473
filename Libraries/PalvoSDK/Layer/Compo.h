#pragma once

#include "PalvoSDK/Layer/Layer.h"
#include "PalvoSDK/Layer/TextureGenerator.h"
#include "PalvoSDK/Layer/VideoRasterizer.h"
#include "PalvoSDK/Type/Canvas.h"
#include "Zek/Container/ObjectOwnedVector.h"

namespace palvo
{

//==============================================================================
/**
    A composition: a texture generator that draws its `layers` through its own `rasterizer`, which
    gives it its resolution and output quality. It is stored in a composition document (".compo",
    the extension of texture generators). The composition owns its layers and its rasterizer.
*/
class Compo : public TextureGenerator, public CompoMarker
{
public:
    Compo();

    CompoVideoRasterizer rasterizer;
    zek::OwnedVector<Layer> layers;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "Compo": base "TextureGenerator"; rasterizer (CompoVideoRasterizer), layers
    (OwnedVector(Layer)). */
class CompoClass : public zek::CppClassOf<Compo, CompoClass>
{ public: CompoClass(); };

} // namespace palvo

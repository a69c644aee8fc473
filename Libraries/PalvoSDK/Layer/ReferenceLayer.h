#pragma once

#include "PalvoSDK/Layer/ReferenceLayerElement.h"

namespace palvo
{

//==============================================================================
/** A layer that draws another layer in its place (ReferenceLayerElement): the layer its
    `referencer` ("Referencer(Layer)") holds, shared or copied, drawn with the same interpreter
    whatever its own activation. It draws nothing without one, or when the walk comes back to it
    through a chain of references. Rendering thread. */
class ReferenceLayer : public ReferenceLayerElement<Layer>
{
public:
    ReferenceLayer();

    void render (GraphicsRenderer& graphicsRenderer, LayerInterpreter& interpreter) override;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "ReferenceLayer": base "Layer", creatableInteractively false,
    canShareReferences true; referencer (Referencer(Layer)). */
class ReferenceLayerClass : public zek::CppClassOf<ReferenceLayer, ReferenceLayerClass>
{ public: ReferenceLayerClass(); };

} // namespace palvo

#pragma once

#include "PalvoSDK/Layer/Layer.h"

namespace palvo
{

//==============================================================================
/** A 3D layer that draws nothing: a place in a scene that other layers hang from (an empty node of
    an imported scene). */
class NullLayer : public Layer
{
public:
    NullLayer();

    /** 3D content (a position in 3D). */
    void collectContentKinds (bool& has2dContent, bool& has3dContent) override;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "NullLayer": base "Layer". */
class NullLayerClass : public zek::CppClassOf<NullLayer, NullLayerClass>
{ public: NullLayerClass(); };

} // namespace palvo

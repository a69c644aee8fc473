#pragma once

#include "PalvoSDK/Layer/Layer.h"

namespace palvo
{

//==============================================================================
/** A layer without content: it has no content kind, covers the empty box, and answers every other
    question as a layer does. Abstract: the kinds of such layers derive from it. */
class NonRenderedLayer : public Layer
{
public:
    NonRenderedLayer();

    /** Nothing. */
    void collectContentKinds (bool& has2dContent, bool& has3dContent) override;
    /** The empty box. */
    Box2d getBoundingBox() override;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "NonRenderedLayer": abstract, base "Layer", no attributes, no variables. */
class NonRenderedLayerClass : public zek::CppClassOf<NonRenderedLayer, NonRenderedLayerClass>
{ public: NonRenderedLayerClass(); };

} // namespace palvo

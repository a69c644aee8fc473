/*
 * Adds nothing to what its container gathers: neither content flag is raised, and the bounding box
 * is the empty one.
 */
#include "PalvoSDK/Layer/NonRenderedLayer.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

NonRenderedLayer::NonRenderedLayer() = default;

void NonRenderedLayer::collectContentKinds (bool&, bool&)   {}
Box2d NonRenderedLayer::getBoundingBox()                    { return Box2d (Box2d::Initial::empty); }

PALVO_DEFINE_STATIC_CLASS (NonRenderedLayer)

NonRenderedLayerClass::NonRenderedLayerClass() : CppClassOf ({ "Layer", true, {}, {} }) {}

} // namespace palvo

/*
 * Holds the name carried by a tracking event, which TrackingSystem compares with each tracker's
 * `identifier` to find the one to move.
 */
#include "PalvoSDK/Project/Stage/TrackerIdentifier.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

TrackerIdentifier::TrackerIdentifier()
{
    name.setParent (this);
}

TrackerIdentifier::~TrackerIdentifier() = default;

PALVO_DEFINE_STATIC_CLASS (TrackerIdentifier)

TrackerIdentifierClass::TrackerIdentifierClass()
    : CppClassOf ({ "ControllerIdentifier", true, {}, { ZEK_VARIABLE (TrackerIdentifier, name, "String", false) } })
{
}

} // namespace palvo

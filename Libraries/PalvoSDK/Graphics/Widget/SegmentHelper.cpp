/*
 * Gives SegmentHelper its static class, an abstract one that adds no variables.
 */
#include "PalvoSDK/Graphics/Widget/SegmentHelper.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

PALVO_DEFINE_STATIC_CLASS (SegmentHelper)

SegmentHelperClass::SegmentHelperClass() : CppClassOf ({ "ObjectHelper", true }) {}

} // namespace palvo

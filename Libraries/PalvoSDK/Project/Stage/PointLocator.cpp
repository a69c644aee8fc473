#include "PalvoSDK/Project/Stage/PointLocator.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

PointLocator::PointLocator() = default;
PointLocator::~PointLocator() = default;

PALVO_DEFINE_STATIC_CLASS (PointLocator)

PointLocatorClass::PointLocatorClass()
    : CppClassOf ({ "Locator", false })
{
}

} // namespace palvo

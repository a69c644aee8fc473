#include "PalvoSDK/Project/Stage/FixtureType.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

FixtureType::FixtureType()
{
    for (auto* variable : std::initializer_list<zek::Object*> { &dmxFootprint, &firstTrigger, &secondTrigger, &thirdTrigger })
        variable->setParent (this);
}

FixtureType::~FixtureType() = default;

ContentArea* FixtureType::getFirstContentArea()
{
    zek::Selection<ContentArea> areas;
    collectContentAreas (areas);
    return areas.size() > 0 ? dynamic_cast<ContentArea*> (areas.get (0)) : nullptr;
}

bool FixtureType::usesContentArea (ContentArea& area)
{
    zek::Selection<ContentArea> areas;
    collectContentAreas (areas);
    return areas.contains (&area);
}

PALVO_DEFINE_STATIC_CLASS (FixtureType)

FixtureTypeClass::FixtureTypeClass()
    : CppClassOf ({ "Element", true, {}, { ZEK_VARIABLE (FixtureType, dmxFootprint, "PositiveInteger", true) } })
{
}

} // namespace palvo

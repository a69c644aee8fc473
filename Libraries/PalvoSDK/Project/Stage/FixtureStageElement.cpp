#include "PalvoSDK/Project/Stage/FixtureStageElement.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

FixtureStageElement::FixtureStageElement()
{
    for (auto* variable : std::initializer_list<zek::Object*> { &type, &dmxAddress, &dmxFootprint })
        variable->setParent (this);
}

FixtureStageElement::~FixtureStageElement() = default;

PALVO_DEFINE_STATIC_CLASS (FixtureStageElement)

FixtureStageElementClass::FixtureStageElementClass()
    : CppClassOf ({ "StageElement", true, { { "mainValue", "\"type\"" } },
                    { ZEK_VARIABLE (FixtureStageElement, type, "WeakPointer(FixtureType)", false),
                      ZEK_VARIABLE (FixtureStageElement, dmxAddress, "Option(UniverseComponentSelector)", false),
                      ZEK_VARIABLE (FixtureStageElement, dmxFootprint, "PositiveInteger", true) } })
{
}

} // namespace palvo

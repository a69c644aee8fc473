#include "PalvoSDK/Project/Stage/StageDisplay.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

StageDisplay::StageDisplay()
{
    for (auto* variable : std::initializer_list<zek::Object*> { &source, &processor, &displayLocators, &locators, &connectedSides })
        variable->setParent (this);

    alphaTest.setParent (this);
    alphaTest.threshold.setValue (0.01);
}

StageDisplay::~StageDisplay() = default;

bool StageDisplay::isVariableVisible (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const
{
    const auto visible = DefaultCanvasProvider<StageElement>::isVariableVisible (variable, declarator);

    if (&variable == &processor)
    {
        auto& pointer = const_cast<PipelineSourceWeakPointer&> (source);
        declarator.declareDependency (pointer);
        return visible && pointer.get() == &processor;
    }

    if (&variable == &displayLocators)
    {
        declarator.declareDependency (const_cast<zek::ObjectOwnedVector&> (locators));
        return visible && locators.size() > 0;
    }

    return visible;
}

Geometry* StageDisplay::getGeometryOf (zek::OwnedPointer<GeometryGenerator>& generator)
{
    auto* held = generator.get();
    return held != nullptr ? held->getGeometry() : nullptr;
}

juce::int64 StageDisplay::getGeometryVersionOf (zek::OwnedPointer<GeometryGenerator>& generator)
{
    auto version = generator.getNumChanges();

    if (auto* held = generator.get())
        version += held->getChangeCount() + 166451;

    return version;
}

PALVO_DEFINE_STATIC_CLASS (StageDisplay)

StageDisplayClass::StageDisplayClass()
    : CppClassOf ({ "StageElement", true, { { "mainValue", "\"source\"" } },
                    { ZEK_VARIABLE (StageDisplay, source, "PipelineSourceWeakPointer", false, { { "excludeFromPresets", "true" } }),
                      ZEK_VARIABLE (StageDisplay, processor, "ProcessorCompo", false,
                                    { { "excludeFromPresets", "true" }, { "displayInElementTree", "true" } }),
                      ZEK_VARIABLE (StageDisplay, displayLocators, "Boolean", false, { { "default", "false" }, { "advanced", "true" } }),
                      ZEK_VARIABLE (StageDisplay, locators, "OwnedVector(Locator)", false,
                                    { { "displayInElementTree", "true" }, { "updateSubTree", "false" } }),
                      ZEK_VARIABLE (StageDisplay, connectedSides, "QuadrilateralSides", false, { { "advanced", "true" } }) } })
{
}

} // namespace palvo

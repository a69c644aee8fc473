#include "PalvoSDK/Project/Stage/Tracker.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

Tracker::Tracker()
{
    for (auto* variable : std::initializer_list<zek::Object*> { &identifier, &data, &correctionPosition, &correctionOrientation,
                                                                &noTranslationThreshold, &noRotationThreshold })
        variable->setParent (this);
}

Tracker::~Tracker() = default;

juce::String Tracker::getDefaultName() const
{
    if (identifier.get().isNotEmpty())
        return identifier.get();

    return Placed3dElement::getDefaultName();
}

void Tracker::declareVariableDependencies (zek::VariableDependenciesDeclarator& declarator) const
{
    Placed3dElement::declareVariableDependencies (declarator);
    declarator.declareDependency (const_cast<zek::StringObject&> (identifier));
}

PALVO_DEFINE_STATIC_CLASS (Tracker)

TrackerClass::TrackerClass()
    : CppClassOf ({ "Placed3dElement", false, { { "mainValue", "\"placement\"" } },
                    { ZEK_VARIABLE (Tracker, identifier, "String", false),
                      ZEK_VARIABLE (Tracker, data, "ObjectOwnedPointer", false, { { "displayTypeInParameters", "false" } }),
                      ZEK_VARIABLE (Tracker, correctionPosition, "Position3d", false, { { "calibrable", "true" } }),
                      ZEK_VARIABLE (Tracker, correctionOrientation, "EulerAngles", false, { { "calibrable", "true" } }),
                      ZEK_VARIABLE (Tracker, noTranslationThreshold, "Option(PositiveMeters)", false),
                      ZEK_VARIABLE (Tracker, noRotationThreshold, "Option(PositiveAngle)", false) } })
{
}

} // namespace palvo

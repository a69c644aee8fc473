#include "PalvoSDK/Layer/Geometry/FocusParameters.h"

#include "PalvoSDK/StaticClass.h"

#include <glm/geometric.hpp>

namespace palvo
{

namespace
{
    /** The value of a real variable of object named name, when it has one. */
    bool readRealVariable (const zek::Object& object, const char* name, double& value)
    {
        if (auto* real = dynamic_cast<zek::Real*> (object.findVariable (name)))
        {
            value = real->getValue();
            return true;
        }

        return false;
    }
}

FocusParameters::FocusParameters()
    : automatic (true), distance (3.0), focalRegion (6.0), nearTransition (3.0), farTransition (3.0)
{
    for (auto* variable : std::initializer_list<zek::Object*> { &automatic, &overridePlacementDistance, &distance, &focalRegion,
                                                                &nearTransition, &farTransition, &targetPlacement })
        variable->setParent (this);
}

FocusParameters::~FocusParameters() = default;

bool FocusParameters::getPlacementDistance (double& result)
{
    // Without a designated placement pointer, the "placement" of the camera that holds the focus.
    auto* pointer = targetPlacement.get();

    if (pointer == nullptr && getParent() != nullptr)
        pointer = dynamic_cast<zek::ObjectOwnedPointer*> (getParent()->findVariable ("placement"));

    auto* placement = pointer != nullptr ? pointer->get() : nullptr;

    if (placement == nullptr)
        return false;

    if (readRealVariable (*placement, "distance", result))
        return true;

    auto* position = dynamic_cast<graphics::Vector3d*> (placement->findVariable ("position"));
    auto* target = dynamic_cast<graphics::Vector3d*> (placement->findVariable ("target"));

    if (position == nullptr || target == nullptr)
        return false;

    result = (double) glm::distance (position->getVector(), target->getVector());
    return true;
}

void FocusParameters::followPlacement()
{
    double placementDistance = 0.0;

    if (! overridePlacementDistance.getValue() && getPlacementDistance (placementDistance))
        distance.setValue (juce::jmax (minimumDistance, placementDistance));
}

void FocusParameters::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    if (&variable == &distance && distance.getValue() < minimumDistance)
        distance.setValue (minimumDistance);
    else if (&variable == &targetPlacement || &variable == &overridePlacementDistance)
        followPlacement();

    zek::Object::variableChanged (variable, changedObject);
}

bool FocusParameters::isVariableEditable (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const
{
    if (&variable == &automatic)
        return zek::Object::isVariableEditable (variable, declarator);

    declarator.declareDependency (const_cast<zek::Boolean&> (automatic));

    if (automatic.getValue())
        return false;

    auto& self = const_cast<FocusParameters&> (*this);
    double placementDistance = 0.0;
    const auto provided = self.getPlacementDistance (placementDistance);

    if (&variable == &overridePlacementDistance && ! provided)
        return false;

    if (&variable == &distance)
    {
        declarator.declareDependency (const_cast<zek::Boolean&> (overridePlacementDistance));

        if (provided && ! overridePlacementDistance.getValue())
            return false;
    }

    return zek::Object::isVariableEditable (variable, declarator);
}

void FocusParameters::objectChanged (zek::Object&, zek::Object&)
{
    followPlacement();
}

PALVO_DEFINE_STATIC_CLASS (FocusParameters)

FocusParametersClass::FocusParametersClass()
    : CppClassOf ({ "Object", false, {},
                    { ZEK_VARIABLE (FocusParameters, automatic, "Boolean", false, { { "default", "true" } }),
                      ZEK_VARIABLE (FocusParameters, overridePlacementDistance, "Boolean", false),
                      ZEK_VARIABLE (FocusParameters, distance, "PositiveMeters", false, { { "default", "3.0" }, { "minimum", "0.05" } }),
                      ZEK_VARIABLE (FocusParameters, focalRegion, "PositiveMeters", false, { { "default", "6.0" }, { "advanced", "true" } }),
                      ZEK_VARIABLE (FocusParameters, nearTransition, "PositiveMeters", false, { { "default", "3.0" }, { "advanced", "true" } }),
                      ZEK_VARIABLE (FocusParameters, farTransition, "PositiveMeters", false, { { "default", "3.0" }, { "advanced", "true" } }),
                      ZEK_VARIABLE (FocusParameters, targetPlacement, "WeakPointer(OwnedPointer(Placement3d))", true,
                                    { { "advanced", "true" } }) } })
{
}

} // namespace palvo

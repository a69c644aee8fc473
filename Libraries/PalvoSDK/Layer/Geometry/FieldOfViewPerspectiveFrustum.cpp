#include "PalvoSDK/Layer/Geometry/FieldOfViewPerspectiveFrustum.h"

#include "PalvoSDK/StaticClass.h"
#include "PalvoSDK/Type/Canvas.h"
#include "Zek/Core/ObjectImporter.h"

#include <cmath>

namespace palvo
{

namespace
{
    constexpr double pi = 3.14159265358979323846;
    constexpr double defaultHorizontalDegrees = 91.4929;
    constexpr double defaultVerticalDegrees = 60.0;

    double clampAngle (double radians)              { return juce::jlimit (0.0, pi, radians); }
    double toRadians (double degrees)               { return degrees * pi / 180.0; }

    /** The real stored under name, when the State holds one. */
    bool readStoredReal (zek::ObjectImporter& importer, const char* name, double& value)
    {
        const zek::ObjectImporter::VariableScope scope (importer, name);
        return scope.isEntered() && importer.getStateType() == zek::State::Type::real && importer.readReal (value);
    }
}

FieldOfViewPerspectiveFrustum::FieldOfViewPerspectiveFrustum()
{
    horizontal.setValue (clampAngle (toRadians (defaultHorizontalDegrees)), zek::Notify::no);
    vertical.setValue (clampAngle (toRadians (defaultVerticalDegrees)), zek::Notify::no);
}

FieldOfViewPerspectiveFrustum::~FieldOfViewPerspectiveFrustum() = default;

bool FieldOfViewPerspectiveFrustum::load (zek::ObjectImporter& importer)
{
    const auto state = importer.getCurrentState();

    // A void State (a declared default) holds nothing to convert.
    if (state == nullptr || state->getVersion() != 0 || state->getType() != zek::State::Type::variables)
        return PerspectiveFrustum::load (importer);

    double v = 0.0, h = 0.0;
    const auto hasVertical = readStoredReal (importer, "vertical", v);
    const auto hasHorizontal = readStoredReal (importer, "horizontal", h);

    if (! hasVertical && hasHorizontal)
        return PerspectiveFrustum::load (importer);

    const zek::ScopedLoadingState loading (*this);

    if (state->findVariableValue ("clippingDistances") != nullptr)
        importer.readObjectVariable ("clippingDistances", clippingDistances);

    const auto canvasAspect = getElementCanvas (*this).getAspectRatio();

    if (hasVertical)
    {
        vertical.setValue (clampAngle (v));

        if (hasHorizontal && std::abs (h - v) > 1.0e-4)
            customAspectRatio.enabled.setValue (true);

        horizontal.setValue (customAspectRatio.isEnabled() ? clampAngle (hasHorizontal ? h : 0.0)
                                                           : clampAngle (2.0 * std::atan (canvasAspect * std::tan (vertical.getValue() * 0.5))));
        return true;
    }

    bool linked = true;

    if (const zek::ObjectImporter::VariableScope scope (importer, "linked"); scope.isEntered())
        importer.readBoolean (linked);

    if (! linked)
        customAspectRatio.enabled.setValue (true);

    vertical.setValue (toRadians (60.0));
    horizontal.setValue (clampAngle (2.0 * std::atan (canvasAspect * std::tan (toRadians (30.0)))));
    return true;
}

bool FieldOfViewPerspectiveFrustum::loadVariable (zek::ObjectImporter& importer, const juce::String& name)
{
    if (name == "linked" || name == "ratio")
        return true;

    return PerspectiveFrustum::loadVariable (importer, name);
}

PALVO_DEFINE_STATIC_CLASS (FieldOfViewPerspectiveFrustum)

FieldOfViewPerspectiveFrustumClass::FieldOfViewPerspectiveFrustumClass()
    : CppClassOf ({ "PerspectiveFrustum", false, { { "friendlyName", "\"Perspective\"" } }, {} })
{
}

void FieldOfViewPerspectiveFrustumClass::declareVariables (zek::ExecutionContext& context)
{
    CppClassOf::declareVariables (context);
    setVariableAttribute ("horizontal", "default",
                          zek::State::readFromText (context, "\"91.4929 deg\"", "Declaration of FieldOfViewPerspectiveFrustum::horizontal::default"));
    setVariableAttribute ("vertical", "default",
                          zek::State::readFromText (context, "\"60 deg\"", "Declaration of FieldOfViewPerspectiveFrustum::vertical::default"));
}

} // namespace palvo

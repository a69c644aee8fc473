/*
 * Keeps a horizontal and a vertical angle, in radians, in agreement with an aspect ratio,
 * whichever of them is edited. The conversions go through half tangents, because tan (h / 2) / tan
 * (v / 2) is the width of the image over its height. Edits arrive in variableChanged, which
 * derives the other angle or the custom ratio; a new canvas arrives in adaptToCanvas; load
 * converts States of version 0. The inherited ratio has to be up to date before an angle is
 * derived from it.
 */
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
    // The vertical default seen at 16:9: tan 30° = 0.57735, times 16 / 9 gives 1.0264, the tangent
    // of 45.746°, which doubled is 91.49°.
    constexpr double defaultHorizontalDegrees = 91.4929;
    constexpr double defaultVerticalDegrees = 60.0;

    double clampAngle (double radians)              { return juce::jlimit (0.0, pi, radians); }
    double toRadians (double degrees)               { return degrees * pi / 180.0; }

    // The range an edited angle is kept in.
    const double smallestAngle = toRadians (1.0);
    // Both limits stay off the ends, where a half tangent is 0 (a divisor below) or grows without
    // bound: 1° gives 0.0087 and 179° gives 114.6.
    const double largestAngle = pi - toRadians (1.0);

    /** The angle whose half has the tangent t, within [0, π]. */
    double angleOfHalfTangent (double t)            { return clampAngle (2.0 * std::atan (t)); }
    double halfTangent (const zek::Real& angle)     { return std::tan (angle.getValue() * 0.5); }

    /** The real stored under name, when the State holds one. */
    bool readStoredReal (zek::ObjectImporter& importer, const char* name, double& value)
    {
        // The importer stands on the named entry while the scope lives, so the type and the real
        // read next are those of that entry.
        const zek::ObjectImporter::VariableScope scope (importer, name);
        return scope.isEntered() && importer.getStateType() == zek::State::Type::real && importer.readReal (value);
    }
}

FieldOfViewPerspectiveFrustum::FieldOfViewPerspectiveFrustum()
{
    // Frustum's constructor starts the inherited ratio at 1.0; a notified write could pull the
    // other angle to the same value through it.
    horizontal.setValue (clampAngle (toRadians (defaultHorizontalDegrees)), zek::Notify::no);
    vertical.setValue (clampAngle (toRadians (defaultVerticalDegrees)), zek::Notify::no);
}

FieldOfViewPerspectiveFrustum::~FieldOfViewPerspectiveFrustum() = default;

void FieldOfViewPerspectiveFrustum::fitAnglesToAspectRatio()
{
    auto* custom = customAspectRatio.getTypedValue();

    if (custom == nullptr)
        return;

    // A p of 0 would make the ratio 0 and area / a infinite; a q of 0 would divide by zero in the
    // ratio itself.
    if (custom->p.getValue() == 0)
        custom->p.setValue (1);

    if (custom->q.getValue() == 0)
        custom->q.setValue (1);

    // The image at distance 1 keeps its area: (2 tan (v / 2)) (2 tan (h / 2)) = A = d² a.
    const auto a = custom->toDouble();
    // Taken from the old angles, before either is overwritten. From 91.49° by 60° the area is
    // 2.370; a custom ratio of 4:3 then gives d = 1.333, half tangents of 0.889 and 0.667, and so
    // about 83.3° by 67.4°.
    const auto area = 2.0 * halfTangent (vertical) * 2.0 * halfTangent (horizontal);
    const auto d = std::sqrt (area / a);
    horizontal.setValue (angleOfHalfTangent (d * a * 0.5));
    vertical.setValue (angleOfHalfTangent (d * 0.5));
}

void FieldOfViewPerspectiveFrustum::adaptToCanvas (const Canvas& canvas)
{
    // The vertical angle moves only when the reduced canvas ratio really changed. With 90° across
    // and an inherited ratio of 16 / 9, the half tangent 1 becomes 0.5625, which is about 58.7°
    // high.
    if (takeCanvasRatio (canvas))
        vertical.setValue (angleOfHalfTangent (halfTangent (horizontal) / getInheritedValue()));
}

void FieldOfViewPerspectiveFrustum::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    if (! isInSilentUpdate())
    {
        // Lets the derived angle be written even while isVariableEditable refuses it, as it does
        // for vertical without the custom ratio.
        const zek::ScopedLoadingState loading (*this);
        auto* custom = customAspectRatio.getTypedValue();
        const auto customOn = customAspectRatio.isEnabled() && custom != nullptr;

        if (customOn && (&changedObject == &custom->p || &changedObject == &custom->q))
            fitAnglesToAspectRatio();
        else if (&variable == &horizontal || &variable == &vertical)
        {
            auto& edited = &variable == &horizontal ? horizontal : vertical;
            // Limited before anything is derived from it, so that an entry of 200° counts as 179°
            // for the other angle or the ratio too.
            edited.setValue (juce::jlimit (smallestAngle, largestAngle, edited.getValue()));

            if (customOn)
                custom->setFromDouble (halfTangent (horizontal) / halfTangent (vertical));
            else if (&edited == &horizontal)
                vertical.setValue (angleOfHalfTangent (halfTangent (horizontal) / getInheritedValue()));
            else
                horizontal.setValue (angleOfHalfTangent (halfTangent (vertical) * getInheritedValue()));
        }
    }

    // Called last, so that the base class finds angles and ratio already in agreement.
    PerspectiveFrustum::variableChanged (variable, changedObject);
}

bool FieldOfViewPerspectiveFrustum::isVariableEditable (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const
{
    if (&variable == &vertical)
    {
        // Declared before the early return, so that the answer depends on the flag in both of its
        // states.
        declarator.declareDependency (const_cast<zek::Boolean&> (customAspectRatio.enabled));

        if (! customAspectRatio.isEnabled())
            return false;
    }

    return PerspectiveFrustum::isVariableEditable (variable, declarator);
}

bool FieldOfViewPerspectiveFrustum::load (zek::ObjectImporter& importer)
{
    const auto state = importer.getCurrentState();

    // A void State (a declared default) holds nothing to convert.
    if (state == nullptr || state->getVersion() != 0 || state->getType() != zek::State::Type::variables)
        return PerspectiveFrustum::load (importer);

    double v = 0.0, h = 0.0;
    const auto hasVertical = readStoredReal (importer, "vertical", v);
    const auto hasHorizontal = readStoredReal (importer, "horizontal", h);

    // A horizontal angle alone is not converted; the ordinary loading takes it.
    if (! hasVertical && hasHorizontal)
        return PerspectiveFrustum::load (importer);

    const zek::ScopedLoadingState loading (*this);

    // The conversion does not go through the base class's load, so the clipping distances have to
    // be read here.
    if (state->findVariableValue ("clippingDistances") != nullptr)
        importer.readObjectVariable ("clippingDistances", clippingDistances);

    const auto canvasAspect = getElementCanvas (*this).getAspectRatio();

    if (hasVertical)
    {
        vertical.setValue (clampAngle (v));

        // Angles less than 1.0e-4 radians apart count as equal, and the horizontal one is then
        // rebuilt from the canvas: v = 1 on a canvas of ratio 2 gives h = 1.659.
        if (hasHorizontal && std::abs (h - v) > 1.0e-4)
            customAspectRatio.enabled.setValue (true);

        horizontal.setValue (customAspectRatio.isEnabled() ? clampAngle (hasHorizontal ? h : 0.0)
                                                           : clampAngle (2.0 * std::atan (canvasAspect * std::tan (vertical.getValue() * 0.5))));
        return true;
    }

    // Stays true when the State has no such entry, which leaves the custom ratio as it is.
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
    // Reporting the entries as handled keeps them from the base class.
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
    // Both texts repeat defaultHorizontalDegrees and defaultVerticalDegrees; change them together,
    // or the declared default and the angle of a new object differ.
    setVariableAttribute ("horizontal", "default",
                          zek::State::readFromText (context, "\"91.4929 deg\"", "Declaration of FieldOfViewPerspectiveFrustum::horizontal::default"));
    setVariableAttribute ("vertical", "default",
                          zek::State::readFromText (context, "\"60 deg\"", "Declaration of FieldOfViewPerspectiveFrustum::vertical::default"));
}

} // namespace palvo

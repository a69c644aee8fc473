/*
 * Keeps the optics of a projector in step. When the throw ratio, an angle, the focal distance or
 * the clipping distances change, variableChanged works out the dependent values inside a loading
 * scope, so that its own writes start no further round, and then hands the change to the base
 * class. postUpdate measures the automatic focal distance when it is due, by casting the lens axis
 * against the active surfaces of the stage. adaptToCanvas fits the vertical angle to a new aspect
 * ratio. The constructor and the declared defaults state the same values and have to agree.
 */
#include "PalvoSDK/Project/Stage/VideoProjectorFrustum.h"

#include "PalvoSDK/Graphics/FloatSegment3d.h"
#include "PalvoSDK/Graphics/Geometry/Geometry.h"
#include "PalvoSDK/Project/Stage/EnumerateActiveElementsVisitor.h"
#include "PalvoSDK/Project/Stage/Placement3dInvalidator.h"
#include "PalvoSDK/Project/Stage/RootStageElement.h"
#include "PalvoSDK/Project/Stage/Surface.h"
#include "PalvoSDK/Project/Stage/VideoProjector.h"
#include "PalvoSDK/StaticClass.h"
#include "PalvoSDK/Type/Canvas.h"
#include "Zek/Core/Accessor.h"
#include "Zek/Core/State.h"

#include <cmath>
#include <limits>

namespace palvo
{

namespace
{
    // The fields of view of a throw ratio of 2 (16:9 for the vertical one), in radians.
    constexpr double defaultHorizontal = 0.489957326254;
    constexpr double defaultVertical = 0.279417746523;

    constexpr double opticsPi = 3.14159265358979323846;
    // An edited angle stays within these, so that the throw ratio it gives is finite and positive.
    constexpr double smallestAngle = opticsPi / 180.0;
    // The ratio 1 / (2 tan (angle / 2)) is about 57.3 at 1° and about 0.044 at 170°; an angle of 0
    // would divide by zero.
    constexpr double largestAngle = 170.0 * opticsPi / 180.0;

    double clampToHalfTurn (double radians)     { return juce::jlimit (0.0, opticsPi, radians); }

    /** The projector that owns frustum: its parent, else the nearest projector above. */
    VideoProjector* findOwningProjector (const zek::Object& frustum)
    {
        // The walk starts at the parent; a frustum without a projector above it gives null, which
        // the caller has to test.
        for (auto* above = frustum.getParent(); above != nullptr; above = above->getParent())
            if (auto* projector = dynamic_cast<VideoProjector*> (above))
                return projector;

        return nullptr;
    }
}

VideoProjectorFrustum::VideoProjectorFrustum()
{
    for (auto* variable : std::initializer_list<zek::Object*> { &throwRatio, &focalDistance, &autoFocalDistance })
        variable->setParent (this);

    // Set without notification, so no coupling runs and the angles must match the ratio by
    // themselves: 2 atan (0.5 / 2) = 0.489957 and, at 16:9, 2 atan (0.28125 / 2) = 0.279418.
    throwRatio.setValue (2.0, zek::Notify::no);
    focalDistance.setValue (10.0, zek::Notify::no);
    horizontal.setValue (defaultHorizontal, zek::Notify::no);
    vertical.setValue (defaultVertical, zek::Notify::no);

    // The clipping distances the default focal distance gives.
    const zek::ScopedLoadingState loading (*this);
    clippingDistances.setBeginEnd (0.01 * focalDistance.getValue(), 10.0 * focalDistance.getValue());
}

VideoProjectorFrustum::~VideoProjectorFrustum() = default;

bool VideoProjectorFrustum::loadVariable (zek::ObjectImporter& importer, const juce::String& name)
{
    // Older projectors kept a window of their own; nothing reads it now.
    if (name == "window")
        return true;

    return PerspectiveFrustum::loadVariable (importer, name);
}

void VideoProjectorFrustum::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    // clippingDistances counts too, so that a change inside it, such as turning its automatic flag
    // on, recomputes the distances at once.
    const auto coupled = &variable == &throwRatio || &variable == &horizontal || &variable == &vertical
                          || &variable == &focalDistance || &variable == &clippingDistances;

    if (coupled && ! isInSilentUpdate())
    {
        // Lasts to the end of this block and keeps the setValue calls below from coupling again;
        // the base class call after the block runs outside it.
        const zek::ScopedLoadingState loading (*this);
        const auto a = getUsableAspectRatio (getAspectRatio());

        if (&variable == &throwRatio)
        {
            // A throw ratio of 0 or below describes no lens: the angles stay as they were.
            const auto t = throwRatio.getValue();

            if (t > 0.0 && std::isfinite (t))
            {
                // A ratio of 1 gives 2 atan (0.5), about 53.1°, and at 16:9 a vertical angle of 2
                // atan (0.28125), about 31.4°.
                horizontal.setValue (clampToHalfTurn (2.0 * std::atan (0.5 / t)));
                vertical.setValue (clampToHalfTurn (2.0 * std::atan ((0.5 / a) / t)));
            }
        }
        else if (&variable == &horizontal)
        {
            // Limited before the tangent is taken. An angle of 90° gives a ratio of 0.5 and, at
            // 16:9, a vertical angle of about 58.7°.
            horizontal.setValue (juce::jlimit (smallestAngle, largestAngle, horizontal.getValue()));
            const auto t = 1.0 / (2.0 * std::tan (horizontal.getValue() / 2.0));
            throwRatio.setValue (t);
            vertical.setValue (2.0 * std::atan ((0.5 / a) / t));
        }
        else if (&variable == &vertical)
        {
            vertical.setValue (juce::jlimit (smallestAngle, largestAngle, vertical.getValue()));
            // The vertical formula solved for the ratio. Only the edited angle is limited: 170°
            // here at 16:9 makes the horizontal angle about 174.4°.
            const auto t = 1.0 / (2.0 * a * std::tan (vertical.getValue() / 2.0));
            throwRatio.setValue (t);
            horizontal.setValue (2.0 * std::atan (0.5 / t));
        }
        else if (clippingDistances.automatic.getValue())
        {
            // Reached for the focal distance and the clipping distances; a focal distance of 5
            // clips from 0.05 to 50.
            const auto f = focalDistance.getValue();
            clippingDistances.setBeginEnd (0.01 * f, 10.0 * f);
        }
    }

    PerspectiveFrustum::variableChanged (variable, changedObject);
}

void VideoProjectorFrustum::postUpdate (FrameInformation& frame)
{
    PerspectiveFrustum::postUpdate (frame);

    // With the automatic distance off the flag stays set, so a move made meanwhile is caught up
    // once it is turned on. A search that finds no surface clears the flag as well.
    if (autoFocalDistance.getValue() && focalUpdatePending)
    {
        updateAutoFocalDistance();
        focalUpdatePending = false;
    }
}

void VideoProjectorFrustum::updateAutoFocalDistance()
{
    auto* stage = findStage (*this);
    auto* projector = findOwningProjector (*this);

    if (stage == nullptr || projector == nullptr || projector->placement.get() == nullptr)
        return;

    const auto p = projector->worldMatrix.getMatrix();
    const auto inverseP = glm::inverse (p);
    const glm::vec3 origin (p * glm::vec4 (0.0f, 0.0f, 0.0f, 1.0f));
    // A second point on the lens axis, one unit down the projector's -z, in world coordinates.
    const glm::vec3 ahead (p * glm::vec4 (0.0f, 0.0f, -1.0f, 1.0f));

    std::vector<Surface*> surfaces;
    EnumerateActiveElementsVisitor<Surface> visitor (surfaces);
    acceptElement (*stage, visitor);

    auto best = std::numeric_limits<float>::max();

    for (auto* surface : surfaces)
    {
        if (surface->geometry.get() == nullptr)
            continue;

        auto* geometry = surface->getGeometry();

        if (geometry == nullptr)
            continue;

        // The axis is taken into the surface's own space as two points, so the surface's position,
        // rotation and scale all enter into their difference, the direction.
        const auto s = surface->worldMatrix.getMatrix();
        const auto inverseS = glm::inverse (s);
        const glm::vec3 localOrigin (inverseS * glm::vec4 (origin, 1.0f));
        const glm::vec3 localAhead (inverseS * glm::vec4 (ahead, 1.0f));
        glm::vec3 hit;

        if (! geometry->rayHitTest (FloatSegment3d::fromPointAndVector (localOrigin, localAhead - localOrigin), hit))
            continue;

        // The lens sees only what lies ahead of it, down its -z axis.
        const glm::vec3 seen (inverseP * s * glm::vec4 (hit, 1.0f));
        // Measured in the projector's space, not the surface's: a hit in a scaled surface's local
        // units could not be compared with the others.
        const auto distance = glm::length (seen);

        if (seen.z <= 0.0f && distance < best)
            best = distance;
    }

    // The maximum means that nothing was hit. A lens lying exactly on a surface gives 0, and the
    // focal distance then stays as it was.
    if (best > 0.0f && best < std::numeric_limits<float>::max())
    {
        const zek::VolatileTransactionScope scope (*this);
        focalDistance.setValue ((double) best);
    }
}

bool VideoProjectorFrustum::isVariableEditable (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const
{
    const auto editable = PerspectiveFrustum::isVariableEditable (variable, declarator);

    if (&variable == &focalDistance)
    {
        // Declared before the flag is read, whichever way it stands, so the answer is known to
        // depend on it; the cast is there because this method is const.
        declarator.declareDependency (const_cast<zek::Boolean&> (autoFocalDistance));
        return editable && ! autoFocalDistance.getValue();
    }

    return editable;
}

void VideoProjectorFrustum::adaptToCanvas (const Canvas& canvas)
{
    if (! takeCanvasRatio (canvas))
        return;

    // The throw ratio and the horizontal angle stay. At a ratio of 2, going from 16:9 to 4:3 opens
    // the vertical angle from about 16.0° to about 21.2°.
    const auto t = throwRatio.getValue();

    if (t > 0.0 && std::isfinite (t))
        vertical.setValue (clampToHalfTurn (2.0 * std::atan (0.5 / getUsableAspectRatio (getAspectRatio()) / t)));
}

bool VideoProjectorFrustum::isProjectionVariable (const zek::Object& child) const
{
    return &child == &throwRatio || PerspectiveFrustum::isProjectionVariable (child);
}

PALVO_DEFINE_STATIC_CLASS (VideoProjectorFrustum)

VideoProjectorFrustumClass::VideoProjectorFrustumClass()
    : CppClassOf ({ "PerspectiveFrustum", false, { { "creatableInteractively", "false" } },
                    { ZEK_VARIABLE (VideoProjectorFrustum, throwRatio, "PositiveMeters", false,
                                    { { "default", "2.0" }, { "calibrable", "true" }, { "maximum", "20.0" } }),
                      ZEK_VARIABLE (VideoProjectorFrustum, focalDistance, "PositiveMeters", false, { { "default", "10.0" } }),
                      ZEK_VARIABLE (VideoProjectorFrustum, autoFocalDistance, "Boolean", false,
                                    { { "default", "false" }, { "advanced", "true" } }) } })
{
}

void VideoProjectorFrustumClass::declareVariables (zek::ExecutionContext& context)
{
    // Has to come first: the attributes set below belong to inherited variables, which are not in
    // this class's own list.
    CppClassOf::declareVariables (context);

    const auto set = [&] (const char* variable, const char* attribute, const char* text)
    {
        setVariableAttribute (variable, attribute,
                              zek::State::readFromText (context, text, juce::String ("Declaration of VideoProjectorFrustum::")
                                                                           + variable + "::" + attribute));
    };

    // The same numbers as defaultHorizontal and defaultVertical; a change of one needs the other,
    // or a new frustum would differ from its declared default.
    set ("horizontal", "default", "0.489957326254");
    set ("vertical", "default", "0.279417746523");
    set ("shift", "minimum", "-2.0");
    set ("shift", "maximum", "2.0");
}

} // namespace palvo

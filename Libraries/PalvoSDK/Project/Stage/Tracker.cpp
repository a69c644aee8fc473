/*
 * Keeps the pose and data received for a tracked object, with a history of samples over the
 * frames. Incoming poses go through applyTrackedTransform, which can hold the placement still when
 * the new pose is close to the mean of the history, and data goes through setData. Both have to
 * run before markReceived, because that copies the current placement and data into the history.
 * The end of a frame without reception records the unchanged state instead, so the history
 * continues without a second sample for a frame that had data. The rest draws a helper mesh and a
 * label at the placement.
 */
#include "PalvoSDK/Project/Stage/Tracker.h"

#include "PalvoSDK/EngineLookups.h"
#include "PalvoSDK/Engine/Frame/FrameInformation.h"
#include "PalvoSDK/Graphics/GraphicsRenderer.h"
#include "PalvoSDK/Graphics/GraphicsStandardResources.h"
#include "PalvoSDK/Graphics/LabelHelpers.h"
#include "PalvoSDK/Layer/Geometry/PositionOrientation3dPlacement.h"
#include "PalvoSDK/Layer/Geometry/PositionOrientationSize3dPlacement.h"
#include "PalvoSDK/Project/Stage/StageElement.h"
#include "PalvoSDK/StaticClass.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace palvo
{

namespace
{
    // The helper mesh is modelled at a tenth of its drawn size.
    constexpr float trackerMeshScale = 10.0f;

    // Scale is split off first, because quat_cast expects a pure rotation. The result is
    // normalised against rounding.
    glm::quat rotationOf (const glm::mat4& matrix)
    {
        glm::vec3 translation, scale;
        glm::mat4 rotation (1.0f);
        PositionOrientation3dPlacement::splitMatrix (matrix, translation, rotation, scale);
        return glm::normalize (glm::quat_cast (glm::mat3 (rotation)));
    }
}

Tracker::Tracker()
{
    for (auto* variable : std::initializer_list<zek::Object*> { &identifier, &data, &correctionPosition, &correctionOrientation,
                                                                &noTranslationThreshold, &noRotationThreshold })
        variable->setParent (this);
}

Tracker::~Tracker()
{
    textLabel.set (nullptr, false);
}

glm::mat4 Tracker::getCorrectionMatrix() const
{
    // The rotation applies first and the translation after it, so the position correction is not
    // turned by the orientation correction.
    return Placement3d::makeTranslation (correctionPosition) * Placement3d::makeRotation (correctionOrientation);
}

glm::mat4 Tracker::getWorldMatrix()
{
    // Relies on the parent's stored world matrix being up to date. Without a parent stage element
    // the placement itself is the world matrix.
    auto* system = StageElement::findParentStageElement (*this);
    return (system != nullptr ? system->worldMatrix.getMatrix() : glm::mat4 (1.0f)) * getPlacementMatrix();
}

void Tracker::applyTrackedTransform (const glm::mat4& matrix)
{
    auto* current = placement.get();

    // A pose with NaN or infinity is dropped whole, so the placement keeps its last good value.
    if (current == nullptr || ! Placement3d::isFiniteMatrix (matrix))
        return;

    // Starts as the received pose; the parts found to be at rest are then overwritten with those
    // of the placement. Position and rotation are decided separately. With no threshold enabled,
    // or no mean available, the pose passes unchanged.
    auto target = matrix;
    auto* translationThreshold = noTranslationThreshold.isEnabled() ? noTranslationThreshold.getTypedValue() : nullptr;
    auto* rotationThreshold = noRotationThreshold.isEnabled() ? noRotationThreshold.getTypedValue() : nullptr;
    TrackerDataHistory::Mean mean;

    if ((translationThreshold != nullptr || rotationThreshold != nullptr) && history.computeMean (mean))
    {
        const auto held = current->getMatrix();

        // Compares with the mean, but holds the current position. With a threshold of 0.01, a mean
        // x of 1.000 and 1.004 received, a placement at 1.002 stays at 1.002.
        if (translationThreshold != nullptr
             && glm::distance (mean.position, glm::dvec3 (glm::vec3 (matrix[3]))) <= translationThreshold->getValue())
            target[3] = glm::vec4 (glm::vec3 (held[3]), target[3][3]);

        if (rotationThreshold != nullptr)
        {
            // The mean orientation is read as a rotation vector: its direction is the axis and its
            // length the angle, so (0, 0, 0.5) is 0.5 rad about z. Near zero there is no axis to
            // divide out, and the identity is used.
            const auto length = glm::length (mean.orientation);
            const auto meanRotation = length > 1.1920929e-7 ? glm::angleAxis ((float) length, glm::vec3 (mean.orientation / length))
                                                            : glm::quat (1.0f, 0.0f, 0.0f, 0.0f);
            const auto difference = meanRotation * glm::inverse (rotationOf (matrix));
            // q and -q are the same rotation: the angle between them is taken from |w|.
            const auto angle = 2.0 * std::acos (std::min (1.0, std::abs ((double) difference.w)));

            if (angle <= rotationThreshold->getValue())
                for (int column = 0; column < 3; ++column)
                    target[column] = glm::vec4 (glm::vec3 (held[column]), target[column][3]);
        }
    }

    current->setFromMatrix (target);
}

void Tracker::setData (const zek::Object* value)
{
    if (value == nullptr)
    {
        data.set (nullptr, true);
        return;
    }

    // An object of the same class is updated in place, so pointers to it stay valid; otherwise a
    // clone replaces it. The caller keeps its own value either way.
    if (auto* held = data.get(); held != nullptr && held->getClass() == const_cast<zek::Object*> (value)->getClass())
    {
        value->assignTo (*held);
        return;
    }

    data.set (value->clone (nullptr), true);
}

void Tracker::markReceived (juce::int64 frameNumber, double frameTime)
{
    // Tells postUpdate that this frame already has its sample.
    receivedThisFrame = true;
    lastDataTime = frameTime;
    recordSample (frameNumber, frameTime);
}

void Tracker::recordSample (juce::int64 frameNumber, double frameTime)
{
    TrackerData sample;

    if (auto* current = placement.get())
    {
        if (auto* placed = dynamic_cast<PositionOrientation3dPlacement*> (current))
        {
            placed->position.copyTo (sample.position);
            placed->orientation.copyTo (sample.orientation);
        }
        else
        {
            // Other kinds of placement are converted through a temporary. Without a placement the
            // sample keeps its default pose and is still recorded.
            PositionOrientationSize3dPlacement converted;
            current->convertTo (converted);
            converted.position.copyTo (sample.position);
            converted.orientation.copyTo (sample.orientation);
        }
    }

    // A clone is needed because setData may later overwrite the held object in place, which would
    // change past samples too.
    if (auto* value = data.get())
        sample.data.set (value->clone (nullptr), false);

    history.add (frameNumber, frameTime, sample);
}

juce::String Tracker::getDefaultName() const
{
    if (identifier.get().isNotEmpty())
        return identifier.get();

    return Placed3dElement::getDefaultName();
}

void Tracker::declareVariableDependencies (zek::VariableDependenciesDeclarator& declarator) const
{
    Placed3dElement::declareVariableDependencies (declarator);
    // The default name is taken from the identifier, so it has to be declared as a dependency.
    declarator.declareDependency (const_cast<zek::StringObject&> (identifier));
}

void Tracker::postUpdate (FrameInformation& frame)
{
    history.lastFrameTime.setValue (frame.time.getValue());

    // The flag is lowered here for the next frame, which then records by itself unless new data
    // arrives.
    if (receivedThisFrame)
        receivedThisFrame = false;
    else
        recordSample (frame.number.getValue(), frame.time.getValue());

    Placed3dElement::postUpdate (frame);
}

bool Tracker::preload()
{
    lastDataTime = -1.0;
    receivedThisFrame = false;
    invalidDataReported = false;

    // The label needs a space to be created in; without one an earlier label is dropped.
    if (auto* space = getSpace())
        createLabelTextGenerator (textLabel, *space, findEngine (*this), labelTextSize);
    else
        textLabel.set (nullptr, false);

    return true;
}

void Tracker::unload()
{
    textLabel.set (nullptr, false);
}

void Tracker::renderBuiltinHelpers (GraphicsRenderer& renderer, bool)
{
    renderer.pushModelMatrix (getPlacementMatrix());

    drawHelperMesh (renderer, getClass(), trackerMeshScale);
    drawLabel (textLabel.get(), renderer, glm::vec3 (0.0f), getName(), getLabelTextColour (colorLabel));

    renderer.popModelMatrix();
}

Geometry* Tracker::getGeometry (glm::mat4& matrix)
{
    // Uses the same scale as the drawn helper, so geometry and picture coincide. The matrix is
    // written even when the result is null for lack of standard resources.
    matrix = getPlacementMatrix() * glm::scale (glm::mat4 (1.0f), glm::vec3 (trackerMeshScale));
    auto* resources = GraphicsStandardResources::get();
    return resources != nullptr ? resources->getHelperGeometry (getClass()) : nullptr;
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

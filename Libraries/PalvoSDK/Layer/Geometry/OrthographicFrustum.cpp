/*
 * Turns a height, a clipping interval and an aspect ratio into an orthographic projection, and
 * keeps the stored width, height and ratio in step. Edits arrive in variableChanged(), which
 * recomputes a side or the ratio depending on what changed; canvas changes arrive in
 * adaptToCanvas(); both write new sides through resize(). The projection reads only the height of
 * `size` and takes its width from the ratio handed to it.
 */
#include "PalvoSDK/Layer/Geometry/OrthographicFrustum.h"

#include "PalvoSDK/Layer/Geometry/Camera.h"
#include "PalvoSDK/StaticClass.h"
#include "PalvoSDK/Type/Canvas.h"
#include "Zek/Core/ObjectImporter.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace palvo
{

// The clipping range given to the base here is repeated as text in declareVariables(); the two
// must stay equal.
OrthographicFrustum::OrthographicFrustum()
    : Frustum (-100.0, 100.0),
      size (zek::PositiveMetersClass::getInstance(), 10.0, 10.0)
{
    size.setParent (this);
}

OrthographicFrustum::OrthographicFrustum (double width, double height) : OrthographicFrustum()
{
    size.setSize (width, height, zek::Notify::no);
    size.linked.setValue (false, zek::Notify::no);
}

OrthographicFrustum::~OrthographicFrustum() = default;

glm::mat4 OrthographicFrustum::computeProjectionMatrix (double aspectRatio)
{
    // Narrowed to float before the comparison below, so two distances that differ only beyond
    // float precision count as equal.
    const auto near = (float) clippingDistances.getBeginValue();
    const auto far = (float) clippingDistances.getEndValue();

    const auto h = (float) size.getHeightValue();

    // Either case would make glm::ortho divide by zero; the negated test also catches a NaN
    // height.
    if (near == far || ! (h > 0.0f))
        return glm::mat4 (1.0f);

    // Height 10 with a usable ratio of 2 gives w = 20: x runs from -10 to 10, y from -5 to 5.
    const auto w = h * (float) getUsableAspectRatio (aspectRatio);
    return getClipToTextureMatrix() * glm::ortho (-0.5f * w, 0.5f * w, -0.5f * h, 0.5f * h, near, far);
}

bool OrthographicFrustum::isProjectionVariable (const zek::Object& child) const
{
    return &child == &size || Frustum::isProjectionVariable (child);
}

glm::vec2 OrthographicFrustum::getImageSize()
{
    return { (float) size.getWidthValue(), (float) size.getHeightValue() };
}

double OrthographicFrustum::getAspectRatio()
{
    return size.getWidthValue() / size.getHeightValue();
}

void OrthographicFrustum::adaptToCanvas (const Canvas& canvas)
{
    // The height stays and the width follows: height 10 under an inherited ratio of 2 becomes 20 ×
    // 10.
    if (takeCanvasRatio (canvas))
        resize (getInheritedValue() * size.getHeightValue(), size.getHeightValue());
}

void OrthographicFrustum::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    if (! isInSilentUpdate())
    {
        // Covers every write made in this block and ends before the base class is told of the
        // change.
        const zek::ScopedLoadingState loading (*this);
        auto* custom = customAspectRatio.getTypedValue();
        const auto width = size.getWidthValue();
        const auto height = size.getHeightValue();
        const auto inherited = getInheritedValue();
        const auto customOn = customAspectRatio.isEnabled() && custom != nullptr;

        // A new custom ratio keeps the height: 16 / 9 at height 10 gives a width of about 17.78.
        if (customOn && (&changedObject == &custom->p || &changedObject == &custom->q))
            resize (custom->toDouble() * height, height);
        else if (&changedObject == size.getWidth())
        {
            // With a custom ratio both sides stand and the ratio follows, 20 × 10 giving 2.
            // Without one the height follows, and the test keeps an inherited ratio of 0 from
            // dividing.
            if (customOn)
                custom->setFromDouble (width / height);
            else if (inherited > 0.0)
                resize (width, width / inherited);
        }
        else if (&changedObject == size.getHeight())
        {
            if (customOn)
                custom->setFromDouble (width / height);
            else
                resize (inherited * height, height);
        }
        else if (&changedObject == &customAspectRatio.enabled && ! customAspectRatio.isEnabled())
            size.linked.setValue (true);
        else if (&changedObject == &size.linked && ! size.linked.getValue())
            customAspectRatio.enabled.setValue (true);
    }

    // Reached during silent updates too; only the coupling above is skipped then.
    Frustum::variableChanged (variable, changedObject);
}

// Negative sides become 0; an infinite or NaN side leaves the whole size as it was.
void OrthographicFrustum::resize (double width, double height)
{
    // Both sides at once, so that a linked size does not carry one side over to the other.
    if (std::isfinite (width) && std::isfinite (height))
        size.setSize (juce::jmax (0.0, width), juce::jmax (0.0, height));
}

bool OrthographicFrustum::load (zek::ObjectImporter& importer)
{
    const auto state = importer.getCurrentState();

    if (state != nullptr && state->getVersion() == 0 && state->getType() == zek::State::Type::variables)
    {
        // Older orthographic frustums had a ratio of their own, except those of compositions' cameras.
        auto* parent = getParent();
        // The frustum may sit directly in the camera or one level below it, so two levels are
        // checked.
        auto* grandparent = parent != nullptr ? parent->getParent() : nullptr;
        const auto ofCamera = dynamic_cast<Camera*> (parent) != nullptr || dynamic_cast<Camera*> (grandparent) != nullptr;
        bool inCompo = false;

        for (auto* above = parent; above != nullptr && ! inCompo; above = above->getParent())
            inCompo = dynamic_cast<CompoMarker*> (above) != nullptr;

        // A frustum without a parent fails both tests and so gets the custom ratio.
        if (! (ofCamera && inCompo))
        {
            const zek::ScopedLoadingState loading (*this);
            customAspectRatio.enabled.setValue (true);
        }
    }

    // Comes last, so the State is read on top of the flag set above.
    return Frustum::load (importer);
}

PALVO_DEFINE_STATIC_CLASS (OrthographicFrustum)

OrthographicFrustumClass::OrthographicFrustumClass()
    : CppClassOf ({ "Frustum", false, { { "friendlyName", "\"Orthographic\"" } },
                    { ZEK_VARIABLE (OrthographicFrustum, size, "Size2d(PositiveMeters)", false,
                                    { { "default", "{width = 10.0, height = 10.0, linked = false}" } }) } })
{
}

void OrthographicFrustumClass::declareVariables (zek::ExecutionContext& context)
{
    // Runs first so that clippingDistances, a variable of the base, is declared before its default
    // is replaced.
    CppClassOf::declareVariables (context);
    setVariableAttribute ("clippingDistances", "default",
                          zek::State::readFromText (context, "{begin=-100.0, end=100.0}",
                                                    "Declaration of OrthographicFrustum::clippingDistances::default"));
}

} // namespace palvo

/*
 * Turns clipping distances and an aspect ratio into a projection matrix that is kept until one of
 * them changes. The ratio is the custom one when that is enabled, else the inherited one, else the
 * canvas's own. In each postUpdate the inherited ratio is first brought in line with the canvas,
 * with adaptToCanvas letting a kind of frustum adjust, and then the matrix is refreshed.
 * variableChanged merely marks the matrix stale; getProjectionMatrix does the work at the next
 * request. The rest checks the settings, offers matrix utilities and draws the outline.
 */
#include "PalvoSDK/Layer/Geometry/Frustum.h"

#include "PalvoSDK/Graphics/GraphicsRenderer.h"
#include "PalvoSDK/Layer/Geometry/Camera.h"
#include "PalvoSDK/StaticClass.h"
#include "PalvoSDK/Type/Canvas.h"
#include "Zek/Core/Accessor.h"
#include "Zek/Core/ObjectImporter.h"
#include "Zek/Core/Class.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

#include "Frustum.pglsl.h"

namespace palvo
{

Frustum::Frustum (double near, double far)
    : clippingDistances (near, far),
      inheritedAspectRatio (zek::PositiveRealClass::getInstance()),
      customAspectRatio (zek::RationalClass::getInstance())
{
    clippingDistances.setParent (this);
    projectionMatrix.setParent (this);
    inheritedAspectRatio.setParent (this);
    customAspectRatio.setParent (this);

    // These quiet writes repeat the defaults declared in FrustumClass (enabled with 1.0, and 1/1);
    // keep the two in step.
    inheritedAspectRatio.enabled.setValue (true, zek::Notify::no);

    if (auto* value = inheritedAspectRatio.getTypedValue())
        value->setValue (1.0, zek::Notify::no);

    if (auto* value = customAspectRatio.getTypedValue())
    {
        value->p.setValue (1, zek::Notify::no);
        value->q.setValue (1, zek::Notify::no);
    }
}

Frustum::~Frustum() = default;

namespace
{
    /** The canvas resolution as a reduced ratio of whole pixels; 0/1 for a height of 0. */
    void getCanvasRatio (const Canvas& canvas, juce::int32& p, juce::int32& q)
    {
        const auto resolution = canvas.getResolution();
        // A negative or NaN size fails the comparison and counts as 0; a fraction of a pixel is
        // cut off. 1920 by 1080 ends up as 16/9.
        const auto toPixels = [] (float v) { return v > 0.0f ? (juce::uint32) juce::jmin (v, 2147483647.0f) : 0u; };
        const auto width = toPixels (resolution.x);
        const auto height = toPixels (resolution.y);
        const zek::Rational ratio (height == 0 ? 0 : (juce::int32) width, height == 0 ? 1 : (juce::int32) height);
        ratio.getReduced (p, q);
    }
}

bool Frustum::isProjectionVariable (const zek::Object& child) const
{
    // What is named here makes the matrix stale in variableChanged. The ratios are left out, since
    // getProjectionMatrix compares the resulting ratio itself.
    return &child == &clippingDistances;
}

double Frustum::getAspectRatio()
{
    // An enabled option without a value gives 0, which checkStatus reports as a ratio that is not
    // valid.
    if (customAspectRatio.isEnabled())
    {
        const auto* ratio = customAspectRatio.getTypedValue();
        return ratio != nullptr ? ratio->toDouble() : 0.0;
    }

    if (inheritedAspectRatio.isEnabled())
        return getInheritedValue();

    return getElementCanvas (*this).getAspectRatio();
}

double Frustum::getInheritedValue() const
{
    const auto* ratio = inheritedAspectRatio.getTypedValue();
    return ratio != nullptr ? ratio->getValue() : 0.0;
}

glm::mat4 Frustum::getProjectionMatrix()
{
    const auto aspect = getAspectRatio();

    // The ratio is compared by value because it can come straight from the canvas, whose changes
    // are not reported to variableChanged.
    if (projectionStale || aspect != projectedAspectRatio)
    {
        projectionMatrix.setMatrix (computeProjectionMatrix (aspect));
        projectedAspectRatio = aspect;
        projectionStale = false;
    }

    return projectionMatrix.getMatrix();
}

void Frustum::updateAspectRatioFromCanvas()
{
    if (isInSilentUpdate())
        return;

    auto& canvas = getElementCanvas (*this);
    auto* inherited = inheritedAspectRatio.getTypedValue();
    const auto aspect = canvas.getAspectRatio();
    // A negative or NaN ratio becomes 0. A NaN kept as it is would differ from itself and count as
    // a change on every frame.
    const auto wanted = aspect > 0.0 ? aspect : 0.0;
    const auto inheritedChanges = inherited != nullptr && inherited->getValue() != wanted;
    auto ratioChanges = false;

    // Nothing is opened while the canvas stays as it was: this runs every frame.
    if (juce::int32 p = 0, q = 1; ! customAspectRatio.isEnabled())
        ratioChanges = differsFromCanvasRatio (canvas, p, q);

    // An enabled custom ratio is not compared with the canvas, so in that case the inherited ratio
    // alone can get past this point.
    if (! inheritedChanges && ! ratioChanges)
        return;

    const zek::ScopedLoadingState loading (*this);
    const zek::VolatileTransactionScope scope (*this);

    // Written before adaptToCanvas, which may derive its values from the inherited ratio, as the
    // frustum with two angles does.
    if (inheritedChanges)
        inherited->setValue (wanted);

    if (! customAspectRatio.isEnabled())
        adaptToCanvas (canvas);
}

bool Frustum::differsFromCanvasRatio (const Canvas& canvas, juce::int32& p, juce::int32& q) const
{
    const auto* custom = customAspectRatio.getTypedValue();

    if (custom == nullptr)
        return false;

    // Both sides are compared in reduced form, so a held 32/18 matches a canvas of 16/9 and is not
    // rewritten.
    juce::int32 heldP = 0, heldQ = 1;
    getCanvasRatio (canvas, p, q);
    custom->getReduced (heldP, heldQ);
    return p != heldP || q != heldQ;
}

bool Frustum::takeCanvasRatio (const Canvas& canvas)
{
    juce::int32 p = 0, q = 1;

    if (! differsFromCanvasRatio (canvas, p, q))
        return false;

    // Not null here: differsFromCanvasRatio answers false without a value, and the method has then
    // already returned.
    auto* custom = customAspectRatio.getTypedValue();
    custom->p.setValue (p);
    custom->q.setValue (q);
    return true;
}

glm::vec2 Frustum::getCanvasResolution() const
{
    return getElementCanvas (*this).getResolution();
}

double Frustum::getUsableAspectRatio (double aspectRatio) noexcept
{
    // Zero, negative, infinite and NaN ratios all become 1, so a canvas without height still gets
    // a projection.
    return std::isfinite (aspectRatio) && aspectRatio > 0.0 ? aspectRatio : 1.0;
}

bool Frustum::isUsableProjection (const glm::mat4& matrix)
{
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            if (! std::isfinite (matrix[c][r]))
                return false;

    // A determinant of 0 means that the matrix has no inverse. It is tested for being finite as
    // well, since the products of large finite entries can overflow.
    const auto determinant = glm::determinant (matrix);
    return std::isfinite (determinant) && determinant != 0.0f;
}

const glm::mat4& Frustum::getClipToTextureMatrix()
{
    // Given by columns. The y axis is turned over: clip (-1, 1) becomes texture (0, 0) and clip
    // (1, -1) becomes (1, 1), while the depth stays.
    static const glm::mat4 k (glm::vec4 (0.5f, 0.0f, 0.0f, 0.0f), glm::vec4 (0.0f, -0.5f, 0.0f, 0.0f),
                              glm::vec4 (0.0f, 0.0f, 1.0f, 0.0f), glm::vec4 (0.5f, 0.5f, 0.0f, 1.0f));
    return k;
}

const glm::mat4& Frustum::getTextureToClipMatrix()
{
    // The inverse of the matrix above: texture (0, 0) goes back to clip (-1, 1), and (0.5, 0.5) to
    // the centre (0, 0). A change to one needs the matching change to the other.
    static const glm::mat4 a (glm::vec4 (2.0f, 0.0f, 0.0f, 0.0f), glm::vec4 (0.0f, -2.0f, 0.0f, 0.0f),
                              glm::vec4 (0.0f, 0.0f, 1.0f, 0.0f), glm::vec4 (-1.0f, 1.0f, 0.0f, 1.0f));
    return a;
}

float Frustum::computeHelperSize (const glm::mat4& viewProjection)
{
    // The depth at which the origin is seen; the points below are taken back from clip space at
    // that same depth, so the size fits what is visible there.
    const auto origin = viewProjection * glm::vec4 (0.0f, 0.0f, 0.0f, 1.0f);
    const auto z = origin.z / origin.w;
    const auto inverse = glm::inverse (viewProjection);
    const auto back = [&inverse] (float u, float v, float depth)
    {
        const auto p = inverse * glm::vec4 (u, v, depth, 1.0f);
        return glm::vec3 (p) / p.w;
    };

    // Measured from the centre of the view to its right and to its upper edge, of which the
    // shorter counts: 4 across and 2.25 up give 0.8 · 2.25 = 1.8.
    const auto first = back (0.0f, 0.0f, z);
    return 0.8f * juce::jmin (glm::distance (first, back (1.0f, 0.0f, z)), glm::distance (first, back (0.0f, 1.0f, z)));
}

//==============================================================================
void Frustum::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    // Marking is enough, and several changes before the next request cost one computation. The
    // other branch answers an edit that switches the inherited ratio off while the custom one is
    // off: the custom one is switched on, so that one of the two stays in force.
    if (isProjectionVariable (variable))
        projectionStale = true;
    else if (&changedObject == &inheritedAspectRatio.enabled && ! inheritedAspectRatio.isEnabled()
             && ! customAspectRatio.isEnabled() && ! isInSilentUpdate())
        customAspectRatio.enabled.setValue (true);

    Mapping3d::variableChanged (variable, changedObject);
}

bool Frustum::isVariableVisible (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const
{
    if (&variable == &inheritedAspectRatio)
        return false;

    if (&variable == &customAspectRatio)
    {
        // The custom ratio is shown while the inherited one is enabled; the dependency ties its
        // visibility to that flag.
        declarator.declareDependency (const_cast<zek::Boolean&> (inheritedAspectRatio.enabled));
        return inheritedAspectRatio.isEnabled();
    }

    return Mapping3d::isVariableVisible (variable, declarator);
}

bool Frustum::loadVariable (zek::ObjectImporter& importer, const juce::String& name)
{
    // A State may hold the two distances as entries of their own; they go into the ends of the
    // interval.
    if (name == "near")
        return importer.importObject (*clippingDistances.getBegin());

    if (name == "far")
        return importer.importObject (*clippingDistances.getEnd());

    return Mapping3d::loadVariable (importer, name);
}

void Frustum::postUpdate (FrameInformation& frame)
{
    // The ratio comes before the matrix, so that the matrix is computed once, with this frame's
    // ratio.
    if (inheritedAspectRatio.isEnabled())
        updateAspectRatioFromCanvas();

    getProjectionMatrix();
    Mapping3d::postUpdate (frame);
}

bool Frustum::checkStatus (zek::SuccessStatus& status)
{
    if (! Mapping3d::checkStatus (status))
        return false;

    const auto near = clippingDistances.getBeginValue();
    const auto far = clippingDistances.getEndValue();

    if (near > far)
    {
        status.setError ("Near plane is beyond far plane");
        return false;
    }

    if (isPerspective())
    {
        // Tested ahead of the quotient below, which divides by the near distance.
        if (near == 0.0)
        {
            status.setError ("Near plane is null");
            return false;
        }

        // From 0.1 to 100 the quotient is 1000 and passes; from 0.0001 to 1000 it is 10000000 and
        // gives the warning. A warning returns false just as an error does, so the first finding
        // ends the check.
        if (far / near > 1000000.0)
        {
            status.setWarning ("Range between near and far planes is too high and may result in visual artefacts");
            return false;
        }
    }

    // The projection still works (with a ratio of 1), but not as the ratio asks.
    if (const auto aspect = getAspectRatio(); getUsableAspectRatio (aspect) != aspect)
    {
        // A valid ratio comes back from getUsableAspectRatio unchanged, so any difference marks
        // one that was replaced. NaN is caught too, as it is replaced by 1.
        status.setWarning ("Aspect ratio is not valid: a ratio of 1 is used");
        return false;
    }

    return true;
}

//==============================================================================
double Frustum::getHelperDistance() const
{
    // The owning projector's optics focus where its image is sharp; a camera where it focuses.
    if (auto* projectorClass = zek::findClass ("VideoProjector"))
        for (auto* above = getParent(); above != nullptr; above = above->getParent())
            if (above->getClass() != nullptr && above->getClass()->inheritsFrom (projectorClass))
                if (auto* optics = above->findVariable ("optics"))
                    if (auto* focal = dynamic_cast<zek::Real*> (optics->findVariable ("focalDistance")))
                        return focal->getValue();

    // Reached when no projector above offers a focal distance. The projector search covers all
    // ancestors first, so a distant projector goes before a nearer camera.
    for (auto* above = getParent(); above != nullptr; above = above->getParent())
        if (auto* camera = dynamic_cast<Camera*> (above))
            return camera->focusParameters.distance.getValue();

    // With neither above, the outline ends at the far plane.
    return clippingDistances.getEndValue();
}

void Frustum::drawHelpers (GraphicsRenderer& renderer)
{
    if (! isPerspective())
    {
        const auto inverse = glm::inverse (getProjectionMatrix());
        renderer.drawFrustumBox (inverse, 5.0f, false);

        if (renderer.beginDrawWithColor ({ 1.0f, 0.0f, 0.0f, 1.0f }))
        {
            const auto farCentre = inverse * glm::vec4 (0.5f, 0.5f, 1.0f, 1.0f);
            renderer.drawLine ({}, glm::vec3 (farCentre) / farCentre.w);
            renderer.endDraw();
        }

        return;
    }

    // The outline reaches as far as the image is meant to be seen: the far plane moves there for
    // the time of the computation, unnoticed.
    const auto distance = getHelperDistance();
    // If the end is not a real, the inverse stays the identity and the outline is that of the bare
    // clip volume.
    auto* end = dynamic_cast<zek::Real*> (clippingDistances.getEnd());
    glm::mat4 inverse (1.0f);

    if (end != nullptr)
    {
        const auto far = end->getValue();
        // Both writes are quiet, and the matrix is computed directly, not through
        // getProjectionMatrix, so the kept matrix neither becomes stale nor takes in the borrowed
        // distance. The old value must be put back before anything else reads the interval.
        end->setValue (distance, zek::Notify::no);
        inverse = glm::inverse (computeProjectionMatrix (getAspectRatio()));
        end->setValue (far, zek::Notify::no);
    }

    renderer.drawFrustumBox (inverse);

    if (renderer.beginDrawWithColor ({ 1.0f, 0.0f, 0.0f, 1.0f }))
    {
        // The view looks along negative z, so the axis line ends in the middle of the outline's
        // far side.
        renderer.drawLine ({}, { 0.0f, 0.0f, (float) -distance });
        renderer.endDraw();
    }
}

PALVO_DEFINE_STATIC_CLASS (Frustum)

FrustumClass::FrustumClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (Frustum),
                     { "Mapping3d", true, {},
                       { ZEK_VARIABLE (Frustum, clippingDistances, "ClippingDistanceInterval", false),
                         ZEK_VARIABLE (Frustum, projectionMatrix, "Matrix4d", true, { { "internal", "true" }, { "dynamic", "true" } }),
                         ZEK_VARIABLE (Frustum, inheritedAspectRatio, "Option(PositiveReal)", true,
                                       { { "default", "{enabled = true, value = 1.0}" } }),
                         ZEK_VARIABLE (Frustum, customAspectRatio, "Option(Rational)", false,
                                       { { "default", "{ value = {p=1, q=1} }" } }) } })
{
}

} // namespace palvo

#include "PalvoSDK/Layer/Geometry/Frustum.h"

#include "PalvoSDK/StaticClass.h"
#include "PalvoSDK/Type/Canvas.h"
#include "Zek/Core/Accessor.h"
#include "Zek/Core/ObjectImporter.h"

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

bool Frustum::isProjectionVariable (const zek::Object& child) const
{
    return &child == &clippingDistances;
}

double Frustum::getAspectRatio()
{
    if (customAspectRatio.isEnabled())
    {
        const auto* ratio = customAspectRatio.getTypedValue();
        return ratio != nullptr ? ratio->toDouble() : 0.0;
    }

    if (inheritedAspectRatio.isEnabled())
    {
        const auto* ratio = inheritedAspectRatio.getTypedValue();
        return ratio != nullptr ? ratio->getValue() : 0.0;
    }

    return getElementCanvas (*this).getAspectRatio();
}

glm::mat4 Frustum::getProjectionMatrix()
{
    const auto aspect = getAspectRatio();

    if (projectionStale || aspect != projectedAspectRatio)
    {
        // A degenerate ratio projects nothing: all zeros, which no draw accepts.
        const auto usable = std::isfinite (aspect) && aspect > 0.0;
        projectionMatrix.setMatrix (usable ? computeProjectionMatrix (aspect) : glm::mat4 (0.0f));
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
    auto* custom = customAspectRatio.getTypedValue();
    const auto aspect = canvas.getAspectRatio();
    const auto wanted = std::isfinite (aspect) && aspect > 0.0 ? aspect : 0.0;

    // The disabled custom ratio keeps the canvas's exact ratio, ready to be turned on.
    const auto resolution = canvas.getResolution();
    const auto height = (juce::uint32) juce::jmax (0.0f, resolution.y);
    zek::Rational canvasRatio (height == 0 ? 0 : (juce::int32) (juce::uint32) juce::jmax (0.0f, resolution.x), height == 0 ? 1 : (juce::int32) height);
    juce::int32 p = 0, q = 1, heldP = 0, heldQ = 1;
    canvasRatio.getReduced (p, q);

    if (custom != nullptr)
        custom->getReduced (heldP, heldQ);

    const auto inheritedChanges = inherited != nullptr && inherited->getValue() != wanted;
    const auto customChanges = custom != nullptr && ! customAspectRatio.isEnabled() && (p != heldP || q != heldQ);

    if (! inheritedChanges && ! customChanges)
        return;

    const zek::ScopedLoadingState loading (*this);
    const zek::VolatileTransactionScope scope (*this);

    if (inheritedChanges)
        inherited->setValue (wanted);

    if (customChanges)
    {
        custom->p.setValue (p);
        custom->q.setValue (q);
    }
}

bool Frustum::isUsableProjection (const glm::mat4& matrix)
{
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            if (! std::isfinite (matrix[c][r]))
                return false;

    const auto determinant = glm::determinant (matrix);
    return std::isfinite (determinant) && determinant != 0.0f;
}

glm::mat4 Frustum::getClipToTextureMatrix()
{
    return glm::scale (glm::translate (glm::mat4 (1.0f), { 0.5f, 0.5f, 0.0f }), { 0.5f, -0.5f, 1.0f });
}

//==============================================================================
void Frustum::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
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
        declarator.declareDependency (const_cast<zek::Boolean&> (inheritedAspectRatio.enabled));
        return inheritedAspectRatio.isEnabled();
    }

    return Mapping3d::isVariableVisible (variable, declarator);
}

bool Frustum::loadVariable (zek::ObjectImporter& importer, const juce::String& name)
{
    if (name == "near")
        return importer.importObject (*clippingDistances.getBegin());

    if (name == "far")
        return importer.importObject (*clippingDistances.getEnd());

    return Mapping3d::loadVariable (importer, name);
}

void Frustum::postUpdate (FrameInformation& frame)
{
    if (inheritedAspectRatio.isEnabled())
        updateAspectRatioFromCanvas();

    getProjectionMatrix();
    Mapping3d::postUpdate (frame);
}

bool Frustum::checkStatus (zek::SuccessStatus& status)
{
    const auto near = clippingDistances.getBeginValue();
    const auto far = clippingDistances.getEndValue();

    if (near > far)
    {
        status.setError ("Near plane is beyond far plane");
        return false;
    }

    if (isPerspective())
    {
        if (near == 0.0)
        {
            status.setError ("Near plane is null");
            return false;
        }

        if (far / near > 1000000.0)
        {
            status.setWarning ("Range between near and far planes is too high and may result in visual artefacts");
            return false;
        }
    }

    return Mapping3d::checkStatus (status);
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

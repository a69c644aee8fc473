#include "PalvoSDK/Layer/Geometry/OrthographicFrustum.h"

#include "PalvoSDK/Layer/Geometry/Camera.h"
#include "PalvoSDK/StaticClass.h"
#include "PalvoSDK/Type/Canvas.h"
#include "Zek/Core/ObjectImporter.h"

#include <glm/gtc/matrix_transform.hpp>

namespace palvo
{

OrthographicFrustum::OrthographicFrustum()
    : Frustum (-100.0, 100.0),
      size (zek::PositiveMetersClass::getInstance(), 10.0, 10.0)
{
    size.setParent (this);
}

OrthographicFrustum::~OrthographicFrustum() = default;

glm::mat4 OrthographicFrustum::computeProjectionMatrix (double aspectRatio)
{
    const auto near = (float) clippingDistances.getBeginValue();
    const auto far = (float) clippingDistances.getEndValue();

    if (near == far)
        return glm::mat4 (1.0f);

    const auto h = (float) size.getHeightValue();
    const auto w = h * (float) aspectRatio;
    return getClipToTextureMatrix() * glm::ortho (-0.5f * w, 0.5f * w, -0.5f * h, 0.5f * h, near, far);
}

bool OrthographicFrustum::isProjectionVariable (const zek::Object& child) const
{
    return &child == &size || Frustum::isProjectionVariable (child);
}

glm::vec2 OrthographicFrustum::getExtent()
{
    return { (float) size.getWidthValue(), (float) size.getHeightValue() };
}

bool OrthographicFrustum::load (zek::ObjectImporter& importer)
{
    const auto state = importer.getCurrentState();

    if (state != nullptr && state->getVersion() == 0 && state->getType() == zek::State::Type::variables)
    {
        // Older orthographic frustums had a ratio of their own, except those of compositions' cameras.
        auto* parent = getParent();
        auto* grandparent = parent != nullptr ? parent->getParent() : nullptr;
        const auto ofCamera = dynamic_cast<Camera*> (parent) != nullptr || dynamic_cast<Camera*> (grandparent) != nullptr;
        bool inCompo = false;

        for (auto* above = parent; above != nullptr && ! inCompo; above = above->getParent())
            inCompo = dynamic_cast<CompoMarker*> (above) != nullptr;

        if (! (ofCamera && inCompo))
        {
            const zek::ScopedLoadingState loading (*this);
            customAspectRatio.enabled.setValue (true);
        }
    }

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
    CppClassOf::declareVariables (context);
    setVariableAttribute ("clippingDistances", "default",
                          zek::State::readFromText (context, "{begin=-100.0, end=100.0}",
                                                    "Declaration of OrthographicFrustum::clippingDistances::default"));
}

} // namespace palvo

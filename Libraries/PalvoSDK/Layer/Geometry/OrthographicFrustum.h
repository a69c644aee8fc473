#pragma once

#include "PalvoSDK/Layer/Geometry/Frustum.h"
#include "PalvoSDK/Type/Size2d.h"

namespace palvo
{

//==============================================================================
/**
    A frustum without perspective: a rectangle `size` metres high (10 × 10, not linked), as wide as
    the aspect ratio makes it, from -100 to 100 metres: K · ortho (±h a / 2, ±h / 2, near, far), the
    identity when near equals far. Its extent is its size. Class version 1: a State of version 0
    outside a camera of a composition turns the custom aspect ratio on before it is read.
*/
class OrthographicFrustum : public Frustum
{
public:
    OrthographicFrustum();
    ~OrthographicFrustum() override;

    Size2d size;

    glm::mat4 computeProjectionMatrix (double aspectRatio) override;
    bool isPerspective() const override                     { return false; }
    /** Adds `size`. */
    bool isProjectionVariable (const zek::Object& child) const override;
    /** (width, height) of `size`. */
    glm::vec2 getExtent() override;
    bool load (zek::ObjectImporter& importer) override;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "OrthographicFrustum": version 1, base "Frustum", friendlyName "Orthographic";
    clippingDistances defaults to {begin=-100.0, end=100.0}; size (Size2d(PositiveMeters), 10 × 10
    not linked). */
class OrthographicFrustumClass : public zek::CppClassOf<OrthographicFrustum, OrthographicFrustumClass>
{
public:
    OrthographicFrustumClass();
    int getVersion() const override     { return 1; }
    void declareVariables (zek::ExecutionContext& context) override;
};

} // namespace palvo

#pragma once

#include "PalvoSDK/Layer/Geometry/Frustum.h"
#include "PalvoSDK/Type/Size2d.h"

namespace palvo
{

//==============================================================================
/**
    A frustum without perspective: a rectangle `size` metres high (10 × 10, not linked), as wide as
    the aspect ratio makes it, from -100 to 100 metres: K · ortho (±h a / 2, ±h / 2, near, far), the
    identity when near equals far (or the height is 0). Its aspect ratio is the size's width / height,
    which the aspect options keep: the custom ratio sets the width, an edited side sets the custom
    ratio (or, without one, the other side through the inherited ratio); unlinking the size turns
    the custom ratio on, turning it off links the size again. Its image size is its size.
    Class version 1: a State of version 0 outside a camera of a composition turns the custom aspect
    ratio on before it is read.
*/
class OrthographicFrustum : public Frustum
{
public:
    OrthographicFrustum();
    /** width × height, not linked. */
    OrthographicFrustum (double width, double height);
    ~OrthographicFrustum() override;

    Size2d size;

    glm::mat4 computeProjectionMatrix (double aspectRatio) override;
    /** A canvas of another ratio: the custom value takes it, the width follows the inherited ratio. */
    void adaptToCanvas (const Canvas& canvas) override;
    /** Width / height of `size`. */
    double getAspectRatio() override;
    bool isPerspective() const override                     { return false; }
    /** Nothing: an orthographic frustum takes no calibrated projection. */
    void setFromProjectionMatrix (const glm::mat4& /*matrix*/) override {}
    /** Adds `size`. */
    bool isProjectionVariable (const zek::Object& child) const override;
    /** (width, height) of `size`. */
    glm::vec2 getImageSize() override;
    /** Keeps the size and the aspect options together, as the class comment says. */
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;
    bool load (zek::ObjectImporter& importer) override;

    static zek::Class* getStaticClass() noexcept;

private:
    /** Sets both sides of `size` (not below 0; nothing when either is not finite). */
    void resize (double width, double height);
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

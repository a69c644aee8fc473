#pragma once

#include "Graphics/Type/Matrix4d.h"
#include "PalvoSDK/Layer/Geometry/Placement3d.h"

namespace palvo
{

//==============================================================================
/**
    The 3D placement whose matrix is given whole: `matrix` (Matrix4d, the identity at first) times
    T (-anchor). A composition places the camera it looks through another element with it. Not
    offered to users.
*/
class Matrix3dPlacement : public Placement3d
{
public:
    Matrix3dPlacement();
    ~Matrix3dPlacement() override;

    graphics::Matrix4d matrix;

    /** `matrix` := newMatrix (notified only when it differs). */
    void setMatrix (const glm::mat4& newMatrix);

    glm::mat4 computeMatrix() override;
    /** `matrix` := target · T (anchor), so that the placement's matrix becomes target. */
    void setFromMatrix (const glm::mat4& target) override;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "Matrix3dPlacement": base "Placement3d", not creatable interactively; matrix
    (Matrix4d). */
class Matrix3dPlacementClass : public zek::CppClassOf<Matrix3dPlacement, Matrix3dPlacementClass>
{ public: Matrix3dPlacementClass(); };

} // namespace palvo

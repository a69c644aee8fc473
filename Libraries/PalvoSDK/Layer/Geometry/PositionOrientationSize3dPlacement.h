#pragma once

#include "PalvoSDK/Layer/Geometry/PositionOrientation3dPlacement.h"
#include "PalvoSDK/Type/Size3d.h"

namespace palvo
{

//==============================================================================
/**
    The 3D placement by position, orientation and a `size` (a scale per axis, linked 1 × 1 × 1): the
    matrix is T(position) · R(orientation) · S(size) · T(-anchor). Set from a mirroring matrix, its
    sizes are negative. The default placement of placed 3D elements.
*/
class PositionOrientationSize3dPlacement : public PositionOrientation3dPlacement
{
public:
    PositionOrientationSize3dPlacement();
    ~PositionOrientationSize3dPlacement() override;

    Size3d size;

    /** T(position) · R(orientation) · S(size) · T(-anchor). */
    glm::mat4 computeMatrix() override;
    /** Position, orientation and size from m' = matrix · T(anchor), decomposed; a size within 0.001
        of 1 × 1 × 1 (squared distance 1e-6) is stored as exactly 1 × 1 × 1. */
    void setFromMatrix (const glm::mat4& matrix) override;

    /** Whether a placement of this kind can stand for matrix: it decomposes without skew or
        perspective (1e-6), and the placement made of its translation, rotation and scale
        computes each column of matrix within 0.001. */
    static bool isPositionOrientationSizeMatrix (const glm::mat4& matrix);

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "PositionOrientationSize3dPlacement": base "PositionOrientation3dPlacement"; size
    (Size3d(Real), "{linked=true,x=1.0,y=1.0,z=1.0}", often animated, calibrable). */
class PositionOrientationSize3dPlacementClass
    : public zek::CppClassOf<PositionOrientationSize3dPlacement, PositionOrientationSize3dPlacementClass>
{ public: PositionOrientationSize3dPlacementClass(); };

} // namespace palvo

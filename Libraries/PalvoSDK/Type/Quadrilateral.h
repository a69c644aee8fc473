#pragma once

#include "PalvoSDK/Type/Canvas2dPosition.h"
#include "PalvoSDK/Type/BuiltinHelpersRenderer.h"
#include "Zek/Atomic/Boolean.h"

#include <glm/mat3x3.hpp>

#include <array>

namespace palvo
{

class QuadrilateralClass;
class QuadrilateralSidesClass;
class MatrixEstimatorQuadrilateralClass;

//==============================================================================
/**
    Four canvas positions a, b, c, d, the corners of a four-sided region going around it; by default
    the unit square of the canvas (0, 0), (1, 0), (1, 1), (0, 1). Draws its outline and corners as a
    viewport helper.
*/
class Quadrilateral : public zek::Object, public BuiltinHelpersRenderer
{
public:
    /** All four corners at (0, 0); the declared defaults come through the class's default instance. */
    Quadrilateral();
    ~Quadrilateral() override;

    Canvas2dPosition a, b, c, d;

    /** a, b, c, d as fractions (pending conversions are not resolved). */
    std::array<glm::vec2, 4> getCorners() const;
    /** The component-wise minimum and maximum of the corners. */
    void getBounds (glm::vec2& minimum, glm::vec2& maximum) const;
    /** Moves the four corners by offset (a first). */
    void translate (const glm::vec2& offset);
    /** The unit square. */
    void reset();
    void setCorners (const glm::vec2& newA, const glm::vec2& newB, const glm::vec2& newC, const glm::vec2& newD);

    static QuadrilateralClass* getStaticClass() noexcept;

    int getNumComponents() const override   { return 8; }
    /** 0, 1: a's components; 2, 3: b's; 4, 5: c's; 6 on: d's. */
    zek::Object* getComponent (int index) override;
    /** The closed outline a-b-c-d and a point of size 3 at each corner, in the helper draw mode. */
    void renderBuiltinHelpers (GraphicsRenderer& renderer, bool enabled) override;
};

/** Four flags, one per side: top, right, bottom, left (false by default). */
class QuadrilateralSides : public zek::Object
{
public:
    QuadrilateralSides();
    ~QuadrilateralSides() override;

    zek::Boolean top, right, bottom, left;

    static QuadrilateralSidesClass* getStaticClass() noexcept;
};

/**
    A quadrilateral that also gives the homography taking the unit square onto its corners. A change
    of any corner only marks the matrix out of date; it is solved again on the next getMatrix(), so a
    batch of corner changes costs one solve.
*/
class MatrixEstimatorQuadrilateral : public Quadrilateral
{
public:
    MatrixEstimatorQuadrilateral();
    ~MatrixEstimatorQuadrilateral() override;

    /** The homography (column-major), solved first when a corner changed since the last solve. */
    const glm::mat3& getMatrix();
    /** Solves the homography of the current corners. */
    void estimate();
    bool isMatrixOutOfDate() const noexcept     { return matrixOutOfDate; }

    static MatrixEstimatorQuadrilateralClass* getStaticClass() noexcept;

    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;

private:
    glm::mat3 matrix { 1.0f };
    bool matrixOutOfDate = true;
};

/** "Quadrilateral": a, b, c, d (Canvas2dPosition, often animated), the unit square by default. */
class QuadrilateralClass : public zek::CppClassOf<Quadrilateral, QuadrilateralClass>
{
public:
    QuadrilateralClass();
};

/** "QuadrilateralSides": top, right, bottom, left (Boolean, false). */
class QuadrilateralSidesClass : public zek::CppClassOf<QuadrilateralSides, QuadrilateralSidesClass>
{
public:
    QuadrilateralSidesClass();
};

/** "MatrixEstimatorQuadrilateral": base "Quadrilateral", nothing of its own. */
class MatrixEstimatorQuadrilateralClass : public zek::CppClassOf<MatrixEstimatorQuadrilateral, MatrixEstimatorQuadrilateralClass>
{
public:
    MatrixEstimatorQuadrilateralClass();
};

} // namespace palvo

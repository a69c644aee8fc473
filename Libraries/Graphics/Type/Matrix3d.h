#pragma once

#include "Graphics/Type/MatrixColumns.h"
#include "Graphics/Type/Vector3d.h"

#include <glm/mat3x3.hpp>

namespace graphics
{

//==============================================================================
/**
    A 3x3 matrix of reals held as 3 column vectors (x, y, z are the columns 0 to 2; inside a
    column, the vector's components are the rows). Renderers read it in single precision through
    getMatrix(), which serves a cached column-major copy; the cache is rebuilt after any column
    component signals a change. setMatrix() ignores a matrix that differs from the current one by
    less than FLT_EPSILON (summed column distances), so setting an unchanged matrix every frame
    signals nothing. Its text is one line per column, column x first.

    Like every object it is used by one thread at a time.
*/
class Matrix3d : public zek::Object
{
public:
    /** The identity. */
    Matrix3d();
    explicit Matrix3d (const glm::mat3& matrix);

    /** The columns, variables of this object in this order. */
    Vector3d x, y, z;

    /** The matrix in single precision, column-major (rebuilt from the columns when they changed). */
    const glm::mat3& getMatrix() const;
    /** Writes matrix into the columns, each component with change notification, unless it is within
        FLT_EPSILON of getMatrix() (sum of the column distances), in which case nothing happens. */
    void setMatrix (const glm::mat3& matrix);

    //==============================================================================
    /** Each column of the target takes this one's class and values, then the target takes the cache. */
    bool copyTo (zek::Object& target) const override;
    /** True for a Matrix3d whose columns equal these. */
    bool equals (const zek::Object& other) const override;
    /** The columns' texts, column x first, joined by newlines. */
    juce::String toString() const override;
    /** A change in a column makes the next getMatrix() rebuild the cache. */
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;

private:
    mutable glm::mat3 cache { 1.0f };
    mutable bool cacheValid = false;

    /** The columns x, y, z, in order. */
    MatrixColumns<Vector3d, 3> columns() const noexcept;
};

/** The meta-class "Matrix3d": base "Object"; columns x, y, z ("Vector3d(Real)") defaulting to the identity. */
class Matrix3dClass : public zek::CppClassOf<Matrix3d, Matrix3dClass>
{
public:
    Matrix3dClass();
};

} // namespace graphics

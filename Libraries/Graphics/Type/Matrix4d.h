#pragma once

#include "Graphics/Type/MatrixColumns.h"
#include "Graphics/Type/Vector4d.h"

#include <glm/mat4x4.hpp>

namespace graphics
{

//==============================================================================
/**
    A 4x4 matrix of reals held as 4 column vectors (x, y, z, w are the columns 0 to 3; inside a
    column, the vector's components are the rows). Renderers read it in single precision through
    getMatrix(), which serves a cached column-major copy; the cache is rebuilt after any column
    component signals a change. setMatrix() ignores a matrix that differs from the current one by
    less than FLT_EPSILON (summed column distances), so setting an unchanged matrix every frame
    signals nothing. Its text is one line per column, column x first.

    Like every object it is used by one thread at a time.
*/
class Matrix4d : public zek::Object
{
    // What getMatrix reads, first in the object and kept together: a pass that reads the matrices
    // of many objects (the world matrices of a scene's layers) reads one or two lines of each.
    mutable glm::mat4 cache { 1.0f };
    mutable bool cacheValid = false;
    /** Grows with each rebuild or replacement of the cache. */
    mutable juce::uint32 cacheVersion = 0;

public:
    /** The identity. */
    Matrix4d();
    explicit Matrix4d (const glm::mat4& matrix);

    /** The columns, variables of this object in this order. */
    Vector4d x, y, z, w;

    /** The matrix in single precision, column-major (rebuilt from the columns when they changed). */
    const glm::mat4& getMatrix() const          { return cacheValid ? cache : rebuildCache(); }
    /** A number that changes whenever getMatrix() may answer another matrix than before (its copy
        was rebuilt or replaced): a caller that computed something from the matrix compares this in
        place of the 16 values. */
    juce::uint32 getMatrixVersion() const
    {
        if (! cacheValid)
            rebuildCache();

        return cacheVersion;
    }
    /** Whether getMatrixVersion() would answer version, asked without rebuilding the cache: false
        whenever the cache must be rebuilt first, which changes the version. */
    bool hasMatrixVersion (juce::uint32 version) const noexcept   { return cacheValid && cacheVersion == version; }
    /** Writes matrix into the columns, each component with change notification, unless it is within
        FLT_EPSILON of getMatrix() (sum of the column distances), in which case nothing happens. */
    void setMatrix (const glm::mat4& matrix);

    /** True when getMatrix() is the identity within 1e-9 on every element. */
    bool isIdentity() const;
    /** True when the determinant of the upper-left 3x3 part of getMatrix(), computed in single
        precision, is negative: the transform mirrors. */
    bool hasNegativeDeterminant() const;

    //==============================================================================
    /** Each column of the target takes this one's class and values, then the target takes the cache. */
    bool copyTo (zek::Object& target) const override;
    /** True for a Matrix4d whose columns equal these. */
    bool equals (const zek::Object& other) const override;
    /** The columns' texts, column x first, joined by newlines. */
    juce::String toString() const override;
    /** A change in a column makes the next getMatrix() rebuild the cache. */
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;

private:
    /** Reads the columns into the cache and marks it valid. */
    const glm::mat4& rebuildCache() const;
    /** The columns x, y, z, w, in order. */
    MatrixColumns<Vector4d, 4> columns() const noexcept;
};

/** The meta-class "Matrix4d": base "Object", friendlyName "4x4 Matrix", shown 70 pixels high and
    not resizable in a parameter row; columns x, y, z, w ("Vector4d") defaulting to the identity. */
class Matrix4dClass : public zek::CppClassOf<Matrix4d, Matrix4dClass>
{
public:
    Matrix4dClass();
};

} // namespace graphics

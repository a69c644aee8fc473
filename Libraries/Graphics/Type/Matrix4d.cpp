/*
 * Keeps a 4x4 transform twice: as four column vectors that can be edited and observed, and as a
 * single-precision copy for fast reading. An edit to a column arrives in variableChanged, which
 * marks the copy stale; the next getMatrix rebuilds it through rebuildCache. setMatrix goes the
 * other way, writing the columns first and then storing the copy directly. The version counter
 * moves with both paths, so callers can tell that a result derived from the matrix is out of date.
 */
#include "Graphics/Type/Matrix4d.h"

#include "Graphics/Type/MatrixIdentity.h"
#include "Zek/Atomic/Real.h"

namespace graphics
{

Matrix4d::Matrix4d() : Matrix4d (glm::mat4 { 1.0f }) {}

Matrix4d::Matrix4d (const glm::mat4& matrix)
    : zek::Object (Matrix4dClass::getInstance())
{
    for (auto* column : { &x, &y, &z, &w })
        column->setClass (Vector4dClass::getInstance());

    // The columns join the matrix only once they hold the value: filling them signals nothing to it.
    cache = glm::mat4 { 1.0f };
    // Left valid, the identity in the cache would make setMatrix return at once for an identity
    // argument, with the columns never filled.
    cacheValid = false;
    setMatrix (matrix);

    for (auto* column : { &x, &y, &z, &w })
        column->setParent (this);
}

MatrixColumns<Vector4d, 4> Matrix4d::columns() const noexcept
{
    // The helper holds non-const pointers because it also writes; const callers here just read
    // through it.
    auto& self = const_cast<Matrix4d&> (*this);
    return { { &self.x, &self.y, &self.z, &self.w } };
}

//==============================================================================
const glm::mat4& Matrix4d::rebuildCache() const
{
    columns().read (cache);
    cacheValid = true;
    ++cacheVersion;
    return cache;
}

void Matrix4d::setMatrix (const glm::mat4& matrix)
{
    // The same matrix set again (a world matrix, every frame) costs one comparison, not the distance.
    if (cacheValid && cache == matrix)
        return;

    if (! columns().writeIfChanged (getMatrix(), matrix))
        return;

    // Stored after the columns, since their notifications clear cacheValid.
    cache = matrix;
    cacheValid = true;
    ++cacheVersion;
}

bool Matrix4d::isIdentity() const
{
    // Neighbouring floats around 1 lie further apart than 1e-9, so a diagonal element must be
    // exactly 1.
    return isNearlyIdentity (getMatrix(), (float) 1e-9);
}

bool Matrix4d::hasNegativeDeterminant() const
{
    const auto& m = getMatrix();
    const float determinant = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1])
                            - m[1][0] * (m[0][1] * m[2][2] - m[0][2] * m[2][1])
                            + m[2][0] * (m[0][1] * m[1][2] - m[0][2] * m[1][1]);
    // Scaling by (-1, 1, 1) gives -1 and true; (-1, -1, 1) gives 1 and false. A flattened matrix
    // gives 0, hence false.
    return determinant < 0.0f;
}

//==============================================================================
bool Matrix4d::copyTo (zek::Object& target) const
{
    if (&target == this)
        return true;

    auto* other = dynamic_cast<Matrix4d*> (&target);

    if (other == nullptr)
        return zek::Object::copyTo (target);

    zek::copyClassToSameType (*this, target);
    const bool ok = columns().copyTo (other->columns());

    // After the columns, whose changes cleared the target's cache.
    other->cache = cache;
    other->cacheValid = cacheValid;
    // The target advances its own counter, because its readers compare against versions they got
    // from the target.
    ++other->cacheVersion;
    return ok;
}

bool Matrix4d::equals (const zek::Object& other) const
{
    auto* matrix = dynamic_cast<const Matrix4d*> (&other);

    if (matrix == nullptr)
        return false;

    return columns().equals (matrix->columns());
}

juce::String Matrix4d::toString() const
{
    return columns().toString();
}

void Matrix4d::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    // Cleared before the base class handles the change, so that a getMatrix call made from there
    // rebuilds.
    cacheValid = false;
    zek::Object::variableChanged (variable, changedObject);
}

//==============================================================================
Matrix4dClass::Matrix4dClass()
    : CppClassOf ({ "Object", false,
                    { { "friendlyName", "\"4x4 Matrix\"" },
                      { "heightWhenUsedInParameterRow", "70" },
                      { "resizableWhenUsedInParameterRow", "false" } },
                    { ZEK_VARIABLE (Matrix4d, x, "Vector4d", false, { { "default", "{x=1.0, y=0.0, z=0.0, w=0.0}" } }),
                      ZEK_VARIABLE (Matrix4d, y, "Vector4d", false, { { "default", "{x=0.0, y=1.0, z=0.0, w=0.0}" } }),
                      ZEK_VARIABLE (Matrix4d, z, "Vector4d", false, { { "default", "{x=0.0, y=0.0, z=1.0, w=0.0}" } }),
                      ZEK_VARIABLE (Matrix4d, w, "Vector4d", false, { { "default", "{x=0.0, y=0.0, z=0.0, w=1.0}" } }) } })
{
}

} // namespace graphics

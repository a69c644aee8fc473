/*
 * Stores a matrix as three column vectors and serves it to renderers from a cached glm copy. A
 * change in a column reaches variableChanged, which marks the cache stale, and the next
 * getMatrix() reads the columns again.
 */
#include "Graphics/Type/Matrix3d.h"

#include "Zek/Atomic/Real.h"

namespace graphics
{

Matrix3d::Matrix3d() : Matrix3d (glm::mat3 { 1.0f }) {}

Matrix3d::Matrix3d (const glm::mat3& matrix)
    : zek::Object (Matrix3dClass::getInstance())
{
    // The columns are 3D vectors of plain reals, whatever the object model knows yet.
    auto* realClass = zek::RealClass::getInstance();
    auto* columnClass = realClass != nullptr ? zek::getTemplateClass ("Vector3d", realClass) : nullptr;

    for (auto* column : { &x, &y, &z })
        column->setClass (columnClass);

    // The columns join the matrix only once they hold the value: filling them signals nothing to it.
    cache = glm::mat3 { 1.0f };
    // Makes setMatrix compare with what the columns really hold. Were the identity above taken as
    // valid, Matrix3d() would find no difference and leave the columns unwritten.
    cacheValid = false;
    setMatrix (matrix);

    for (auto* column : { &x, &y, &z })
        column->setParent (this);
}

MatrixColumns<Vector3d, 3> Matrix3d::columns() const noexcept
{
    // One helper serves both reading and writing, so it needs non-const columns even from const
    // methods.
    auto& self = const_cast<Matrix3d&> (*this);
    return { { &self.x, &self.y, &self.z } };
}

//==============================================================================
const glm::mat3& Matrix3d::getMatrix() const
{
    if (! cacheValid)
    {
        columns().read (cache);
        cacheValid = true;
    }

    return cache;
}

void Matrix3d::setMatrix (const glm::mat3& matrix)
{
    if (! columns().writeIfChanged (getMatrix(), matrix))
        return;

    // Set after the write, because each changed component clears cacheValid through
    // variableChanged.
    cache = matrix;
    cacheValid = true;
}

//==============================================================================
bool Matrix3d::copyTo (zek::Object& target) const
{
    if (&target == this)
        return true;

    auto* other = dynamic_cast<Matrix3d*> (&target);

    if (other == nullptr)
        return zek::Object::copyTo (target);

    zek::copyClassToSameType (*this, target);
    const bool ok = columns().copyTo (other->columns());

    // After the columns, whose changes cleared the target's cache.
    other->cache = cache;
    // The flag travels with the cache: a stale source leaves the target stale too, to be rebuilt
    // from its own columns.
    other->cacheValid = cacheValid;
    return ok;
}

bool Matrix3d::equals (const zek::Object& other) const
{
    auto* matrix = dynamic_cast<const Matrix3d*> (&other);

    if (matrix == nullptr)
        return false;

    return columns().equals (matrix->columns());
}

juce::String Matrix3d::toString() const
{
    return columns().toString();
}

void Matrix3d::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    // Cleared before the change is passed on, so whoever reacts to it by calling getMatrix() gets
    // the new values.
    cacheValid = false;
    zek::Object::variableChanged (variable, changedObject);
}

//==============================================================================
Matrix3dClass::Matrix3dClass()
    : CppClassOf ({ "Object", false,
                    {},
                    { ZEK_VARIABLE (Matrix3d, x, "Vector3d(Real)", false, { { "default", "{x=1.0, y=0.0, z=0.0}" } }),
                      ZEK_VARIABLE (Matrix3d, y, "Vector3d(Real)", false, { { "default", "{x=0.0, y=1.0, z=0.0}" } }),
                      ZEK_VARIABLE (Matrix3d, z, "Vector3d(Real)", false, { { "default", "{x=0.0, y=0.0, z=1.0}" } }) } })
{
}

} // namespace graphics

#include "Graphics/Type/Matrix3d.h"

#include "Graphics/Type/VectorComponents.h"
#include "Zek/Atomic/Real.h"

#include <glm/geometric.hpp>

#include <cfloat>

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
    cacheValid = false;
    setMatrix (matrix);

    for (auto* column : { &x, &y, &z })
        column->setParent (this);
}

Vector3d* Matrix3d::getColumn (int index) noexcept
{
    switch (index)
    {
        case 0:  return &x;
        case 1:  return &y;
        case 2:  return &z;
        default: return nullptr;
    }
}

const Vector3d* Matrix3d::getColumn (int index) const noexcept
{
    return const_cast<Matrix3d&> (*this).getColumn (index);
}

//==============================================================================
const glm::mat3& Matrix3d::getMatrix() const
{
    if (! cacheValid)
    {
        for (int c = 0; c < 3; ++c)
        {
            auto& column = const_cast<Vector3d&> (*getColumn (c));

            for (int r = 0; r < 3; ++r)
                cache[c][r] = (float) getVectorComponentValue (column.getComponent (r));
        }

        cacheValid = true;
    }

    return cache;
}

void Matrix3d::setMatrix (const glm::mat3& matrix)
{
    const auto current = getMatrix();
    float distance = 0.0f;

    for (int c = 0; c < 3; ++c)
        distance += glm::length (matrix[c] - current[c]);

    if (distance < FLT_EPSILON)
        return;

    // Every component is written: a component edited without notification is put right too.
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
            setVectorComponentValue (getColumn (c)->getComponent (r), (double) matrix[c][r]);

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
    bool ok = true;

    for (int c = 0; c < 3; ++c)
        ok = getColumn (c)->copyTo (*other->getColumn (c)) && ok;

    // After the columns, whose changes cleared the target's cache.
    other->cache = cache;
    other->cacheValid = cacheValid;
    return ok;
}

bool Matrix3d::equals (const zek::Object& other) const
{
    auto* matrix = dynamic_cast<const Matrix3d*> (&other);

    if (matrix == nullptr)
        return false;

    for (int c = 0; c < 3; ++c)
        if (! getColumn (c)->equals (*matrix->getColumn (c)))
            return false;

    return true;
}

juce::String Matrix3d::toString() const
{
    juce::StringArray lines;

    for (int c = 0; c < 3; ++c)
        lines.add (getColumn (c)->toString());

    return lines.joinIntoString ("\n");
}

void Matrix3d::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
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

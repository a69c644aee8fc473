#include "Graphics/Type/Matrix4d.h"

#include "Graphics/Type/MatrixIdentity.h"
#include "Graphics/Type/VectorComponents.h"
#include "Zek/Atomic/Real.h"

#include <glm/geometric.hpp>

#include <cfloat>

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
    cacheValid = false;
    setMatrix (matrix);

    for (auto* column : { &x, &y, &z, &w })
        column->setParent (this);
}

Vector4d* Matrix4d::getColumn (int index) noexcept
{
    switch (index)
    {
        case 0:  return &x;
        case 1:  return &y;
        case 2:  return &z;
        case 3:  return &w;
        default: return nullptr;
    }
}

const Vector4d* Matrix4d::getColumn (int index) const noexcept
{
    return const_cast<Matrix4d&> (*this).getColumn (index);
}

//==============================================================================
const glm::mat4& Matrix4d::getMatrix() const
{
    if (! cacheValid)
    {
        for (int c = 0; c < 4; ++c)
        {
            auto& column = const_cast<Vector4d&> (*getColumn (c));

            for (int r = 0; r < 4; ++r)
                cache[c][r] = (float) getVectorComponentValue (column.getComponent (r));
        }

        cacheValid = true;
    }

    return cache;
}

void Matrix4d::setMatrix (const glm::mat4& matrix)
{
    const auto current = getMatrix();
    float distance = 0.0f;

    for (int c = 0; c < 4; ++c)
        distance += glm::length (matrix[c] - current[c]);

    if (distance < FLT_EPSILON)
        return;

    // Every component is written: a component edited without notification is put right too.
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            setVectorComponentValue (getColumn (c)->getComponent (r), (double) matrix[c][r]);

    cache = matrix;
    cacheValid = true;
}

bool Matrix4d::isIdentity() const
{
    return isNearlyIdentity (getMatrix(), (float) 1e-9);
}

bool Matrix4d::hasNegativeDeterminant() const
{
    const auto& m = getMatrix();
    const float determinant = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1])
                            - m[1][0] * (m[0][1] * m[2][2] - m[0][2] * m[2][1])
                            + m[2][0] * (m[0][1] * m[1][2] - m[0][2] * m[1][1]);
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
    bool ok = true;

    for (int c = 0; c < 4; ++c)
        ok = getColumn (c)->copyTo (*other->getColumn (c)) && ok;

    // After the columns, whose changes cleared the target's cache.
    other->cache = cache;
    other->cacheValid = cacheValid;
    return ok;
}

bool Matrix4d::equals (const zek::Object& other) const
{
    auto* matrix = dynamic_cast<const Matrix4d*> (&other);

    if (matrix == nullptr)
        return false;

    for (int c = 0; c < 4; ++c)
        if (! getColumn (c)->equals (*matrix->getColumn (c)))
            return false;

    return true;
}

juce::String Matrix4d::toString() const
{
    juce::StringArray lines;

    for (int c = 0; c < 4; ++c)
        lines.add (getColumn (c)->toString());

    return lines.joinIntoString ("\n");
}

void Matrix4d::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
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

/*
 * Holds subdivision counts for two or three axes, with a uniform flag that makes the axes share
 * one count. A change to an axis is copied to the others while the flag is set, and setting the
 * flag replaces the counts by their mean. Counts can be written to integer or real vectors, but
 * are read only from real ones, with rounding and a floor of 1. The methods that write several
 * variables hold a loading guard for the whole group of writes.
 */
#include "PalvoSDK/Type/Precision.h"

#include "Graphics/Type/IVector2d.h"
#include "Graphics/Type/IVector3d.h"
#include "Graphics/Type/Vector2d.h"
#include "Graphics/Type/Vector3d.h"
#include "Zek/Core/AttributesHost.h"

namespace palvo
{

namespace
{
    /** A vector component as a count: rounded, and at least 1 (0 and negative inputs give 1). */
    juce::int32 toCount (double value)
    {
        // Adding a half and truncating rounds positive values to nearest: 2.5 gives 3 and 2.4
        // gives 2.
        const auto rounded = (juce::int64) (value + 0.5);
        // The comparison is made in 64 bits before narrowing, so 5000000000 becomes 2147483647
        // instead of wrapping.
        return rounded < 2 ? 1 : (juce::int32) juce::jmin (rounded, (juce::int64) std::numeric_limits<juce::int32>::max());
    }

    /** The mean of counts rounded down, at least 1. */
    juce::int32 meanCount (std::initializer_list<juce::int32> counts)
    {
        // A 64-bit sum holds several of the largest 32-bit counts without overflow.
        juce::int64 sum = 0;

        for (auto c : counts)
            sum += c;

        // The list must not be empty, as its size is the divisor. Counts 3 and 8 give 11 / 2,
        // hence 5.
        const auto mean = (juce::int32) (sum / (juce::int64) counts.size());
        return mean == 0 ? 1 : mean;
    }
}

//==============================================================================
Precision2d::Precision2d (juce::int32 n) : Precision2d (n, n) {}

// The flag is derived from the arguments: 4 and 4 start uniform, 4 and 6 do not.
Precision2d::Precision2d (juce::int32 newX, juce::int32 newY)
    : x (newX), y (newY), uniform (newX == newY)
{
    x.setParent (this);
    y.setParent (this);
    uniform.setParent (this);
}

Precision2d::~Precision2d() = default;

Precision2dClass* Precision2d::getStaticClass() noexcept     { return Precision2dClass::getInstance(); }

// The flag is taken as given here, not derived from the two counts as in the constructor and
// assignFrom. A caller should pass true only with equal counts.
void Precision2d::set (juce::int32 newX, juce::int32 newY, bool newUniform)
{
    const zek::ScopedLoadingState loading (*this);
    uniform.setValue (newUniform);
    x.setValue (newX);
    y.setValue (newY);
}

bool Precision2d::isConvertibleTo (zek::Object& target)
{
    return dynamic_cast<graphics::IVector2d*> (&target) != nullptr || dynamic_cast<graphics::Vector2d*> (&target) != nullptr
        || zek::Object::isConvertibleTo (target);
}

// Index 0 is x and any other index gives y, so the result is never null.
zek::Object* Precision2d::getComponent (int index)
{
    return index == 0 ? &x : &y;
}

void Precision2d::variableChanged (zek::Object& variable, zek::Object&)
{
    if (isInSilentUpdate())
        return;

    const zek::ScopedLoadingState loading (*this);

    if (&variable == &x || &variable == &y)
    {
        // The cast is valid because the address test has just shown that the variable is x or y.
        auto& changed = static_cast<zek::StrictlyPositiveInteger&> (variable);
        auto& other = &variable == &x ? y : x;
        auto* declaration = getDeclaration();
        // The limit comes from the place where this precision is declared as a variable; -1 stands
        // for no limit, also when there is no declaration.
        const auto maximum = declaration != nullptr ? declaration->getIntegerAttribute ("maximum", -1) : -1;

        // The limit is applied before the copy, so both axes respect it: with a maximum of 100 and
        // uniform set, entering 250 in x leaves 100 in x and y.
        if (maximum >= 0 && changed.getValue() > maximum)
            changed.setValue ((juce::int32) maximum);

        if (uniform.getValue())
            other.setValue (changed.getValue());
    }
    else if (&variable == &uniform && uniform.getValue())
    {
        // The mean is taken before either axis is written, since writing x first would distort it.
        // Switching the flag off leaves the counts as they are.
        const auto count = meanCount ({ x.getValue(), y.getValue() });
        x.setValue (count);
        y.setValue (count);
    }
}

// Targets are tried in order: integer vector, real vector, then whatever the object model can do.
// A 32-bit count converts to double exactly.
bool Precision2d::assignTo (zek::Object& target) const
{
    if (auto* integers = dynamic_cast<graphics::IVector2d*> (&target))
    {
        integers->x.setValue (x.getValue());
        integers->y.setValue (y.getValue());
        return true;
    }

    if (auto* reals = dynamic_cast<graphics::Vector2d*> (&target))
    {
        reals->x.setValue ((double) x.getValue());
        reals->y.setValue ((double) y.getValue());
        return true;
    }

    return zek::Object::assignTo (target);
}

// Integer vectors are not accepted as sources here, although assignTo can write to them. This test
// has to stay the same as the one in assignFrom.
bool Precision2d::canAssignFrom (const zek::Object& source) const
{
    return dynamic_cast<const graphics::Vector2d*> (&source) != nullptr;
}

// A source of another type returns false before anything is written, so the current counts
// survive.
bool Precision2d::assignFrom (const zek::Object& source)
{
    auto* vector = dynamic_cast<const graphics::Vector2d*> (&source);

    if (vector == nullptr)
        return false;

    const zek::ScopedLoadingState loading (*this);
    x.setValue (toCount (vector->x.getValue()));
    y.setValue (toCount (vector->y.getValue()));
    // The rounded counts are compared, not the source values: (2.4, 1.6) gives 2 and 2 and is
    // uniform.
    uniform.setValue (x.getValue() == y.getValue());
    return true;
}

//==============================================================================
Precision3d::Precision3d() : x (10), y (10), z (10), uniform (true) {}

Precision3d::~Precision3d() = default;

Precision3dClass* Precision3d::getStaticClass() noexcept     { return Precision3dClass::getInstance(); }

bool Precision3d::isConvertibleTo (zek::Object& target)
{
    return dynamic_cast<graphics::IVector3d*> (&target) != nullptr || dynamic_cast<graphics::Vector3d*> (&target) != nullptr
        || zek::Object::isConvertibleTo (target);
}

// Index 1 is y, 2 is z, and every other index falls back to x.
zek::Object* Precision3d::getComponent (int index)
{
    return index == 1 ? &y : (index == 2 ? static_cast<zek::Object*> (&z) : &x);
}

void Precision3d::variableChanged (zek::Object& variable, zek::Object&)
{
    if (isInSilentUpdate())
        return;

    const zek::ScopedLoadingState loading (*this);

    // The flag is handled first and returns, so the axis code below runs only for other variables.
    // Counts 10, 10 and 12 become 32 / 3, hence 10 on each axis.
    if (&variable == &uniform)
    {
        if (uniform.getValue())
        {
            const auto count = meanCount ({ x.getValue(), y.getValue(), z.getValue() });
            x.setValue (count);
            y.setValue (count);
            z.setValue (count);
        }

        return;
    }

    if (! uniform.getValue())
        return;

    // The changed axis is skipped and the other two take its count. The second test keeps a
    // variable that is no axis from being cast and copied. Unlike the 2D version, no declared
    // maximum is applied.
    for (auto* component : { &x, &y, &z })
        if (component != &variable && (&variable == &x || &variable == &y || &variable == &z))
            component->setValue (static_cast<zek::StrictlyPositiveInteger&> (variable).getValue());
}

bool Precision3d::assignTo (zek::Object& target) const
{
    if (auto* integers = dynamic_cast<graphics::IVector3d*> (&target))
    {
        integers->x.setValue (x.getValue());
        integers->y.setValue (y.getValue());
        integers->z.setValue (z.getValue());
        return true;
    }

    if (auto* reals = dynamic_cast<graphics::Vector3d*> (&target))
    {
        // The real vector takes its three components in one call, where the integer vector above
        // is written one component at a time.
        reals->setComponents ((double) x.getValue(), (double) y.getValue(), (double) z.getValue());
        return true;
    }

    return zek::Object::assignTo (target);
}

bool Precision3d::canAssignFrom (const zek::Object& source) const
{
    return dynamic_cast<const graphics::Vector3d*> (&source) != nullptr;
}

// As in 2D, a source that is not a real vector is refused with nothing changed.
bool Precision3d::assignFrom (const zek::Object& source)
{
    auto* vector = dynamic_cast<const graphics::Vector3d*> (&source);

    if (vector == nullptr)
        return false;

    const zek::ScopedLoadingState loading (*this);
    x.setValue (toCount (vector->getXValue()));
    y.setValue (toCount (vector->getYValue()));
    z.setValue (toCount (vector->getZValue()));
    // The flag is written last because it depends on the stored counts. All three must agree: 4,
    // 4, 5 is not uniform.
    uniform.setValue (x.getValue() == y.getValue() && y.getValue() == z.getValue());
    return true;
}

//==============================================================================
Precision2dClass::Precision2dClass()
    : CppClassOf ({ "Object", false, { { "friendlyName", "\"2D Precision\"" } },
                    { ZEK_VARIABLE (Precision2d, x, "StrictlyPositiveInteger", false),
                      ZEK_VARIABLE (Precision2d, y, "StrictlyPositiveInteger", false),
                      ZEK_VARIABLE (Precision2d, uniform, "Boolean", false, { { "default", "true" } }) } })
{
}

// The type named for the axes is the one variableChanged casts to, so the member, this entry and
// the cast must change together.
Precision3dClass::Precision3dClass()
    : CppClassOf ({ "Object", false, { { "friendlyName", "\"3D Precision\"" } },
                    { ZEK_VARIABLE (Precision3d, x, "StrictlyPositiveInteger", false),
                      ZEK_VARIABLE (Precision3d, y, "StrictlyPositiveInteger", false),
                      ZEK_VARIABLE (Precision3d, z, "StrictlyPositiveInteger", false),
                      ZEK_VARIABLE (Precision3d, uniform, "Boolean", false) } })
{
}

} // namespace palvo

/*
 * Keeps a width and a height, both stored as exponents of two, equal while they are linked. A
 * change to one of the variables arrives in variableChanged, which copies the side that leads to
 * the other one. Unlinked sides are left independent.
 */
#include "PalvoSDK/Type/PowerOfTwoResolution.h"

namespace palvo
{

PowerOfTwoIntegerClass* PowerOfTwoInteger::getStaticClass() noexcept     { return PowerOfTwoIntegerClass::getInstance(); }

// A default PowerOfTwoInteger holds 0, so 11 is given explicitly. It must agree with the default
// declared in the meta-class.
PowerOfTwoResolution::PowerOfTwoResolution() : width (11), height (11)
{
    width.setParent (this);
    height.setParent (this);
    linked.setParent (this);
}

PowerOfTwoResolution::~PowerOfTwoResolution() = default;

PowerOfTwoResolutionClass* PowerOfTwoResolution::getStaticClass() noexcept  { return PowerOfTwoResolutionClass::getInstance(); }

void PowerOfTwoResolution::variableChanged (zek::Object& variable, zek::Object&)
{
    if (! linked.getValue() || isInSilentUpdate())
        return;

    // The guard is created before the copy and lives until the method returns, so it spans the
    // write to the other side.
    const zek::ScopedLoadingState loading (*this);

    // The width leads when linking is switched on: 9 × 12 becomes 9 × 9, and the old height is
    // lost.
    if (&variable == &width || &variable == &linked)
        height.setValue (width.getValue());
    else if (&variable == &height)
        width.setValue (height.getValue());
}

// Linking adds no restriction here, since either side may lead a change.
bool PowerOfTwoResolution::isVariableEditable (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const
{
    return zek::Object::isVariableEditable (variable, declarator);
}

PowerOfTwoIntegerClass::PowerOfTwoIntegerClass()
    : CppClassOf ({ "PositiveInteger", false, { { "friendlyName", "\"Number (power of 2)\"" } } })
{
}

// The bounds 7 and 13 are only declared as attributes; variableChanged copies values without
// checking them.
PowerOfTwoResolutionClass::PowerOfTwoResolutionClass()
    : CppClassOf ({ "Object", false, {},
                    { ZEK_VARIABLE (PowerOfTwoResolution, width, "PowerOfTwoInteger", false,
                                    { { "minimum", "7" }, { "maximum", "13" }, { "default", "11" } }),
                      ZEK_VARIABLE (PowerOfTwoResolution, height, "PowerOfTwoInteger", false,
                                    { { "minimum", "7" }, { "maximum", "13" }, { "default", "11" } }),
                      ZEK_VARIABLE (PowerOfTwoResolution, linked, "Boolean", false) } })
{
}

} // namespace palvo

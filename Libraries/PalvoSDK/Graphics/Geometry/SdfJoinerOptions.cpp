/*
 * Describes the user-facing joiner settings and decides which of them can be edited at a given
 * moment. The base class answers for the group's own switch, and this class narrows that answer by
 * the chosen profile.
 */
#include "PalvoSDK/Graphics/Geometry/SdfJoinerOptions.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

SdfJoinerOptions::SdfJoinerOptions()
    : shape (SdfJoiner::fillet), exponent (2.0), count (5)
{
    for (auto* variable : std::initializer_list<zek::Object*> { &shape, &exponent, &count })
        variable->setParent (this);
}

SdfJoinerOptions::~SdfJoinerOptions() = default;

bool SdfJoinerOptions::isVariableEditable (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const
{
    // Asked first for every variable, so that the base can also declare its own dependencies.
    const auto editable = Optional::isVariableEditable (variable, declarator);

    if (&variable == &exponent)
    {
        // Declared before the test, so the dependency on `shape` is recorded even when the answer
        // is false. The cast is needed because this method is const.
        declarator.declareDependency (const_cast<SdfJoiner&> (shape));
        return editable && shape.getValue() == SdfJoiner::smoothExponential;
    }

    if (&variable == &count)
    {
        declarator.declareDependency (const_cast<SdfJoiner&> (shape));
        // With stairs chosen and the group on, `count` is editable and `exponent` is not.
        return editable && (shape.getValue() == SdfJoiner::columns || shape.getValue() == SdfJoiner::stairs);
    }

    return editable;
}

PALVO_DEFINE_STATIC_CLASS (SdfJoinerOptions)

SdfJoinerOptionsClass::SdfJoinerOptionsClass()
    : CppClassOf ({ "Optional", true, {},
                    { ZEK_VARIABLE (SdfJoinerOptions, shape, "SdfJoiner", false),
                      ZEK_VARIABLE (SdfJoinerOptions, exponent, "PositiveReal", false,
                                    { { "default", "2.0" }, { "minimum", "0.1" }, { "maximum", "10.0" } }),
                      ZEK_VARIABLE (SdfJoinerOptions, count, "StrictlyPositiveInteger", false, { { "default", "2" } }) } })
{
}

} // namespace palvo

#pragma once

#include "PalvoSDK/Graphics/Geometry/SdfJoiner.h"
#include "Zek/Atomic/Integer.h"
#include "Zek/Atomic/Real.h"
#include "Zek/Container/ObjectOption.h"

namespace palvo
{

//==============================================================================
/**
    The user-facing choice of how two signed-distance shapes are joined: a switchable group (its
    `enabled` comes first, and the other variables are editable only while it is on) of the joining
    profile, the exponent of the smooth exponential profile and the count of the column and stair
    profiles. Join options are filled from it (SdfJoinOptions::setFromJoiner).

    Abstract: the shapes' own joiner options derive from it. The constructor sets count to 5, while
    instances the object model creates from a class take its declared default (2).
*/
class SdfJoinerOptions : public zek::Optional
{
public:
    /** Fillet, exponent 2, count 5, disabled. */
    SdfJoinerOptions();
    ~SdfJoinerOptions() override;

    /** The Optional's answer; besides, `exponent` is editable only for the smooth exponential
        profile and `count` only for columns and stairs, both declared as depending on `shape`. */
    bool isVariableEditable (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const override;

    /** The joining profile ("SdfJoiner"). */
    SdfJoiner shape;
    /** The smooth exponential profile's sharpness ("PositiveReal", 0.1 to 10). */
    zek::PositiveReal exponent;
    /** The number of columns or stairs ("StrictlyPositiveInteger"). */
    zek::StrictlyPositiveInteger count;

    /** The registered meta-class, null outside the Geometry library's lifetime. */
    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "SdfJoinerOptions": abstract, base "Optional", `shape`, `exponent` (default 2.0,
    minimum 0.1, maximum 10.0) and `count` (default 2). */
class SdfJoinerOptionsClass : public zek::CppClassOf<SdfJoinerOptions, SdfJoinerOptionsClass>
{ public: SdfJoinerOptionsClass(); };

} // namespace palvo

#pragma once

#include "Zek/Standard/Preset.h"

namespace zek
{

//==============================================================================
/**
    The preset named "Default": it stores nothing, and applying it puts every declared variable of
    the target back to the value the target's class gives it by default.
*/
class DefaultPreset : public Preset
{
public:
    /** A preset named "Default". */
    DefaultPreset();

    /** Does nothing: the default values come from the target's class, not from the preset. */
    void storeFrom (Object& target, bool isNewPreset) override;

    /** For every declared variable of target, in order: tells the transaction (when given) that the
        variable is about to change (not recursively), then copies into it the same variable of the
        default instance of the target's class. A variable without a default is left alone. */
    void applyTo (Object& target, TransactionScope* transaction) override;
};

//==============================================================================
/** The meta-class "DefaultPreset": base "Preset", no variables of its own. */
class DefaultPresetClass : public CppClassOf<DefaultPreset, DefaultPresetClass>
{
public:
    DefaultPresetClass();
};

} // namespace zek

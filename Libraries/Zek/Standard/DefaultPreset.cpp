#include "Zek/Standard/DefaultPreset.h"

#include "Zek/Core/Accessor.h"

namespace zek
{

DefaultPreset::DefaultPreset()
    : Preset ("Default")
{
}

void DefaultPreset::storeFrom (Object&, bool)
{
    // The defaults belong to the target's class: there is nothing to keep here.
}

void DefaultPreset::applyTo (Object& target, TransactionScope* transaction)
{
    const auto numVariables = target.getNumVariables();

    for (int i = 0; i < numVariables; ++i)
    {
        auto* variable = target.getVariable (i);

        if (variable == nullptr)
            continue;

        if (transaction != nullptr)
            transaction->recordObject (*variable, false);

        // An object of a default instance is its own default; a class without a default instance
        // (an abstract one) gives none: both leave the variable as it is.
        auto* defaultValue = variable->getDefaultValue();

        if (defaultValue != nullptr && defaultValue != variable)
            defaultValue->copyTo (*variable);
    }
}

DefaultPresetClass::DefaultPresetClass()
    : CppClassOf ({ "Preset" })
{
}

} // namespace zek

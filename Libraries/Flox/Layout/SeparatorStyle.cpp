/*
 * Gives the enumeration its three named elements, each bound to the constant of the same name,
 * through one shared meta-class instance.
 */
#include "Flox/Layout/SeparatorStyle.h"

namespace flox
{

SeparatorStyle::SeparatorStyle (juce::int64 initialValue)
    : Enumeration (SeparatorStyleClass::getInstance(), initialValue)
{
}

SeparatorStyleClass::SeparatorStyleClass()
{
    reserveElements (3);
    addElement ("none", {}, SeparatorStyle::none);
    addElement ("singleLine", {}, SeparatorStyle::singleLine);
    addElement ("gradient", {}, SeparatorStyle::gradient);
}

} // namespace flox

/*
 * Gives a real number a class of its own, which carries the display attribute.
 */
#include "PalvoSDK/Type/SpeedFactor.h"

namespace palvo
{

SpeedFactor::SpeedFactor (double initialValue)
    : Real (initialValue)
{
    // When no class instance exists, the object stays as Real constructed it.
    if (auto* cls = SpeedFactorClass::getInstance())
        setClass (cls);
}

zek::Class* SpeedFactor::getStaticClass() noexcept    { return SpeedFactorClass::getInstance(); }

SpeedFactorClass::SpeedFactorClass()
    : CppClassOf ({ "Real", false, { { "displayInRedIfDifferentFromDefaultValue", "true" } } })
{
}

} // namespace palvo

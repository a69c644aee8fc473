/*
 * A real number with a meta-class of its own, whose one addition is the attribute that shows a
 * non-default value in red.
 */
#include "PalvoSDK/Tool/Animation/SpeedFactor.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

SpeedFactor::SpeedFactor (double initialValue)
    : Real (initialValue)
{
    if (auto* cls = SpeedFactorClass::getInstance())
        setClass (cls);
}

PALVO_DEFINE_STATIC_CLASS (SpeedFactor)

SpeedFactorClass::SpeedFactorClass()
    : CppClassOf ({ "Real", false, { { "displayInRedIfDifferentFromDefaultValue", "true" } } })
{
}

} // namespace palvo

#pragma once

#include "Zek/Atomic/Enumeration.h"
#include "Zek/Atomic/EnumerationClass.h"

namespace palvo
{

//==============================================================================
/** How an input outside [0, 1] is brought back into it: "clamp" 0 (a new value), "repeat" 1,
    "mirroredRepeat" 2. Shader code receives these integers (applyFunctionWrapMode of
    "Function.pglsl"). No labels, no descriptions. */
class FunctionWrapMode : public zek::Enumeration
{
public:
    enum : int { clamp = 0, repeat, mirroredRepeat, numModes };
    explicit FunctionWrapMode (juce::int64 initialValue = clamp);

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "FunctionWrapMode": its three elements in value order. */
class FunctionWrapModeClass : public zek::EnumerationClassOf<FunctionWrapMode, FunctionWrapModeClass>
{ public: FunctionWrapModeClass(); };

} // namespace palvo

#include "PalvoSDK/Tool/Function/ScalarFunction.h"

#include "PalvoSDK/StaticClass.h"
#include "Zek/Atomic/Number.h"

namespace palvo
{

ScalarFunction::ScalarFunction() = default;
ScalarFunction::ScalarFunction (zek::Class* input, zek::Class* output) : Function (input, output) {}
ScalarFunction::~ScalarFunction() = default;

bool ScalarFunction::computeValue (double input, zek::Object& output)
{
    // The base computeScalar evaluates through computeValue: a scalar function that does not
    // override it would call itself without end.
    jassert (! computing);  // a scalar function must override computeScalar

    auto* number = dynamic_cast<zek::Number*> (&output);

    if (number == nullptr || computing)
        return false;

    double value = 0.0;
    const juce::ScopedValueSetter<bool> guard (computing, true);

    if (! computeScalar (input, value))
        return false;

    number->setConstrainedValue (value);
    return true;
}

PALVO_DEFINE_STATIC_CLASS (ScalarFunction)

ScalarFunctionClass::ScalarFunctionClass() : CppClassOf ({ "Function", true }) {}

//==============================================================================
ScalarFunctionClassGenerator::ScalarFunctionClassGenerator()
    : DescribedGeneratedClassGenerator (juce::StringArray { "input", "output" },
                                        // The scalar function of I and O derives from the function of I and O.
                                        { nullptr, nullptr, {}, {}, DescribedGeneratedClass::Abstract::yes,
                                          "Function({input=input,output=output})" })
{
}

} // namespace palvo

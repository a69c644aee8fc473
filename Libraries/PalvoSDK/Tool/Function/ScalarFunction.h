#pragma once

#include "PalvoSDK/DescribedGeneratedClass.h"
#include "PalvoSDK/Tool/Function/Function.h"

namespace palvo
{

//==============================================================================
/**
    A function whose output is one number: concrete classes override computeScalar, and
    computeValue writes its result, constrained to the output's range, into the output number.
*/
class ScalarFunction : public Function
{
public:
    ScalarFunction();
    ScalarFunction (zek::Class* inputClass, zek::Class* outputClass);
    ~ScalarFunction() override;

    /** computeScalar at input, constrained to output's range (a Percentage between 0 and 1) and set
        with notification. False when computeScalar fails or output is no number, and when a class
        that did not override computeScalar brings the call back here. */
    bool computeValue (double input, zek::Object& output) override;

    static zek::Class* getStaticClass() noexcept;

private:
    bool computing = false;
};

/** The meta-class "ScalarFunction" (base "Function", abstract). */
class ScalarFunctionClass : public zek::CppClassOf<ScalarFunction, ScalarFunctionClass>
{
public:
    ScalarFunctionClass();
};

/** The generator "ScalarFunction": parameters "input" and "output"; the class
    ScalarFunction({input=I,output=O}) derives from Function({input=I,output=O}) and is abstract. */
class ScalarFunctionClassGenerator : public DescribedGeneratedClassGenerator
{
public:
    ScalarFunctionClassGenerator();
};

} // namespace palvo

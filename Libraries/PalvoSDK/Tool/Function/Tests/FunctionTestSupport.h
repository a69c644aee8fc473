#pragma once

#include "PalvoSDK/Element/Tests/ElementTestSupport.h"
#include "PalvoSDK/Tool/Function/BufferisableFunction.h"
#include "PalvoSDK/Tool/Function/ScalarFunction.h"
#include "Zek/Atomic/Number.h"

#include <limits>

namespace palvo::functiontest
{

//==============================================================================
/** A bufferisable function that sets every component of its output to its input; inputs at or above
    failFrom fail. */
class FunctionTestIdentity : public BufferisableFunction
{
public:
    double failFrom = std::numeric_limits<double>::infinity();

    bool computeValue (double input, zek::Object& output) override
    {
        const auto n = output.getNumComponents();

        if (input >= failFrom || n == 0)
            return false;

        for (int i = 0; i < n; ++i)
            if (auto* component = dynamic_cast<zek::Number*> (output.getComponent (i)))
                component->setValueFromDouble (input);

        return true;
    }
};

/** The identity to a Real, to an RGBA colour, and one whose range is a single point. */
class FunctionTestIdentityReal : public FunctionTestIdentity {};
class FunctionTestIdentityColor : public FunctionTestIdentity {};

/** Samples over [0.25, 0.25] whatever its input class (Seconds) says, while it has a range at all. */
class FunctionTestIdentityPoint : public FunctionTestIdentity
{
public:
    bool hasRange = true;

    bool getSamplingRange (double& begin, double& end) override
    {
        if (! hasRange)
            return false;

        begin = end = 0.25;
        return true;
    }
};

/** A scalar function that answers `value` everywhere, or fails. */
class FunctionTestScalar : public ScalarFunction
{
public:
    FunctionTestScalar() = default;
    FunctionTestScalar (zek::Class* input, zek::Class* output) : ScalarFunction (input, output) {}

    double value = 1.5;
    bool fails = false;

    bool computeScalar (double, double& result) override
    {
        if (fails)
            return false;

        result = value;
        return true;
    }
};

class FunctionTestScalarToPercentage : public FunctionTestScalar {};
class FunctionTestScalarToReal : public FunctionTestScalar {};
class FunctionTestScalarOfSeconds : public FunctionTestScalar {};

/** A scalar function that keeps the base computeScalar, as a careless plug-in might. */
class FunctionTestScalarUnfinished : public ScalarFunction {};

//==============================================================================
/** The meta-class of one of the classes above, with its base-class expression. */
template <class ObjectType, class Self>
class FunctionTestClassOf : public zek::CppClassOf<ObjectType, Self>
{
public:
    explicit FunctionTestClassOf (const char* baseExpression)
        : zek::CppClassOf<ObjectType, Self> ({ baseExpression, false }) {}
};

#define PALVO_FUNCTION_TEST_CLASS(Name, Base) \
    class Name##Class : public FunctionTestClassOf<Name, Name##Class> \
    { public: Name##Class() : FunctionTestClassOf (Base) {} };

PALVO_FUNCTION_TEST_CLASS (FunctionTestIdentityReal, "BufferisableFunction({input=Percentage,output=Real})")
PALVO_FUNCTION_TEST_CLASS (FunctionTestIdentityColor, "BufferisableFunction({input=Percentage,output=ColorWithAlpha})")
PALVO_FUNCTION_TEST_CLASS (FunctionTestIdentityPoint, "BufferisableFunction({input=Seconds,output=Real})")
PALVO_FUNCTION_TEST_CLASS (FunctionTestScalarToPercentage, "ScalarFunction({input=Percentage,output=Percentage})")
PALVO_FUNCTION_TEST_CLASS (FunctionTestScalarToReal, "ScalarFunction({input=Percentage,output=Real})")
PALVO_FUNCTION_TEST_CLASS (FunctionTestScalarOfSeconds, "ScalarFunction({input=Seconds,output=Real})")
PALVO_FUNCTION_TEST_CLASS (FunctionTestScalarUnfinished, "ScalarFunction({input=Percentage,output=Real})")

#undef PALVO_FUNCTION_TEST_CLASS

/** The registrations of the classes above. */
inline std::vector<zek::LibraryRegistration> functionTestRegistrations()
{
    return { zek::registerClass<FunctionTestIdentityRealClass> ("FunctionTestIdentityReal"),
             zek::registerClass<FunctionTestIdentityColorClass> ("FunctionTestIdentityColor"),
             zek::registerClass<FunctionTestIdentityPointClass> ("FunctionTestIdentityPoint"),
             zek::registerClass<FunctionTestScalarToPercentageClass> ("FunctionTestScalarToPercentage"),
             zek::registerClass<FunctionTestScalarToRealClass> ("FunctionTestScalarToReal"),
             zek::registerClass<FunctionTestScalarOfSecondsClass> ("FunctionTestScalarOfSeconds"),
             zek::registerClass<FunctionTestScalarUnfinishedClass> ("FunctionTestScalarUnfinished") };
}

/** A new object of the registered class of that name as a T (null when it makes none). */
template <class T>
std::unique_ptr<T> makeFunction (const juce::String& className)
{
    auto* cls = zek::findClass (className);
    auto* made = cls != nullptr ? cls->createObject() : nullptr;

    if (auto* typed = dynamic_cast<T*> (made))
        return std::unique_ptr<T> (typed);

    delete made;
    return {};
}

} // namespace palvo::functiontest

/*
 * Supplies the defaults that concrete functions build on, nearly all of them resting on the
 * virtual computeValue and getInputRange. The input and output classes are looked up once and
 * cached, and the other operations start from them: ranges come from the input class's default
 * object, scalar results pass through the output class's default object, and createKeyAt evaluates
 * straight into a new keyframe.
 */
#include "PalvoSDK/Tool/Function/Function.h"

#include "PalvoSDK/StaticClass.h"
#include "PalvoSDK/Tool/Function/Keyframe.h"
#include "Zek/Atomic/Number.h"
#include "Zek/Core/ClassRegistry.h"
#include "Zek/Core/State.h"

#include "Function.pglsl.h"

namespace palvo
{

//==============================================================================
Function::Function() = default;

// Marking both classes as known makes the given pointers final: even a null is kept and not looked
// up in the meta-class.
Function::Function (zek::Class* input, zek::Class* output)
    : inputClass (input), outputClass (output), inputClassKnown (true), outputClassKnown (true)
{
}

Function::~Function() = default;

zek::Class* Function::getInputClass() const
{
    // The separate flag tells "not looked up yet" from "looked up and null", so a class without
    // the attribute is asked only once.
    if (! inputClassKnown)
    {
        if (auto* cls = const_cast<Function*> (this)->getClass())
            inputClass = cls->getClassAttribute ("input", nullptr);

        inputClassKnown = true;
    }

    return inputClass;
}

zek::Class* Function::getOutputClass() const
{
    if (! outputClassKnown)
    {
        if (auto* cls = const_cast<Function*> (this)->getClass())
            outputClass = cls->getClassAttribute ("output", nullptr);

        outputClassKnown = true;
    }

    return outputClass;
}

bool Function::loadVariable (zek::ObjectImporter& importer, const juce::String& name)
{
    // Functions of older documents stored their tools, which now belong to annotated elements.
    if (name == "tools")
        return true;

    return Element::loadVariable (importer, name);
}

//==============================================================================
bool Function::getInputRange (double& begin, double& end)
{
    // A function of a plain class has no input class, hence no default object to ask.
    auto* input = getInputClass();
    auto* number = input != nullptr ? dynamic_cast<zek::Number*> (input->getDefaultObject()) : nullptr;

    if (number == nullptr || ! number->isBounded())
        return false;

    begin = number->getMinimum();
    end = number->getMaximum();
    return true;
}

// Goes through the virtual getInputRange, so a subclass that overrides only that one changes its
// sampling range too.
bool Function::getSamplingRange (double& begin, double& end)
{
    return getInputRange (begin, end);
}

zek::Object* Function::getEndVariable()
{
    return nullptr;
}

// The set drops duplicates: a range whose ends are equal adds one position, and positions already
// collected stay single.
void Function::collectKeyPositions (std::set<double>& positions)
{
    double begin = 0.0, end = 0.0;

    if (getInputRange (begin, end))
    {
        positions.insert (begin);
        positions.insert (end);
    }
}

Keyframe* Function::createKeyAt (double position)
{
    auto* keyframe = new Keyframe (getInputClass(), getOutputClass());

    // Counted at 0, as objects made by their class are: the caller takes the first reference.
    keyframe->addReference();
    keyframe->releaseReference (false);

    auto* number = keyframe->getPosition();
    auto* value = keyframe->getKey();

    if (number != nullptr)
        number->setValueFromDouble (position);

    // The value is computed directly into the keyframe's own key object, so nothing has to be
    // copied afterwards. The null tests come first because computeValue needs an object to write
    // to.
    if (number == nullptr || value == nullptr || ! computeValue (position, *value))
    {
        // Raises the count from 0 to 1 and releases it again, this time without the false passed
        // above, so that the unfinished keyframe is destroyed.
        keyframe->addReference();
        keyframe->releaseReference();
        return nullptr;
    }

    return keyframe;
}

// The position is ignored here; a function with content on both sides of a split has to override
// this.
void Function::splitAt (double, Function& tail)
{
    copyTo (tail);
}

bool Function::computeScalar (double input, double& result)
{
    auto* output = getOutputClass();
    auto* scratch = output != nullptr ? output->getDefaultObject() : nullptr;
    // The cast of a null pointer gives null, so the one test below covers a missing output class,
    // a missing default object and an output that is no number.
    auto* number = dynamic_cast<zek::Number*> (scratch);

    if (number == nullptr || ! computeValue (input, *number))
        return false;

    // Read out at once, because the next evaluation through this method overwrites the shared
    // object.
    result = number->getValueAsDouble();
    return true;
}

bool Function::getValueRange (double&, double&)
{
    return false;
}

zek::Class* Function::findFunctionClass (const juce::String& templateName, zek::Class* input, zek::Class* output)
{
    if (input == nullptr || output == nullptr)
        return nullptr;

    // For classes whose expression texts are Percentage and Real, the template name Function gives
    // "Function({input=Percentage, output=Real})".
    return zek::findClass (templateName + "({input=" + input->getClassExpressionText()
                             + ", output=" + output->getClassExpressionText() + "})");
}

PALVO_DEFINE_STATIC_CLASS (Function)

//==============================================================================
FunctionClass::FunctionClass()
    : CppClassOf ({ "Element", true, { { "friendlyName", "\"Function\"" }, { "heightWhenUsedInParameterRow", "50" } } })
{
}

void FunctionClass::declareAttributes (zek::ExecutionContext& context)
{
    CppClassOf::declareAttributes (context);
    declareAttribute ("shaderSourceCode", zek::makeState (juce::String (FunctionPglslSource)));
    declareAttribute ("shaderSourceCodeOrigin", zek::makeState (juce::String ("Libraries/PalvoSDK/Tool/Function/Function")));
}

//==============================================================================
FunctionClassGenerator::FunctionClassGenerator()
    : DescribedGeneratedClassGenerator (juce::StringArray { "input", "output" },
                                        { [] () -> zek::Class* { return FunctionClass::getInstance(); }, nullptr,
                                          { { "friendlyNameExpression", "\"%2 Function\"" } }, {},
                                          DescribedGeneratedClass::Abstract::yes })
{
}

} // namespace palvo

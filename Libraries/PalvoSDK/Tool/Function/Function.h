#pragma once

#include "PalvoSDK/DescribedGeneratedClass.h"
#include "PalvoSDK/Element/Element.h"
#include "Zek/Core/TemplateGeneratedClass.h"

#include <set>

namespace palvo
{

class Keyframe;

//==============================================================================
/**
    An element that maps a number to an object of a value class: a Percentage, Seconds or
    PositiveInteger in, a Real, Percentage or ColorWithAlpha out. The input and output classes are
    the class attributes "input" and "output" of the object's class (the parameters of the generator
    "Function" and of the families built on it), looked up on first use and cached for the life of
    the object; a function built by code may be given them instead.

    Evaluated on the processor through the operations below and on the graphics card through the
    shader source its class carries ("shaderSourceCode", the interface `Function` of
    "Function.pglsl"). Used on the thread that updates its elements; computeScalar writes into the
    shared default object of the output class, so two evaluations through it never run at once.
*/
class Function : public Element
{
public:
    /** A function whose classes come from its meta-class on first query. */
    Function();
    /** A function of these classes (either may be null). */
    Function (zek::Class* inputClass, zek::Class* outputClass);
    ~Function() override;

    /** The class attribute "input" of the object's class (cached, null included); null for a plain
        class such as Function itself. */
    zek::Class* getInputClass() const;
    /** The class attribute "output" of the object's class, cached likewise. */
    zek::Class* getOutputClass() const;

    //==============================================================================
    /** A stored variable named exactly "tools" (older documents) is skipped and reported loaded; any
        other name loads as for every element. */
    bool loadVariable (zek::ObjectImporter& importer, const juce::String& name) override;

    //==============================================================================
    /** The range of the input class's default object when it is bounded: begin and end set, true.
        False, with begin and end untouched, when it is unbounded, not a number, or the class has no
        input class at all. */
    virtual bool getInputRange (double& begin, double& end);
    /** The range over which the function is sampled into a buffer; the input range here. */
    virtual bool getSamplingRange (double& begin, double& end);
    /** Evaluates the function at input into output, an object of the output class. False when it
        cannot, with output in an unspecified but valid state. */
    virtual bool computeValue (double input, zek::Object& output) = 0;
    /** The variable at which the input range ends, for functions whose range is one; null here. */
    virtual zek::Object* getEndVariable();
    /** Inserts the two ends of the input range, when known, into positions. */
    virtual void collectKeyPositions (std::set<double>& positions);
    /** A new, unowned keyframe holding the function's value at position; null when the function
        cannot be evaluated there (no keyframe is left behind). The caller owns the result. */
    virtual Keyframe* createKeyAt (double position);
    /** Leaves in tail what lies after position: here a copy of the whole function. */
    virtual void splitAt (double position, Function& tail);
    /** Evaluates into the output class's default object and reads it as a number; false (result
        untouched) when the evaluation fails or the output is no number. */
    virtual bool computeScalar (double input, double& result);
    /** The range of values the function gives, when known; false here. */
    virtual bool getValueRange (double& minimum, double& maximum);

    //==============================================================================
    /** The class named templateName ({input=<input>, output=<output>}), generated on first use; null
        when either class is null or the expression does not resolve. */
    static zek::Class* findFunctionClass (const juce::String& templateName, zek::Class* inputClass, zek::Class* outputClass);

    static zek::Class* getStaticClass() noexcept;

private:
    mutable zek::Class* inputClass = nullptr;
    mutable zek::Class* outputClass = nullptr;
    mutable bool inputClassKnown = false;
    mutable bool outputClassKnown = false;
};

//==============================================================================
/** The meta-class "Function" (base "Element", abstract): its friendly name, its shader source
    ("Function.pglsl") and heightWhenUsedInParameterRow 50. */
class FunctionClass : public zek::CppClassOf<Function, FunctionClass>
{
public:
    FunctionClass();
    void declareAttributes (zek::ExecutionContext& context) override;
};

/** The generator "Function": parameters "input" and "output", each a class; the class
    Function({input=I,output=O}) derives from Function, is abstract, carries I and O as its class
    attributes and is named "<friendly name of O> Function". */
class FunctionClassGenerator : public DescribedGeneratedClassGenerator
{
public:
    FunctionClassGenerator();
};

} // namespace palvo

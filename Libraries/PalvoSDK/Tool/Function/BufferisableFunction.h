#pragma once

#include "PalvoSDK/DescribedGeneratedClass.h"
#include "PalvoSDK/Tool/Function/Function.h"
#include "Zek/Atomic/Integer.h"
#include "Zek/Atomic/Real.h"
#include "Zek/Standard/VectorBuffer.h"

namespace palvo
{

//==============================================================================
/**
    A function that keeps a sampled copy of itself for shaders: once per frame, after the element
    update, and only when the element's change count moved, it evaluates itself at numSamples evenly
    spaced inputs over its sampling range and stores every component of each value in bufferData,
    row-major (sample e's component c at e * bufferComponents + c), with bufferComponents and the two
    ends of the range. The shader struct `BufferisableFunction` ("BufferisableFunction.pglsl") reads
    the samples back with linear interpolation.

    The four members are children of the function; only the generated classes declare them as
    (read-only, internal) variables. Rendering thread.
*/
class BufferisableFunction : public Function
{
public:
    BufferisableFunction();
    BufferisableFunction (zek::Class* inputClass, zek::Class* outputClass);
    ~BufferisableFunction() override;

    zek::Float32Buffer bufferData;
    zek::PositiveInteger bufferComponents;
    zek::Real bufferBegin;
    zek::Real bufferEnd;

    /** The number of samples of a refresh. */
    static constexpr int numSamples = 1024;

    /** The element's post-update, then refreshBuffer. */
    void postUpdate (FrameInformation& frame) override;

    /** Resamples the function when its change count moved since the last refresh; leaves the buffer
        as it was when the output class has no components or there is no sampling range (and tries
        again next time). A sample that fails to evaluate is stored as zeros. The refresh does not
        count as a change of the function. */
    void refreshBuffer();

    static zek::Class* getStaticClass() noexcept;

protected:
    /** Makes the next refresh resample whatever the change count says: for functions whose loading
        replaces what the buffer was sampled from. */
    void markBufferStale() noexcept     { lastChangeCount = -1; }

private:
    juce::int64 lastChangeCount = -1;

    void attachBufferVariables();
};

//==============================================================================
/** The meta-class "BufferisableFunction" (base "Function", abstract): the shader source
    "BufferisableFunction.pglsl", no variables. */
class BufferisableFunctionClass : public zek::CppClassOf<BufferisableFunction, BufferisableFunctionClass>
{
public:
    BufferisableFunctionClass();
    void declareAttributes (zek::ExecutionContext& context) override;
};

/** The generator "BufferisableFunction": parameters "input" and "output"; the class
    BufferisableFunction({input=I,output=O}) derives from Function({input=I,output=O}), is abstract,
    carries the shader source and declares bufferData, bufferComponents, bufferBegin and bufferEnd,
    read-only and internal. */
class BufferisableFunctionClassGenerator : public DescribedGeneratedClassGenerator
{
public:
    BufferisableFunctionClassGenerator();
};

} // namespace palvo

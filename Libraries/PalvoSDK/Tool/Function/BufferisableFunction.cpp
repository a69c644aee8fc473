/*
 * Keeps a sampled copy of a function in a flat float buffer for its shader code. Each frame's
 * post-update ends in refreshBuffer, which compares the change count with that of the last refresh
 * and, when they differ, evaluates the function through computeValue into one scratch object and
 * copies out its numeric components. Only a completed refresh stores the new count, so after an
 * early return the next call tries again.
 */
#include "PalvoSDK/Tool/Function/BufferisableFunction.h"

#include "PalvoSDK/StaticClass.h"
#include "Zek/Atomic/Number.h"
#include "Zek/Core/State.h"

#include "BufferisableFunction.pglsl.h"

#include <vector>

namespace palvo
{

namespace
{
    const char* const bufferisableFunctionOrigin = "Libraries/PalvoSDK/Tool/Function/BufferisableFunction";

    // Called directly by the meta-class and handed to the generator as a callback, so that both
    // carry the same source text and origin.
    void declareBufferisableShaderAttributes (zek::Class& cls)
    {
        cls.declareAttribute ("shaderSourceCode", zek::makeState (juce::String (BufferisableFunctionPglslSource)));
        cls.declareAttribute ("shaderSourceCodeOrigin", zek::makeState (juce::String (bufferisableFunctionOrigin)));
    }
}

//==============================================================================
BufferisableFunction::BufferisableFunction()
{
    attachBufferVariables();
}

BufferisableFunction::BufferisableFunction (zek::Class* input, zek::Class* output)
    : Function (input, output)
{
    attachBufferVariables();
}

BufferisableFunction::~BufferisableFunction() = default;

// Neither constructor delegates to the other, so each has to call this; a buffer member added to
// the class needs an entry in the list to become a child of the function.
void BufferisableFunction::attachBufferVariables()
{
    for (auto* variable : std::initializer_list<zek::Object*> { &bufferData, &bufferComponents, &bufferBegin, &bufferEnd })
        variable->setParent (this);
}

void BufferisableFunction::postUpdate (FrameInformation& frame)
{
    // The element's update comes first, so that changes it makes to the function are counted
    // before refreshBuffer reads the count.
    Function::postUpdate (frame);
    refreshBuffer();
}

void BufferisableFunction::refreshBuffer()
{
    // Both counters are read before the buffer members are written: ownChanges is put back at the
    // end, and changeCount is what this refresh is remembered by.
    const auto ownChanges = getNumChanges();
    const auto changeCount = getChangeCount();

    if (changeCount == lastChangeCount)
        return;

    // Until the output class has components and the function a range, nothing is sampled and the
    // next frame tries again.
    auto* output = getOutputClass();
    auto* outputDefault = output != nullptr ? output->getDefaultObject() : nullptr;
    const auto n = outputDefault != nullptr ? outputDefault->getNumComponents() : 0;

    if (n <= 0)
        return;

    double begin = 0.0, end = 0.0;

    if (! getSamplingRange (begin, end))
        return;

    // A private object, not the output class's default object, because computeScalar overwrites
    // that one. It is reused for every sample.
    std::unique_ptr<zek::Object> scratch (output->createObject());

    if (scratch == nullptr)
        return;

    // The components of the scratch object stay where they are for the whole refresh.
    std::vector<zek::Number*> components ((size_t) n, nullptr);

    // A component that is no number leaves a null here and is stored as 0 in every row, so the row
    // width stays n.
    for (int i = 0; i < n; ++i)
        components[(size_t) i] = dynamic_cast<zek::Number*> (scratch->getComponent (i));

    // Multiplied in 64 bits; four components give 4 × 1024 = 4096 floats.
    const auto numFloats = (juce::uint64) n * (juce::uint64) numSamples;

    bufferData.setNumElements (numFloats, true);

    if (bufferData.getNumElements() != numFloats)
        return;     // the memory could not be had: the buffer keeps what it held

    bufferBegin.setValue (begin);
    bufferEnd.setValue (end);
    bufferComponents.setValue ((juce::int32) n);

    auto* samples = bufferData.getElements();

    for (int e = 0; e < numSamples; ++e)
    {
        // Dividing by numSamples - 1 puts a sample on both ends of the range: over [0, 1], e = 0
        // gives 0, e = 1 gives 1/1023 and e = 1023 gives 1.
        const auto x = begin + (end - begin) * (double) e / (double) (numSamples - 1);
        auto* row = samples + (size_t) e * (size_t) n;

        if (computeValue (x, *scratch))
        {
            for (int i = 0; i < n; ++i)
                row[i] = components[(size_t) i] != nullptr ? (float) components[(size_t) i]->getValueAsDouble() : 0.0f;
        }
        else
        {
            // Without this the row could still hold the values of an earlier refresh.
            std::fill (row, row + n, 0.0f);
        }
    }

    // The samples were written through a raw pointer, so the change has to be signalled by hand.
    bufferData.changed();
    lastChangeCount = changeCount;

    // The buffer is derived from the function: refreshing it is no change of the function.
    setNumChanges (ownChanges);
}

PALVO_DEFINE_STATIC_CLASS (BufferisableFunction)

//==============================================================================
BufferisableFunctionClass::BufferisableFunctionClass() : CppClassOf ({ "Function", true }) {}

void BufferisableFunctionClass::declareAttributes (zek::ExecutionContext& context)
{
    CppClassOf::declareAttributes (context);
    declareBufferisableShaderAttributes (*this);
}

//==============================================================================
BufferisableFunctionClassGenerator::BufferisableFunctionClassGenerator()
    : DescribedGeneratedClassGenerator (juce::StringArray { "input", "output" },
                                        { nullptr, nullptr, {},
                                          { ZEK_VARIABLE (BufferisableFunction, bufferData, "Float32Buffer", true, { { "internal", "true" } }),
                                            ZEK_VARIABLE (BufferisableFunction, bufferComponents, "PositiveInteger", true, { { "internal", "true" } }),
                                            ZEK_VARIABLE (BufferisableFunction, bufferBegin, "Real", true, { { "internal", "true" } }),
                                            ZEK_VARIABLE (BufferisableFunction, bufferEnd, "Real", true, { { "internal", "true" } }) },
                                          DescribedGeneratedClass::Abstract::yes, "Function({input=input,output=output})",
                                          &declareBufferisableShaderAttributes })
{
}

} // namespace palvo

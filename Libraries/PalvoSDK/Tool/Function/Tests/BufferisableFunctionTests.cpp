// Bufferisable functions sample themselves once per frame after a change: the layout of the
// samples, the frames that leave them alone, failing samples and functions without a range.

#include "PalvoSDK/Tool/Function/Tests/FunctionTestSupport.h"

namespace palvo
{
namespace
{

/** The SDK with the test functions; a function is installed as the data space's root and updated by
    the engine's frames. */
class PalvoSDKBufferisableFunctionTest : public elementtest::ElementTest
{
protected:
    ~PalvoSDKBufferisableFunctionTest() override
    {
        // Lets go of the installed function before the member functionClasses is destroyed, which
        // happens after this body.
        service.dataSpace.clear();
    }

    // Makes a function of the named class and hands it over to the data space. When none can be
    // made, the expectation reports the class name and null is returned, so callers must check the
    // pointer before using it.
    template <class T>
    T* installFunction (const juce::String& className)
    {
        auto made = functiontest::makeFunction<T> (className);
        EXPECT_NE (made, nullptr) << className;
        return made != nullptr ? install (made.release()) : nullptr;
    }

    /** The float of sample e, component c. */
    static float bufferedSample (const BufferisableFunction& function, int e, int c)
    {
        // Samples lie one after the other, each with all its components together. With 4
        // components, component 1 of sample 2 is float 2 × 4 + 1 = 9.
        return function.bufferData.getElements()[(size_t) e * (size_t) function.bufferComponents.getValue() + (size_t) c];
    }

    const enginetest::ScopedTestClasses functionClasses { "BufferisableFunctionTests", functiontest::functionTestRegistrations() };
};

TEST_F (PalvoSDKBufferisableFunctionTest, TheFirstFrameSamplesTheInputRangeIntoOneRowPerSample)
{
    struct Case { const char* className; int components; };
    const Case cases[] = { { "FunctionTestIdentityReal", 1 }, { "FunctionTestIdentityColor", 4 } };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.className);
        auto* function = installFunction<functiontest::FunctionTestIdentity> (c.className);
        ASSERT_NE (function, nullptr);
        // Nothing is sampled when the function is made or installed; the buffer is filled by the
        // first frame.
        EXPECT_EQ (function->bufferData.getNumElements(), 0u);

        runFrame();
        EXPECT_EQ (function->bufferComponents.getValue(), c.components);
        EXPECT_EQ (function->bufferBegin.getValue(), 0.0);
        EXPECT_EQ (function->bufferEnd.getValue(), 1.0);
        // The buffer counts single floats, not samples, so the colour function needs four times as
        // many as the real one.
        ASSERT_EQ (function->bufferData.getNumElements(), (juce::uint64) (c.components * BufferisableFunction::numSamples));

        for (int e = 0; e < BufferisableFunction::numSamples; ++e)
            for (int i = 0; i < c.components; ++i)
                ASSERT_EQ (bufferedSample (*function, e, i), (float) ((double) e / 1023.0)) << e << ", " << i;
    }
}

// Uses the change counters to tell a refresh from a frame that does nothing. The function's own
// counter must stay still while its buffer is rewritten, or each refresh would count as a new
// change and cause another one in the next frame.
TEST_F (PalvoSDKBufferisableFunctionTest, ARefreshIsNoChangeOfTheFunctionAndAFrameWithoutChangeTouchesNothing)
{
    auto* function = installFunction<functiontest::FunctionTestIdentity> ("FunctionTestIdentityReal");
    ASSERT_NE (function, nullptr);
    const auto ownChanges = function->getNumChanges();
    const auto dataChanges = function->bufferData.getNumChanges();

    runFrame();
    EXPECT_EQ (function->getNumChanges(), ownChanges);
    EXPECT_GT (function->bufferData.getNumChanges(), dataChanges);
    EXPECT_GT (function->bufferComponents.getNumChanges(), 0);
    // Adds the two counters because it is enough that one of them moved: begin may already have
    // held the 0 it is given.
    EXPECT_GT (function->bufferBegin.getNumChanges() + function->bufferEnd.getNumChanges(), 0);

    const std::array<juce::int64, 4> after { function->bufferData.getNumChanges(), function->bufferComponents.getNumChanges(),
                                             function->bufferBegin.getNumChanges(), function->bufferEnd.getNumChanges() };
    // Two frames, so that a refresh put off by one frame would be caught as well.
    runFrame();
    runFrame();
    const std::array<juce::int64, 4> later { function->bufferData.getNumChanges(), function->bufferComponents.getNumChanges(),
                                             function->bufferBegin.getNumChanges(), function->bufferEnd.getNumChanges() };
    EXPECT_EQ (later, after);

    // A change of the function samples it again, in the next frame; failing samples are zeros.
    function->failFrom = 0.5;
    // failFrom is a plain member whose change nobody sees; setting the label is what signals a
    // change of the function.
    function->label.set ("half");
    runFrame();
    EXPECT_GT (function->bufferData.getNumChanges(), after[0]);
    // Sample 511 lies at 511 / 1023, just below 0.5, and is still valid. Sample 512 lies just
    // above 0.5, where the function fails, and becomes 0.
    EXPECT_EQ (bufferedSample (*function, 511, 0), (float) (511.0 / 1023.0));
    EXPECT_EQ (bufferedSample (*function, 512, 0), 0.0f);
    EXPECT_EQ (bufferedSample (*function, 1023, 0), 0.0f);
}

// A frame that finds no range writes nothing and does not count as a refresh, so the function
// stays due until a range is there.
TEST_F (PalvoSDKBufferisableFunctionTest, WithoutASamplingRangeTheBufferStaysAsItWasAndTheNextFrameTriesAgain)
{
    auto* function = installFunction<functiontest::FunctionTestIdentityPoint> ("FunctionTestIdentityPoint");
    ASSERT_NE (function, nullptr);
    function->hasRange = false;

    runFrame();
    EXPECT_EQ (function->bufferData.getNumElements(), 0u);
    EXPECT_EQ (function->bufferData.getNumChanges(), 0);

    // No change of the function since: the refresh still happens, as none was made.
    function->hasRange = true;
    runFrame();
    ASSERT_EQ (function->bufferData.getNumElements(), (juce::uint64) BufferisableFunction::numSamples);

    // A range of one point holds the function's value there in every sample.
    EXPECT_EQ (function->bufferBegin.getValue(), 0.25);
    // With begin equal to end all samples are taken at the same input 0.25, from the first to the
    // last.
    EXPECT_EQ (function->bufferEnd.getValue(), 0.25);
    EXPECT_EQ (bufferedSample (*function, 0, 0), 0.25f);
    EXPECT_EQ (bufferedSample (*function, 1023, 0), 0.25f);
}

TEST_F (PalvoSDKBufferisableFunctionTest, TheGeneratedClassDeclaresTheBufferAsReadOnlyInternalVariables)
{
    auto* plain = BufferisableFunction::getStaticClass();
    ASSERT_NE (plain, nullptr);
    EXPECT_TRUE (plain->isAbstract());
    // The plain class adds no variables to its base; the four of the buffer are declared by the
    // generated class, which is why they are looked up there.
    EXPECT_EQ (plain->getNumVariables(), plain->getDeclaredBaseClass()->getNumVariables());
    EXPECT_TRUE (plain->getStringAttribute ("shaderSourceCode", {}).contains ("struct BufferisableFunction : Function"));

    auto* generated = zek::findClass ("BufferisableFunction({input=Percentage,output=Real})");
    ASSERT_NE (generated, nullptr);
    EXPECT_TRUE (generated->isAbstract());
    EXPECT_EQ (generated->getDeclaredBaseClass(), zek::findClass ("Function({input=Percentage,output=Real})"));
    EXPECT_EQ (generated->getStringAttribute ("shaderSourceCode", {}), plain->getStringAttribute ("shaderSourceCode", {}));
    EXPECT_EQ (generated->getStringAttribute ("shaderSourceCodeOrigin", {}), "Libraries/PalvoSDK/Tool/Function/BufferisableFunction");

    auto function = functiontest::makeFunction<BufferisableFunction> ("FunctionTestIdentityReal");
    ASSERT_NE (function, nullptr);
    const char* const names[] = { "bufferData", "bufferComponents", "bufferBegin", "bufferEnd" };
    // Kept in the order of the names, so that one index picks a name and the address of its
    // member.
    const zek::Object* const members[] = { &function->bufferData, &function->bufferComponents, &function->bufferBegin, &function->bufferEnd };
    // The first place after the inherited variables. The loop counts on from it, so the order of
    // the four declarations is checked along with their names.
    const auto first = generated->getNumInheritedVariables();

    for (int i = 0; i < 4; ++i)
    {
        SCOPED_TRACE (names[i]);
        auto* declaration = generated->getVariableDeclarationAt (first + i);
        ASSERT_NE (declaration, nullptr);
        EXPECT_EQ (declaration->getName(), names[i]);
        EXPECT_TRUE (declaration->isReadOnly());
        EXPECT_TRUE (declaration->getBooleanAttribute ("internal", false));
        EXPECT_EQ (function->findVariable (names[i]), members[i]);
    }
}

} // namespace
} // namespace palvo

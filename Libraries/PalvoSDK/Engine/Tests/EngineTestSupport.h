#pragma once

#include "PalvoSDK/Tests/SdkObjectModelFixture.h"

namespace palvo::enginetest
{

/** The SDK's object model for the engine's tests. */
class EngineModelTest : public test::SdkObjectModelTest
{
protected:
    /** A new object of the registered class of that name as a T, owned by the caller (null when the
        class is missing or makes no T). */
    template <class T>
    static std::unique_ptr<T> createAs (const juce::String& className)
    {
        auto made = create (className);
        EXPECT_NE (made, nullptr) << className;

        if (dynamic_cast<T*> (made.get()) == nullptr)
            return {};

        return std::unique_ptr<T> (static_cast<T*> (made.release()));
    }
};

} // namespace palvo::enginetest

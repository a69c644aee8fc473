#pragma once

// The start and end that the GPU fixtures of shader snippets share: the test's shader classes
// registered, then a graphics context of the test's own on EGL surfaceless (Mesa's llvmpipe), current
// on the test's thread, whose programs get "Common.pglsl" first as the engine's do.

#include "PalvoSDK/Engine/Tests/EngineTestSupport.h"
#include "PalvoSDK/Tests/SdkObjectModelFixture.h"
#include "PalvoSDK/Tests/SurfacelessGraphicsContext.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace palvo::test
{

/** The SDK's object model with the test's shader classes and a shader test context. */
class ShaderGpuTest : public SdkObjectModelTest
{
protected:
    /** Registers registrations under libraryName (first: the context loads the sources of the classes
        registered by then), then opens a context named contextName whose fragment outputs are
        fragmentOutputs and whose vertex attributes are vertexAttributes. A context that cannot be made
        or initialised is a fatal failure: call it through ASSERT_NO_FATAL_FAILURE. */
    void startShaderGpu (const juce::String& libraryName, std::vector<zek::LibraryRegistration> registrations,
                         const juce::String& contextName, const juce::StringArray& fragmentOutputs = { "color" },
                         const juce::StringArray& vertexAttributes = { "position" })
    {
        classes = std::make_unique<enginetest::ScopedTestClasses> (libraryName, std::move (registrations));
        gpu = std::make_unique<ShaderTestGraphicsContext> (contextName, "Common.pglsl", fragmentOutputs, vertexAttributes);
        ASSERT_TRUE (gpu->isInitialised()) << "no EGL surfaceless context";
    }

    /** Closes the context, then unregisters the classes; the test's objects of those classes must
        be gone first. */
    void stopShaderGpu()
    {
        gpu.reset();
        classes.reset();
    }

    std::unique_ptr<enginetest::ScopedTestClasses> classes;
    std::unique_ptr<ShaderTestGraphicsContext> gpu;
};

} // namespace palvo::test

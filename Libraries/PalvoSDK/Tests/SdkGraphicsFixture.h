#pragma once

#include "PalvoSDK/Tests/SdkObjectModelFixture.h"
#include "PalvoSDK/Tests/SurfacelessGraphicsContext.h"

#include <memory>

namespace palvo::test
{

/** The SDK's object model with a graphics context of its own on EGL surfaceless, current on the
    test's thread from SetUp to TearDown. */
class SdkGraphicsTest : public SdkObjectModelTest
{
protected:
    void SetUp() override
    {
        graphicsContext = std::make_unique<SurfacelessGraphicsContext>();
        ASSERT_TRUE (graphicsContext->isValid()) << "no EGL surfaceless context";
        context = graphicsContext->context.get();
    }

    void TearDown() override
    {
        releaseGraphics();
        context = nullptr;
        graphicsContext.reset();
    }

    /** Drops what the test made on the context, before the context goes. */
    virtual void releaseGraphics() {}

    std::unique_ptr<SurfacelessGraphicsContext> graphicsContext;
    graphics::GLGraphicsContext* context = nullptr;
};

} // namespace palvo::test

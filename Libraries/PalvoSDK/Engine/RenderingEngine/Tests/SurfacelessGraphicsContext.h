#pragma once

// A real OpenGL context for the tests of the rendering engine's frame and window callbacks.

#include "Graphics/OpenGL/GLGraphicsContext.h"
#include "Graphics/OpenGL/NativeGraphicsContextScope.h"
#include "Graphics/OpenGL/native/LinuxGraphicsDevice.h"
#include "Graphics/OpenGL/native/LinuxNativeGraphicsContextManager.h"

#include <memory>

namespace palvo::enginetest
{

/** An OpenGL context of the test's own on EGL's surfaceless platform, current on the constructing
    thread while it lives, with properties of its own and the graphics context on it. A test checks
    ASSERT_TRUE (context.isValid()) << context.error first. The graphics context goes before the
    native one stops being current. */
struct SurfacelessGraphicsContext
{
    SurfacelessGraphicsContext()
    {
        auto& manager = device.getNativeContextManager();
        native = manager.createOffscreenContext();

        if (native == nullptr)
        {
            error = "no EGL surfaceless context";
            return;
        }

        scope = std::make_unique<graphics::NativeGraphicsContextScope> (manager, native);

        if (! scope->hasSucceeded())
        {
            error = "the EGL surfaceless context could not be made current";
            return;
        }

        gl = std::make_unique<graphics::GLGraphicsContext> (device, configuration, properties, shaderInterface);
    }

    bool isValid() const noexcept       { return gl != nullptr; }

    graphics::GraphicsContextConfiguration configuration;
    graphics::GraphicsContextProperties properties;
    graphics::ShaderInterfaceDescription shaderInterface;
    graphics::LinuxGraphicsDevice device { configuration.customOffscreenContextPoolSize, false, "Test Board" };
    graphics::NativeGraphicsContext* native = nullptr;
    std::unique_ptr<graphics::NativeGraphicsContextScope> scope;
    std::unique_ptr<graphics::GLGraphicsContext> gl;
    juce::String error;
};

} // namespace palvo::enginetest

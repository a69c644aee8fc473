#pragma once

#include "Graphics/Context/ShaderInterfaceDescription.h"
#include "Graphics/OpenGL/GLGraphicsContext.h"
#include "Graphics/OpenGL/NativeGraphicsContextScope.h"
#include "Graphics/OpenGL/native/LinuxGraphicsDevice.h"
#include "Graphics/OpenGL/native/LinuxNativeGraphicsContextManager.h"
#include "Graphics/Type/GraphicsContextConfiguration.h"
#include "Graphics/Type/GraphicsContextProperties.h"

#include <memory>

namespace palvo::test
{

/** For tests: a graphics context of its own on EGL surfaceless (Mesa, no X server), its native
    context current on the constructing thread while the object lives. isValid() says whether it
    could be made. A test may hand the context on (the rendering service then owns it): the new owner
    must delete it before this object goes. */
struct SurfacelessGraphicsContext
{
    SurfacelessGraphicsContext()
    {
        device = std::make_unique<graphics::LinuxGraphicsDevice> (configuration.customOffscreenContextPoolSize, false, "Test Board");
        native = device->getNativeContextManager().createOffscreenContext();

        if (native == nullptr)
            return;

        scope = std::make_unique<graphics::NativeGraphicsContextScope> (device->getNativeContextManager(), native);

        if (! scope->hasSucceeded())
            return;

        properties.videoRamUsage.setBound (8ull << 30);
        context = std::make_unique<graphics::GLGraphicsContext> (*device, configuration, properties, shaderInterface);
    }

    bool isValid() const noexcept      { return context != nullptr; }

    graphics::GraphicsContextConfiguration configuration;
    graphics::GraphicsContextProperties properties;
    graphics::ShaderInterfaceDescription shaderInterface;
    std::unique_ptr<graphics::LinuxGraphicsDevice> device;
    graphics::NativeGraphicsContext* native = nullptr;
    std::unique_ptr<graphics::NativeGraphicsContextScope> scope;
    std::unique_ptr<graphics::GLGraphicsContext> context;
};

} // namespace palvo::test

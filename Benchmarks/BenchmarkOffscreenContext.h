#pragma once

// One EGL surfaceless graphics context for a benchmark program: the device, its native context made
// current for the calling thread, the GL graphics context on it, and a temporary folder for the
// shaders and programs the benchmark writes (deleted with it).

#include "Graphics/OpenGL/GLGraphicsContext.h"
#include "Graphics/OpenGL/NativeGraphicsContextScope.h"
#include "Graphics/OpenGL/native/LinuxGraphicsDevice.h"
#include "Graphics/OpenGL/native/LinuxNativeGraphicsContextManager.h"
#include "Graphics/Type/GraphicsContextConfiguration.h"
#include "Graphics/Type/GraphicsContextProperties.h"

#include <memory>

namespace graphics::benchmarks
{

struct OffscreenContext
{
    GraphicsContextConfiguration configuration;
    GraphicsContextProperties properties;
    ShaderInterfaceDescription shaderInterface;
    std::unique_ptr<LinuxGraphicsDevice> device;
    NativeGraphicsContext* native = nullptr;
    std::unique_ptr<NativeGraphicsContextScope> scope;
    std::unique_ptr<GLGraphicsContext> context;
    juce::File shadersFolder;

    /** attributes: the vertex attributes by location; the fragment output is "color". context stays
        null when no offscreen context could be made. */
    OffscreenContext (std::vector<ShaderInterfaceDescription::Entry> attributes, const juce::String& folderPrefix)
    {
        shaderInterface.vertexAttributes = std::move (attributes);
        shaderInterface.fragmentOutputs = { { "color", 0 } };
        shadersFolder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getChildFile (folderPrefix + "_" + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64()));
        device = std::make_unique<LinuxGraphicsDevice> (configuration.customOffscreenContextPoolSize, false, "Benchmark");
        native = device->getNativeContextManager().createOffscreenContext();

        if (native == nullptr)
            return;

        scope = std::make_unique<NativeGraphicsContextScope> (device->getNativeContextManager(), native);
        context = std::make_unique<GLGraphicsContext> (*device, configuration, properties, shaderInterface);
    }

    ~OffscreenContext()
    {
        context.reset();
        scope.reset();
        device.reset();
        shadersFolder.deleteRecursively();
    }

    OffscreenContext (const OffscreenContext&) = delete;
    OffscreenContext& operator= (const OffscreenContext&) = delete;
};

} // namespace graphics::benchmarks

#pragma once

#include "PalvoSDK/Engine/RenderingService.h"
#include "Graphics/Context/ShaderInterfaceDescription.h"
#include "Graphics/OpenGL/GLGraphicsContext.h"
#include "Graphics/OpenGL/NativeGraphicsContextScope.h"
#include "Graphics/OpenGL/ShaderEngine.h"
#include "Graphics/OpenGL/native/LinuxGraphicsDevice.h"
#include "Graphics/OpenGL/native/LinuxNativeGraphicsContextManager.h"
#include "Graphics/Type/GraphicsContextConfiguration.h"
#include "Graphics/Type/GraphicsContextProperties.h"
#include "Zek/Core/ExecutionContext.h"

#include <memory>

namespace palvo::test
{

/** For tests: a graphics context of its own on EGL surfaceless (Mesa, no X server), its native
    context current on the constructing thread while the object lives. isValid() says whether it
    could be made. A test may hand the context on (the rendering service then owns it): the new owner
    must delete it before this object goes. */
struct SurfacelessGraphicsContext
{
    SurfacelessGraphicsContext() : SurfacelessGraphicsContext (graphics::ShaderInterfaceDescription()) {}

    /** A context whose programs follow that interface. */
    explicit SurfacelessGraphicsContext (graphics::ShaderInterfaceDescription interface)
        : shaderInterface (std::move (interface))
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

/** For shader tests: a surfaceless context whose programs read the engine's vertex attributes
    ("position" first, "texCoord"...; a geometry without one reads its default) and write the
    fragment output "color", with the shader engine's programs and dumps in a temporary
    folder of its own (deleted with it), initialised: the sources of every class registered by then
    are loaded, so a test registers its shader classes first. isInitialised() says whether all went. */
struct ShaderTestGraphicsContext : SurfacelessGraphicsContext
{
    /** commonSourceName, when given, names the include every program gets first ("Common.pglsl"
        gives the engine's shaders EPSILON); fragmentOutputs are bound to the colour attachments 0,
        1... in their order. */
    explicit ShaderTestGraphicsContext (const juce::String& folderName, const juce::String& commonSourceName = {},
                                        const juce::StringArray& fragmentOutputs = { "color" })
        : ShaderTestGraphicsContext (folderName, makeInterface (commonSourceName, fragmentOutputs))
    {
    }

    /** A context whose programs follow interface (makeEngineShaderInterface: they draw as the engine's). */
    ShaderTestGraphicsContext (const juce::String& folderName, graphics::ShaderInterfaceDescription interface)
        : SurfacelessGraphicsContext (std::move (interface))
    {
        if (! isValid())
            return;

        // Test programs run side by side: a name of this process's own keeps another from taking the
        // same folder between the check and the creation, and deleting it under this one.
        folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                     .getChildFile (folderName + "-" + juce::Uuid().toString());
        folder.createDirectory();
        context->getShaderEngine().setProgramFolder (folder.getChildFile ("programs"));
        context->getShaderEngine().setDumpFolder (folder);
        initialised = context->initialize (zek::getCurrentExecutionContext(), "Test Board", false);
    }

    ~ShaderTestGraphicsContext()
    {
        if (folder != juce::File())
            folder.deleteRecursively();
    }

    bool isInitialised() const noexcept    { return initialised; }

    juce::File folder;

private:
    bool initialised = false;

    static graphics::ShaderInterfaceDescription makeInterface (const juce::String& commonSourceName,
                                                               const juce::StringArray& fragmentOutputs)
    {
        graphics::ShaderInterfaceDescription interface;
        interface.vertexAttributes = makeEngineShaderInterface().vertexAttributes;

        for (int i = 0; i < fragmentOutputs.size(); ++i)
            interface.fragmentOutputs.push_back ({ fragmentOutputs[i], i });

        if (commonSourceName.isNotEmpty())
            interface.commonSourceName = commonSourceName;

        return interface;
    }
};

} // namespace palvo::test

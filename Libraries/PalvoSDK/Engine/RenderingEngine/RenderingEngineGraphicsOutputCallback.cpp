/*
 * Draws one window frame through one of two inner callbacks, the project's while its weak pointer
 * still resolves and the composition's otherwise. The choice is made afresh in every render, so
 * switching between project and composition needs no call beyond changing that pointer.
 * RenderingEngine::configureGraphicsWindows creates the callback and keeps the pointers of both
 * inner callbacks up to date. The flag behind the size warning belongs to the process, so all
 * windows share it.
 */
#include "PalvoSDK/Engine/RenderingEngine/RenderingEngineGraphicsOutputCallback.h"

#include "Graphics/Context/GraphicsContext.h"
#include "Graphics/Output/GraphicsWindow.h"
#include "PalvoSDK/Engine/Engine.h"
#include "PalvoSDK/Engine/RenderingEngine/RenderingEngineOutputSupport.h"
#include "PalvoSDK/StaticClass.h"
#include "Zek/Application/Program.h"

#include <atomic>

namespace palvo
{

namespace
{
    /** Set by the first window found beyond the limits; never cleared in a running program. */
    std::atomic<bool> outputLimitWarned { false };

    juce::String getProgramName()
    {
        // Without a Program instance the executable's file name stands in, so the warning still
        // names its source.
        if (auto* program = zek::Program::getInstance())
            return program->getProgramName();

        return juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFileNameWithoutExtension();
    }
}

RenderingEngineGraphicsOutputCallback::RenderingEngineGraphicsOutputCallback() = default;

RenderingEngineGraphicsOutputCallback::RenderingEngineGraphicsOutputCallback (Engine& engineToUse)
    : compoCallback (engineToUse), projectCallback (engineToUse)
{
    engine.set (&engineToUse, false);
}

RenderingEngineGraphicsOutputCallback::~RenderingEngineGraphicsOutputCallback() = default;

void RenderingEngineGraphicsOutputCallback::render (graphics::GraphicsContext& context, graphics::GraphicsOutput& output)
{
    auto* window = dynamic_cast<graphics::GraphicsWindow*> (&output);

    if (window == nullptr || ! window->configuration.enableOutput.getValue())
        return;

    const auto& size = window->configuration.bounds.size;
    const int width = size.width.getValue(), height = size.height.getValue();

    // Done before either inner callback runs, so both start from the same render state and a
    // viewport that covers the window.
    context.resetRenderState();
    context.setViewport ({ 0, 0, width, height });

    if (projectCallback.project.get() != nullptr)
        projectCallback.render (context, output);
    else
        compoCallback.render (context, output);

    // Drawn all the same: the window is as large as the operator made it.
    const auto fitted = fitToOutputLimits (width, height);

    // The exchange comes last, so a window within the limits never uses up the warning. For a
    // 40000 by 20000 window the width exceeds 32768, the fitted size differs, and only the caller
    // that finds the flag still false warns.
    if ((fitted.x != width || fitted.y != height) && ! outputLimitWarned.exchange (true))
        zek::getCurrentExecutionContext().warning (getProgramName() + " limits Output to " + juce::String (maxOutputSide)
                                                   + "x" + juce::String (maxOutputSide));
}

void RenderingEngineGraphicsOutputCallback::deinitialize (zek::ExecutionContext& context)
{
    // Both are ended, whichever drew last, because earlier frames may have gone through the other
    // one.
    compoCallback.deinitialize (context);
    projectCallback.deinitialize (context);
}

void RenderingEngineGraphicsOutputCallback::releaseOutput (graphics::GraphicsOutput&)
{
    deinitialize (zek::getCurrentExecutionContext());
}

bool RenderingEngineGraphicsOutputCallback::hasWarnedAboutOutputLimit() noexcept
{
    return outputLimitWarned.load();
}

void RenderingEngineGraphicsOutputCallback::resetOutputLimitWarning() noexcept
{
    outputLimitWarned.store (false);
}

PALVO_DEFINE_STATIC_CLASS (RenderingEngineGraphicsOutputCallback)

RenderingEngineGraphicsOutputCallbackClass::RenderingEngineGraphicsOutputCallbackClass() : CppClassOf ({ "GraphicsOutputCallback", false, {}, {} }) {}

} // namespace palvo

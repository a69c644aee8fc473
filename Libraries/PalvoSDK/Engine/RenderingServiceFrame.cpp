/*
 * Steps the service by one frame: it dispatches messages, updates the engine, renders the pipe
 * outputs and the windows, and then holds the loop back to the requested frame rate. update() is
 * the entry point and keeps the frame lock while it renders. updateFrame() runs before the
 * rendering or after it, depending on the engine's updateAfterRender setting, and both orders work
 * on the engine's one frame information, which advanceFrameTime() moves on. Timings are recorded
 * only while profiling is switched on. The waiting is done by waitOutFrame(), called from update()
 * when caller-driven and from idle() otherwise.
 */
#include "PalvoSDK/Engine/RenderingService.h"

#include "Graphics/Context/GraphicsContext.h"
#include "Graphics/Context/NativeGraphicsContext.h"
#include "Graphics/Context/NativeGraphicsContextManager.h"
#include "Graphics/Context/NativeGraphicsContextScope.h"
#include "PalvoSDK/Engine/Configuration/EngineGeneralConfiguration.h"
#include "PalvoSDK/Engine/Frame/FrameInformation.h"
#include "PalvoSDK/Engine/RenderingEngine/RenderingEngine.h"
#include "PalvoSDK/Engine/Frame/RenderingGlobals.h"
#include "PalvoSDK/File/CompositeFile.h"
#include "PalvoSDK/File/DataRootDirectory.h"
#include "PalvoSDK/File/Directory.h"
#include "PalvoSDK/File/Document.h"
#include "Zek/Core/Accessor.h"

#include <cmath>

namespace palvo
{

namespace
{
    // The one clock behind the measured durations, the pacing and the frame time used without a
    // clock device, so these values can be compared. The automatic save and the file polling go by
    // getCurrentTimeMillis() instead.
    double getMillisecondCounter()
    {
        return juce::Time::getMillisecondCounterHiRes();
    }

    template <class Work>
    double timeMilliseconds (Work&& work)
    {
        const auto start = getMillisecondCounter();
        work();
        return getMillisecondCounter() - start;
    }

    // Drops the oldest samples once the limit is passed: with 256 held, the 257th pushes out the
    // first.
    void appendSample (std::deque<double>& samples, double value)
    {
        samples.push_back (value);

        while (samples.size() > RenderingService::maxTimingSamples)
            samples.pop_front();
    }

    /** The samples as floats, oldest first; an empty buffer when it cannot be had. */
    void copySamples (const std::deque<double>& samples, zek::Float32Buffer& buffer)
    {
        buffer.setNumElements (samples.size(), false);

        // The size is checked again because the loop below writes one float per sample; a buffer
        // that did not reach that size would be overrun.
        if (buffer.getNumElements() != samples.size())
        {
            buffer.setNumElements (0, false);
            return;
        }

        auto* floats = buffer.getElements();

        for (size_t i = 0; i < samples.size(); ++i)
            floats[i] = (float) samples[i];
    }

    void publishSamples (const zek::Float32Buffer& buffer, SampledRealFunction& curve)
    {
        curve.setSamples (buffer.getElements(), (size_t) buffer.getNumElements());
    }

    /** A directory of the data tree and every directory below it, each before its children. */
    void checkDirectoriesForChanges (File& file, zek::ExecutionContext& context)
    {
        auto* directory = dynamic_cast<CompositeFile*> (&file);

        if (directory == nullptr)
            return;

        if (dynamic_cast<Directory*> (directory) != nullptr)
            directory->checkAutoReload (context);

        // The children are counted after the directory's own check, so the walk goes by what that
        // check left. Composite files that are not directories are not checked themselves but are
        // still walked through.
        for (int i = 0; i < directory->getNumSubFiles(); ++i)
            if (auto* child = directory->getSubFile (i))
                checkDirectoriesForChanges (*child, context);
    }
}

//==============================================================================
bool RenderingService::update (bool)
{
    // Opens a new frame for waitOutFrame(), which would otherwise return at once and leave the
    // loop unpaced.
    frameWaitedOut = false;

    // A start-up that ended early may have made a context without what is drawn with it.
    auto* context = hasEndedStartUpEarly() ? nullptr : getGraphicsContext();
    graphics::NativeGraphicsContext* window = nullptr;

    if (! isCallerDriven() && context != nullptr)
        window = activateMainWindowContext (*context);

    auto mirroringDuration = 0.0, updateDuration = 0.0, renderDuration = 0.0;

    // Without a graphics context (an initialisation that failed or ended early) the frame only keeps
    // the messages flowing: nothing could be rendered into.
    if ((isCallerDriven() && context != nullptr) || window != nullptr)
    {
        // Held only to the end of this block, so that the wait at the end of a caller-driven frame
        // does not keep the lock.
        const juce::ScopedLock frameLock (getFrameLock());

        auto* engine = getEngine();
        const auto updateAfterRender = engine != nullptr
            && engine->configuration.general.renderingClockAdvancedParameters.updateAfterRender.getValue();

        if (! updateAfterRender)
            updateFrame (mirroringDuration, updateDuration);

        renderDuration = timeMilliseconds ([this, context] { renderPipeOutputs (*context); });

        // Added to the time of the pipe outputs, so one render sample covers both. A caller-driven
        // service has no windows to draw; it only moves the frame time on and, if so configured,
        // updates afterwards.
        renderDuration += timeMilliseconds ([this, context, updateAfterRender]
        {
            if (! isCallerDriven())
            {
                if (auto* currentEngine = getEngine())
                    renderWindows (*context, currentEngine->renderingContext.frameInformation);

                return;
            }

            if (auto* currentEngine = getEngine())
                advanceFrameTime (currentEngine->configuration.general, context, currentEngine->renderingContext.frameInformation);

            // The update's time counts into the render sample; its own two samples stay 0.
            if (updateAfterRender)
            {
                double unusedMirroring = 0.0, unusedUpdate = 0.0;
                updateFrame (unusedMirroring, unusedUpdate);
            }
        });
    }
    else
    {
        mirroringDuration = dispatchMessagesTimed();
    }

    // Looked up again, because the messages dispatched during the frame may have changed which
    // engine there is, or left none.
    auto* engine = getEngine();

    if (engine != nullptr && engine->configuration.general.profile.getValue())
        recordTimings (mirroringDuration, updateDuration, renderDuration);

    if (isCallerDriven())
        waitOutFrame();

    return true;
}

// After a caller-driven update() this does nothing, as that frame has already been waited out.
void RenderingService::idle()
{
    waitOutFrame();
}

juce::int64 RenderingService::getCurrentTimeMillis() const
{
    return juce::Time::currentTimeMillis();
}

// Makes the main window's context the thread's current one and returns it; null means there is no
// main window to render for. When it is already current, or there is no context manager, nothing
// is switched.
graphics::NativeGraphicsContext* RenderingService::activateMainWindowContext (graphics::GraphicsContext& context)
{
    auto* window = getMainNativeContext();
    auto* manager = context.getNativeContextManager();

    if (window == nullptr || manager == nullptr || manager->getThreadCurrentContext() == window)
        return window;

    const zek::ScopedExecutionSection section (getExecutionContext(), "Activate Windows Graphics Context");

    if (auto* current = manager->getThreadCurrentContext())
        current->doneCurrent();

    // A context that would not become current is not recorded as the thread's: the one released
    // above is not current any more either.
    manager->setThreadCurrentContext (window->makeCurrent() ? window : nullptr);
    return window;
}

// Adds one sample to each history, converts the histories to floats and hands them to the engine's
// three curves. All three grow together, so the same position in each belongs to the same frame.
void RenderingService::recordTimings (double mirroringDuration, double updateDuration, double renderDuration)
{
    appendSample (mirroringTimes, mirroringDuration);
    appendSample (updateTimes, updateDuration);
    appendSample (renderTimes, renderDuration);

    copySamples (mirroringTimes, mirroringTimeBuffer);
    copySamples (updateTimes, updateTimeBuffer);
    copySamples (renderTimes, renderTimeBuffer);

    if (auto* engine = getEngine())
    {
        const zek::VolatileTransactionScope volatileChanges (*engine);
        publishSamples (mirroringTimeBuffer, engine->mirroringTimeCurve);
        publishSamples (updateTimeBuffer, engine->updateTimeCurve);
        publishSamples (renderTimeBuffer, engine->renderTimeCurve);
    }
}

void RenderingService::waitOutFrame()
{
    if (frameWaitedOut)
        return;

    // Set before the waiting starts, so that the frame is waited out once even when a stop cuts
    // the wait short.
    frameWaitedOut = true;

    auto frameDurationMs = 1000.0 / FrameInformation::defaultFrameRate;

    if (auto* engine = getEngine())
        frameDurationMs = engine->renderingContext.frameInformation.getRequestedFrameDuration() * 1000.0;

    // The duration is in milliseconds: at 50 frames per second it is 1000 / 50 = 20. The pacer
    // answers with a point on the same counter, from which the loop works out what is left.
    const auto nextFrameMs = framePacer.scheduleNextFrame (getMillisecondCounter(), frameDurationMs);

    // Each wake-up may come early, so the remaining time is worked out afresh on every pass until
    // none is left or a stop is asked.
    while (! isStopping())
    {
        const auto remainingMs = nextFrameMs - getMillisecondCounter();

        if (remainingMs <= 0.0)
            break;

        // Wakes early for a message, a stop, a mirroring difference due or a raised trigger.
        waitForWork ((int) std::ceil (remainingMs));

        if (isStopping())
            break;

        const juce::ScopedLock frameLock (getFrameLock());
        // The base class's update is named explicitly, as the override would render a whole new
        // frame from inside the wait and clear frameWaitedOut.
        zek::Service::update (false);
    }
}

//==============================================================================
void RenderingService::updateFrame (double& mirroringDuration, double& updateDuration)
{
    mirroringDuration = dispatchMessagesTimed();
    updateDuration = updateEngineTimed();
}

// Calls the base class's update, which dispatches the messages; an unqualified call would come
// back into the frame step.
double RenderingService::dispatchMessagesTimed()
{
    return timeMilliseconds ([this] { zek::Service::update (false); });
}

// Does the housekeeping first (saving, polling, project document, tasks, one queued file) and the
// engine's update last. Only that last part is timed, so a slow save does not show up in the
// update samples. Without an engine the files are still handled and the result is 0.
double RenderingService::updateEngineTimed()
{
    if (auto* dataRoot = getDataRootDirectory())
    {
        autoSaveAndPoll (*dataRoot);

        if (auto* session = dataRoot->getSession())
            session->updateProjectDocument();
    }

    auto* engine = getEngine();

    if (engine != nullptr)
        engine->tasks.update();

    auto fileHandled = false;

    // The file queued last goes first. It leaves the queue before its check, which may queue it again.
    if (auto* file = filesToUpdate.last())
    {
        filesToUpdate.removeAt (filesToUpdate.getNumSelected() - 1);
        file->checkModificationTime();
        fileHandled = true;
    }

    if (engine == nullptr)
        return 0.0;

    // Shows work in progress while a task runs, and also for the single frame in which a queued
    // file was checked.
    engine->working.setValue (engine->tasks.hasRunningTask() || fileHandled);

    return timeMilliseconds ([this, engine]
    {
        engine->update (getGraphicsContext(), engine->renderingContext.frameInformation);
    });
}

void RenderingService::autoSaveAndPoll (DataRootDirectory& dataRoot)
{
    const auto now = getCurrentTimeMillis();
    auto* engine = getEngine();
    const auto enforce = engine != nullptr && engine->enforceAutoSave.getValue();
    const auto onAir = engine != nullptr && engine->configuration.general.onAir.getValue();
    const auto& autoSave = dataRoot.configuration.autoSave;

    // An enforced save ignores both the on-air state and the interval, but not the enable switch.
    // The frequency is in minutes: with 5, a save is due once more than 300 seconds have passed
    // since the last one.
    if ((enforce || ! onAir) && autoSave.enable.getValue()
        && (enforce || (double) (now - lastAutoSaveTime) / 1000.0 > (double) autoSave.frequency.getValue() * 60.0))
    {
        autoSaveDocuments();
        lastAutoSaveTime = now;

        if (engine != nullptr)
            engine->enforceAutoSave.setValue (false);
    }

    // Limits the walk over the directories: at 20 ms a frame, 100 ms is not yet enough, so it runs
    // on every sixth frame.
    if (now - lastFilesPollTime > 100)
    {
        pollMediaFiles (dataRoot);
        lastFilesPollTime = now;
    }
}

void RenderingService::pollMediaFiles (DataRootDirectory& dataRoot)
{
    auto& context = getExecutionContext();

    for (int i = 0; i < dataRoot.mediaDirectories.getNumSubFiles(); ++i)
        if (auto* directory = dataRoot.mediaDirectories.getSubFile (i))
            checkDirectoriesForChanges (*directory, context);

    dataRoot.missingFiles.checkAutoReload (context);
}

void RenderingService::autoSaveDocuments()
{
    for (auto* object : documentsWithUnsavedChanges.getObjects())
        if (auto* document = dynamic_cast<Document*> (object))
            document->autoSave();

    documentsWithUnsavedChanges.clear (true);
}

// Pipe outputs are skipped while the engine is on air.
void RenderingService::renderPipeOutputs (graphics::GraphicsContext& context)
{
    auto* engine = getEngine();

    if (engine == nullptr || engine->configuration.general.onAir.getValue())
        return;

    for (int i = 0; i < engine->pipeGraphicsOutputs.getNumElements(); ++i)
        if (auto* output = engine->pipeGraphicsOutputs.getTypedElement (i))
            output->renderFrame (context);
}

// Draws and presents each window with its own native context current. The first window also drives
// the frame: the frame time, and an update placed after the rendering, run once with it and not
// again for the others.
void RenderingService::renderWindows (graphics::GraphicsContext& context, FrameInformation& frame)
{
    auto* engine = getEngine();
    auto* manager = context.getNativeContextManager();

    if (engine == nullptr || manager == nullptr)
        return;

    for (int i = 0; i < engine->graphicsWindows.getNumElements(); ++i)
    {
        // The update that may run below dispatches messages, which may take the window away.
        zek::WeakPointer<graphics::GraphicsWindow> window (engine->graphicsWindows.getTypedElement (i));
        auto* native = window.get() != nullptr ? window->getNativeContext() : nullptr;

        if (native == nullptr)
            continue;

        const graphics::NativeGraphicsContextScope scope (*manager, native);

        if (! scope.hasSucceeded())
            continue;

        window->renderFrame (context);

        // Drawing may have left another context current; presenting and flushing would then not
        // apply to this window.
        if (manager->getThreadCurrentContext() != native)
            continue;

        auto& general = engine->configuration.general;
        auto& clock = general.renderingClockAdvancedParameters;
        const auto measureAfterSwap = clock.frameTimeMesurementAfterSwap.getValue();

        // The frame time is taken either here or after the swap below, depending on the setting,
        // but not twice in one frame.
        if (i == 0 && ! measureAfterSwap)
            advanceFrameTime (general, &context, frame);

        if (general.flushStrategy.getValue() == FlushStrategy::beforeSwap)
            context.flush();

        if (i == 0 && clock.updateAfterRender.getValue())
        {
            double unusedMirroring = 0.0, unusedUpdate = 0.0;
            updateFrame (unusedMirroring, unusedUpdate);

            // The update may have removed the window, replaced the engine or ended the native
            // context. The references taken above would then dangle, so the whole pass ends here.
            if (window.get() == nullptr || getEngine() != engine || ! manager->isContextAlive (native))
                return;
        }

        native->present ((int) window->configuration.verticalSynchronization.getValue());

        if (general.flushStrategy.getValue() == FlushStrategy::afterSwap)
            context.flush();

        if (i == 0 && measureAfterSwap)
            advanceFrameTime (general, &context, frame);
    }
}

// Computes the next frame time from the external clock device if it delivers a finite time, and
// from the millisecond counter otherwise. The result tells which of the two was used.
bool RenderingService::advanceFrameTime (EngineGeneralConfiguration& general, graphics::GraphicsContext* context,
                                         FrameInformation& frame)
{
    auto& clock = general.renderingClockAdvancedParameters;
    auto seconds = 0.0;
    auto fromClockDevice = false;

    if (auto* device = clock.externalClockSource.getDevice())
        fromClockDevice = device->getClockTime (seconds, clock.externalClockTimeBase) && std::isfinite (seconds);

    auto frameTimeMs = seconds * 1000.0;

    if (! fromClockDevice)
    {
        // Without a clock device the time base follows the requested frame rate, numerator and
        // denominator alike.
        clock.externalClockTimeBase.p.setValue (general.requestedFrameRate.p.getValue());
        clock.externalClockTimeBase.q.setValue (general.requestedFrameRate.q.getValue());
        frameTimeMs = getMillisecondCounter();
    }

    frame.computeFrameTime (context, clock.useImperfectClock.getValue(), frameTimeMs);
    return fromClockDevice;
}

} // namespace palvo

// The rendering engine's frame on a real output window: one 1280 x 720 GLX window (llvmpipe under
// xvfb-run), unpaced (swap interval 0). Each iteration times a run of bare frames (make current,
// clear, swap) and a run of the same frames with the update of a rendering engine that has no
// layers, alternately, so that both see the same machine state; "ratio" is the median engine frame
// over the median bare frame. Two more figures, measured the same way: a due announcement against
// two plain sends of its bytes, and the engine's frames with 64 idle peers and one client mirroring
// its space "engine" connected on its port against the frames without them (both with the service's
// message pass before the update, as the rendering service's frame makes it).

#include "BenchmarkRemoteCalls.h"
#include "BenchmarkSdkObjectModel.h"
#include "BenchmarkStatistics.h"
#include "Graphics/OpenGL/GLFunctionTable.h"
#include "Graphics/OpenGL/NativeGraphicsContextScope.h"
#include "Graphics/OpenGL/GLGraphicsContext.h"
#include "Graphics/OpenGL/native/LinuxGraphicsDevice.h"
#include "Graphics/OpenGL/native/LinuxNativeGraphicsContextManager.h"
#include "Graphics/OpenGL/native/X11GraphicsWindow.h"
#include "PalvoSDK/Engine/RenderingEngine/RenderingEngine.h"
#include "PalvoSDK/Engine/RenderingService.h"
#include "PalvoSDK/Engine/Tests/LoopbackTcpPeer.h"
#include "PalvoSDK/File/DataRootDirectory.h"
#include "Zek/Application/Program.h"
#include "Zek/Network/NetworkClient.h"
#include "Zek/Network/ObjectSpaceMirroringRequest.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <vector>

namespace
{

double secondsSince (std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
}

/** A port of 127.0.0.1 free for both TCP and UDP when asked (the engine server takes both). */
int findFreePort()
{
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        juce::StreamingSocket tcp;

        if (! tcp.createListener (0, "127.0.0.1"))
            continue;

        const auto port = tcp.getBoundPort();
        juce::DatagramSocket udp;

        if (port > 0 && udp.bindToPort (port, "127.0.0.1"))
            return port;
    }

    return 0;
}

/** A UDP socket of 127.0.0.1 that swallows what arrives, so that no send meets a closed port. */
struct Sink
{
    juce::DatagramSocket socket;
    juce::MemoryBlock last;

    bool bind (int port)    { return socket.bindToPort (port, "127.0.0.1"); }

    int drain()
    {
        int count = 0;
        char bytes[65536];

        while (socket.waitUntilReady (true, 0) == 1)
        {
            juce::String sender;
            int senderPort = 0;
            const auto size = socket.read (bytes, (int) sizeof (bytes), false, sender, senderPort);

            if (size <= 0)
                break;

            last.replaceAll (bytes, (size_t) size);
            ++count;
        }

        return count;
    }
};

/** The output window, its context current on this thread, and the graphics context on it; a
    rendering engine on 127.0.0.1 at free ports in the space "engine" of a rendering service that
    counts as running (this thread, no thread of its own). */
struct EngineOnAWindow
{
    struct RunningRenderingService : public palvo::RenderingService
    {
        RunningRenderingService() : palvo::RenderingService ("rendering", {}) {}

        bool isRunning() const override     { return true; }

        /** The message pass of the rendering service's frame: the queued messages, the mirrors'
            differences and the triggers. */
        void dispatch()                     { zek::Service::update (false); }
    };

    EngineOnAWindow()
    {
        window = device.createWindow();
        window->configuration.name.setValue ("Window");
        window->configuration.bounds.size.width.setValue (1280);
        window->configuration.bounds.size.height.setValue (720);
        window->configuration.enableOutput.setValue (true);
        window->ensureCreated (&report);

        if (! window->isCreated() || window->getNativeContext() == nullptr)
            return;

        native = window->getNativeContext();
        scope = std::make_unique<graphics::NativeGraphicsContextScope> (device.getNativeContextManager(), native);

        if (! scope->hasSucceeded())
            return;

        native->setSwapInterval (0);
        context = std::make_unique<graphics::GLGraphicsContext> (device, configuration, properties, shaderInterface);

        engine = new palvo::RenderingEngine();
        engine->configuration.network.address.localIp.set ("127.0.0.1");
        engine->configuration.network.address.localPort.setValue (serverPort);
        engine->server.serverAnnouncementTarget = serverTarget;
        engine->server.consoleAnnouncementTarget = consoleTarget;
        sinkA.bind (serverTarget);
        sinkB.bind (consoleTarget);
        service.dataSpace.setRootObject (new palvo::DataRootDirectory(), true);
        service.engineSpace.setRootObject (engine, true);
    }

    ~EngineOnAWindow()
    {
        if (engine != nullptr)
        {
            zek::ToStringExecutionContext stopping;
            engine->server.stop (stopping);
        }

        service.engineSpace.clear();
        service.dataSpace.clear();
        context.reset();
        scope.reset();

        if (window != nullptr)
            window->destroyIfCreated (&report);

        window.reset();
    }

    bool ok() const     { return engine != nullptr && context != nullptr; }

    void bareFrame()
    {
        native->makeCurrent();
        auto& gl = native->getFunctionTable().gl();
        gl.ClearColor (0.0f, 0.0f, 0.0f, 1.0f);
        gl.Clear (GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        native->swapBuffers();
    }

    void engineFrame()
    {
        native->makeCurrent();
        auto& gl = native->getFunctionTable().gl();
        gl.ClearColor (0.0f, 0.0f, 0.0f, 1.0f);
        gl.Clear (GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        auto& frame = engine->renderingContext.frameInformation;
        frame.number.setValue (frame.number.getValue() + 1);
        engine->update (context.get(), frame);
        native->swapBuffers();
    }

    /** An engine frame of a service that has peers: its message pass first. */
    void servedFrame()
    {
        service.dispatch();
        engineFrame();
    }

    struct Run
    {
        double median = 0.0;    // of one frame
        double total = 0.0;     // of the run
    };

    /** The median time of one frame over a run of count frames, and the run's time. */
    template <typename Frame>
    static Run timeFrames (int count, Frame&& frame)
    {
        std::vector<double> samples;
        const auto runStart = std::chrono::steady_clock::now();

        for (int i = 0; i < count; ++i)
        {
            const auto start = std::chrono::steady_clock::now();
            frame();
            samples.push_back (secondsSince (start));
        }

        return { zek::benchmarks::median (samples), secondsSince (runStart) };
    }

    graphics::GraphicsContextConfiguration configuration;
    graphics::GraphicsContextProperties properties;
    graphics::ShaderInterfaceDescription shaderInterface;
    zek::ToStringExecutionContext report;
    graphics::LinuxGraphicsDevice device { configuration.customOffscreenContextPoolSize, false, "Benchmark" };
    std::unique_ptr<graphics::X11GraphicsWindow> window;
    graphics::NativeGraphicsContext* native = nullptr;
    std::unique_ptr<graphics::NativeGraphicsContextScope> scope;
    std::unique_ptr<graphics::GLGraphicsContext> context;

    const int serverPort = findFreePort();
    const int serverTarget = findFreePort();
    const int consoleTarget = findFreePort();
    Sink sinkA, sinkB;
    RunningRenderingService service;
    zek::Service::ScopedCurrent current { &service };
    palvo::RenderingEngine* engine = nullptr;
};

constexpr int framesPerRun = 20;

/** False, with the error on state, when the window or the engine could not be made; else runs the
    given number of frames first (they start the server and settle the context). */
bool prepare (benchmark::State& state, EngineOnAWindow& setup, int frames)
{
    if (! setup.ok())
    {
        state.SkipWithError (("no GLX output window: " + setup.report.getText()).toRawUTF8());
        return false;
    }

    for (int i = 0; i < frames; ++i)
        setup.engineFrame();

    return true;
}

//==============================================================================
void EngineFrame (benchmark::State& state)
{
    EngineOnAWindow setup;

    if (! prepare (state, setup, framesPerRun))
        return;

    std::vector<double> engineSeconds, bareSeconds;

    for (auto _ : state)
    {
        bareSeconds.push_back (EngineOnAWindow::timeFrames (framesPerRun, [&] { setup.bareFrame(); }).median);
        const auto engineRun = EngineOnAWindow::timeFrames (framesPerRun, [&] { setup.engineFrame(); });
        engineSeconds.push_back (engineRun.median);
        state.SetIterationTime (engineRun.total);
        setup.sinkA.drain();
        setup.sinkB.drain();
    }

    if (! setup.engine->server.running.getValue())
        state.SkipWithError ("the engine server did not start");

    zek::benchmarks::reportMedianRatio (state, "engine_frame", engineSeconds, "bare_frame", bareSeconds,
                                        zek::benchmarks::milliseconds);
}

//==============================================================================
void DueAnnouncement (benchmark::State& state)
{
    EngineOnAWindow setup;

    if (! prepare (state, setup, 1))
        return;
    auto& server = setup.engine->server;

    if (! server.running.getValue())
    {
        state.SkipWithError ("the engine server did not start");
        return;
    }

    // Every call is due: the period is 0 once both have started.
    server.broadcasterA.periodInSeconds.setValue (0.0);
    server.broadcasterB.periodInSeconds.setValue (0.0);
    server.announce();

    // The first datagram may take a while on a loaded machine: wait for it, within two seconds.
    int received = 0;

    for (int waited = 0; received == 0 && waited < 2000; waited += 10)
    {
        if (setup.sinkA.socket.waitUntilReady (true, 10) == 1)
            received = setup.sinkA.drain();
    }

    if (received == 0 || setup.sinkA.last.isEmpty())
    {
        state.SkipWithError ("no announcement arrived");
        return;
    }

    const auto bytes = setup.sinkA.last;
    juce::DatagramSocket plain;
    plain.bindToPort (0, "127.0.0.1");

    std::vector<double> announceSeconds, sendSeconds;
    int sent = 0;

    for (auto _ : state)
    {
        auto start = std::chrono::steady_clock::now();
        server.announce();
        const auto announceTime = secondsSince (start);

        start = std::chrono::steady_clock::now();
        sent += plain.write ("127.0.0.1", setup.serverTarget, bytes.getData(), (int) bytes.getSize()) > 0;
        sent += plain.write ("127.0.0.1", setup.consoleTarget, bytes.getData(), (int) bytes.getSize()) > 0;
        const auto sendTime = secondsSince (start);

        state.SetIterationTime (announceTime);
        announceSeconds.push_back (announceTime);
        sendSeconds.push_back (sendTime);
        setup.sinkA.drain();
        setup.sinkB.drain();
    }

    if (sent != 2 * (int) sendSeconds.size())
        state.SkipWithError ("a plain send failed");

    state.counters["datagram_bytes"] = (double) bytes.getSize();
    zek::benchmarks::reportMedianRatio (state, "due_announce", announceSeconds, "two_sends", sendSeconds,
                                        zek::benchmarks::microseconds);
}

//==============================================================================
/** The console's side of a mirror of the engine, as a launcher's console mirrors a launcher: a
    service of its own thread ("console") whose space receives the copy of the space "engine", asked
    for through a network client connected to the engine's port. */
class EngineMirror : public zek::Service
{
public:
    EngineMirror() : zek::Service ("console")
    {
        space.setParent (this);
        space.setOwnerService (this);
    }

    ~EngineMirror() override
    {
        client.stop (4000);
        client.connection.setListener (nullptr);
        stop (4000);
    }

    /** Starts the service, connects, and asks for the mirror on the service's thread; false when
        the connection could not be made. */
    bool connect (int port)
    {
        if (! start())
            return false;

        client.connection.setListener (&decoding);
        client.connect (zek::HostIdentifier ("127.0.0.1"), zek::NetworkAddress ("127.0.0.1", port));

        if (! client.waitUntilConnected (5000))
            return false;

        pendingRequest = client.connection.getMessageProcessor ("console", "rendering");
        wakeUp();
        return true;
    }

    /** True once the copy has arrived. Any thread. */
    bool isMirroring() const noexcept       { return mirroring.load(); }

    zek::ObjectSpace space { "engine" };

protected:
    bool update (bool fromServiceLoop) override
    {
        if (auto* processor = pendingRequest.exchange (nullptr))
            zek::requestMirroring (space, "engine", *processor);

        const auto result = zek::Service::update (fromServiceLoop);
        mirroring = space.getRoot() != nullptr;
        return result;
    }

private:
    zek::NetworkClient client;
    zek::benchmarks::Decoding decoding;
    std::atomic<zek::MessageProcessor*> pendingRequest { nullptr };
    std::atomic<bool> mirroring { false };
};

class EngineMirrorClass : public zek::CppClassOf<EngineMirror, EngineMirrorClass>
{
public:
    EngineMirrorClass() : CppClassOf ({ "Service", true, {}, { ZEK_VARIABLE (EngineMirror, space, "ObjectSpace", false) } }) {}
};

class EngineFrameBenchmarkLibrary : public zek::Library
{
public:
    EngineFrameBenchmarkLibrary()                   { addClass<EngineMirrorClass> ("EngineMirror"); }
    juce::String getLibraryName() const override    { return "EngineFrameBenchmark"; }
};

/** Runs frames until the condition holds or timeOutMs passes; whether it holds. */
template <typename Condition>
bool framesUntil (EngineOnAWindow& setup, int timeOutMs, Condition&& condition)
{
    const auto end = juce::Time::getMillisecondCounterHiRes() + timeOutMs;

    while (! condition() && juce::Time::getMillisecondCounterHiRes() < end)
        setup.servedFrame();

    return condition();
}

/** The engine's service as the engine program runs it: known to a program, which routes what peers
    send to the services by name, and its spaces mirrored 20 times a second. */
struct ServedEngine
{
    explicit ServedEngine (EngineOnAWindow& s) : setup (s)
    {
        program.addService (setup.service);
        setup.service.engineSpace.enableMirroring (true, 20);
        setup.service.dataSpace.enableMirroring (true, 20);
    }

    ~ServedEngine()
    {
        setup.service.engineSpace.disableMirroring();
        setup.service.dataSpace.disableMirroring();
        program.removeService (setup.service);
    }

    EngineOnAWindow& setup;
    zek::Program program { "EngineFrameBenchmark" };
};

void FrameWithIdlePeers (benchmark::State& state)
{
    EngineOnAWindow setup;
    ServedEngine served (setup);
    auto& program = served.program;

    if (! prepare (state, setup, framesPerRun))
        return;

    auto& server = setup.engine->server;
    const auto timeFrames = [&] { return EngineOnAWindow::timeFrames (framesPerRun, [&] { setup.servedFrame(); }); };
    std::vector<double> withPeers, withoutPeers;

    for (auto _ : state)
    {
        // Both runs follow frames of their own kind, so that neither pays for the other's set-up.
        timeFrames();
        withoutPeers.push_back (timeFrames().median);

        std::vector<std::unique_ptr<palvo::enginetest::LoopbackTcpPeer>> peers;

        for (int i = 0; i < 64; ++i)
            peers.push_back (std::make_unique<palvo::enginetest::LoopbackTcpPeer> (setup.serverPort));

        auto mirror = std::make_unique<EngineMirror>();
        program.addService (*mirror);

        if (! mirror->connect (setup.serverPort))
        {
            state.SkipWithError ("the mirroring client could not connect");
            return;
        }

        // Until the server has taken them all over and the copy has arrived.
        if (! framesUntil (setup, 5000, [&] { return server.connections.size() >= 65 && mirror->isMirroring(); }))
        {
            state.SkipWithError (server.connections.size() < 65 ? "the server did not take the 64 peers and the client"
                                                                 : "the client's mirror of the engine did not arrive");
            return;
        }

        timeFrames();
        const auto run = timeFrames();
        withPeers.push_back (run.median);
        state.SetIterationTime (run.total);

        mirror.reset();
        peers.clear();
        framesUntil (setup, 4000, [&] { return server.connections.size() == 0; });

        setup.sinkA.drain();
        setup.sinkB.drain();
    }

    zek::benchmarks::reportMedianRatio (state, "frame_64_idle_peers_and_a_mirror", withPeers, "frame_no_peers", withoutPeers,
                                        zek::benchmarks::milliseconds);
}

BENCHMARK (EngineFrame)->UseManualTime()->Unit (benchmark::kMillisecond)->MinTime (zek::benchmarks::minTime (1.0));
BENCHMARK (DueAnnouncement)->UseManualTime()->Unit (benchmark::kMicrosecond)->MinTime (zek::benchmarks::minTime (0.5));
BENCHMARK (FrameWithIdlePeers)->UseManualTime()->Unit (benchmark::kMillisecond)->MinTime (zek::benchmarks::minTime (1.5));

} // namespace

int main (int argc, char** argv)
{
    const BenchmarkSdkObjectModel objectModel (std::make_unique<EngineFrameBenchmarkLibrary>());

    const auto status = zek::benchmarks::runNetworkBenchmarks (argc, argv);

    return status;
}

// The graphics widgets' per-event costs, each against a plain reference measured in the same run:
// - palvo::RateWindow (capacity 20, as the frame information's windows): push of each of 4,096 pointer
//   event timestamps and getRate after it, against a bare std::deque<double> push_back and pop_front
//   beyond 20 (target: ratio at most 2). Pointer events come in bursts (1 to 8 ms apart) between
//   pauses, unlike the steady frame times of the timing-statistics benchmark.
// - getWidgetAt of a root widget below an output of 1920 x 1080 pixels holding 1,000 canvas-position
//   point helpers (a 40 x 25 grid), for 64 mouse positions, half of them on a handle and half between
//   handles, against a plain loop of the same pixel-distance tests (last point first, the point
//   through the output's pixel matrix, distance below 7 pixels) over the same positions (target:
//   ratio at most 3). Its mouse events need JUCE's desktop: the program runs under a display.
// Each iteration times both, in turn first. "ratio" is the median of the first over the median of the
// second. The program fails when a figure differs from the one the reference gives.

#include "BenchmarkSdkObjectModel.h"
#include "BenchmarkStatistics.h"
#include "RateWindowTiming.h"

#include "Graphics/Output/GraphicsOutput.h"
#include "PalvoSDK/Type/IntervalStatistics.h"
#include "PalvoSDK/Graphics/Widget/Canvas2dPositionPointHelper.h"
#include "PalvoSDK/Graphics/Widget/GraphicsWidget.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

namespace
{

/** Set by any benchmark whose result disagrees with its reference. */
bool widgetFiguresWrong = false;

void reportWrongWidgetFigure (benchmark::State& state, const char* what)
{
    widgetFiguresWrong = true;
    state.SkipWithError (what);
}

//==============================================================================
constexpr size_t pointerRateCapacity = 20;

/** 4,096 pointer-event timestamps in milliseconds: bursts of 1 to 8 ms spacing, a pause of 250 ms
    after every 64 events. */
std::vector<double> makePointerTimestamps()
{
    std::vector<double> timestamps;
    double t = 5000.0;

    for (int i = 0; i < 4096; ++i)
    {
        t += (i % 64 == 63) ? 250.0 : 1.0 + (double) ((i * 7919) % 8);
        timestamps.push_back (t);
    }

    return timestamps;
}

void pointerRateWindowAgainstDeque (benchmark::State& state)
{
    const auto timestamps = makePointerTimestamps();
    std::vector<double> oursSeconds, referenceSeconds;
    zek::benchmarks::AlternatingOrder turns;

    for (auto _ : state)
    {
        const auto turn = zek::benchmarks::timeRateWindowAgainstDeque (timestamps, pointerRateCapacity, turns);

        // The rate of the last 20 events, from the reference's window (untimed).
        if (std::abs (turn.lastRate - turn.dequeRate) > 1.0e-12)
        {
            reportWrongWidgetFigure (state, "the rate of the last pointer events differs from the deque's");
            break;
        }

        oursSeconds.push_back (turn.oursSeconds);
        referenceSeconds.push_back (turn.referenceSeconds);
        state.SetIterationTime (turn.oursSeconds);
    }

    zek::benchmarks::reportMedianRatio (state, "RateWindow_push_getRate", oursSeconds,
                                        "deque_push_pop", referenceSeconds, zek::benchmarks::microseconds);
}

//==============================================================================
constexpr int outputWidth = 1920, outputHeight = 1080;
constexpr int gridColumns = 40, gridRows = 25;

/** The output the widget tree lies under: only its size matters here. */
class PickingOutput : public graphics::GraphicsOutput
{
public:
    std::pair<juce::int32, juce::int32> getSize() const override   { return { outputWidth, outputHeight }; }
    bool create (zek::ExecutionContext&) override                   { return true; }
    void destroy (zek::ExecutionContext&) override                  {}
    void render (graphics::GraphicsContext&) override               {}
};

/** 1,000 canvas positions with their helpers under one root widget below the output. */
struct PickingScene
{
    PickingScene()
    {
        root.setParent (&output);

        for (int row = 0; row < gridRows; ++row)
            for (int column = 0; column < gridColumns; ++column)
            {
                const glm::vec2 fractions ((column + 0.5f) / gridColumns, (row + 0.5f) / gridRows);
                positions.push_back (std::make_unique<palvo::Canvas2dPosition> (fractions));
                helpers.push_back (std::make_unique<palvo::Canvas2dPositionPointHelper> (positions.back().get()));
                // Children are not owned by the widget they lie under; their parent places them.
                helpers.back()->setParent (&root);
                root.addChild (helpers.back().get(), false);
            }
    }

    ~PickingScene()
    {
        root.removeAllChildren (false);
    }

    PickingOutput output;
    palvo::GraphicsWidget root;
    std::vector<std::unique_ptr<palvo::Canvas2dPosition>> positions;
    std::vector<std::unique_ptr<palvo::Canvas2dPositionPointHelper>> helpers;
};

/** 64 mouse positions in pixels: the even ones 3 pixels off a handle, the odd ones between four. */
std::vector<juce::Point<int>> makeMousePositions()
{
    std::vector<juce::Point<int>> result;
    const float cellWidth = (float) outputWidth / gridColumns, cellHeight = (float) outputHeight / gridRows;

    for (int i = 0; i < 64; ++i)
    {
        const int column = (i * 17) % gridColumns, row = (i * 7) % gridRows;
        const float x = (column + 0.5f) * cellWidth, y = (row + 0.5f) * cellHeight;

        if (i % 2 == 0)
            result.push_back ({ (int) x + 3, (int) y });
        else
            result.push_back ({ (int) (x + cellWidth * 0.5f), (int) (y + cellHeight * 0.5f) });
    }

    return result;
}

void getWidgetAtAgainstPlainLoop (benchmark::State& state)
{
    BenchmarkSdkObjectModel model;
    PickingScene scene;
    juce::Component component;
    const auto mice = makeMousePositions();
    std::vector<juce::MouseEvent> events;

    for (auto at : mice)
    {
        const auto now = juce::Time::getCurrentTime();
        events.emplace_back (juce::Desktop::getInstance().getMainMouseSource(), at.toFloat(),
                             juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                             &component, &component, now, at.toFloat(), now, 1, false);
    }

    // The reference: the points as fractions and the output's pixel matrix, known beforehand.
    std::vector<glm::vec2> points;

    for (auto& position : scene.positions)
        points.push_back (position->toVec2());

    const auto pixelMatrix = scene.root.getPixelMatrix();
    std::vector<int> ours (events.size(), -1), plain (events.size(), -1);
    std::vector<palvo::GraphicsWidget*> oursFound (events.size(), nullptr);
    std::map<palvo::GraphicsWidget*, int> indexOfHelper;

    for (size_t k = 0; k < scene.helpers.size(); ++k)
        indexOfHelper[scene.helpers[k].get()] = (int) k;

    std::vector<double> oursSeconds, referenceSeconds;
    zek::benchmarks::AlternatingOrder turns;
    scene.root.getWidgetAt (events.front());     // prepares the tree once, as the first draw would

    for (auto _ : state)
    {
        double oursTime = 0.0, plainTime = 0.0;

        const auto runOurs = [&]
        {
            oursTime = zek::benchmarks::secondsOf ([&]
            {
                for (size_t i = 0; i < events.size(); ++i)
                {
                    // Through a local: g++ may drop the store of a vector element handed to
                    // DoNotOptimize (its "+m,r" operand).
                    auto* found = scene.root.getWidgetAt (events[i]);
                    benchmark::DoNotOptimize (found);
                    oursFound[i] = found;
                }
            });

            for (size_t i = 0; i < oursFound.size(); ++i)
                ours[i] = indexOfHelper.count (oursFound[i]) != 0 ? indexOfHelper.at (oursFound[i]) : -1;
        };

        const auto runReference = [&]
        {
            plainTime = zek::benchmarks::secondsOf ([&]
            {
                for (size_t i = 0; i < mice.size(); ++i)
                {
                    const glm::vec2 mouse ((float) mice[i].x, (float) mice[i].y);
                    int found = -1;

                    for (int k = (int) points.size(); --k >= 0;)
                    {
                        const auto pixel = pixelMatrix * glm::vec4 (points[(size_t) k], 0.0f, 1.0f);
                        const auto delta = mouse - glm::vec2 (pixel) / pixel.w;

                        if (std::sqrt (delta.x * delta.x + delta.y * delta.y) < 7.0f)
                        {
                            found = k;
                            break;
                        }
                    }

                    plain[i] = found;
                    benchmark::DoNotOptimize (found);
                }
            });
        };

        turns.run (runOurs, runReference);

        if (ours != plain)
        {
            for (size_t i = 0; i < ours.size(); ++i)
                if (ours[i] != plain[i])
                {
                    std::fprintf (stderr, "mouse %d, %d: getWidgetAt found %d, the plain loop %d\n", mice[i].x, mice[i].y, ours[i], plain[i]);
                    break;
                }

            reportWrongWidgetFigure (state, "getWidgetAt and the plain loop found different helpers");
            break;
        }

        oursSeconds.push_back (oursTime);
        referenceSeconds.push_back (plainTime);
        state.SetIterationTime (oursTime);
    }

    zek::benchmarks::reportMedianRatio (state, "getWidgetAt_1000_point_helpers", oursSeconds,
                                        "plain_pixel_distance_loop", referenceSeconds, zek::benchmarks::microseconds);
}

} // namespace

int main (int argc, char** argv)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    benchmark::RegisterBenchmark ("RateWindow/pointer_events_push_getRate", pointerRateWindowAgainstDeque)
        ->Unit (benchmark::kMicrosecond)->UseManualTime()->Iterations (zek::benchmarks::iterations (2000));

    benchmark::RegisterBenchmark ("PointHelpers/getWidgetAt_1000", getWidgetAtAgainstPlainLoop)
        ->Unit (benchmark::kMicrosecond)->UseManualTime()->Iterations (zek::benchmarks::iterations (200));

    const bool ran = zek::benchmarks::runRegisteredBenchmarks (argc, argv);

    if (widgetFiguresWrong)
        std::fprintf (stderr, "a widget figure differs from its reference\n");

    return ran && ! widgetFiguresWrong ? 0 : 1;
}

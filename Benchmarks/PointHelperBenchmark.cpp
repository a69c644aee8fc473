// Picking among point helpers, as the widget tree answers the mouse over an output of 1920 x 1080:
// getWidgetAt of a root widget holding 1,000 canvas-position point helpers (a 40 x 25 grid), for 64
// mouse positions, half of them on a handle and half between handles, against a plain loop of the
// same pixel-distance tests (last point first, the point through the output's pixel matrix, distance
// below 7 pixels) over the same positions (target: ratio at most 3).
// Each iteration times both, in turn first. "ratio" is the median of the first over the median of the
// second. The program fails when the two disagree on a helper found.

#include "BenchmarkSdkObjectModel.h"
#include "BenchmarkStatistics.h"

#include "Graphics/Output/GraphicsOutput.h"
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

bool pickingDisagrees = false;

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
                    oursFound[i] = scene.root.getWidgetAt (events[i]);
                    benchmark::DoNotOptimize (oursFound[i]);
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

            pickingDisagrees = true;
            state.SkipWithError ("getWidgetAt and the plain loop found different helpers");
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
    benchmark::RegisterBenchmark ("PointHelpers/getWidgetAt_1000", getWidgetAtAgainstPlainLoop)
        ->Unit (benchmark::kMicrosecond)->UseManualTime()->Iterations (zek::benchmarks::iterations (200));

    const bool ran = zek::benchmarks::runRegisteredBenchmarks (argc, argv);

    if (pickingDisagrees)
        std::fprintf (stderr, "getWidgetAt and the plain loop found different helpers\n");

    return ran && ! pickingDisagrees ? 0 : 1;
}

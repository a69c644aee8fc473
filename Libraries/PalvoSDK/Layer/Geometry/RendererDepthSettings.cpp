/*
 * Brackets a draw with depth and alpha-test state on a renderer's stacks. Each `apply` notes on a
 * private stack whether it pushed the alpha test, and `restore` reads that note rather than the
 * current threshold, so nested pairs unwind in last-in, first-out order.
 */
#include "PalvoSDK/Layer/Geometry/RendererDepthSettings.h"

#include "PalvoSDK/Graphics/GraphicsRenderer.h"
#include "PalvoSDK/StaticClass.h"

namespace palvo
{

RendererDepthSettings::RendererDepthSettings() : alphaThreshold (0.01)
{
    // Set without notification, and before the variables get their parent.
    test.setValue (true, zek::Notify::no);
    write.setValue (true, zek::Notify::no);

    for (auto* variable : { static_cast<zek::Object*> (&test), static_cast<zek::Object*> (&write), static_cast<zek::Object*> (&alphaThreshold) })
        variable->setParent (this);

    alphaTest.setParent (this);
}

RendererDepthSettings::~RendererDepthSettings() = default;

void RendererDepthSettings::apply (GraphicsRenderer& renderer)
{
    renderer.pushDepthState (test.getValue(), write.getValue());

    const auto threshold = alphaThreshold.getValue();
    // Zero means no alpha test at all: 0.01 pushes the modifier at 0.01, 1.5 pushes it at 1.0, and
    // 0 pushes the depth state alone.
    const bool alphaTested = threshold > 0.0;

    if (alphaTested)
    {
        // Set quietly: the draw's own copy of the threshold is no change of the settings.
        alphaTest.threshold.setValue (juce::jmin (threshold, 1.0), zek::Notify::no);
        renderer.pushFragmentModifier (alphaTest);
    }

    // Recorded for a false value too, since every `restore` takes one entry.
    pushedAlphaTests.push_back (alphaTested);
}

void RendererDepthSettings::restore (GraphicsRenderer& renderer)
{
    // A restore without its apply is the caller's fault: nothing of the renderer's is popped.
    jassert (! pushedAlphaTests.empty());

    if (pushedAlphaTests.empty())
        return;

    // Undone in the reverse order of `apply`: modifier first, depth state last.
    if (pushedAlphaTests.back())
        renderer.popFragmentModifier();

    pushedAlphaTests.pop_back();
    renderer.popDepthState();
}

PALVO_DEFINE_STATIC_CLASS (RendererDepthSettings)

RendererDepthSettingsClass::RendererDepthSettingsClass()
    : CppClassOf ({ "Object", false, {},
                    { ZEK_VARIABLE (RendererDepthSettings, test, "Boolean", false, { { "default", "true" } }),
                      ZEK_VARIABLE (RendererDepthSettings, write, "Boolean", false, { { "default", "true" } }),
                      ZEK_VARIABLE (RendererDepthSettings, alphaThreshold, "Percentage", false, { { "default", "0.01" } }) } })
{
}

} // namespace palvo

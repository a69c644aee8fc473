/*
 * Swaps a widget's background for a debugging one and, on request, those of its descendants.
 * execute starts applyTo at depth 0, which calls createBackground for the widget and then itself
 * for the children. backgroundClass is compared with two known classes; null or another class ends
 * in the skin image.
 */
#include "Flox/Command/SetDebugBackgroundWidgetCommand.h"

#include "Flox/Utilities/DebugRefreshRateWidgetBackground.h"
#include "Flox/Utilities/SkinnedWidgetBackground.h"
#include "Flox/Utilities/UniformWidgetBackground.h"

namespace flox
{

const char* const SetDebugBackgroundWidgetCommand::skinImagePath = "Backgrounds/widgetDebugBackground.png";

SetDebugBackgroundWidgetCommand::SetDebugBackgroundWidgetCommand (Widget* widget, bool shouldRecurse, zek::Class* cls)
    : Command (widget), recursive (shouldRecurse), backgroundClass (cls)
{
}

juce::String SetDebugBackgroundWidgetCommand::getCaption()
{
    juce::String text ("Set DBG background");

    // These tests mirror those of createBackground: a new kind of background needs a branch in
    // both, else the caption no longer tells what the command does.
    if (backgroundClass != nullptr && backgroundClass == UniformWidgetBackgroundClass::getInstance())
        text = "Set random colored background";
    else if (backgroundClass != nullptr && backgroundClass == DebugRefreshRateWidgetBackgroundClass::getInstance())
        text = "Set refresh rate debugger background";

    return recursive ? text + " recursively" : text;
}

WidgetBackground* SetDebugBackgroundWidgetCommand::createBackground()
{
    if (backgroundClass != nullptr && backgroundClass == UniformWidgetBackgroundClass::getInstance())
    {
        juce::Random random;
        random.setSeedRandomly();
        const float hue = random.nextFloat();
        // nextFloat is at least 0 and below 1, so saturation and brightness run from 0.5 up to 1:
        // a draw of 0.4 gives 0.7. Dark and greyish colours thus do not occur.
        const float saturation = 0.5f + 0.5f * random.nextFloat();
        const float brightness = 0.5f + 0.5f * random.nextFloat();
        return new UniformWidgetBackground (juce::Colour::fromHSV (hue, saturation, brightness, 1.0f));
    }

    if (backgroundClass != nullptr && backgroundClass == DebugRefreshRateWidgetBackgroundClass::getInstance())
        return new DebugRefreshRateWidgetBackground();

    // The option 25 is the nine-slice corner size of the skin image.
    return new SkinnedWidgetBackground (skinImagePath, 25);
}

void SetDebugBackgroundWidgetCommand::applyTo (Widget& widget, int depth)
{
    // Calls createBackground anew for this widget, so with the random kind it draws its own
    // colour.
    widget.background.set (createBackground(), true);

    // A widget at depth 200 still gets its background, but its children are not visited.
    if (! recursive || depth >= maximumDepth)
        return;

    std::vector<Widget*> children;
    widget.getChildWidgets (children);

    for (auto* child : children)
        if (child != nullptr)
            applyTo (*child, depth + 1);
}

void SetDebugBackgroundWidgetCommand::execute (zek::ExecutionContext&)
{
    if (auto* widget = getTypedTarget())
        applyTo (*widget, 0);
}

} // namespace flox

/*
 * Finds a background's widget on demand and routes painting, repainting and opacity through that
 * widget's component, which is fetched anew on each call because a widget may have none at the
 * time.
 */
#include "Flox/Core/WidgetBackground.h"

#include "Flox/Core/Widget.h"

namespace flox
{

WidgetBackground::WidgetBackground() = default;

WidgetBackground::WidgetBackground (Widget* owner)
    : widget (owner)
{
}

WidgetBackground::~WidgetBackground() = default;

Widget* WidgetBackground::getWidget()
{
    // A failed search stores nothing, so a background asked before it has a widget among its
    // owners looks again on the next call instead of staying at null.
    if (widget.isNull())
    {
        for (auto* owner = getParent(); owner != nullptr; owner = owner->getParent())
        {
            if (auto* found = dynamic_cast<Widget*> (owner))
            {
                widget.set (found, false);
                break;
            }
        }
    }

    return widget.get();
}

void WidgetBackground::paint (juce::Graphics& g)
{
    if (auto* owner = getWidget())
        if (auto* component = owner->getComponent())
            return paint (g, component->getLocalBounds());

    paint (g, g.getClipBounds());
}

void WidgetBackground::updateOpacity()
{
    if (auto* owner = getWidget())
        if (auto* component = owner->getComponent())
            component->setOpaque (isOpaque());
}

void WidgetBackground::refreshWidget()
{
    if (auto* owner = getWidget())
    {
        if (auto* component = owner->getComponent())
        {
            component->repaint();
            updateOpacity();
        }
    }
}

} // namespace flox

/*
 * Gives the menu button a default menu made from the target, once at initialization and again at
 * each target update, in both cases after the base class has done its part.
 */
#include "Flox/ValueWidget/OwnedDefaultMenuWidget.h"

namespace flox
{

OwnedDefaultMenuWidget::OwnedDefaultMenuWidget() = default;

OwnedDefaultMenuWidget::OwnedDefaultMenuWidget (zek::Object* initialTarget)
    : WidgetBasedValueWidget (initialTarget)
{
}

OwnedDefaultMenuWidget::~OwnedDefaultMenuWidget() = default;

void OwnedDefaultMenuWidget::rebuildMenu()
{
    // Without a target the button keeps the menu it had.
    if (! hasTarget())
        return;

    // Counted once for this call; the button's pointer takes its own hold.
    auto* menu = createDefaultMenu (getTarget(), nullptr);
    // Must come before the release below, or the menu could lose its last holder.
    widget.menu.set (menu, true);

    if (menu != nullptr)
        menu->releaseReference();
}

void OwnedDefaultMenuWidget::initializeContent()
{
    WidgetBasedValueWidget::initializeContent();
    rebuildMenu();
}

void OwnedDefaultMenuWidget::updateTarget()
{
    WidgetBasedValueWidget::updateTarget();
    rebuildMenu();
}

//==============================================================================
OwnedDefaultMenuWidgetClass::OwnedDefaultMenuWidgetClass()
    : CppClassOf ({ "ObjectValueWidget", false, {}, {} })
{
}

} // namespace flox

#pragma once

#include "Zek/Core/Hook.h"

#include <juce_core/juce_core.h>

namespace zek
{
class Object;
}

namespace flox
{

class Widget;
class ObjectMenu;
class ObjectValueWidget;

/** Makes a new menu widget that owns menu and shows it when pressed, counted at 0 (the caller
    hands it to a holder). The value-widget library installs it; without it no widget is made and
    callers show no menu button. */
inline zek::Hook<Widget* (ObjectMenu* menu)> ownedMenuWidgetMaker;

/** Makes a label-string widget of the value-widget library's own class, instantiated for target
    with owner as its owner, counted at 0 (the caller hands it to a holder). The value-widget
    library installs it; without it callers show no label. */
inline zek::Hook<ObjectValueWidget* (zek::Object* target, zek::Object* owner)> labelStringWidgetMaker;

/** Makes the default trigger widget attached to trigger, with owner as its owner, counted at 0
    (the caller hands it to a holder). The value-widget library installs it; without it callers
    show no trigger button. */
inline zek::Hook<ObjectValueWidget* (zek::Object* trigger, zek::Object* owner)> triggerWidgetMaker;

/** Makes an empty-panel widget showing caption, counted at 0 (the caller hands it to a holder).
    The static library installs it; without it callers show nothing in place of the panel. */
inline zek::Hook<Widget* (const juce::String& caption)> emptyPanelWidgetMaker;

/** Makes an image widget showing the skin image at imagePath (empty: none), counted at 0 (the caller
    hands it to a holder); its variables "skin" (a skin bitmap) and "semiTransparent" (Boolean)
    change it later. The static library installs it; without it callers show no image. */
inline zek::Hook<Widget* (const juce::String& imagePath)> imageWidgetMaker;

/** Makes a new drag grip, counted at 0 (the caller hands it to a holder). The static library
    installs it; without it callers show no grip. */
inline zek::Hook<Widget* ()> gripWidgetMaker;

} // namespace flox

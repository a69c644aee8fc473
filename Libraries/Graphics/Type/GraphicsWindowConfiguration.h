#pragma once

#include "Graphics/Type/GraphicsCardChoice.h"
#include "Graphics/Type/GraphicsDeviceParameters.h"
#include "Graphics/Type/VerticalSynchronizationInterval.h"
#include "Zek/Atomic/NameableObject.h"
#include "Zek/Pointer/ObjectNativeHandle.h"
#include "Zek/Standard/PixelRectangle.h"

namespace graphics
{

//==============================================================================
/**
    The configuration of one output window; its name is the window's title. It says on which card
    the window opens (an empty choice lets the system choose), how its swaps follow the display's
    refresh, where it lies on the desktop (bounds, which the user never edits: the window follows
    its output), whether it is shown, whether it comes back shown when the machine starts, its device
    options, whether the mouse cursor is moved out of the main window and hidden over it, whether it
    stays on top, and the native window it is created in (hidden and read-only; null: a top-level
    window).

    New instances made through the class restore their output at boot and eject the mouse cursor
    (the declared defaults), although a constructed configuration starts with both off. Used on the
    thread that owns the configuration, like every object.
*/
class GraphicsWindowConfiguration : public zek::NameableObject
{
public:
    GraphicsWindowConfiguration();

    GraphicsCardChoice graphicsCard;
    VerticalSynchronizationInterval verticalSynchronization;
    zek::PixelRectangle bounds;
    zek::Boolean enableOutput;
    zek::Boolean restoreOutputAtBoot;
    GraphicsDeviceParameters graphicsDeviceParameters;
    zek::Boolean ejectMouseCursor;
    zek::Boolean topMost;
    zek::NativeHandle parentWindow;

    /** False for bounds; every other variable as the object model decides. */
    bool isVariableEditable (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const override;
};

/** The meta-class "GraphicsWindowConfiguration" (base "NameableObject"). */
class GraphicsWindowConfigurationClass : public zek::CppClassOf<GraphicsWindowConfiguration, GraphicsWindowConfigurationClass>
{
public:
    GraphicsWindowConfigurationClass();
};

} // namespace graphics

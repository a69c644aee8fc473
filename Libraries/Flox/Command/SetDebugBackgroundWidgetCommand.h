#pragma once

#include "Flox/Core/ObjectCommand.h"
#include "Flox/Core/Widget.h"

namespace flox
{

//==============================================================================
/**
    Gives its widget a background that helps debugging, released the previous one: for the class
    UniformWidgetBackground a random opaque colour ("Set random colored background"), for
    DebugRefreshRateWidgetBackground one that changes colour at every paint ("Set refresh rate
    debugger background"), for any other class the skin image "Backgrounds/widgetDebugBackground.png"
    ("Set DBG background"). With the recursive flag (" recursively" ends the caption) every child
    widget gets its own new background too, down to a depth of 200. No transaction; it works on
    read-only widgets. Message thread only.
*/
class SetDebugBackgroundWidgetCommand : public Command<Widget>
{
public:
    SetDebugBackgroundWidgetCommand() = default;
    SetDebugBackgroundWidgetCommand (Widget* widget, bool recursive, zek::Class* backgroundClass);

    bool isRecursive() const noexcept               { return recursive; }
    zek::Class* getBackgroundClass() const noexcept { return backgroundClass; }

    juce::String getCaption() override;
    bool worksOnReadOnlyTarget() override           { return true; }

    /** The deepest level the recursive form reaches (the target is at 0). */
    static constexpr int maximumDepth = 200;
    /** The skin image of the default debug background. */
    static const char* const skinImagePath;

protected:
    void execute (zek::ExecutionContext& context) override;

private:
    bool recursive = false;
    zek::Class* backgroundClass = nullptr;

    void applyTo (Widget& widget, int depth);
    WidgetBackground* createBackground();
};

/** The meta-class "SetDebugBackgroundWidgetCommand": base "Command(Widget)". */
class SetDebugBackgroundWidgetCommandClass : public zek::CppClassOf<SetDebugBackgroundWidgetCommand, SetDebugBackgroundWidgetCommandClass>
{
public:
    SetDebugBackgroundWidgetCommandClass() : CppClassOf ({ "Command(Widget)" }) {}
};

} // namespace flox

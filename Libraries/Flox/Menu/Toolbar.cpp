/*
 * Builds a strip of labelled buttons, object widgets, separators and spacers inside one
 * StackLayout. Each adding method makes its widget, wraps it in a label layout where a text is
 * wanted, and ends in append(), which puts it at the end of the stack. The stored label position
 * is used for new labels, and setLabelPosition() also applies it to the existing ones. Label
 * layouts made for objects carry their chosen width as a property, because initialising a layout
 * resets it; keepObjectLabelWidths() restores it after an append and after the toolbar initialises
 * its content.
 */
#include "Flox/Menu/Toolbar.h"

#include "Flox/Core/ObjectCommand.h"
#include "Flox/Core/ObjectMenu.h"
#include "Flox/Core/ObjectValueWidget.h"
#include "Flox/Layout/LabelLayout.h"
#include "Flox/Utilities/IconPaths.h"
#include "Flox/Utilities/ImageButtonStyle.h"
#include "Flox/Utilities/SpacerWidget.h"
#include "Flox/Utilities/TextButtonStyle.h"
#include "Flox/Utilities/ToolbarSeparator.h"
#include "Flox/Utilities/UniformWidgetBackground.h"
#include "Flox/ValueWidget/CommandDefaultWidget.h"
#include "Flox/ValueWidget/OwnedMenuWidget.h"
#include "Zek/Atomic/StringObject.h"

#include <algorithm>

namespace flox
{

namespace
{
    /** Marks the label layout of an object with the label width the toolbar gave it. */
    const juce::Identifier toolbarObjectLabelWidthProperty ("toolbarObjectLabelWidth");
}

// The position is clamped, so 7 becomes right (3) and -1 becomes top (0).
Toolbar::Toolbar (int position)
    : labelPosition (juce::jlimit ((int) top, (int) right, position))
{
    stack.setParent (this);

    auto* row = new StackLayout (StackLayout::vertical, 2);
    row->orientation.setValue (StackLayout::horizontal);
    row->margin.setValue (4);
    row->editable.setValue (false);
    row->background.set (nullptr, false);
    stack.set (row, false);

    background.set (new UniformWidgetBackground (juce::Colour::fromHSV (0.0f, 0.0f, 0.15f, 1.0f)), false);
}

Toolbar::~Toolbar() = default;

//==============================================================================
juce::String Toolbar::getCommandShortDescription (ObjectCommand& command)
{
    // A name given to this command wins; the class's short description is the usual text. A command
    // with neither is shown by its name as the object model finds it (its class's friendly name).
    if (auto* name = dynamic_cast<zek::StringObject*> (command.findVariable ("name")))
        if (name->getValue().isNotEmpty())
            return name->getValue();

    if (auto* cls = command.getClass())
    {
        const auto description = cls->getStringAttribute ("shortDescription", {});

        if (description.isNotEmpty())
            return description;
    }

    return command.getName();
}

// A null widget is ignored, which addObject() relies on when no widget can be made for its target.
void Toolbar::append (Widget* widget)
{
    if (widget != nullptr && stack.isSet())
    {
        stack->addWidget (widget, true);
        // Adding can initialise the new layout, which sizes its label to the caption, so the
        // chosen width is put back straight away.
        keepObjectLabelWidths();
    }
}

// Only layouts that carry the width property are touched. Those made by label() have none and keep
// the width they gave themselves.
void Toolbar::keepObjectLabelWidths()
{
    if (! stack.isSet())
        return;

    for (int i = 0; i < stack->getNumWidgets(); ++i)
    {
        auto* layout = dynamic_cast<LabelLayout*> (stack->getWidget (i));

        // A layout that is not yet initialised would lose the width again when it is, so it waits
        // for a later call.
        if (layout == nullptr || ! layout->isInitialized())
            continue;

        // The variable is written only when the width differs, so repeated calls leave a correct
        // layout alone.
        if (auto* width = layout->getProperties().getVarPointer (toolbarObjectLabelWidthProperty))
            if (layout->labelWidth.getValue() != (int) *width)
                layout->labelWidth.setValue ((int) *width);
    }
}

LabelLayout* Toolbar::label (Widget* content, const juce::String& text)
{
    auto* layout = new LabelLayout (content, text, labelPosition);
    layout->layoutOptions.topMargin.setValue (4.0);
    layout->fontSize.setValue (13.0);
    layout->labelHeight.setValue (18);
    return layout;
}

void Toolbar::addCommand (ObjectCommand* command, int commandId, bool ownsCommand)
{
    if (command == nullptr)
        return;

    const auto description = getCommandShortDescription (*command);
    append (label (new CommandDefaultWidget (command, commandId, ownsCommand), description));
}

void Toolbar::addCommand (ObjectCommand* command)
{
    addCommand (command, 0, true);
}

void Toolbar::addCommandById (int commandId)
{
    // The service keeps ownership of its command, hence false; the id is passed on so that the
    // button keeps it.
    if (auto* command = currentServiceCommand.callOr (nullptr, commandId))
        addCommand (command, commandId, false);
}

Widget* Toolbar::addObject (zek::Object* target, const juce::String& caption, bool useCaption)
{
    juce::String shown;

    // With an empty caption and a target named Gain, the text is Gain. A null target leaves the
    // caption as given, even if empty.
    if (useCaption)
        shown = caption.isNotEmpty() || target == nullptr ? caption : target->getName();

    // The result may be the label layout around the object's widget, so a caller must not assume
    // it gets the value widget itself.
    auto* widget = createToolbarWidget (target, shown);
    append (widget);
    return widget;
}

void Toolbar::addMenu (ObjectMenu* menu, bool labelled)
{
    if (menu == nullptr)
        return;

    // The menu's own name, read before the button holds it: held, it would be named after the
    // button's variable.
    const auto name = menu->getName();
    auto* button = new OwnedMenuWidget (menu);

    if (labelled)
    {
        append (label (button, name));
        return;
    }

    append (button);

    if (auto* style = button->style.get())
        style->usesBackground.setValue (true);
}

void Toolbar::addSeparator()
{
    append (new ToolbarSeparator());
}

void Toolbar::addSpacer()
{
    append (new SpacerWidget());
}

void Toolbar::clear()
{
    // The stack itself stays, so new items can be appended afterwards.
    if (stack.isSet())
        stack->clearWidgets();
}

void Toolbar::setLabelPosition (int position)
{
    // Stored even without a stack, so that labels made later use it too.
    labelPosition = juce::jlimit ((int) top, (int) right, position);

    if (! stack.isSet())
        return;

    for (int i = 0; i < stack->getNumWidgets(); ++i)
        if (auto* layout = dynamic_cast<LabelLayout*> (stack->getWidget (i)))
            layout->labelPosition.setValue (labelPosition);
}

void Toolbar::setOrientation (int orientation)
{
    if (stack.isSet())
        stack->orientation.setValue (orientation);
}

//==============================================================================
Widget* Toolbar::createToolbarWidget (zek::Object* target, const juce::String& caption)
{
    // The qualifier selects the namespace function; unqualified, this member function would hide
    // it.
    Widget* widget = flox::createToolbarWidget (target, this);

    if (widget == nullptr)
        return nullptr;

    // A button-like widget shows the object's icon, or the caption as its text.
    if (auto* style = dynamic_cast<zek::ObjectOwnedPointer*> (widget->findVariable ("style")))
    {
        const auto icon = getVariableIconPath (*target);

        // With an icon the caption is not shown at all. Without one it becomes the button's own
        // text, so neither case needs a label layout.
        if (icon.isNotEmpty())
        {
            style->set (new ImageButtonStyle (icon), true);
        }
        else
        {
            style->set (new TextButtonStyle ({}, zek::Justification::middleCenter, 12, 8), true);
            widget->caption.setValue (caption);
        }

        return widget;
    }

    if (caption.isEmpty())
        return widget;

    auto* layout = new LabelLayout (widget, caption, labelPosition);
    const auto captionWidth = juce::Font (12.0f).getStringWidth (caption);
    // A caption 80 pixels wide gives 95 and is raised to 120; one of 150 gives 165. Captions up to
    // 105 pixels therefore share the same width and line up.
    const auto labelWidth = std::max (captionWidth + 15, 120);
    layout->labelWidth.setValue (labelWidth);
    // Records the width on the layout itself, where keepObjectLabelWidths() finds it after
    // initialisation has changed labelWidth.
    layout->getProperties().set (toolbarObjectLabelWidthProperty, labelWidth);
    return layout;
}

//==============================================================================
void Toolbar::computeDefaultSize (int& width, int& height)
{
    width = height = 0;

    if (stack.isSet())
        stack->layoutOptions.getDefaultSize (width, height);
}

void Toolbar::initializeContent()
{
    // Attaching comes first because it can initialise the label layouts and so reset their widths.
    attachChildWidgets();
    keepObjectLabelWidths();
}

void Toolbar::deinitializeContent()
{
    removeAllChildWidgets();
}

void Toolbar::resized()
{
    if (stack.isSet())
        stack->setBoundsFromRectangle (getLocalBounds());
}

ToolbarClass::ToolbarClass()
    : CppClassOf ({ "LegacyWidget", false, {},
                    { ZEK_VARIABLE (Toolbar, stack, "OwnedPointer(StackLayout)", true) } })
{
}

//==============================================================================
Toolbar* addToolbarFromFactory (Widget& valueWidget, VectorLayout& layout)
{
    // ToolbarFactory is not a Widget, so this cast succeeds only when the widget's actual class
    // also derives from ToolbarFactory.
    auto* factory = dynamic_cast<ToolbarFactory*> (&valueWidget);

    if (factory == nullptr)
        return nullptr;

    auto* toolbar = new Toolbar (Toolbar::bottom);
    zek::Object* owner = nullptr;
    // The toolbar is filled before it joins the layout, so the layout receives it with its items
    // in place.
    factory->fillToolbar (*toolbar, owner);
    layout.addWidget (toolbar, true);

    // Set after the add, so that the factory's owner prevails over a parent given by the layout.
    if (owner != nullptr)
        toolbar->setParent (owner);

    return toolbar;
}

} // namespace flox

/*
 * Shows a command as an icon button and runs it on a click. The constructor installs an
 * ImageButtonStyle and fills it with the command's icon; updateTarget and objectChanged set that
 * icon again later, the first only while the style has its default content. Drawing takes two
 * passes: paint draws the style with the frame and dimming that follow from the command's state,
 * and paintOverChildren lays a tint over a ticked icon that has a single frame.
 */
#include "Flox/ValueWidget/CommandDefaultWidget.h"

#include "Flox/Core/FloxLookAndFeel.h"
#include "Flox/Utilities/ImageButtonStyle.h"

namespace flox
{

CommandDefaultWidget::CommandDefaultWidget()
    : CommandDefaultWidget (nullptr, 0, false)
{
}

CommandDefaultWidget::CommandDefaultWidget (ObjectCommand* command, int id, bool ownsCommand)
    : ButtonBasedValueWidget (command),
      commandId (id),
      ownsItsCommand (ownsCommand)
{
    auto* imageStyle = new ImageButtonStyle();
    imageStyle->usesBackground.setValue (false);
    style.set (imageStyle, false);
    // Must follow the setting of the style, because the icon is written through it; without a
    // style or a command the call does nothing.
    setIconFromCommand();

    // The widget's hold on a command it owns: the command goes with the widget's last one.
    if (ownsItsCommand && command != nullptr)
        command->addReference();
}

CommandDefaultWidget::~CommandDefaultWidget()
{
    if (ownsItsCommand)
    {
        if (auto* command = getTypedTarget())
        {
            // The target is cleared before the reference is released: the release may delete the
            // command, and the widget must not point to it then.
            clearTarget (true);
            command->releaseReference();
        }
    }
}

void CommandDefaultWidget::setIconFromCommand()
{
    if (auto* command = getTypedTarget())
        if (auto* s = style.get())
            s->setContent (command->getIconPath());
}

//==============================================================================
void CommandDefaultWidget::clicked()
{
    if (auto* command = getTypedTarget())
        command->executeIfPossible();

    repaint();
}

void CommandDefaultWidget::paint (juce::Graphics& g)
{
    LegacyWidget::paint (g);

    auto* s = style.get();
    auto* command = getTypedTarget();

    if (s == nullptr || command == nullptr)
        return;

    // Dimmed exactly when a click would do nothing: disabled, or its target not editable (for a
    // command that needs one), or the command itself not editable.
    const bool dimmed = ! (command->isEditable() && command->canExecute());
    // A tickable command ignores the mouse here: ticked without hover gives 1, unticked with hover
    // gives 0. The hover state still reaches the style as an argument of its own.
    const int state = command->isTickable() ? (command->ticked.getValue() ? 1 : 0)
                                                : (mouseOver.getValue() ? 1 : 0);
    s->paintWithState (g, state, mouseOver.getValue(), down.getValue(), dimmed);
}

void CommandDefaultWidget::paintOverChildren (juce::Graphics& g)
{
    ButtonBasedValueWidget::paintOverChildren (g);

    if (! isEditable.getValue())
        return;

    auto* imageStyle = dynamic_cast<ImageButtonStyle*> (style.get());
    auto* command = getTypedTarget();

    if (imageStyle == nullptr || command == nullptr || ! command->ticked.getValue())
        return;

    auto& icon = imageStyle->getOverlayBitmap();
    // Loaded first, since the validity and the frame count are read from the bitmap right after.
    // An icon with two frames shows the tick by its frame and gets no tint.
    icon.ensureLoaded();

    if (icon.getImage().isValid() && icon.getNumFrames() == 1)
    {
        // The skin's selection colour; its default while no look-and-feel of the library sets it.
        const auto colourId = (int) FloxLookAndFeel::selectionColourId;
        // JUCE's findColour falls back to black for an ID that nobody has set, so the component
        // and its look-and-feel are both asked beforehand.
        const auto selection = isColourSpecified (colourId) || getLookAndFeel().isColourSpecified (colourId)
                                 ? findColour (colourId)
                                 : juce::Colour::fromFloatRGBA (171.0f / 255.0f, 218.0f / 255.0f, 77.0f / 255.0f, 1.0f);
        g.setColour (selection.withAlpha (0.3f));
        g.fillRect (getLocalBounds());
    }
}

//==============================================================================
void CommandDefaultWidget::updateTarget()
{
    repaint();

    if (auto* s = style.get())
        if (hasTarget() && s->hasDefaultContent())
            setIconFromCommand();

    isEditable.setValue (isTargetEditable());
    zek::Attachable::updateTarget();
}

void CommandDefaultWidget::objectChanged (zek::Object& viewed, zek::Object& changedObject)
{
    if (auto* command = getTypedTarget())
    {
        // Compared by address, so only these two variables of the current command count; other
        // changes go straight to the base class, as do these afterwards.
        if (&changedObject == &command->ticked || &changedObject == &command->enabled)
        {
            setIconFromCommand();
            repaint();
        }
    }

    ButtonBasedValueWidget::objectChanged (viewed, changedObject);
}

//==============================================================================
CommandDefaultWidgetClass::CommandDefaultWidgetClass()
    : CppClassOf ({ "ValueWidget(ObjectCommand)", false, { { "handlesNullTarget", "true" } },
                    { ZEK_VARIABLE (CommandDefaultWidget, style, "OwnedPointer(ButtonStyle)", false) } })
{
}

} // namespace flox

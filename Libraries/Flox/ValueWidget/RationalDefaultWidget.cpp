/*
 * Edits a fraction through two number editors bound to its two halves, and offers a button whose
 * text is the reduced form. The flag reducible is computed from the target by updateReducible and
 * read by resized and computeDefaultSize, so it has to be refreshed before either can answer
 * correctly. Changes of target, value and editability all lead to updateReducible. The flag
 * editorsAdded marks the time between initializeContent and deinitializeContent, and updateTarget
 * moves the editors to another fraction only then.
 */
#include "Flox/ValueWidget/RationalDefaultWidget.h"

#include "Flox/Core/FloxLookAndFeel.h"
#include "Zek/Core/Accessor.h"

namespace flox
{

RationalDefaultWidget::RationalDefaultWidget()
{
    pWidget.setParent (this);
    qWidget.setParent (this);
    slashLabel.setJustificationType (juce::Justification::centred);
    reduceButton.addListener (this);
}

RationalDefaultWidget::RationalDefaultWidget (zek::Rational* target)
    : RationalDefaultWidget()
{
    if (target != nullptr)
        setTarget (target, true);
}

RationalDefaultWidget::~RationalDefaultWidget()
{
    reduceButton.removeListener (this);
}

//==============================================================================
void RationalDefaultWidget::reduceTarget()
{
    auto* target = getTypedTarget();

    if (target == nullptr || ! isTargetEditable())
        return;

    // Reducing notifies, and a listener may drop this widget. Declared before the transaction,
    // this reference is released after the transaction has ended.
    const auto keepWidget = zek::retainOwnerReference (this);
    zek::TransactionScope transaction ("Simplify " + getTargetName (false), *target);
    target->reduce (zek::Notify::yes);
}

void RationalDefaultWidget::buttonClicked (juce::Button* button)
{
    if (button == &reduceButton)
        reduceTarget();
}

void RationalDefaultWidget::updateReducible()
{
    bool canReduce = false;

    // Taken before the text is overwritten, to notice a new reduced form while the flag stays
    // true: going from 4/6 to 10/40 changes "2/3" to "1/4".
    const auto previousText = reduceButton.getButtonText();

    if (auto* target = getTypedTarget(); target != nullptr && isTargetEditable())
    {
        juce::int32 p = 0, q = 0;
        target->getReduced (p, q);

        // 30/45 reduces to 2/3 and differs, so the button is offered; 30000/1001 has no common
        // factor and comes back unchanged.
        if (p != target->p.getValue() || q != target->q.getValue())
        {
            reduceButton.setButtonText (juce::String (p) + "/" + juce::String (q));
            canReduce = true;
        }
    }

    // A flipped flag changes the number of columns, so the children are laid out again. New text
    // alone changes only the width the button asks for.
    if (canReduce != reducible)
    {
        reducible = canReduce;
        resized();
        defaultSizeChanged();
    }
    else if (reducible && reduceButton.getButtonText() != previousText)
    {
        defaultSizeChanged();
    }
}

void RationalDefaultWidget::attachEditors()
{
    auto* target = getTypedTarget();
    const std::pair<NumberDefaultWidget*, zek::Number*> editors[] =
    {
        { &pWidget, target != nullptr ? &target->p : nullptr },
        { &qWidget, target != nullptr ? &target->q : nullptr },
    };

    // An editor already on the right number is left alone, so repeated calls do not set its target
    // again.
    for (auto [editor, value] : editors)
    {
        if (value == nullptr)
            editor->clearTarget (true);
        else if (editor->getTarget() != value)
            editor->setTarget (value, true);
    }
}

//==============================================================================
void RationalDefaultWidget::initializeContent()
{
    ValueWidget::initializeContent();

    // The editors get their targets before they are added, because a number editor builds its
    // label for the target it starts with.
    attachEditors();
    addChildWidget (pWidget);
    addChildWidget (qWidget);
    editorsAdded = true;

    slashLabel.setText ("/", juce::dontSendNotification);
    addAndMakeVisible (slashLabel);
    // Settles reducible for the current target. The explicit resized below is still needed, since
    // updateReducible lays out only when the flag flips.
    targetChanged();
    addChildComponent (reduceButton);
    resized();
}

void RationalDefaultWidget::deinitializeContent()
{
    // Cleared first, so that an updateTarget arriving during the removal cannot add the editors
    // back.
    editorsAdded = false;
    removeChildWidget (pWidget);
    removeChildWidget (qWidget);
    removeChildComponent (&slashLabel);
    removeChildComponent (&reduceButton);

    ValueWidget::deinitializeContent();
}

void RationalDefaultWidget::updateTarget()
{
    auto* target = getTypedTarget();

    // Editors left on the previous fraction would edit it from this widget: they follow the target
    // (made again, as a number editor builds its label for the target it starts with).
    if (editorsAdded && (pWidget.getTarget() != (target != nullptr ? &target->p : nullptr)
                          || qWidget.getTarget() != (target != nullptr ? &target->q : nullptr)))
    {
        removeChildWidget (pWidget);
        removeChildWidget (qWidget);
        attachEditors();
        addChildWidget (pWidget);
        addChildWidget (qWidget);
        // The editors were just added again and could cover the label and the button, which return
        // to the front without taking the keyboard focus.
        slashLabel.toFront (false);
        reduceButton.toFront (false);
    }

    ValueWidget::updateTarget();

    // Without a Rational target the value widget calls neither targetChanged nor editabilityChanged.
    if (! hasTarget())
        updateReducible();

    resized();
    repaint();
}

void RationalDefaultWidget::targetChanged()
{
    updateReducible();

    // The read-only text is drawn by paint and not by a child, so nothing else would refresh it
    // here.
    if (! isTargetEditable())
        repaint();
}

void RationalDefaultWidget::editabilityChanged (bool)
{
    updateReducible();
    resized();
    repaint();
}

void RationalDefaultWidget::resized()
{
    ValueWidget::resized();

    if (! isTargetEditable())
    {
        pWidget.setVisible (false);
        qWidget.setVisible (false);
        slashLabel.setVisible (false);
        reduceButton.setVisible (false);
        return;
    }

    const auto width = getWidth();
    const auto height = getHeight();
    // For a width of 138, d is 60 with two columns and 40 with three; in the second case the parts
    // start at 0, 40, 58 and 98. Positions from the right edge leave any rounding remainder beside
    // the "/". The lower limit of 0 covers widgets narrower than the label.
    const auto d = juce::jmax (0, (width - slashWidth) / (reducible ? 3 : 2));

    pWidget.setBounds (0, 0, d, height);
    slashLabel.setBounds (d, 0, slashWidth, height);

    if (reducible)
    {
        qWidget.setBounds (width - 2 * d, 0, d, height);
        reduceButton.setBounds (width - d, 0, d, height);
    }
    else
    {
        qWidget.setBounds (width - d, 0, d, height);
    }

    reduceButton.setVisible (reducible);
    pWidget.setVisible (true);
    qWidget.setVisible (true);
    slashLabel.setVisible (true);
}

void RationalDefaultWidget::computeDefaultSize (int& width, int& height)
{
    auto field = narrowestDefaultFieldWidth;

    // All three fields share one width. A reduced text 30 pixels wide needs 46, which gives 18 + 3
    // * 46 = 156 instead of the usual 138.
    if (reducible)
        field = juce::jmax (field, juce::Font (12.0f).getStringWidth (reduceButton.getButtonText()) + 16);

    width = slashWidth + 3 * field;
    height = 20;
}

void RationalDefaultWidget::paint (juce::Graphics& g)
{
    ValueWidget::paint (g);

    auto* target = getTypedTarget();

    if (target == nullptr || isTargetEditable())
        return;

    g.setColour (getLookAndFeel().findColour (FloxLookAndFeel::inactiveTextColourId));
    g.setFont (juce::Font (12.0f, juce::Font::plain));
    g.drawText (target->toString(), getLocalBounds(), juce::Justification::centred, true);
}

//==============================================================================
RationalDefaultWidgetClass::RationalDefaultWidgetClass()
    : CppClassOf ({ "ValueWidget(Rational)", false, {}, {
        ZEK_VARIABLE (RationalDefaultWidget, pWidget, "NumberDefaultWidget", false),
        ZEK_VARIABLE (RationalDefaultWidget, qWidget, "NumberDefaultWidget", false) } })
{
}

} // namespace flox

/*
 * Shows a colour label as a dot or square and lets a click change it through a selector inside a
 * modal popup menu. targetChanged chooses the shape in a unit box, and paint scales that shape to
 * the widget and fills it with the target's current colour. mouseUp creates the selector, sizes
 * and initializes it, lends it to a menu item for as long as the menu runs, then deinitializes and
 * releases it. The selector edits the target directly, so the menu's result is not used.
 */
#include "Flox/ValueWidget/ColorLabelButtonWidget.h"

namespace flox
{

namespace
{
    /** The popup menu item that shows a colour selector widget; the widget is not owned. */
    class ColorLabelSelectorMenuItem : public juce::PopupMenu::CustomComponent
    {
    public:
        // The true lets a click on the component trigger the menu item, which closes the menu.
        explicit ColorLabelSelectorMenuItem (juce::Component& selectorComponent)
            : juce::PopupMenu::CustomComponent (true), selector (selectorComponent)
        {
            addAndMakeVisible (selector);
        }

        ~ColorLabelSelectorMenuItem() override
        {
            removeChildComponent (&selector);
        }

        void getIdealSize (int& idealWidth, int& idealHeight) override
        {
            // The menu takes its item size from the selector, so the selector must have its size
            // before the menu is shown.
            idealWidth = selector.getWidth();
            idealHeight = selector.getHeight();
        }

        void resized() override
        {
            selector.setTopLeftPosition (0, 0);
        }

    private:
        juce::Component& selector;
    };
}

ColorLabelButtonWidget::ColorLabelButtonWidget()
{
    layoutOptions.marginsLink.setValue (zek::FrameSidesLink::all, zek::Notify::no);

    for (auto* margin : { &layoutOptions.leftMargin, &layoutOptions.rightMargin,
                          &layoutOptions.topMargin, &layoutOptions.bottomMargin })
        margin->setValue (5, zek::Notify::no);
}

void ColorLabelButtonWidget::initializeContent()
{
    ColorValueWidget::initializeContent();

    // mouseUp tests only that there is a target; this is what keeps a read-only label from opening
    // the selector.
    if (! isTargetEditable())
        setInterceptsMouseClicks (false, false);

    // The shape is empty until targetChanged has run, and an empty path would draw nothing.
    targetChanged();
    resized();
}

void ColorLabelButtonWidget::targetChanged()
{
    auto* target = getTypedTarget();
    shape.clear();

    if (target != nullptr && ! target->isBlack())
        shape.addEllipse (0.0f, 0.0f, 1.0f, 1.0f);
    else
        shape.addRectangle (0.0f, 0.0f, 1.0f, 1.0f);

    repaint();
}

void ColorLabelButtonWidget::paint (juce::Graphics& g)
{
    ColorValueWidget::paint (g);

    auto* target = getTypedTarget();

    if (target == nullptr)
        return;

    const auto colour = target->getColour();
    // Proportions are kept, so a widget of 40 by 20 shows a circle 20 across, from x = 10 to 30.
    const auto fitted = shape.getTransformToScaleToFit (getLocalBounds().toFloat(), true, juce::Justification::centred);

    g.setColour (colour);
    g.fillPath (shape, fitted);

    // The edge is a darkened form of the colour, lifted again so that black does not vanish: black
    // gets a grey of about 85 of 255, white one of about 119.
    const auto outline = colour.withMultipliedSaturation (0.8f).withMultipliedBrightness (0.2f).brighter (0.5f);
    g.setColour (outline);
    // The transform applies to the path before it is stroked, so the line stays one pixel wide at
    // any widget size.
    g.strokePath (shape, juce::PathStrokeType (1.0f), fitted);
}

void ColorLabelButtonWidget::mouseUp (const juce::MouseEvent&)
{
    auto* target = getTypedTarget();

    if (target == nullptr)
        return;

    auto* selector = createValueWidgetByClassName ("ColorSelectorWidget", target, this);

    if (selector == nullptr)
        return;

    // The menu runs modally: anything may happen meanwhile, this widget may even go. The references
    // keep both widgets until the menu has closed.
    selector->addReference();
    addReference();

    int width = 0, height = 0;
    selector->computeDefaultSize (width, height);
    selector->juce::Component::setSize (width, height);
    selector->initialize();
    selector->setBounds (0, 0, width, height);

    juce::PopupMenu menu;
    juce::PopupMenu::Item item;
    // JUCE menus use 0 for "nothing chosen", so this ID must not be zero.
    item.itemID = selectorItemId;
    item.customComponent = new ColorLabelSelectorMenuItem (*selector);
    menu.addItem (std::move (item));
    menu.showMenu (juce::PopupMenu::Options().withTargetComponent (this));

    selector->deinitialize();
    selector->releaseReference (true);
    // This may be the last reference to the widget, so no member may be touched after it.
    releaseReference (true);
}

} // namespace flox

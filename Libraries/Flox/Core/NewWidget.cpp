/*
 * Ties a separately allocated JUCE component to the widget's initialized state, with the pointer
 * itself as that state: initialize() fills it and deinitialize() empties it before disposal, so
 * repeating either call does nothing.
 */
#include "Flox/Core/NewWidget.h"

namespace flox
{

NewWidget::NewWidget() = default;

NewWidget::~NewWidget()
{
    // Virtual dispatch no longer reaches a subclass here: the base disposal deletes the object.
    if (auto* object = std::exchange (juceObject, nullptr))
        NewWidget::destroyJuceObject (object);
}

void NewWidget::destroyJuceObject (juce::Component* object)
{
    delete object;
}

void NewWidget::initialize()
{
    JUCE_ASSERT_MESSAGE_THREAD

    if (juceObject != nullptr)
        return;

    auto* object = createJuceObject();

    if (object == nullptr)
        return;

    juceObject = object;
    // The cast to Widget* comes before the address becomes an integer, since a reader can only
    // turn the number back into that same pointer type.
    juceObject->getProperties().set (widgetPointerProperty, (juce::int64) (juce::pointer_sized_int) static_cast<Widget*> (this));

    applyLayoutOptions (false);
    juceObject->setName (caption.getValue());
    applyVisibilityToComponent();
    afterJuceObjectCreated();
}

void NewWidget::deinitialize()
{
    JUCE_ASSERT_MESSAGE_THREAD

    if (auto* object = std::exchange (juceObject, nullptr))
    {
        object->getProperties().remove (widgetPointerProperty);
        destroyJuceObject (object);
    }
}

void NewWidget::destroy()
{
    deinitialize();
    Widget::destroy();
}

NewWidgetClass::NewWidgetClass()
    : CppClassOf ({ "Widget", true })
{
}

} // namespace flox

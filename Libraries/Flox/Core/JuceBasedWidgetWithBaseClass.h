#pragma once

#include "Flox/Core/LegacyWidget.h"

#include <memory>
#include <utility>

namespace flox
{

//==============================================================================
/**
    A widget whose content is one plain JUCE component of class ComponentType, made anew at every
    initialization by createComponent() and gone at deinitialization: per-initialization setup of the
    component belongs in setupComponent(). Base is the widget class it extends; its constructor
    arguments are passed on.

    The component fills the widget and sits in front of its other children; its property
    "widgetPointer" names this widget, so that Widget::findFromComponent() finds the widget behind it.
    A createComponent() that makes nothing leaves the widget without content component.

    Message thread only.
*/
template <class Base, class ComponentType>
class JuceBasedWidgetWithBaseClass : public Base
{
public:
    template <class... BaseArguments>
    explicit JuceBasedWidgetWithBaseClass (BaseArguments&&... arguments)
        : Base (std::forward<BaseArguments> (arguments)...)
    {
    }

    ~JuceBasedWidgetWithBaseClass() override
    {
        if (component != nullptr)
            this->juce::Component::removeChildComponent (component.get());
    }

    //==============================================================================
    /** A new content component; null makes none. */
    virtual ComponentType* createComponent() = 0;
    /** Disposes of a component made by createComponent(): deletes it. */
    virtual void destroyComponent (ComponentType* componentToDestroy)   { delete componentToDestroy; }
    /** Called once after each component is made, before it is placed and shown; nothing here. */
    virtual void setupComponent (ComponentType& /*newComponent*/) {}

    /** The content component while the widget is initialized (and one was made), else null. */
    ComponentType* getContentComponent() const noexcept     { return component.get(); }

    //==============================================================================
    /** Base's content, then the new component: tagged with this widget, set up, placed over the
        whole widget and shown in front of the other children. */
    void initializeContent() override
    {
        Base::initializeContent();
        component.reset (createComponent());

        if (component == nullptr)
            return;

        component->getProperties().set (Widget::widgetPointerProperty,
                                        (juce::int64) (juce::pointer_sized_int) static_cast<Widget*> (this));
        setupComponent (*component);
        component->setBounds (0, 0, this->getWidth(), this->getHeight());
        this->addAndMakeVisible (component.get());
    }

    /** The component removed (deinitialized first when it is a widget) and disposed of, then Base's
        content. */
    void deinitializeContent() override
    {
        if (component != nullptr)
        {
            this->removeChildComponent (component.get());
            destroyComponent (component.release());
        }

        Base::deinitializeContent();
    }

    /** The component keeps covering the whole widget. */
    void resized() override
    {
        Base::resized();

        if (component != nullptr)
            component->setBounds (0, 0, this->getWidth(), this->getHeight());
    }

protected:
    std::unique_ptr<ComponentType> component;
};

} // namespace flox

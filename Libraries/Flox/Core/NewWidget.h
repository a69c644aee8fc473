#pragma once

#include "Flox/Core/Widget.h"

#include <memory>

namespace flox
{

//==============================================================================
/**
    A widget that owns a separate JUCE component (a window, for instance), which exists exactly while
    the widget is initialized: initialize() makes it with createJuceObject(), deinitialize() hands it
    to destroyJuceObject(). While it exists, its property "widgetPointer" holds the widget's address,
    so that Widget::findFromComponent finds the widget from it.

    Message thread only.
*/
class NewWidget : public Widget
{
public:
    NewWidget();
    /** Deletes the JUCE object when it still exists (through destroyJuceObject). */
    ~NewWidget() override;

    //==============================================================================
    /** Makes the JUCE object; the widget owns what it returns. */
    virtual juce::Component* createJuceObject() = 0;
    /** Runs once the object is made, placed, named and shown as the variables say; nothing here. */
    virtual void afterJuceObjectCreated() {}
    /** Disposes of the object; deletes it here. */
    virtual void destroyJuceObject (juce::Component* object);

    //==============================================================================
    bool isInitialized() const override             { return juceObject != nullptr; }
    void initialize() override;
    void deinitialize() override;
    bool hasComponent() const override              { return juceObject != nullptr; }
    juce::Component* getComponent() override        { return juceObject; }
    const juce::Component* getComponentConst() const override   { return juceObject; }
    using Widget::getComponent;

    /** Deinitializes, then goes as any object does. */
    void destroy() override;

private:
    juce::Component* juceObject = nullptr;
};

/** The meta-class "NewWidget": abstract, base "Widget". */
class NewWidgetClass : public zek::CppClassOf<NewWidget, NewWidgetClass>
{
public:
    NewWidgetClass();
};

} // namespace flox

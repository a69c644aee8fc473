#pragma once

#include "Flox/Core/CompositeWidget.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"

#include <initializer_list>

namespace flox
{

//==============================================================================
/**
    A layout around one content widget (content: OwnedPointer(Widget)), which fills the layout's
    component. Layouts that decorate their content (a caption, a border) derive from it. While the
    layout is initialized, the content's component follows the pointer.

    Message thread only.
*/
class DecoratorLayout : public CompositeWidget
{
public:
    DecoratorLayout();
    ~DecoratorLayout() override;

    /** The area of the component given to the content; the whole component here. */
    virtual juce::Rectangle<int> getContentArea() const     { return getLocalBounds(); }

    /** The content's default size with its margins and limits (0 x 0 while the content is hidden), or
        100 x 100 without content. */
    void computeDefaultSize (int& width, int& height) override;
    void initializeContent() override;
    void deinitializeContent() override;
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;
    void resized() override;

    zek::OwnedPointer<Widget> content;

protected:
    /** Takes out of the component every child widget component but those of keep (null entries
        allowed): a widget that left a pointer of the layout but lives on elsewhere leaves the
        component too. Nothing while the layout is not initialized. */
    void removeChildComponentsExcept (std::initializer_list<const Widget*> keep);

private:
    void synchronizeContent();
};

/** The meta-class "DecoratorLayout": base "CompositeWidget". */
class DecoratorLayoutClass : public zek::CppClassOf<DecoratorLayout, DecoratorLayoutClass>
{
public:
    DecoratorLayoutClass();
};

} // namespace flox

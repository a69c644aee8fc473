#pragma once

#include "Flox/Core/LegacyWidget.h"
#include "Zek/Core/ObjectExporter.h"

#include <utility>

namespace flox
{

//==============================================================================
/**
    A widget whose whole content is one flox widget of class Content, held by value in the member
    widget and made a child object of this widget at construction. Base is the widget class it
    extends (a value widget, usually); its constructor arguments are passed on.

    The content fills the widget: it is added as child widget (and so initialized) when this widget
    is, and removed with it; this widget measures as the content does, margins included, and passes
    a change of the content's default size on to its own parent.

    The content is reached under the name "widget" (findVariable), and its state is written and
    read under that name unless the concrete class declares the member as one of its variables, in
    which case the declared variable carries it, once.

    Message thread only.
*/
template <class Base, class Content>
class WidgetBasedWidgetWithBaseClass : public Base
{
public:
    template <class... BaseArguments>
    explicit WidgetBasedWidgetWithBaseClass (BaseArguments&&... arguments)
        : Base (std::forward<BaseArguments> (arguments)...)
    {
        widget.setParent (this);
    }

    /** The content. */
    Content widget;

    //==============================================================================
    /** "widget" is the content; other names as Base finds them. */
    zek::Object* findVariable (const juce::String& name) const override
    {
        if (name == contentName())
            return const_cast<Content*> (&widget);

        return Base::findVariable (name);
    }
    using Base::findVariable;

    /** The content's default caption. */
    juce::String getDefaultCaption() const override     { return widget.getDefaultCaption(); }

    /** Whether the concrete class declares the content as one of its variables. */
    bool isContentDeclared() const
    {
        auto& self = const_cast<WidgetBasedWidgetWithBaseClass&> (*this);

        for (int i = 0; i < self.getNumVariables(); ++i)
            if (self.getVariable (i) == &self.widget)
                return true;

        return false;
    }

    /** Base's state, then, unless the content is a declared variable (written with them), the
        content's own state as the variable "widget". */
    void writeState (zek::ObjectExporter& exporter) const override
    {
        Base::writeState (exporter);

        if (! isContentDeclared())
        {
            const zek::ObjectExporter::VariableScope scope (exporter, contentName());
            widget.writeState (exporter);
        }
    }

    /** Reads the variable "widget" written by writeState into the content; other names as Base. */
    bool readVariable (zek::ObjectImporter& importer, const juce::String& name) override
    {
        if (name == contentName() && ! isContentDeclared())
            return widget.loadWidget (importer);

        return Base::readVariable (importer, name);
    }

    //==============================================================================
    /** The content's default size through its layout options (its margins included). */
    void computeDefaultSize (int& width, int& height) override  { widget.layoutOptions.getDefaultSize (width, height); }
    int getSizeDependency() override                            { return widget.layoutOptions.getSizeDependency(); }
    int getDependentSize (int otherDimension) override          { return widget.layoutOptions.getDependentSize (otherDimension); }

    /** The content's size is this widget's: the change goes on to this widget's parent. */
    void childDefaultSizeChangedCallback (Widget&) override     { this->defaultSizeChanged(); }

    /** Base's content, then the content widget over the whole widget, added and initialized. */
    void initializeContent() override
    {
        Base::initializeContent();
        widget.setBoundsFromRectangle (this->getLocalBounds());
        this->addChildWidget (widget);
    }

    /** The content widget removed (and deinitialized), then Base's content. */
    void deinitializeContent() override
    {
        this->removeChildWidget (widget);
        Base::deinitializeContent();
    }

    /** A content already of this widget's size only lays itself out again (where it stands);
        otherwise it is given the whole widget. */
    void resized() override
    {
        if (widget.getLocalBounds() == this->getLocalBounds())
        {
            if (auto* component = widget.getComponent())
                component->resized();

            return;
        }

        widget.setBounds (0, 0, this->getWidth(), this->getHeight());
    }

private:
    static juce::String contentName()     { return "widget"; }
};

} // namespace flox

#pragma once

#include "Flox/Core/ObjectValueWidget.h"
#include "Zek/Core/TemplateGeneratedClass.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"

#include <map>

namespace flox
{

class WidgetSlot;

//==============================================================================
/**
    A value widget whose content is described, not programmed: its class carries a UI description in
    the class attribute "floxSourceCode" (a State), and every instance builds its widget tree from it
    when it is initialized. The description's entry "widget" (an owned-pointer State) is the root of the
    tree; the optional entry "macros" holds named widget templates (see DesignerObjectImporter).

    A new target of an initialized widget rebuilds the whole tree, so that every reference to "target"
    is resolved again; the content's state is exported before a tree is dropped and given to the next
    one. The widget is built even without target and is never replaced by a no-target placeholder.

    Every designed widget made while a UI service is current is listed with that service
    (FloxService::designedWidgets) while it lives, so that a description edited on disk can be
    re-read and each of the service's instances of exactly its class rebuilt (reloadDesignedClass).

    Message thread only.
*/
class DesignedObjectValueWidget : public ObjectValueWidget
{
public:
    DesignedObjectValueWidget();
    ~DesignedObjectValueWidget() override;

    //==============================================================================
    /** The root of the built tree; null while not built. A tree whose import reported a failure is
        built but not shown. */
    Widget* getContent() const;
    /** content = widget (notified); a widget is added as child widget. */
    void setContent (Widget* widget);
    /** The last exported state of the content (null while none), kept across rebuilds. */
    const zek::StatePtr& getSavedContentState() const noexcept     { return savedContentState; }

    /** Makes widget the content of the slot with that identifier in the tree (the slot owns it). When
        there is no content or no such slot, with deleteWhenMissing the widget is deleted and the
        pointer cleared; otherwise nothing happens. True when a slot took it. */
    bool setSlotWidget (const juce::String& slotIdentifier, Widget*& widget, bool deleteWhenMissing);
    /** Empties the slot with that identifier; true when a slot was found. */
    bool clearSlotWidget (const juce::String& slotIdentifier);

    //==============================================================================
    /** Always true: built with or without a target. */
    bool handlesNullTarget() override                           { return true; }
    void initializeContent() override;
    void deinitializeContent() override;
    void destroy() override;
    void getChildWidgets (std::vector<Widget*>& list) override;
    void childDefaultSizeChangedCallback (Widget& child) override;
    void computeDefaultSize (int& width, int& height) override;
    int getSizeDependency() override;
    int getDependentSize (int otherDimension) override;
    void resized() override;
    void updateTarget() override;
    /** The widget's state and, when the content (or a content gone before) left a state, that state
        as the owned-pointer entry "internal". */
    void writeState (zek::ObjectExporter& exporter) const override;
    /** "internal" becomes the saved content state, and the content's state when there is a content. */
    bool readVariable (zek::ObjectImporter& importer, const juce::String& name) override;

    //==============================================================================
    /** Reads cls's description again from "floxSourceCodeOrigin" (a path relative to the repository,
        resolved against getSourceFolder(); an absolute path is refused) when it has one, then rebuilds
        every instance of exactly cls (no subclass, no class default instance) listed with the current
        UI service, with its saved state. A missing or unreadable file is reported and the current
        description stays. */
    static void reloadDesignedClass (zek::Class* cls);

    /** The folder the source paths of descriptions are relative to (the repository's root); empty
        until set, and then nothing is re-read from disk. */
    static void setSourceFolder (const juce::File& folder);
    static juce::File getSourceFolder();

private:
    zek::OwnedPointer<Widget> content;
    mutable zek::StatePtr savedContentState;

    void buildContent();
    void buildFromDescription (const zek::StatePtr& widgetEntry, const std::map<juce::String, zek::StatePtr>& macros);
    /** Initializes the widget when it has no content yet (measuring needs it). */
    void ensureContent();
    WidgetSlot* findSlot (const juce::String& slotIdentifier);
    /** The content when it is shown (a child of this widget): a tree whose import failed is not. */
    Widget* getShownContent() const;
};

//==============================================================================
/** The meta-class "DesignedObjectValueWidget": base "ObjectValueWidget", creatable, no variables of
    its own, "creatableInteractively" false. */
class DesignedObjectValueWidgetClass : public zek::CppClassOf<DesignedObjectValueWidget, DesignedObjectValueWidgetClass>
{
public:
    DesignedObjectValueWidgetClass();
};

//==============================================================================
/**
    The class generator "DesignedValueWidget": one parameter "target", a class inheriting from
    "Object". "DesignedValueWidget(X)" is a creatable designed widget class with base
    "DesignedObjectValueWidget" and the attribute "target" = X; designed classes name it as their base.
*/
class DesignedValueWidgetClassGenerator : public zek::TemplateClassGenerator
{
public:
    class DesignedObjectValueWidgetClass : public zek::TemplateGeneratedClass
    {
    public:
        bool isAbstract() const override        { return false; }
        zek::Class* getBaseClass() override;
        zek::Object* createInstance() override  { return new DesignedObjectValueWidget(); }
    };

protected:
    std::unique_ptr<zek::TemplateGeneratedClass> createClass() override;
    void declareParameters (zek::ExecutionContext& context) override;
};

//==============================================================================
/** The compiled designed widget over a typed target: only types it. */
template <class Target>
class DesignedValueWidget : public DesignedObjectValueWidget
{
public:
    ~DesignedValueWidget() override = default;

    Target* getTypedTarget()    { return zek::castObject<Target> (getTarget()); }
};

} // namespace flox

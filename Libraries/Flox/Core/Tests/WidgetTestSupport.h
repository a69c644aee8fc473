#pragma once

// Small widget classes for the tests of the widget base classes, registered by a test library over
// the library "Flox": a panel that counts how often its content is built and holds child widgets in
// a pointer and a vector, a new widget that counts the JUCE objects it makes, and a panel that lets
// its children be dragged.

#include "Flox/Application/Tests/FloxTestSupport.h"
#include "Flox/Core/CompositeWidget.h"
#include "Flox/Core/DragAndDropSource.h"
#include "Flox/Core/NewWidget.h"
#include "Zek/Container/ObjectOwnedVector.h"

namespace flox::test
{

/** Holds one child widget in "first" and a list in "items"; builds them into its component. */
class TestPanel : public CompositeWidget
{
public:
    TestPanel()
    {
        first.setParent (this);
        items.setParent (this);
    }

    void initializeContent() override
    {
        ++numContentBuilds;

        // A content builder that asks for its own initialization must not recurse.
        if (reinitializeFromContentBuilder)
            initialize();

        if (auto* widget = first.get())
            addChildWidget (*widget);

        for (auto* element : items.getElements())
            addChildWidget (*dynamic_cast<Widget*> (element));
    }

    void deinitializeContent() override
    {
        ++numContentTeardowns;
        removeAllChildWidgets();
    }

    void childDefaultSizeChangedCallback (Widget& child) override
    {
        childrenWithNewDefaultSize.push_back (&child);
    }

    void variableChanged (zek::Object& variable, zek::Object& changedObject) override
    {
        if (&variable == &bounds)
            ++numBoundsNotifications;

        CompositeWidget::variableChanged (variable, changedObject);
    }

    void resized() override     { ++numResized; }

    void computeDefaultSize (int& width, int& height) override
    {
        width = defaultWidth;
        height = 100;
    }

    zek::OwnedPointer<Widget> first;
    zek::OwnedVector<Widget> items;

    int numContentBuilds = 0;
    int numContentTeardowns = 0;
    int numBoundsNotifications = 0;
    int numResized = 0;
    int defaultWidth = 100;
    bool reinitializeFromContentBuilder = false;
    std::vector<Widget*> childrenWithNewDefaultSize;
};

class TestPanelClass : public zek::CppClassOf<TestPanel, TestPanelClass>
{
public:
    TestPanelClass() : CppClassOf ({ "CompositeWidget", false, { { "friendlyName", "\"Test panel\"" } },
                                     { ZEK_VARIABLE (TestPanel, first, "OwnedPointer(Widget)", false),
                                       ZEK_VARIABLE (TestPanel, items, "OwnedVector(Widget)", false) } }) {}
};

/** Makes a plain component as its JUCE object and counts the objects alive. */
class TestNewWidget : public NewWidget
{
public:
    juce::Component* createJuceObject() override
    {
        ++numObjectsAlive;
        return new CountedComponent (numObjectsAlive);
    }

    void afterJuceObjectCreated() override      { ++numAfterCreated; }

    /** With keepObjects, a disposed object is kept here instead of being deleted. */
    void destroyJuceObject (juce::Component* object) override
    {
        if (keepObjects)
            kept.emplace_back (object);
        else
            NewWidget::destroyJuceObject (object);
    }

    int numObjectsAlive = 0;
    int numAfterCreated = 0;
    bool keepObjects = false;
    std::vector<std::unique_ptr<juce::Component>> kept;

private:
    struct CountedComponent : public juce::Component
    {
        explicit CountedComponent (int& counter) : count (counter) {}
        ~CountedComponent() override    { --count; }
        int& count;
    };
};

class TestNewWidgetClass : public zek::CppClassOf<TestNewWidget, TestNewWidgetClass>
{
public:
    TestNewWidgetClass() : CppClassOf ({ "NewWidget", false }) {}
};

/** A panel whose children can be dragged: it describes a drag by the child's caption, and records
    the widgets it was asked about. */
class TestDragSourcePanel : public TestPanel,
                            public DragAndDropSource
{
public:
    struct Description : public juce::ReferenceCountedObject
    {
        explicit Description (juce::String t) : text (std::move (t)) {}
        juce::String text;
    };

    juce::ReferenceCountedObjectPtr<juce::ReferenceCountedObject>
        getDragDescription (const juce::MouseEvent&, Widget& widget) override
    {
        askedFor.push_back (&widget);

        if (widget.caption.getValue() == "fixed")
            return nullptr;

        return new Description (widget.caption.getValue());
    }

    std::vector<Widget*> askedFor;
};

class TestDragSourcePanelClass : public zek::CppClassOf<TestDragSourcePanel, TestDragSourcePanelClass>
{
public:
    TestDragSourcePanelClass() : CppClassOf ({ "TestPanel", false }) {}
};

/** A panel that starts a drag from its mouse-drag handler, as draggable widgets do. */
class TestDraggablePanel : public TestPanel
{
public:
    void mouseDrag (const juce::MouseEvent& event) override     { startDragging (event); }
};

class TestDraggablePanelClass : public zek::CppClassOf<TestDraggablePanel, TestDraggablePanelClass>
{
public:
    TestDraggablePanelClass() : CppClassOf ({ "TestPanel", false }) {}
};

/** Registers the test widgets. */
class WidgetTestLibrary : public zek::Library
{
public:
    WidgetTestLibrary()
    {
        addRegistrations (rows);
    }

    ~WidgetTestLibrary() override
    {
        removeRegistrations (rows);
    }

    juce::String getLibraryName() const override    { return "WidgetTests"; }

private:
    static inline const zek::LibraryRegistration rows[] =
    {
        zek::registerClass<TestPanelClass>              ("TestPanel"),
        zek::registerClass<TestNewWidgetClass>          ("TestNewWidget"),
        zek::registerClass<TestDragSourcePanelClass>    ("TestDragSourcePanel"),
        zek::registerClass<TestDraggablePanelClass>     ("TestDraggablePanel"),
    };
};

/** The object model with "Flox" and the test widgets; widgets made here are held by the test. */
class WidgetTest : public FloxModelTest
{
protected:
    WidgetTest()
    {
        zek::TopLevelLibrary::getInstance()->addLibrary (std::make_unique<WidgetTestLibrary>());
    }

    ~WidgetTest() override
    {
        holders.clear();

        if (auto* topLevel = zek::TopLevelLibrary::getInstanceWithoutCreating())
        {
            topLevel->resetDefaultObjects();
            topLevel->removeLibrary ("WidgetTests");
        }
    }

    /** A new widget of that class, held until the end of the test. */
    template <class T>
    T* make (const juce::String& className)
    {
        auto* widget = dynamic_cast<T*> (createWidgetByClassName (className, nullptr));
        EXPECT_NE (widget, nullptr) << className;

        if (widget != nullptr)
            holders.push_back (std::make_unique<zek::OwnedPointer<Widget>> (widget));

        return widget;
    }

    /** A new widget of that class, not held: hand it to a holder. */
    template <class T>
    static T* create (const juce::String& className)
    {
        auto* widget = dynamic_cast<T*> (createWidgetByClassName (className, nullptr));
        EXPECT_NE (widget, nullptr) << className;
        return widget;
    }

    std::vector<std::unique_ptr<zek::OwnedPointer<Widget>>> holders;
};

} // namespace flox::test

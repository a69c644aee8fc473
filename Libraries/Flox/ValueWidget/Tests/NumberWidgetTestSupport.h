#pragma once

// Numbers of several kinds in an object space with an undo history, the number widget over them,
// and synthesized mouse events and keys for its label, for the tests of the draggable label and the
// number widget.

#include "Flox/Core/FloxLookAndFeel.h"
#include "Flox/Core/ObjectMenu.h"
#include "Flox/Core/Tests/ValueWidgetTestSupport.h"
#include "Flox/ValueWidget/NumberDefaultWidget.h"
#include "Zek/Atomic/Integer.h"
#include "Zek/Atomic/Percentage.h"
#include "Zek/Atomic/Real.h"

namespace flox::test
{

/** A real of its own class, whose menu class counts how often it is opened. */
class MenuCountedReal : public zek::Real {};

struct MenuCountedRealMenu : public ObjectMenu
{
    void fill (ObjectMenuBuilder&) override   { ++opened; }
    static inline int opened = 0;
};

/** The numbers the widgets edit; the attributes are declared with the variables. */
class NumberHolder : public zek::Object
{
public:
    zek::Real real;                     // unbounded
    zek::Integer integer;               // unbounded
    zek::Real ranged { 3.0 };           // 0 to 100, unit "dB"
    zek::Integer count { 10 };          // 0 to 50
    zek::Percentage percent { 0.2 };
    zek::Real flagged { 2.0 };          // red when not 2
    zek::Real share { 5.0 };            // 0 to 10
    zek::Real upper { 15.0 };           // 10 to 20
    MenuCountedReal counted;
    zek::Real locked { 4.0 };           // read-only
    zek::StringObject text;
};

class MenuCountedRealClass : public zek::CppClassOf<MenuCountedReal, MenuCountedRealClass>
{
public:
    MenuCountedRealClass() : CppClassOf ({ "Real", false }) {}
};

class MenuCountedRealMenuClass : public zek::CppClassOf<MenuCountedRealMenu, MenuCountedRealMenuClass>
{
public:
    MenuCountedRealMenuClass() : CppClassOf ({ "ObjectMenu", false }) {}
};

class NumberHolderClass : public zek::CppClassOf<NumberHolder, NumberHolderClass>
{
public:
    NumberHolderClass() : CppClassOf ({ "Object", false, {}, {
        ZEK_VARIABLE (NumberHolder, real, "Real", false),
        ZEK_VARIABLE (NumberHolder, integer, "Integer", false),
        ZEK_VARIABLE (NumberHolder, ranged, "Real", false, { { "minimum", "0" }, { "maximum", "100" }, { "unit", "\"dB\"" } }),
        ZEK_VARIABLE (NumberHolder, count, "Integer", false, { { "minimum", "0" }, { "maximum", "50" } }),
        ZEK_VARIABLE (NumberHolder, percent, "Percentage", false),
        ZEK_VARIABLE (NumberHolder, flagged, "Real", false, { { "displayInRedIfDifferentFromDefaultValue", "true" } }),
        ZEK_VARIABLE (NumberHolder, share, "Real", false, { { "minimum", "0" }, { "maximum", "10" } }),
        ZEK_VARIABLE (NumberHolder, upper, "Real", false, { { "minimum", "10" }, { "maximum", "20" } }),
        ZEK_VARIABLE (NumberHolder, counted, "MenuCountedReal", false),
        ZEK_VARIABLE (NumberHolder, locked, "Real", true),
        ZEK_VARIABLE (NumberHolder, text, "String", false) } }) {}
};

class NumberWidgetTestLibrary : public zek::Library
{
public:
    NumberWidgetTestLibrary()
    {
        addClass<MenuCountedRealClass> ("MenuCountedReal");
        addClass<MenuCountedRealMenuClass> ("MenuCountedRealMenu");
        addClass<NumberHolderClass> ("NumberHolder");
    }

    juce::String getLibraryName() const override    { return "NumberWidgetTests"; }
};

//==============================================================================
/** A NumberHolder as the root of a space that records its history, the flox look-and-feel, and
    number widgets made by code, initialized at a given size (released at the end). */
class NumberWidgetTest : public FloxModelTest
{
public:
    /** Shows the widget in a window of its own, so that its editor can take the keyboard focus. */
    static void putOnScreen (juce::Component& widget)
    {
        if (! widget.isOnDesktop())
            widget.addToDesktop (juce::ComponentPeer::windowIsTemporary);

        widget.setVisible (true);
    }

protected:
    struct LibrariesInstaller
    {
        LibrariesInstaller()
        {
            zek::TopLevelLibrary::getInstance()->addLibrary (std::make_unique<ValueWidgetTestLibrary>());
            zek::TopLevelLibrary::getInstance()->addLibrary (std::make_unique<NumberWidgetTestLibrary>());
        }

        ~LibrariesInstaller()
        {
            if (auto* topLevel = zek::TopLevelLibrary::getInstanceWithoutCreating())
            {
                topLevel->resetDefaultObjects();
                topLevel->removeLibrary ("NumberWidgetTests");
                topLevel->removeLibrary ("ValueWidgetTests");
            }
        }
    };

    LibrariesInstaller installer;
    HistoryService service;
    zek::StoreMessageProcessor receiver;
    std::unique_ptr<zek::Service::ScopedCurrent> current;
    FloxLookAndFeel lookAndFeel;
    NumberHolder* numbers = nullptr;
    std::vector<zek::Object*> numberWidgets;

    NumberWidgetTest()
    {
        current = std::make_unique<zek::Service::ScopedCurrent> (&service);
        juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);
        numbers = dynamic_cast<NumberHolder*> (zek::findClass ("NumberHolder")->createObject());
        service.space.setRootObject (numbers, true);
        service.history.clear ("Open");
        service.space.enableTransactions (&receiver);
        MenuCountedRealMenu::opened = 0;
    }

    ~NumberWidgetTest() override
    {
        for (auto it = numberWidgets.rbegin(); it != numberWidgets.rend(); ++it)
        {
            if (auto* widget = dynamic_cast<Widget*> (*it))
                widget->deinitialize();

            (*it)->releaseReference (true);
        }

        service.space.disableTransactions();
        service.space.setRootObject (nullptr, true);
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
        current.reset();
    }

    /** The texts of the history after its base, in order. */
    juce::StringArray steps() const
    {
        juce::StringArray texts;

        for (int i = 1; i < service.history.getNumTransactions(); ++i)
            texts.add (service.history.getTransactionText (i));

        return texts;
    }

    /** A widget of the class on target, width x height, initialized, held until the end. */
    template <class WidgetType = NumberDefaultWidget>
    WidgetType* makeWidget (zek::Object* target, int width = 120, int height = 22, const char* className = "NumberDefaultWidget")
    {
        auto* widget = dynamic_cast<WidgetType*> (instantiateValueWidget (zek::findClass (className), target, nullptr));
        EXPECT_NE (widget, nullptr) << className;

        if (widget == nullptr)
            return nullptr;

        return show (widget, width, height);
    }

    /** Holds widget (made by code) until the end, sized and initialized. */
    template <class WidgetType>
    WidgetType* show (WidgetType* widget, int width, int height)
    {
        widget->addReference();
        numberWidgets.push_back (widget);
        widget->setBounds (0, 0, width, height);
        widget->initialize();
        return widget;
    }

    //==============================================================================
public:
    static juce::MouseEvent mouseAt (juce::Component& component, juce::Point<float> at, juce::Point<float> down,
                                     juce::ModifierKeys mods, bool dragged)
    {
        const auto now = juce::Time::getCurrentTime();
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at, mods, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                 &component, &component, now, down, now, 1, dragged);
    }

    /** A left-button press at height startY, moves through the heights ys, and a release at the
        last (a click when ys is empty); extra modifier keys in keys. */
    static void drag (juce::Component& label, float startY, std::initializer_list<float> ys, int keys = 0)
    {
        const juce::Point<float> down (20.0f, startY);
        const juce::ModifierKeys mods (juce::ModifierKeys::leftButtonModifier | keys);
        label.mouseDown (mouseAt (label, down, down, mods, false));
        auto at = down;

        for (auto y : ys)
        {
            at = { 20.0f, y };
            label.mouseDrag (mouseAt (label, at, down, mods, true));
        }

        label.mouseUp (mouseAt (label, at, down, mods, ys.size() != 0));
    }

    /** A right-button click at x. */
    static void rightClick (juce::Component& label, float x)
    {
        const juce::Point<float> at (x, 5.0f);
        const juce::ModifierKeys mods (juce::ModifierKeys::rightButtonModifier);
        label.mouseDown (mouseAt (label, at, at, mods, false));
        label.mouseUp (mouseAt (label, at, at, mods, false));
    }

    /** The key of a typed character (modifiers in keys). */
    static juce::KeyPress keyOf (juce::juce_wchar c, int keys = 0)
    {
        return juce::KeyPress ((int) c, juce::ModifierKeys (keys), c);
    }

protected:
};

} // namespace flox::test

#pragma once

// Support for the tests of widgets shown in real desktop windows (popups, buttons that open them,
// arrows clicked with the mouse): a window whose mouse is driven through its peer, a meta-class for
// the small classes such tests register, and the library that registers them for one test.

#include "Zek/Core/Class.h"
#include "Zek/Core/Library.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace flox::test
{

/** A plain desktop window whose mouse is driven through its peer, as the display would. */
struct DesktopWindow : public juce::Component
{
    explicit DesktopWindow (juce::Rectangle<int> area, const juce::String& name = "window")
        : juce::Component (name)
    {
        setBounds (area);
        addToDesktop (0);
        setVisible (true);
    }

    ~DesktopWindow() override
    {
        removeAllChildren();
        removeFromDesktop();
    }

    /** Moves the mouse to position (window coordinates), the left button down or up. */
    void mouse (juce::Point<int> position, bool buttonDown)
    {
        getPeer()->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, position.toFloat(),
                                     buttonDown ? juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier) : juce::ModifierKeys(),
                                     juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                     juce::Time::currentTimeMillis());
    }

    /** Moves there, presses and releases the left button. */
    void click (juce::Point<int> position)
    {
        mouse (position, false);
        mouse (position, true);
        mouse (position, false);
    }
};

/** The concrete meta-class of a test class T, declared over the class T::baseClassName names. */
template <class T>
class TestClassOf : public zek::CppClassOf<T, TestClassOf<T>>
{
public:
    TestClassOf() : zek::CppClassOf<T, TestClassOf<T>> ({ T::baseClassName, false }) {}
};

/** A library that registers a static table of test classes under a name of the test's choosing. */
class TestClassLibrary : public zek::Library
{
public:
    template <size_t N>
    TestClassLibrary (const juce::String& libraryName, const zek::LibraryRegistration (&table)[N])
        : name (libraryName), rows (table), numRows (N)
    {
        addRegistrations (rows, numRows);
    }

    ~TestClassLibrary() override                    { removeRegistrations (rows, numRows); }

    juce::String getLibraryName() const override    { return name; }

    /** Adds a library of the classes of table to the top-level library. */
    template <size_t N>
    static void add (const juce::String& libraryName, const zek::LibraryRegistration (&table)[N])
    {
        zek::TopLevelLibrary::getInstance()->addLibrary (std::make_unique<TestClassLibrary> (libraryName, table));
    }

    /** Drops the default objects (they may be of the test classes), then removes the library. Call it
        once the test holds no object of its classes. */
    static void remove (const juce::String& libraryName)
    {
        auto* topLevel = zek::TopLevelLibrary::getInstance();
        topLevel->resetDefaultObjects();
        topLevel->removeLibrary (libraryName);
    }

private:
    juce::String name;
    const zek::LibraryRegistration* rows;
    size_t numRows;
};

} // namespace flox::test

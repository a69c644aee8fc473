#pragma once

// A record whose values lock, commands and menus over it, and a fixture with a skin folder and the
// library's look-and-feel, for the tests of the menu, command and trigger buttons.

#include "Flox/Core/FloxLookAndFeel.h"
#include "Flox/Core/LegacyWidget.h"
#include "Flox/Core/ObjectCommand.h"
#include "Flox/Core/ObjectMenu.h"
#include "Flox/Core/ObjectMenuBuilder.h"
#include "Flox/Utilities/Tests/SkinFolderTest.h"
#include "Zek/Atomic/AsyncTrigger.h"
#include "Zek/Atomic/Boolean.h"
#include "Zek/Atomic/Trigger.h"

#include <functional>

namespace flox::test
{

/** "value" and "fire" are editable only while "lock" is false, and say so (declared dependency). */
class LockableRecord : public zek::Object
{
public:
    zek::Boolean lock;
    zek::Boolean value;
    zek::Trigger fire;

    bool isVariableEditable (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const override
    {
        if (&variable == &value || &variable == &fire)
        {
            declarator.declareDependency (const_cast<zek::Boolean&> (lock));
            return ! lock.getValue();
        }

        return zek::Object::isVariableEditable (variable, declarator);
    }
};

/** A record of another class, with a menu of its own class. */
class OtherRecord : public zek::Object
{
public:
    zek::Boolean value;
};

/** The runs of every ProbeCommand, whatever made it. */
inline int probeCommandRuns = 0;

/** A command over a Boolean that counts its runs; its icon, ticked state and needs are set by the test. */
class ProbeCommand : public Command<zek::Boolean>
{
public:
    juce::String icon;
    bool tickedState = false;
    bool runsWithout = false;
    int runs = 0;
    std::function<void()> onRun;

    juce::String getIconPath() override             { return icon.isNotEmpty() ? icon : ObjectCommand::getIconPath(); }
    bool isTickable() override                      { return tickedState; }
    bool worksOnReadOnlyTarget() override           { return runsWithout; }

protected:
    void execute (zek::ExecutionContext&) override
    {
        ++runs;
        ++probeCommandRuns;

        if (onRun)
            onRun();
    }
};

/** Offers "entries" probe commands over its target. */
class ProbeMenu : public Menu<zek::Boolean>
{
public:
    int entries = 2;

    void fill (ObjectMenuBuilder& builder) override
    {
        for (int i = 0; i < entries; ++i)
        {
            auto* command = dynamic_cast<ObjectCommand*> (zek::findClass ("ProbeCommand")->createObject());
            command->setTarget (getTarget(), false);
            builder.addCommand (command);
        }
    }
};

/** The default menus of the two records (found by the look-and-feel after the record's class). */
class LockableRecordMenu : public ProbeMenu {};
class OtherRecordMenu : public ProbeMenu {};

//==============================================================================
class LockableRecordClass : public zek::CppClassOf<LockableRecord, LockableRecordClass>
{
public:
    LockableRecordClass() : CppClassOf ({ "Object", false, {}, { ZEK_VARIABLE (LockableRecord, lock, "Boolean", false),
                                                                  ZEK_VARIABLE (LockableRecord, value, "Boolean", false),
                                                                  ZEK_VARIABLE (LockableRecord, fire, "Trigger", false) } }) {}
};

class OtherRecordClass : public zek::CppClassOf<OtherRecord, OtherRecordClass>
{
public:
    OtherRecordClass() : CppClassOf ({ "Object", false, {}, { ZEK_VARIABLE (OtherRecord, value, "Boolean", false) } }) {}
};

class ProbeCommandClass : public zek::CppClassOf<ProbeCommand, ProbeCommandClass>
{
public:
    ProbeCommandClass() : CppClassOf ({ "ObjectCommand", false, { { "shortDescription", "\"Probe\"" } } }) {}
};

template <class MenuType, int id>
class ProbeMenuClass : public zek::CppClassOf<MenuType, ProbeMenuClass<MenuType, id>>
{
public:
    ProbeMenuClass() : zek::CppClassOf<MenuType, ProbeMenuClass<MenuType, id>> ({ "ObjectMenu", false }) {}
};

class MenuAndCommandTestLibrary : public zek::Library
{
public:
    MenuAndCommandTestLibrary()             { addRegistrations (rows); }
    ~MenuAndCommandTestLibrary() override   { undeclare(); removeRegistrations (rows); }

    juce::String getLibraryName() const override    { return "MenuAndCommandTests"; }

private:
    static constexpr zek::LibraryRegistration rows[] =
    {
        zek::registerClass<LockableRecordClass>                         ("LockableRecord"),
        zek::registerClass<OtherRecordClass>                            ("OtherRecord"),
        zek::registerClass<ProbeCommandClass>                           ("ProbeCommand"),
        zek::registerClass<ProbeMenuClass<ProbeMenu, 1>>                ("ProbeMenu"),
        zek::registerClass<ProbeMenuClass<LockableRecordMenu, 2>>       ("LockableRecordMenu"),
        zek::registerClass<ProbeMenuClass<OtherRecordMenu, 3>>          ("OtherRecordMenu"),
    };
};

//==============================================================================
class MenuAndCommandTest : public SkinFolderTest
{
protected:
    MenuAndCommandTest()
    {
        zek::TopLevelLibrary::getInstance()->addLibrary (std::make_unique<MenuAndCommandTestLibrary>());
        juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);
        probeCommandRuns = 0;

        record = dynamic_cast<LockableRecord*> (zek::findClass ("LockableRecord")->createObject());
        record->addReference();
    }

    ~MenuAndCommandTest() override
    {
        juce::PopupMenu::dismissAllActiveMenus();
        pumpMessages (20);

        for (auto* w : widgets)
            w->releaseReference();

        record->releaseReference();
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);

        auto* topLevel = zek::TopLevelLibrary::getInstance();
        topLevel->resetDefaultObjects();
        topLevel->removeLibrary ("MenuAndCommandTests");
    }

    /** The next service cycle, as far as trigger is concerned: fired, it is delivered now. (Without a
        running program a fired trigger waits to be delivered by hand.) */
    static void serviceCycle (zek::AsyncTrigger& trigger)
    {
        if (trigger.isPending())
            trigger.perform (zek::Notify::yes);
    }

    static void pumpMessages (int milliseconds)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
    }

    /** Pumps the message loop until done() holds, for at most two seconds. */
    template <class Condition>
    static bool pumpUntil (Condition done)
    {
        for (int i = 0; i < 100 && ! done(); ++i)
            pumpMessages (20);

        return done();
    }

    /** A new widget of the registered class, counted once until the end of the test, sized and shown
        (initialized) unless told otherwise. */
    template <class WidgetType>
    WidgetType* makeWidget (const char* className, bool initialize = true, int width = 20, int height = 20)
    {
        auto* widget = dynamic_cast<WidgetType*> (zek::findClass (className)->createObject());
        EXPECT_NE (widget, nullptr) << className;

        if (widget == nullptr)
            return nullptr;

        widget->addReference();
        widgets.push_back (widget);

        if (initialize)
            showWidget (*widget, width, height);

        return widget;
    }

    static void showWidget (LegacyWidget& widget, int width = 20, int height = 20)
    {
        widget.juce::Component::setBounds (0, 0, width, height);
        widget.initialize();
        widget.setBounds (0, 0, width, height);
    }

    /** A new probe command of the registered class over target, counted at 0. */
    static ProbeCommand* makeProbeCommand (zek::Object* target)
    {
        auto* command = dynamic_cast<ProbeCommand*> (zek::findClass ("ProbeCommand")->createObject());
        command->setTarget (target, false);
        return command;
    }

    /** A new menu of the registered class over target, counted at 0. */
    static ProbeMenu* makeProbeMenu (const char* className, zek::Object* target, int entries)
    {
        auto* menu = dynamic_cast<ProbeMenu*> (zek::findClass (className)->createObject());
        menu->entries = entries;
        menu->setTarget (target, false);
        return menu;
    }

    static juce::MouseEvent mouseAt (juce::Component& component, juce::Point<float> at, juce::ModifierKeys mods)
    {
        const auto now = juce::Time::getCurrentTime();
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at, mods, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                 &component, &component, now, at, now, 1, false);
    }

    /** A left click: press and release at the point (inside the component unless told otherwise). */
    static void leftClick (juce::Component& component, juce::Point<float> press, juce::Point<float> release)
    {
        const juce::ModifierKeys left (juce::ModifierKeys::leftButtonModifier);
        component.mouseDown (mouseAt (component, press, left));
        component.mouseUp (mouseAt (component, release, left));
    }

    static void leftClick (juce::Component& component)     { leftClick (component, { 5, 5 }, { 6, 6 }); }

    /** The open popup menu's window on the desktop, or null. */
    static juce::Component* findPopupWindow()
    {
        auto& desktop = juce::Desktop::getInstance();

        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* c = desktop.getComponent (i))
                if (c->getName() == "menu" && c->isShowing())
                    return c;

        return nullptr;
    }

    /** The texts of the open popup's items, in order. */
    static juce::StringArray popupItemTexts()
    {
        juce::StringArray texts;

        if (auto* window = findPopupWindow())
            for (auto* child : window->getChildren())
                if (auto* handler = child->getAccessibilityHandler())
                    if (handler->getTitle().isNotEmpty())
                        texts.add (handler->getTitle());

        return texts;
    }

    /** Picks the index-th item of the open popup as the user would (menus take no keys here: the item's
        own press action stands for the mouse). False when there is no such item. */
    static bool pickPopupItem (int index)
    {
        auto* window = findPopupWindow();

        if (window == nullptr)
            return false;

        int i = 0;

        for (auto* child : window->getChildren())
            if (auto* handler = child->getAccessibilityHandler())
                if (handler->getTitle().isNotEmpty() && i++ == index)
                    return handler->getActions().invoke (juce::AccessibilityActionType::press);

        return false;
    }

    /** Paints the widget over an opaque canvas as its window would (background, content, overlay). */
    static juce::Image paintOnCanvas (LegacyWidget& widget)
    {
        auto canvas = makeCanvas (widget.getWidth(), widget.getHeight());
        juce::Graphics g (canvas);
        widget.paint (g);
        widget.paintOverChildren (g);
        return canvas;
    }

    /** Whether two colours agree within a rounding step on each channel. */
    static bool closeColours (juce::Colour a, juce::Colour b)
    {
        return std::abs (a.getRed() - b.getRed()) <= 2 && std::abs (a.getGreen() - b.getGreen()) <= 2
                && std::abs (a.getBlue() - b.getBlue()) <= 2;
    }

    FloxLookAndFeel lookAndFeel;
    LockableRecord* record = nullptr;
    std::vector<zek::Object*> widgets;
};

/** Notes the deletion of the object it watches. */
struct DeletionWatch : zek::View
{
    explicit DeletionWatch (zek::Object& watched)   { attach (watched); }
    bool deleted = false;
    void objectDeleted (zek::Object&) override      { deleted = true; }
};

} // namespace flox::test

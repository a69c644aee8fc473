#pragma once

// Stand-ins for the widgets that later modules lend to the tabs (the empty panel, the menu button,
// the label string and the trigger button), with the variables the tabs set on them by name, a
// fixture that installs their makers for the tests of the tabbed layout and its tab buttons, and
// the look-ups of a tabbed layout's tabs and of a tab's menu entries that other tests share.

#include "Flox/Core/FloxLookAndFeel.h"
#include "Flox/Core/ObjectMenu.h"
#include "Flox/Core/ObjectMenuBuilder.h"
#include "Flox/Core/ObjectValueWidget.h"
#include "Flox/Core/WidgetMakers.h"
#include "Flox/Layout/TabBarButton.h"
#include "Flox/Layout/TabbedLayout.h"
#include "Flox/Layout/Tests/LayoutStackTestSupport.h"
#include "Flox/Utilities/ButtonStyle.h"
#include "Flox/Utilities/TextButtonStyle.h"
#include "Zek/Atomic/Angle.h"
#include "Zek/Standard/ColorWithAlpha.h"
#include "Zek/Standard/StandardEnumerations.h"

namespace flox::test
{

/** The empty panel: a plain widget that shows its caption. */
class TabsTestEmptyPanel : public CompositeWidget
{
};

class TabsTestEmptyPanelClass : public zek::CppClassOf<TabsTestEmptyPanel, TabsTestEmptyPanelClass>
{
public:
    TabsTestEmptyPanelClass() : CppClassOf ({ "CompositeWidget", false }) {}
};

/** The menu button: owns its menu and has a button style. */
class TabsTestMenuButton : public CompositeWidget
{
public:
    TabsTestMenuButton()
    {
        style.setParent (this);
        menu.setParent (this);
        style.set (new TextButtonStyle ("="), false);
    }

    void computeDefaultSize (int& width, int& height) override     { width = height = 16; }

    zek::OwnedPointer<ButtonStyle> style;
    zek::OwnedPointer<ObjectMenu> menu;
};

class TabsTestMenuButtonClass : public zek::CppClassOf<TabsTestMenuButton, TabsTestMenuButtonClass>
{
public:
    TabsTestMenuButtonClass() : CppClassOf ({ "CompositeWidget", false, {},
                                              { ZEK_VARIABLE (TabsTestMenuButton, style, "OwnedPointer(ButtonStyle)", false),
                                                ZEK_VARIABLE (TabsTestMenuButton, menu, "OwnedPointer(ObjectMenu)", false) } }) {}
};

/** The label string: the variables of the real one that the tabs set. */
class TabsTestLabel : public ObjectValueWidget
{
public:
    TabsTestLabel()
    {
        for (auto* member : std::initializer_list<zek::Object*> { &fontSize, &justification, &textRotation, &textColor })
            member->setParent (this);
    }

    void computeDefaultSize (int& width, int& height) override
    {
        auto* text = dynamic_cast<zek::StringObject*> (getTarget());
        width = text != nullptr ? 7 * text->getValue().length() : 0;
        height = 18;
    }

    zek::PositiveInteger fontSize { 12 };
    zek::Justification justification { zek::Justification::middleLeft };
    zek::Angle textRotation;
    zek::ColorWithAlpha textColor;
};

class TabsTestLabelClass : public zek::CppClassOf<TabsTestLabel, TabsTestLabelClass>
{
public:
    TabsTestLabelClass() : CppClassOf ({ "ObjectValueWidget", false, {},
                                         { ZEK_VARIABLE (TabsTestLabel, fontSize, "PositiveInteger", false),
                                           ZEK_VARIABLE (TabsTestLabel, justification, "Justification", false),
                                           ZEK_VARIABLE (TabsTestLabel, textRotation, "Angle", false),
                                           ZEK_VARIABLE (TabsTestLabel, textColor, "ColorWithAlpha", false) } }) {}
};

/** The trigger button: starts with a text style, which the tabs replace by their image. */
class TabsTestTriggerButton : public ObjectValueWidget
{
public:
    TabsTestTriggerButton()
    {
        style.setParent (this);
        style.set (new TextButtonStyle ("x"), false);
    }

    void computeDefaultSize (int& width, int& height) override     { width = height = 19; }

    zek::OwnedPointer<ButtonStyle> style;
};

class TabsTestTriggerButtonClass : public zek::CppClassOf<TabsTestTriggerButton, TabsTestTriggerButtonClass>
{
public:
    TabsTestTriggerButtonClass() : CppClassOf ({ "ObjectValueWidget", false, {},
                                                 { ZEK_VARIABLE (TabsTestTriggerButton, style, "OwnedPointer(ButtonStyle)", false) } }) {}
};

class TabsTestLibrary : public zek::Library
{
public:
    TabsTestLibrary()
    {
        addClass<TabsTestEmptyPanelClass> ("TabsTestEmptyPanel");
        addClass<TabsTestMenuButtonClass> ("TabsTestMenuButton");
        addClass<TabsTestLabelClass> ("TabsTestLabel");
        addClass<TabsTestTriggerButtonClass> ("TabsTestTriggerButton");
    }

    juce::String getLibraryName() const override    { return "TabsTests"; }
};

//==============================================================================
/** The tab button at index of the layout's tab bar; null without a bar or such a tab. */
inline TabBarButton* tab (TabbedLayout& layout, int index)
{
    auto* bar = layout.getTabBar();
    return bar != nullptr ? dynamic_cast<TabBarButton*> (bar->getTabButton (index)) : nullptr;
}

/** The captions of the tabs, in order. */
inline juce::StringArray tabLabels (TabbedLayout& layout)
{
    juce::StringArray labels;

    for (int i = 0; auto* button = tab (layout, i); ++i)
        labels.add (button->label.getValue());

    return labels;
}

/** The captions of the entries a tab's menu offers now (separators left out). */
inline juce::StringArray tabMenuEntries (TabBarButton& button)
{
    auto* menu = button.createTabMenu();
    menu->addReference();
    juce::StringArray entries;

    {
        ObjectMenuBuilder builder;
        builder.fillMenu (*menu);

        for (juce::PopupMenu::MenuItemIterator it (builder.getRootPopup()); it.next();)
            if (! it.getItem().isSeparator)
                entries.add (it.getItem().text);
    }

    menu->releaseReference();
    return entries;
}

//==============================================================================
/** The stack fixture with the stand-in makers installed (each test may remove some). */
class TabsTest : public StackTest
{
protected:
    TabsTest()
    {
        zek::TopLevelLibrary::getInstance()->addLibrary (std::make_unique<TabsTestLibrary>());
        emptyPanelWidgetMaker.install (&makeEmptyPanel);
        ownedMenuWidgetMaker.install (&makeMenuButton);
        labelStringWidgetMaker.install (&makeLabel);
        triggerWidgetMaker.install (&makeTriggerButton);
    }

    ~TabsTest() override
    {
        juce::ModifierKeys::currentModifiers = juce::ModifierKeys();
        holders.clear();
        emptyPanelWidgetMaker.remove (&makeEmptyPanel);
        ownedMenuWidgetMaker.remove (&makeMenuButton);
        labelStringWidgetMaker.remove (&makeLabel);
        triggerWidgetMaker.remove (&makeTriggerButton);

        if (auto* topLevel = zek::TopLevelLibrary::getInstanceWithoutCreating())
        {
            topLevel->resetDefaultObjects();
            topLevel->removeLibrary ("TabsTests");
        }
    }

    static Widget* makeEmptyPanel (const juce::String& caption)
    {
        auto* panel = createWidgetByClassName ("TabsTestEmptyPanel", nullptr);
        panel->caption.setValue (caption);
        return panel;
    }

    static Widget* makeMenuButton (ObjectMenu* menu)
    {
        auto* button = dynamic_cast<TabsTestMenuButton*> (createWidgetByClassName ("TabsTestMenuButton", nullptr));
        button->menu.set (menu, false);
        return button;
    }

    static ObjectValueWidget* makeLabel (zek::Object* target, zek::Object* owner)
    {
        auto* label = dynamic_cast<ObjectValueWidget*> (createWidgetByClassName ("TabsTestLabel", owner));
        label->setTarget (target, false);
        return label;
    }

    static ObjectValueWidget* makeTriggerButton (zek::Object* trigger, zek::Object* owner)
    {
        auto* button = dynamic_cast<ObjectValueWidget*> (createWidgetByClassName ("TabsTestTriggerButton", owner));
        button->setTarget (trigger, false);
        return button;
    }

    /** A tabbed layout made through its class, 400 x 300, with children of these captions, initialized. */
    TabbedLayout* tabbed (const std::vector<juce::String>& captions)
    {
        auto* layout = make<TabbedLayout> ("TabbedLayout");

        for (auto& text : captions)
        {
            auto* child = block (StackLayout::vertical, 50);
            child->caption.setValue (text);
            layout->addWidget (child, true);
        }

        layout->setBounds (0, 0, 400, 300);
        layout->initialize();
        return layout;
    }
};

} // namespace flox::test

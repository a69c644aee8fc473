#pragma once

#include "Flox/Core/CompositeWidget.h"
#include "Flox/Core/LabelPosition.h"
#include "Flox/Core/StackLayout.h"
#include "Zek/Core/Hook.h"

namespace flox
{

class LabelLayout;
class ObjectCommand;
class ObjectMenu;
class Toolbar;

//==============================================================================
/**
    A strip of small widgets that editors put above or below their content: command buttons, menu
    buttons, the widgets of objects, separators and spacers, one after the other in a horizontal
    stack. Items that carry a text label are wrapped in a LabelLayout whose label sits at the
    toolbar's label position.

    Its one variable after those of LegacyWidget is stack (OwnedPointer(StackLayout), read-only): a
    horizontal stack with margin 4 that is no drop target and has no background of its own; the
    toolbar's own background is a uniform dark grey (brightness 0.15). The label position is not a
    variable: it is not saved.

    The toolbar owns its stack, the stack owns the items; items are only appended, and clear() is the
    only way to take them out. Message thread only.
*/
class Toolbar : public CompositeWidget
{
public:
    /** Where labels go, as the label layout's position: top 0, left 1, bottom 2, right 3. */
    enum : int { top = LabelPosition::top, left = LabelPosition::left,
                 bottom = LabelPosition::bottom, right = LabelPosition::right };

    /** A toolbar whose labels go at labelPosition (held to top..right); the class makes one with
        bottom. */
    explicit Toolbar (int labelPosition = bottom);
    ~Toolbar() override;

    //==============================================================================
    /** Appends a button for command, labelled with the command's short description. commandId is the
        application command number kept by the button (0 for none); with ownsCommand the button
        deletes the command when it goes. Null does nothing. */
    void addCommand (ObjectCommand* command, int commandId, bool ownsCommand);
    /** addCommand (command, 0, true): the button owns the command. */
    void addCommand (ObjectCommand* command);
    /** Appends the button of the current UI service's command of that application command number
        (not owned by the button); nothing when the service has no such command. */
    void addCommandById (int commandId);
    /** Appends the toolbar widget of target (createToolbarWidget) and returns it (null when no widget
        can be made for target). The caption is, with useCaption, caption or, when that is empty,
        the target's name; without useCaption there is none. */
    Widget* addObject (zek::Object* target, const juce::String& caption, bool useCaption);
    /** Appends a button that owns menu and opens it. Labelled: with the menu's name as label.
        Unlabelled: the button draws its button background. Null does nothing. */
    void addMenu (ObjectMenu* menu, bool labelled);
    /** Appends a ToolbarSeparator. */
    void addSeparator();
    /** Appends a SpacerWidget that takes the free length of the toolbar (shared with other spacers). */
    void addSpacer();
    /** Deinitializes and deletes every item. */
    void clear();

    /** Stores the position and moves the label of every labelled item there; items added without
        a label stay as they are. */
    void setLabelPosition (int position);
    int getLabelPosition() const noexcept   { return labelPosition; }
    /** The stack's orientation (StackLayout::horizontal or vertical). */
    void setOrientation (int orientation);

    //==============================================================================
    /** The widget an object gets in the toolbar: the look-and-feel's toolbar widget for target
        (else its default value widget). A button-like widget (one with a "style" variable) becomes
        an icon button when the variable that target is in its parent has an icon, else a text
        button showing caption. Any other widget is wrapped, when caption is not empty, in a label
        layout at the toolbar's label position, at least 120 pixels wide (the caption's width in a
        12-pixel plain font plus 15 when more); the toolbar keeps that width once the label layout
        is shown. Null when no widget can be made. */
    virtual Widget* createToolbarWidget (zek::Object* target, const juce::String& caption);

    //==============================================================================
    /** The stack's default size through its layout options; 0 x 0 without a stack. */
    void computeDefaultSize (int& width, int& height) override;
    void initializeContent() override;
    void deinitializeContent() override;
    /** The stack takes the whole component. */
    void resized() override;

    zek::OwnedPointer<StackLayout> stack;

    //==============================================================================
    /** The current UI service's command for an application command number, or null. The
        application library installs it (the service lives in a later module). */
    static inline zek::Hook<ObjectCommand* (int commandId)> currentServiceCommand;

    /** The text a toolbar labels a command with: the text of its "name" variable when it has a
        non-empty one, else its class attribute "shortDescription", else its object name. */
    static juce::String getCommandShortDescription (ObjectCommand& command);

private:
    /** Wraps content in a label layout at the label position (top margin 4, font size 13, label
        height 18). */
    LabelLayout* label (Widget* content, const juce::String& text);
    /** Appends widget to the stack with notification. */
    void append (Widget* widget);
    /** Gives the initialised label layouts of objects back the width createToolbarWidget chose:
        a label layout sizes its label to its caption when it is initialised, and toolbar labels
        line up at 120 pixels. */
    void keepObjectLabelWidths();

    int labelPosition;
};

/** The meta-class "Toolbar": base "LegacyWidget"; one variable, stack (read-only). Its instances put
    labels at the bottom. */
class ToolbarClass : public zek::CppClassOf<Toolbar, ToolbarClass>
{
public:
    ToolbarClass();
};

//==============================================================================
/** What a value widget implements to provide a toolbar (see addToolbarFromFactory). Not reflected. */
class ToolbarFactory
{
public:
    virtual ~ToolbarFactory() = default;

    /** Adds the items to toolbar; may set owner to the object that is to be the toolbar's parent
        (owner starts as null). */
    virtual void fillToolbar (Toolbar& toolbar, zek::Object*& owner) = 0;
};

/** When valueWidget is a ToolbarFactory: a new toolbar (labels at the bottom), filled by it, appended
    to layout with notification, and then given the owner the factory named (if any) as its parent;
    the toolbar stays a child widget of layout. Nothing for any other widget. Returns the toolbar, or
    null. */
Toolbar* addToolbarFromFactory (Widget& valueWidget, VectorLayout& layout);

} // namespace flox

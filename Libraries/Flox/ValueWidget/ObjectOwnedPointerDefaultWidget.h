#pragma once

#include "Flox/Utilities/TreeStructuredComboBoxBasedValueWidget.h"
#include "Zek/Core/Hook.h"

#include <vector>

namespace zek
{
class TransactionScope;
}

namespace flox
{

/** Asked before a choice made in a widget replaces the object an owned pointer holds (widget, the
    object held now, its replacement, the transaction under way); false keeps the held object and
    the replacement is discarded. The UI service's library may install it; without it every
    replacement goes ahead. */
inline zek::Hook<bool (Widget* widget, zek::Object* previous, zek::Object* replacement, zek::TransactionScope* transaction)>
    canReplacePointedObjectHook;

//==============================================================================
/**
    The default editor of an owned pointer: a drop-down list of the classes the pointer may hold.
    Picking one replaces the held object with a new object of that class, converted from the old one
    where the object model can; the empty entry, when there is one, empties the pointer.

    Item IDs: 1 is the empty entry, present only when the pointer's "textWhenEmpty" (its declaration's,
    else its class's) is not empty; 2 + i is offered class i. The offered classes are collected when
    the widget is initialized (and again when its target is repointed), from the library tree in its
    order: concrete classes of the pointer's target class, "creatableInteractively" not false, whose
    "requiresAncestorOfClass" (when given) names a class of one of the pointer's ancestors, and not
    excluded by the declaration's "excludeClass" (a class of the target class, or a list of them:
    it and its subclasses are left out). They are sorted by their text: the class expression when
    the target class is Object, else the friendly name; of two classes with the same text, the later
    one in the library order stays.

    The box shows the held object's class text, else the empty entry's text, else "< None >"; the
    shown text is set without notification, so showing the value never picks anything. A pick is one
    undoable step: "Reset <name>" for the empty entry, "Convert <name> to <text>" for a class, or
    "Set <name> to <text>" around the conversion of the corresponding pointer of every selected
    object when the widget edits through a selection of several. Message thread only.
*/
class ObjectOwnedPointerDefaultWidget : public TreeStructuredComboBoxBasedValueWidget<zek::ObjectOwnedPointer>
{
public:
    ObjectOwnedPointerDefaultWidget();
    ~ObjectOwnedPointerDefaultWidget() override;

    //==============================================================================
    /** Appends the offered classes to list in the library order and sets sort (always set here). */
    virtual void collectClasses (std::vector<zek::Class*>& list, bool& sort);
    /** The class expression when the pointer's target class is Object itself, else the friendly name. */
    virtual juce::String getClassText (zek::Class& cls);
    /** Whether the item of cls (null: the empty entry) can be picked; always true here. */
    virtual bool isClassEnabled (zek::Class* cls);

    /** Whether pointer may be given an object of cls from this widget (see the class comment). */
    static bool isClassOffered (zek::ObjectOwnedPointer& pointer, zek::Class& cls);

    /** The classes behind items 2 and up, their texts and annotations, while initialized. */
    const std::vector<zek::Class*>& getOfferedClasses() const noexcept    { return classes; }
    const juce::StringArray& getItemTexts() const noexcept                 { return texts; }
    const juce::StringArray& getItemAnnotations() const noexcept           { return annotations; }

    //==============================================================================
    /** Gives pointer a new object of cls, labelled label in the step's name, through the widget's
        accessor: every corresponding pointer of a selection of several in one step. */
    void setPointedClass (zek::ObjectOwnedPointer& pointer, zek::Class& cls, const juce::String& label);
    /** Replaces the held object with one of cls, converted from it where possible, in one step
        "Convert <name> to <label>". */
    static void convertPointedObject (zek::ObjectOwnedPointer& pointer, zek::Class& cls, const juce::String& label,
                                      Widget* widget);
    /** Installs replacement (counted at 0) in pointer unless canReplacePointedObjectHook refuses it,
        in which case replacement is destroyed. */
    static void replacePointedObject (zek::ObjectOwnedPointer& pointer, zek::Object* replacement, Widget* widget,
                                      zek::TransactionScope* transaction);

    //==============================================================================
    /** Collects the offered classes, then makes the box and fills it. */
    void initializeContent() override;
    /** The box and the lists go. */
    void deinitializeContent() override;
    /** Adds the items on the box's first fill (later ones only refresh their enablement), selects the
        held object's item and shows its text. Nothing without a box or a target. */
    void refreshItems() override;
    /** The pick: see the class comment. Nothing while showing, without a target or without a pick. */
    void comboBoxChanged (juce::ComboBox* comboBox) override;
    /** A repointed target, while shown: its classes are collected and the box filled afresh. */
    void updateTarget() override;
    /** A right-button release on the widget itself (the box lets clicks through while the target is
        read-only) shows the target's default menu. */
    void mouseUp (const juce::MouseEvent& event) override;

private:
    std::vector<zek::Class*> classes;
    juce::StringArray texts, annotations;
    bool refreshing = false;

    void collectItems();
    void clearItems();
};

/** The meta-class "ObjectOwnedPointerDefaultWidget": base "ValueWidget(ObjectOwnedPointer)", concrete;
    variables prefixSeparators (String, "/") and italic (Boolean). */
class ObjectOwnedPointerDefaultWidgetClass
    : public zek::CppClassOf<ObjectOwnedPointerDefaultWidget, ObjectOwnedPointerDefaultWidgetClass>
{
public:
    ObjectOwnedPointerDefaultWidgetClass();
};

} // namespace flox

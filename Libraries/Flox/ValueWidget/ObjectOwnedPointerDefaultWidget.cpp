/*
 * Turns a drop-down list of classes into edits of an owned pointer. collectItems fills three
 * parallel lists (classes, texts, annotations), and refreshItems copies them into the box. A pick
 * comes back through comboBoxChanged, which empties the pointer or hands the class on to
 * setPointedClass, convertPointedObject and replacePointedObject in turn. The lists must be
 * collected before the box is first filled, because later refreshes add no items. While the
 * refreshing flag is set, notifications from the box are not taken as picks.
 */
#include "Flox/ValueWidget/ObjectOwnedPointerDefaultWidget.h"

#include "Flox/Core/ObjectMenu.h"
#include "Zek/Container/SelectionAccessor.h"
#include "Zek/Core/Accessor.h"
#include "Zek/Core/ClassRegistry.h"
#include "Zek/Core/Library.h"

#include <map>

namespace flox
{

namespace
{
    /** The classes an attribute State names: one class expression or a list of them. */
    std::vector<zek::Class*> classesNamedByOwnedPointerAttribute (const zek::StatePtr& state)
    {
        std::vector<zek::Class*> named;
        auto* registry = zek::ClassRegistry::getInstance();

        // A missing attribute or registry gives an empty list, which callers read as "no class
        // named".
        if (state == nullptr || registry == nullptr)
            return named;

        // Values that are not class expressions, and expressions the registry can't resolve, are
        // skipped without notice. A list nested inside a list is not descended into.
        const auto add = [&] (const zek::StatePtr& value)
        {
            if (value != nullptr && value->getType() == zek::State::Type::classExpression)
                if (auto* cls = registry->resolve (value->getClassExpressionValue()))
                    named.push_back (cls);
        };

        if (state->getType() == zek::State::Type::variables)
        {
            for (int i = 0; i < state->getNumVariables(); ++i)
                add (state->getVariableValue (i));
        }
        else
        {
            add (state);
        }

        return named;
    }

    /** "<verb> <name> to <label>", or "<verb> <name>" without a label. */
    juce::String ownedPointerStepName (const char* verb, zek::Object& pointer, const juce::String& label)
    {
        // With the verb "Set", a pointer named "brush" and the label "Circle" this gives "Set
        // brush to Circle".
        auto name = juce::String (verb) + " " + pointer.getName();
        return label.isEmpty() ? name : name + " to " + label;
    }

    /** Keeps an object counted while it moves from one holder to another. */
    struct OwnedPointerObjectHold
    {
        // The count goes up for the lifetime of the hold and down again at the end of the scope,
        // on early returns too. An object that nobody else has counted by then goes away with the
        // hold, so the holder must not be used to return a bare pointer to it.
        explicit OwnedPointerObjectHold (zek::Object& o) : object (o)   { object.addReference(); }
        ~OwnedPointerObjectHold()                                       { object.releaseReference(); }
        OwnedPointerObjectHold (const OwnedPointerObjectHold&) = delete;
        OwnedPointerObjectHold& operator= (const OwnedPointerObjectHold&) = delete;

        zek::Object& object;
    };
}

//==============================================================================
ObjectOwnedPointerDefaultWidget::ObjectOwnedPointerDefaultWidget() = default;

ObjectOwnedPointerDefaultWidget::~ObjectOwnedPointerDefaultWidget()
{
    clearItems();
}

//==============================================================================
bool ObjectOwnedPointerDefaultWidget::isClassOffered (zek::ObjectOwnedPointer& pointer, zek::Class& cls)
{
    auto* targetClass = pointer.getTargetClass();

    if (targetClass == nullptr || cls.isAbstract() || ! cls.inheritsFrom (targetClass))
        return false;

    if (! cls.getBooleanAttribute ("creatableInteractively", true))
        return false;

    // One matching ancestor is enough, however many classes the attribute names. An attribute that
    // is present but yields no usable class leaves found false, so the class is not offered.
    if (cls.hasAttribute ("requiresAncestorOfClass"))
    {
        bool found = false;

        for (auto* required : cls.getClassValuesAttribute ("requiresAncestorOfClass"))
            if (required != nullptr && pointer.findAncestorOfClass (required) != nullptr)
                found = true;

        if (! found)
            return false;
    }

    if (auto* declaration = pointer.getDeclaration())
        for (auto* excluded : classesNamedByOwnedPointerAttribute (declaration->getAttribute ("excludeClass")))
            if (excluded->inheritsFrom (targetClass) && cls.inheritsFrom (excluded))
                return false;

    return true;
}

void ObjectOwnedPointerDefaultWidget::collectClasses (std::vector<zek::Class*>& list, bool& sort)
{
    // Set before the early return, so the caller gets a defined answer even when there is nothing
    // to list.
    sort = true;
    auto* pointer = getTypedTarget();
    auto* topLevel = zek::TopLevelLibrary::getInstanceWithoutCreating();

    if (pointer == nullptr || topLevel == nullptr)
        return;

    std::vector<zek::Class*> candidates;
    topLevel->collectClasses (pointer->getTargetClass(), true, candidates);

    for (auto* cls : candidates)
        if (isClassOffered (*pointer, *cls))
            list.push_back (cls);
}

juce::String ObjectOwnedPointerDefaultWidget::getClassText (zek::Class& cls)
{
    auto* pointer = getTypedTarget();

    if (pointer != nullptr && pointer->getTargetClass() == zek::findClass ("Object"))
        return cls.getClassExpressionText();

    return cls.getName();
}

bool ObjectOwnedPointerDefaultWidget::isClassEnabled (zek::Class*)
{
    return true;
}

//==============================================================================
void ObjectOwnedPointerDefaultWidget::clearItems()
{
    classes.clear();
    texts.clear();
    annotations.clear();
}

void ObjectOwnedPointerDefaultWidget::collectItems()
{
    clearItems();

    if (! hasTarget())
        return;

    std::vector<zek::Class*> collected;
    bool sort = false;
    collectClasses (collected, sort);

    // Reached when an override of collectClasses clears sort. The collected order is kept, and
    // classes with equal texts stay separate entries, unlike in the map below.
    if (! sort)
    {
        for (auto* cls : collected)
        {
            classes.push_back (cls);
            texts.add (cls->getName());
            annotations.add (cls->getStringAttribute ("annotation", {}));
        }

        return;
    }

    // Ordered by text; of equal texts the later class in the library order stays.
    std::map<juce::String, zek::Class*> byText;

    for (auto* cls : collected)
        byText[getClassText (*cls)] = cls;

    // The three lists grow together, one element each per class, because refreshItems and
    // comboBoxChanged use the same index for all of them.
    for (auto& [text, cls] : byText)
    {
        classes.push_back (cls);
        texts.add (text);
        annotations.add (cls->getStringAttribute ("annotation", {}));
    }
}

void ObjectOwnedPointerDefaultWidget::initializeContent()
{
    // Collected first: the fill in refreshItems adds whatever the lists hold at that moment, and a
    // later refresh would not add what was missing.
    collectItems();
    TreeStructuredComboBoxBasedValueWidget::initializeContent();
    refreshItems();
}

void ObjectOwnedPointerDefaultWidget::deinitializeContent()
{
    TreeStructuredComboBoxBasedValueWidget::deinitializeContent();
    clearItems();
}

void ObjectOwnedPointerDefaultWidget::updateTarget()
{
    TreeStructuredComboBoxBasedValueWidget::updateTarget();

    if (! isInitialized())
        return;

    // Another pointer may offer other classes: the box is filled again for it.
    collectItems();

    // An empty box is what makes refreshItems add items again. If the old entries stayed, it would
    // only update their enabled state, and their IDs would point into the newly collected lists.
    if (auto* box = getContentComponent())
    {
        const juce::ScopedValueSetter<bool> showing (refreshing, true);
        box->clear (juce::dontSendNotification);
    }

    refreshItems();
}

//==============================================================================
void ObjectOwnedPointerDefaultWidget::refreshItems()
{
    auto* box = getContentComponent();
    auto* pointer = getTypedTarget();

    if (box == nullptr || pointer == nullptr)
        return;

    // Showing the value picks nothing: the box's notifications below are not choices.
    const juce::ScopedValueSetter<bool> showing (refreshing, true);

    auto* held = pointer->get();
    // Read once, before anything is added. Asking again in the loop below would find the empty
    // entry already in the box and skip all the classes.
    const bool firstFill = box->getNumItems() == 0;
    auto* pointerClass = pointer->getClass();
    // The declaration is passed along so that its own "textWhenEmpty" takes precedence over the
    // one of the pointer's class.
    const auto emptyText = pointerClass != nullptr
                               ? pointerClass->getStringAttribute (pointer->getDeclaration(), "textWhenEmpty", {})
                               : juce::String();

    if (emptyText.isNotEmpty())
    {
        if (firstFill)
            box->addItem (emptyText, 1);

        box->setItemEnabled (1, isClassEnabled (nullptr));

        if (held == nullptr)
            box->setSelectedId (1, juce::dontSendNotification);
    }

    auto* heldClass = held != nullptr ? held->getClass() : nullptr;

    for (size_t i = 0; i < classes.size(); ++i)
    {
        // ID 0 means "nothing selected" to a JUCE combo box and 1 is kept for the empty entry, so
        // classes start at 2 even when there is no empty entry. Three classes get the IDs 2, 3 and
        // 4.
        const int id = (int) i + 2;

        if (firstFill)
            box->addItem (texts[(int) i], id, annotations[(int) i], {});

        box->setItemEnabled (id, isClassEnabled (classes[i]));

        // Compared for the exact class: an object of a subclass of an offered class does not
        // select that class's item. Its own text is still shown by the setText call at the end.
        if (heldClass != nullptr && classes[i] == heldClass)
            box->setSelectedId (id, juce::dontSendNotification);
    }

    juce::String shown ("< None >");

    if (heldClass != nullptr)
        shown = getClassText (*heldClass);
    else if (emptyText.isNotEmpty())
        shown = emptyText;

    // Without notification: an item of the same text becomes the selection, but is not a choice.
    box->setText (shown, juce::dontSendNotification);
}

void ObjectOwnedPointerDefaultWidget::comboBoxChanged (juce::ComboBox* comboBox)
{
    auto* box = getContentComponent();
    auto* pointer = getTypedTarget();

    if (refreshing || ! isInitialized() || box == nullptr || comboBox != box || pointer == nullptr)
        return;

    const int id = box->getSelectedId();

    // JUCE reports 0 when the box's text belongs to no item, as with "< None >" or the text of a
    // class that is not offered.
    if (id <= 0)
        return;

    if (id == 1)
    {
        const zek::TransactionScope transaction ("Reset " + pointer->getName(), *pointer);
        pointer->set (nullptr, true);
        return;
    }

    // The reverse of the numbering in refreshItems: ID 4 gives index 2, the third class. IDs 0 and
    // 1 have been dealt with above, so the subtraction can't wrap around.
    const auto index = (size_t) (id - 2);

    if (index >= classes.size())
        return;

    // Copies: the change refreshes the box.
    auto* cls = classes[index];
    const auto label = texts[(int) index];
    setPointedClass (*pointer, *cls, label);

    // A refused replacement changes nothing, so nothing else puts the held object's text back.
    refreshItems();
}

//==============================================================================
void ObjectOwnedPointerDefaultWidget::setPointedClass (zek::ObjectOwnedPointer& pointer, zek::Class& cls,
                                                       const juce::String& label)
{
    if (auto* selectionAccessor = dynamic_cast<zek::SelectionAccessor*> (getAccessor()))
    {
        const auto items = selectionAccessor->getItems (pointer);

        // With fewer than two items the plain path below does the work and the step is named
        // "Convert" instead of "Set".
        if (items.size() >= 2)
        {
            // All the weak pointers are taken before the first conversion, because replacing one
            // object may delete others in the selection. A pointer that has gone by its turn reads
            // as null, fails the cast and is passed over.
            std::vector<std::unique_ptr<zek::ObjectWeakPointer>> pointers;

            for (auto* item : items)
                if (dynamic_cast<zek::ObjectOwnedPointer*> (item) != nullptr)
                    pointers.push_back (std::make_unique<zek::ObjectWeakPointer> (item));

            // Encloses the transactions that convertPointedObject opens for the single pointers,
            // so that the whole selection is undone in one step.
            const zek::TransactionScope transaction (ownedPointerStepName ("Set", pointer, label), pointer);

            // Each converted by its weak pointer: one conversion may not leave another pointer behind.
            for (auto& watched : pointers)
                if (auto* each = dynamic_cast<zek::ObjectOwnedPointer*> (watched->get()))
                    convertPointedObject (*each, cls, label, this);

            return;
        }
    }

    convertPointedObject (pointer, cls, label, this);
}

void ObjectOwnedPointerDefaultWidget::convertPointedObject (zek::ObjectOwnedPointer& pointer, zek::Class& cls,
                                                            const juce::String& label, Widget* widget)
{
    zek::TransactionScope transaction (ownedPointerStepName ("Convert", pointer, label), pointer);
    auto* held = pointer.get();
    auto* heldClass = held != nullptr ? held->getClass() : nullptr;

    // First attempt: let the pointer itself convert into a temporary pointer for cls. It is tried
    // when the held object is of cls itself or of a class not derived from cls. If a Circle is
    // held and its base Shape is picked, this is skipped and a new Shape is made below.
    if (heldClass != nullptr && (heldClass == &cls || ! heldClass->inheritsFrom (&cls)))
    {
        auto* pointerClass = zek::getOwnedPointerClass (&cls);

        if (pointerClass != nullptr && pointer.isConvertibleToClass (pointerClass))
        {
            if (auto* temporary = dynamic_cast<zek::ObjectOwnedPointer*> (pointerClass->createObject (pointer.getParent())))
            {
                const OwnedPointerObjectHold holdTemporary (*temporary);

                // A conversion that leaves the temporary empty falls back to a new object below:
                // it must not empty the pointer.
                if (pointer.convertTo (*temporary))
                {
                    // release takes the object out of the temporary pointer, so that it survives
                    // when holdTemporary lets that pointer go at the end of the block.
                    if (auto* converted = temporary->release())
                    {
                        replacePointedObject (pointer, converted, widget, &transaction);
                        return;
                    }
                }
            }
        }
    }

    // Second way: a new object, which takes over what the held one can convert. If none can be
    // created, the pointer keeps what it holds.
    auto* replacement = cls.createObject (&pointer);

    if (replacement == nullptr)
        return;

    // The result is not checked: the replacement is installed whether or not the held object's
    // conversion succeeds.
    if (held != nullptr && held->isConvertibleToClass (&cls))
        held->convertTo (*replacement);

    replacePointedObject (pointer, replacement, widget, &transaction);
}

void ObjectOwnedPointerDefaultWidget::replacePointedObject (zek::ObjectOwnedPointer& pointer, zek::Object* replacement,
                                                            Widget* widget, zek::TransactionScope* transaction)
{
    if (replacement == nullptr)
        return;

    // The replacement arrives with a count of 0. The hold keeps it alive while the hook runs and,
    // if the hook refuses, destroys it on return. Once pointer.set has taken it, releasing the
    // hold leaves the pointer's own count.
    const OwnedPointerObjectHold hold (*replacement);

    // The hook is asked only when an object would be displaced; filling an empty pointer needs no
    // consent.
    if (auto* previous = pointer.get())
    {
        // The parent is set before the hook runs, so the hook sees the replacement in the place it
        // is about to take.
        replacement->setParent (&pointer);

        if (! canReplacePointedObjectHook.callOr (true, widget, previous, replacement, transaction))
            return;
    }

    pointer.set (replacement, true);
}

//==============================================================================
void ObjectOwnedPointerDefaultWidget::mouseUp (const juce::MouseEvent& event)
{
    // JUCE still includes the released button in the modifiers of a mouseUp event, so this test
    // works on release.
    if (event.mods.isRightButtonDown() && hasTarget())
    {
        showPopupMenu (createDefaultMenu (getTarget(), this), this, event.getScreenX(), event.getScreenY());
        return;
    }

    TreeStructuredComboBoxBasedValueWidget::mouseUp (event);
}

//==============================================================================
ObjectOwnedPointerDefaultWidgetClass::ObjectOwnedPointerDefaultWidgetClass()
    : CppClassOf ({ "ValueWidget(ObjectOwnedPointer)", false, {},
                    { ZEK_VARIABLE (ObjectOwnedPointerDefaultWidget, prefixSeparators, "String", false, { { "default", "\"/\"" } }),
                      ZEK_VARIABLE (ObjectOwnedPointerDefaultWidget, italic, "Boolean", false) } })
{
}

} // namespace flox

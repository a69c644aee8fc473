#pragma once

#include "Flox/Core/StackLayout.h"
#include "Flox/Layout/ButtonPopupLayout.h"
#include "Flox/ValueWidget/DesignedObjectValueWidget.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

namespace flox
{

//==============================================================================
/**
    A designed widget: a button showing the current choice (its caption "Shape" until a target names
    it) which opens, above itself, a popup of three columns that subclasses or descriptions fill with
    choices. The description is the file "ThreeColumnsPopupSelector.flox" of this folder, compiled in
    as the class attribute "floxSourceCode" (its path in "floxSourceCodeOrigin").

    Variables, set by the description from the identifiers of the built widgets: mainButton
    (WeakPointer(ButtonPopupLayout)), left, center and right (WeakPointer(StackLayout), the columns).

    The button follows the target's editability: while the target is not editable (or there is none)
    it takes no clicks and no focus, is drawn down, and its popup content is hidden. Resizing the
    selector fixes the popup content's width to the selector's, so that the popup is exactly as wide.
    Message thread only.
*/
class ThreeColumnsPopupSelector : public DesignedObjectValueWidget
{
public:
    ThreeColumnsPopupSelector();
    ~ThreeColumnsPopupSelector() override;

    zek::WeakPointer<ButtonPopupLayout> mainButton;
    zek::WeakPointer<StackLayout> left;
    zek::WeakPointer<StackLayout> center;
    zek::WeakPointer<StackLayout> right;

    /** The main button's caption: the target's name when there is a target, else "". */
    virtual juce::String getButtonCaption();

    void initializeContent() override;
    void targetChanged() override;
    void editabilityChanged (bool editable) override;
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;
    void resized() override;
};

/** The meta-class "ThreeColumnsPopupSelector": base "DesignedObjectValueWidget"; the four weak
    pointers; the attributes "floxSourceCode" and "floxSourceCodeOrigin". */
class ThreeColumnsPopupSelectorClass : public zek::CppClassOf<ThreeColumnsPopupSelector, ThreeColumnsPopupSelectorClass>
{
public:
    ThreeColumnsPopupSelectorClass();
};

} // namespace flox

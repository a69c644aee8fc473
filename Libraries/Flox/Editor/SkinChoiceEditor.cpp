/*
 * Edits the named skin by showing the skin configuration in a variables editor and passing load,
 * save and erase to SkinServiceHooks. A new name in the target reaches targetChanged, which loads
 * that skin into the configuration. The editor observes the configuration as a view, so later
 * edits reach objectChanged and set the modified flag. Loading and saving change the configuration
 * as well, so the flag is cleared after those calls, not before. deinitializeContent uses the flag
 * to decide whether to ask about saving.
 */
#include "Flox/Editor/SkinChoiceEditor.h"

#include "Flox/Core/SkinConfiguration.h"
#include "Flox/Core/StackLayout.h"
#include "Flox/Editor/SkinServiceHooks.h"
#include "Flox/Editor/VariablesEditor.h"
#include "Flox/Static/LabelWidget.h"
#include "Flox/Utilities/SpacerWidget.h"

namespace flox
{

SkinChoiceEditor::SkinChoiceEditor()
{
    save.setParent (this);
    erase.setParent (this);
}

SkinChoiceEditor::~SkinChoiceEditor()
{
    // Covers an editor destroyed while still observing. After deinitializeContent the pointer is
    // null, so the view is not detached twice.
    if (auto* configuration = observedConfiguration.get())
        zek::View::detach (*configuration);
}

VariablesEditor* SkinChoiceEditor::getVariablesEditor() const
{
    return const_cast<zek::WeakPointer<VariablesEditor>&> (variablesEditor).get();
}

SkinConfiguration* SkinChoiceEditor::getSkinConfiguration()
{
    // Null when the hook is not installed; callers must handle that.
    return SkinServiceHooks::configuration.callOr (nullptr);
}

juce::String SkinChoiceEditor::getChosenName()
{
    auto* target = getTypedTarget();
    return target != nullptr ? target->getValue() : juce::String();
}

//==============================================================================
void SkinChoiceEditor::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    // This check also covers the target access in the erase branch. Before initialization the
    // triggers only reach the base.
    if (isInitialized() && hasTarget())
    {
        if (&variable == &save)
        {
            // The save renames the configuration, which reads as an edit: the flag is cleared after.
            if (SkinServiceHooks::saveSkin.callOr (false, getChosenName()))
                modified = false;
        }
        else if (&variable == &erase)
        {
            // The choice moves to "Default" only after a successful erase; if it fails or is
            // refused, the name stays as it was.
            if (SkinServiceHooks::eraseSkin.callOr (false, getChosenName()))
                getTypedTarget()->setValue (defaultSkinName, zek::Notify::yes);
        }
    }

    WidgetBasedValueWidget::variableChanged (variable, changedObject);
}

bool SkinChoiceEditor::isVariableEditable (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const
{
    if (&variable != &save && &variable != &erase)
        return WidgetBasedValueWidget::isVariableEditable (variable, declarator);

    auto& self = const_cast<SkinChoiceEditor&> (*this);
    auto* target = self.getTypedTarget();

    if (target == nullptr)
        return false;

    // The answer depends on the chosen name, so it has to be worked out again when the target
    // changes.
    declarator.declareDependency (*target);
    const auto name = target->getValue();

    // The name need not belong to an existing skin: typing a new one enables save, which is how a
    // skin is created.
    if (&variable == &save)
        return name != defaultSkinName;

    // The store is asked only for names other than "Default", and without an installed hook erase
    // stays disabled.
    return name != defaultSkinName && SkinServiceHooks::canEraseSkin.callOr (false, name);
}

void SkinChoiceEditor::initializeContent()
{
    modified = false;
    auto* target = getTypedTarget();

    // May be null, in which case the header holds only its label.
    auto* dropDown = createDefaultValueWidget (target, nullptr);

    if (dropDown != nullptr)
        dropDown->layoutOptions.stretchInParentHorizontal.setValue (true);

    std::vector<Widget*> headerWidgets { new LabelWidget ("Current Skin:") };

    if (dropDown != nullptr)
        headerWidgets.push_back (dropDown);

    widget.headerTool.set (StackLayout::create (StackLayout::horizontal, 2, headerWidgets), true);
    widget.headerToolHeight.setValue (22);

    auto* configuration = getSkinConfiguration();
    // Created even without a configuration; it then has no target and the rest of the layout stays
    // the same.
    auto* editor = new VariablesEditor();

    if (configuration != nullptr)
        editor->setTarget (configuration, false);

    // Only a weak pointer: the editor belongs to the layout built below.
    variablesEditor.set (editor, false);

    widget.content.set (StackLayout::create (StackLayout::vertical, 2,
                                             { new LabelWidget ("Directly write a skin name in the dropdown above to save the skin as a new one."),
                                               new LabelWidget ("otherwise, select a skin to apply it or edit it. You can edit any skin except for \"Default\"."),
                                               new SpacerWidget (12),
                                               editor }),
                        true);

    // An editor initialized again for another configuration must stop observing the old one, or
    // edits there would still reach it.
    if (auto* old = observedConfiguration.get(); old != nullptr && old != configuration)
        zek::View::detach (*old);

    observedConfiguration.set (configuration, false);

    if (configuration != nullptr)
        zek::View::attach (*configuration, false);

    WidgetBasedValueWidget::initializeContent();
    // Cleared a second time because building the widgets and attaching may have reported changes
    // that are not edits by the user.
    modified = false;
}

void SkinChoiceEditor::deinitializeContent()
{
    // Asked first, while the target and the configuration are still in place: "Yes" needs the
    // chosen name and the edited values, and "No" loads the skin again.
    askToSaveModifications();
    WidgetBasedValueWidget::deinitializeContent();

    if (auto* configuration = observedConfiguration.get())
        zek::View::detach (*configuration);

    observedConfiguration.set (nullptr, false);
}

void SkinChoiceEditor::askToSaveModifications()
{
    // Read once before the question, so the answer applies to the skin the question names even if
    // the target changes meanwhile.
    const auto name = getChosenName();

    if (! modified || ! hasTarget() || name == defaultSkinName)
        return;

    auto& context = zek::getCurrentExecutionContext();
    const zek::ScopedExecutionSection section (context, "Skin Editor");

    if (context.askQuestion ("The skin " + name + " has been edited, do you want to save its modifications?", "Yes", "No", true))
    {
        // A failed save leaves the flag set, so the edits still count as unsaved.
        if (SkinServiceHooks::saveSkin.callOr (false, name))
            modified = false;
    }
    else
    {
        // The edits are dropped: the skin is read again from its file.
        SkinServiceHooks::loadSkin.callOr (false, name);
        modified = false;
    }
}

void SkinChoiceEditor::fillToolbar (Toolbar& toolbar, zek::Object*& owner)
{
    const std::pair<zek::Trigger*, const char*> buttons[] = { { &save, "save" }, { &erase, "erase" } };

    // addObject may give no button; the fixed width is then skipped.
    for (auto& [trigger, name] : buttons)
        if (auto* button = toolbar.addObject (trigger, zek::makeFriendlyName (name, true), true))
            button->layoutOptions.setFixedWidth (30);

    owner = this;
}

void SkinChoiceEditor::objectChanged (zek::Object& viewed, zek::Object& changedObject)
{
    // changedObject is not compared, so a change reported from inside the configuration counts as
    // an edit too.
    if (auto* configuration = observedConfiguration.get(); configuration != nullptr && &viewed == configuration)
        modified = true;

    WidgetBasedValueWidget::objectChanged (viewed, changedObject);
}

void SkinChoiceEditor::targetChanged()
{
    WidgetBasedValueWidget::targetChanged();

    // Without a target there is no name to load, so the configuration and the flag stay untouched.
    if (! hasTarget())
        return;

    SkinServiceHooks::loadSkin.callOr (false, getChosenName());
    // The load itself changes the configuration: what it loaded is not an edit.
    modified = false;
}

//==============================================================================
SkinChoiceEditorClass::SkinChoiceEditorClass()
    : CppClassOf ({ "ValueWidget(SkinChoice)", false, {},
                    { ZEK_VARIABLE (SkinChoiceEditor, widget, "ToolsAndContentLayout", false),
                      ZEK_VARIABLE (SkinChoiceEditor, save, "Trigger", false),
                      ZEK_VARIABLE (SkinChoiceEditor, erase, "Trigger", false) } })
{
}

} // namespace flox

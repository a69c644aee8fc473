#pragma once

#include "Flox/Core/WidgetBasedValueWidget.h"
#include "Flox/Layout/ToolsAndContentLayout.h"
#include "Flox/Menu/Toolbar.h"
#include "Flox/Utilities/SkinChoice.h"
#include "Zek/Atomic/Trigger.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

namespace flox
{

class SkinConfiguration;
class VariablesEditor;

//==============================================================================
/**
    The editor of the skin choice: a drop-down of the skins above the current UI service's skin
    configuration shown in a variables editor. Choosing a skin loads it; typing a new name and
    saving stores the current configuration under that name; erase deletes the chosen skin's file
    (after the store asks) and chooses "Default". The skin "Default" can be neither saved over nor
    erased. As a toolbar factory it offers the buttons "Save" and "Erase".

    The modified flag follows the configuration: set by any change of it, cleared by a load, a
    successful save or the start of initialization. Closing the editor with a modified skin other
    than "Default" asks, in the section "Skin Editor", "The skin <name> has been edited, do you want
    to save its modifications?": "Yes" saves it, "No" loads it again from its file.

    The skin store is reached through SkinServiceHooks, which the Application library installs.
    Message thread only.
*/
class SkinChoiceEditor : public WidgetBasedValueWidget<SkinChoice, ToolsAndContentLayout>,
                         public ToolbarFactory
{
public:
    SkinChoiceEditor();
    ~SkinChoiceEditor() override;

    zek::Trigger save;
    zek::Trigger erase;

    static constexpr const char* defaultSkinName = "Default";

    /** Whether the skin configuration changed since it was last loaded or saved. */
    bool isModified() const noexcept                    { return modified; }
    /** The variables editor of the skin configuration; null while not initialized. */
    VariablesEditor* getVariablesEditor() const;
    /** The skin configuration edited: the current UI service's; null without one. */
    static SkinConfiguration* getSkinConfiguration();

    //==============================================================================
    /** save and erase act (initialized, with a target), then the base behaviour. */
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;
    /** save while the target names a skin other than "Default", erase while the store can erase
        the named skin; both depend on the target. Others: the base. */
    bool isVariableEditable (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const override;
    void initializeContent() override;
    /** The save question, then the layout removed and the configuration no longer observed. */
    void deinitializeContent() override;
    /** "Save" and "Erase", 30 pixels wide; the editor owns the toolbar. */
    void fillToolbar (Toolbar& toolbar, zek::Object*& owner) override;
    /** A change of the skin configuration sets the modified flag; then the base. */
    void objectChanged (zek::Object& viewed, zek::Object& changedObject) override;
    /** Loads the skin the target names; the flag is cleared. */
    void targetChanged() override;

private:
    bool modified = false;
    zek::WeakPointer<VariablesEditor> variablesEditor;
    zek::WeakPointer<SkinConfiguration> observedConfiguration;

    juce::String getChosenName();
    void askToSaveModifications();
};

/** The meta-class "SkinChoiceEditor": base "ValueWidget(SkinChoice)", concrete; variables widget
    (ToolsAndContentLayout), save and erase (Trigger). */
class SkinChoiceEditorClass : public zek::CppClassOf<SkinChoiceEditor, SkinChoiceEditorClass>
{
public:
    SkinChoiceEditorClass();
};

} // namespace flox

#pragma once

#include "Flox/Core/ObjectValueWidget.h"
#include "Zek/Container/ObjectMap.h"

namespace flox
{

//==============================================================================
/**
    A value widget that shows, inside itself, the editor of whatever its target currently is, and
    swaps that editor when the target changes.

    It keeps one editor widget per target value in widgets and, in state, the widget state of the
    editors it left (and of the one shown, when the editor is written), so that coming back to a target
    shows the same widget with what the user left in it, also after the user interface was written and
    read back. A saved state is applied once: the first showing of its target loads it and drops it.

    Keys are detached copies of the target value (Object::clone without parent), compared by value:
    equal targets share one entry, and every weak pointer to one object is one key. Each insertion
    uses a fresh copy, since a map owns its keys.

    A cached widget is a child only while it is current: leaving its target removes (and so
    deinitializes) it, and showing the target again initializes and adds the same instance. A cached
    value widget whose own target is gone or dying is stale: it is discarded with its saved state.

    Message thread only, like every widget.
*/
class ContextualEditor : public ObjectValueWidget
{
public:
    ContextualEditor();
    /** Releases the current key, then the maps (which own the cached widgets and their keys). */
    ~ContextualEditor() override;

    //==============================================================================
    /** Shows the editor of target: see getOrCreateWidget. The widget that was shown leaves the
        children, its state saved under the current key; the new one (when there is one) fills the
        editor. The current key becomes a copy of target, also when no widget is found for it.
        Nothing changes when the widget found is the one shown. */
    void showEditorFor (zek::Object& target);

    /** The widget of target: the cached one when it can be reused (initialized again), else a new one
        from createWidgetForTarget (entered in widgets and initialized); a saved state of target is
        then loaded into it (errors to the calling thread's execution context) and dropped in any
        case. Null when no widget is made for target. */
    Widget* getOrCreateWidget (zek::Object& target);

    /** Gives the child the editor's whole area when the editor has one (both sizes positive): new
        bounds when they differ, else its component is laid out again. */
    void fitWidget (Widget& child);

    /** Puts widget in the cache under a fresh copy of target (replacing, with notification), then
        runs targetChanged(). */
    void setWidgetForTarget (const zek::Object& target, Widget* widget);

    /** The widget shown now, or null. */
    Widget* getCurrentWidget()                  { return currentWidget.get(); }
    /** The copy of the target whose editor is shown (null before the first switch). */
    zek::Object* getCurrentKey() const noexcept { return currentKey; }

    //==============================================================================
    /** The base's children, then the widget shown. */
    void getChildWidgets (std::vector<Widget*>& list) override;
    /** Saves the shown widget's state under the current key, then writes the editor as any widget. */
    void writeState (zek::ObjectExporter& exporter) const override;
    /** The per-target states are written with the entry of the target shown now only: the keys of
        other targets may read alike once written (weak pointers into different spaces of one name
        share their address) and would clash when the state is read back. */
    void writeVariable (zek::ObjectExporter& exporter, int index) const override;
    /** Reads the editor as any widget, then (initialized, with a target) shows the target's editor,
        which applies the state just read. Answers the base's result. */
    bool loadWidget (zek::ObjectImporter& importer) override;
    /** Shows the editor of the target, when there is one. */
    void initializeContent() override;
    /** The shown widget leaves the children (the cache keeps it) and currentWidget is cleared. */
    void deinitializeContent() override;
    /** Initialized, with a target: shows its editor. */
    void targetChanged() override;
    /** Fits the shown widget. */
    void resized() override;

    //==============================================================================
    /** Map({key=Object,value=Widget}), read-only: the editor widgets by target key. */
    zek::ObjectMap widgets;
    /** Map({key=Object,value=State}): the saved widget states by target key. */
    zek::ObjectMap state;
    /** The widget shown now (empty when none), read-only. */
    zek::WeakPointer<Widget> currentWidget;

protected:
    /** Called before the shown widget changes from oldWidget to newWidget (either may be null);
        nothing here. */
    virtual void currentWidgetChanging (Widget* oldWidget, Widget* newWidget);
    /** A new editor widget for target, counted at 0, or null: here the look-and-feel's editor of the
        target itself. */
    virtual Widget* createWidgetForTarget (zek::Object& target);

private:
    zek::Object* currentKey = nullptr;   // counted once by the editor

    /** A detached copy of target, counted at 0, or null when target cannot be copied. */
    static zek::Object* makeKey (const zek::Object& target);
    /** Stores the shown widget's state under the current key (replacing), when both exist. */
    void saveCurrentWidgetState();
    void setCurrentKey (zek::Object* newKey);
    /** Whether a cached widget can be shown again: not a value widget, or one whose target still
        resolves and is not dying. */
    static bool canReuseWidget (Widget& widget);
};

/** The meta-class "ContextualEditor": base "ObjectValueWidget", concrete; creatableInteractively =
    false, handlesNullTarget = true; variables widgets, state and currentWidget. */
class ContextualEditorClass : public zek::CppClassOf<ContextualEditor, ContextualEditorClass>
{
public:
    ContextualEditorClass();
};

} // namespace flox

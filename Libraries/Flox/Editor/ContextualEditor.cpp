/*
 * Shows one editor widget at a time for the current target and keeps the others cached by target
 * value. Initialization, a target change and a finished load all lead to showEditorFor, which gets
 * the widget from getOrCreateWidget and swaps it with the shown one. The maps widgets and state
 * hold the cached editors and their saved states; currentWidget and currentKey describe what is on
 * screen. These two must keep describing the old editor until its state has been saved, so they
 * are updated last.
 */
#include "Flox/Editor/ContextualEditor.h"

#include "Flox/Core/WidgetState.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/StateObject.h"

#include <algorithm>

namespace flox
{

// The three variables are members, not separately created objects, so the constructor makes the
// editor their parent itself.
ContextualEditor::ContextualEditor()
{
    for (auto* variable : std::initializer_list<zek::Object*> { &widgets, &state, &currentWidget })
        variable->setParent (this);

    // Each map takes the class its declaration gives it: the value class decides how entries are read.
    if (auto* cls = zek::findClass ("Map({key=Object,value=Widget})"))
        widgets.setClass (cls);

    if (auto* cls = zek::findClass ("Map({key=Object,value=State})"))
        state.setClass (cls);
}

// The shown widget leaves the children while the cache still holds it; clearing widgets first
// could destroy a widget that is still a child.
ContextualEditor::~ContextualEditor()
{
    setCurrentKey (nullptr);

    if (auto* shown = currentWidget.get())
        removeChildWidget (*shown);

    currentWidget.set (nullptr, false);
    state.clear (false);
    widgets.clear (false);
}

//==============================================================================
zek::Object* ContextualEditor::makeKey (const zek::Object& target)
{
    return target.clone (nullptr);
}

void ContextualEditor::setCurrentKey (zek::Object* newKey)
{
    // The new key is counted before the old one is released, so passing the current key again
    // cannot destroy it in between.
    if (newKey != nullptr)
        newKey->addReference();

    auto* old = std::exchange (currentKey, newKey);

    if (old != nullptr)
        old->releaseReference();
}

void ContextualEditor::saveCurrentWidgetState()
{
    auto* shown = currentWidget.get();

    if (shown == nullptr || currentKey == nullptr)
        return;

    // The map takes ownership of its key while currentKey stays with the editor, so the entry
    // needs a copy of its own. If none can be made, nothing is saved.
    auto* key = makeKey (*currentKey);

    if (key == nullptr)
        return;

    state.set (key, new zek::StateObject (exportWidgetState (*shown)), true);
}

bool ContextualEditor::canReuseWidget (Widget& widget)
{
    // Only a value widget can lose its target; any other widget has nothing that could go stale.
    auto* valueWidget = dynamic_cast<ObjectValueWidget*> (&widget);

    if (valueWidget == nullptr)
        return true;

    auto* target = valueWidget->getTarget();
    return target != nullptr && ! target->hasFlag (zek::Object::dying);
}

//==============================================================================
Widget* ContextualEditor::getOrCreateWidget (zek::Object& target)
{
    Widget* widget = nullptr;

    // The steps are: take a usable cached widget, else make one, then apply a saved state. The
    // last step also runs when the widget found is already on screen, which is how a state that
    // was just loaded reaches an editor that stays shown.
    if (auto* cached = dynamic_cast<Widget*> (widgets.find (target)))
    {
        if (canReuseWidget (*cached))
        {
            widget = cached;
            widget->initialize();
        }
        else
        {
            // A stale widget goes with the state saved for it.
            widgets.remove (target, true);
            state.remove (target, true);
        }
    }

    if (widget == nullptr)
    {
        widget = createWidgetForTarget (target);

        // When no widget is made, nothing is cached, so the next showing of this target asks
        // createWidgetForTarget again.
        if (widget != nullptr)
        {
            auto* key = makeKey (target);

            if (key == nullptr)
            {
                // Nothing would hold it: a target that cannot be copied gets no editor. The shared
                // placeholder of a derived editor has another holder and stays.
                if (widget->getReferenceCount() == 0)
                    widget->destroy();

                return nullptr;
            }

            // The cache holds the widget before it is initialized.
            widgets.set (key, widget, true);
            widget->initialize();
        }
    }

    if (auto* saved = state.find (target))
    {
        // Applied once: the entry goes whether or not it could be read.
        zek::StatePtr savedState;

        if (auto* stateObject = dynamic_cast<zek::StateObject*> (saved))
            savedState = stateObject->getState();

        // The state may sit behind an owned pointer; one level is unwrapped so that loadWidget
        // finds the widget's own entries.
        if (savedState != nullptr && savedState->getType() == zek::State::Type::ownedPointer)
            savedState = savedState->getOwnedState();

        if (savedState != nullptr && widget != nullptr)
            loadWidgetStateFromState (*widget, zek::getCurrentExecutionContext(), savedState);

        state.remove (target, true);
    }

    return widget;
}

void ContextualEditor::showEditorFor (zek::Object& target)
{
    auto* newWidget = getOrCreateWidget (target);
    auto* oldWidget = currentWidget.get();

    // Also taken when both are null. The current key then stays as it was.
    if (newWidget == oldWidget)
        return;

    // Called while the old widget is still a child and still the current one, so an override sees
    // the state before the switch.
    currentWidgetChanging (oldWidget, newWidget);

    if (oldWidget != nullptr)
    {
        // Has to come before the removal, which deinitializes the widget, and before setCurrentKey
        // below, or the state would be filed under the new target.
        saveCurrentWidgetState();
        removeChildWidget (*oldWidget);
    }

    if (newWidget != nullptr)
    {
        // The size is set before the widget is added, and fitWidget follows once it is a child. In
        // an editor of 300 x 200 whose child already has those bounds, fitWidget takes its second
        // branch and lays out the component, which setting equal bounds would not ensure.
        newWidget->setBounds (0, 0, getWidth(), getHeight());
        addChildWidget (*newWidget);
        fitWidget (*newWidget);
    }

    currentWidget.set (newWidget, true);
    setCurrentKey (makeKey (target));
}

void ContextualEditor::fitWidget (Widget& child)
{
    const int width = getWidth(), height = getHeight();

    // An editor without an area yet leaves the child alone; resized() fits it later.
    if (width <= 0 || height <= 0)
        return;

    if (child.getBoundsX() != 0 || child.getBoundsY() != 0
         || child.getBoundsWidth() != width || child.getBoundsHeight() != height)
    {
        child.setBounds (0, 0, width, height);
    }
    else if (auto* component = child.getComponent())
    {
        component->resized();
    }
}

void ContextualEditor::setWidgetForTarget (const zek::Object& target, Widget* widget)
{
    // If target cannot be copied, widget is not cached, but targetChanged() still runs.
    if (auto* key = makeKey (target))
        widgets.set (key, widget, true);

    targetChanged();
}

void ContextualEditor::currentWidgetChanging (Widget*, Widget*)
{
}

Widget* ContextualEditor::createWidgetForTarget (zek::Object& target)
{
    return createEditorWidget (&target, this);
}

//==============================================================================
void ContextualEditor::getChildWidgets (std::vector<Widget*>& list)
{
    ObjectValueWidget::getChildWidgets (list);

    // The base may already have listed the shown widget, so it is added only when absent.
    if (auto* shown = currentWidget.get())
        if (std::find (list.begin(), list.end(), shown) == list.end())
            list.push_back (shown);
}

void ContextualEditor::writeState (zek::ObjectExporter& exporter) const
{
    // Saving changes the state map, hence the cast. It comes first so that writeVariable finds an
    // up-to-date entry for the current key.
    const_cast<ContextualEditor&> (*this).saveCurrentWidgetState();
    ObjectValueWidget::writeState (exporter);
}

void ContextualEditor::writeVariable (zek::ObjectExporter& exporter, int index) const
{
    auto& self = const_cast<ContextualEditor&> (*this);

    // The variable is recognized by its address; all others are written by the base.
    if (self.getVariable (index) != &self.state)
    {
        ObjectValueWidget::writeVariable (exporter, index);
        return;
    }

    // A temporary map of the same class takes the single entry, with key and value copied because
    // the originals belong to the editor. Without a current key or a saved entry, an empty map is
    // written.
    zek::ObjectMap written;
    written.setClass (self.state.getClass());

    if (currentKey != nullptr)
        if (auto* value = self.state.find (*currentKey))
            if (auto* key = makeKey (*currentKey))
                written.set (key, value->clone (nullptr), false);

    const zek::ObjectExporter::VariableScope scope (exporter, "state");
    exporter.exportObject (written, false);
    written.clear (false);
}

bool ContextualEditor::loadWidget (zek::ObjectImporter& importer)
{
    const bool result = ObjectValueWidget::loadWidget (importer);

    // The base has filled the state map by now, and showing the target applies its entry. Before
    // initialization this is left to initializeContent, which shows the target as well.
    if (isInitialized() && hasTarget())
        if (auto* target = getTarget())
            showEditorFor (*target);

    return result;
}

void ContextualEditor::initializeContent()
{
    // Observes the target from now on, so that its changes switch editors.
    ObjectValueWidget::initializeContent();

    if (hasTarget())
        if (auto* target = getTarget())
            showEditorFor (*target);
}

void ContextualEditor::deinitializeContent()
{
    if (auto* shown = currentWidget.get())
    {
        removeChildWidget (*shown);
        // With currentWidget empty, the next initialization sees no old widget and adds the cached
        // one again, instead of returning early because it is the same.
        currentWidget.set (nullptr, true);
    }

    ObjectValueWidget::deinitializeContent();
}

void ContextualEditor::targetChanged()
{
    // Changes before initialization are not lost: initializeContent reads the target afresh.
    if (isInitialized() && hasTarget())
        if (auto* target = getTarget())
            showEditorFor (*target);
}

void ContextualEditor::resized()
{
    if (auto* shown = currentWidget.get())
        fitWidget (*shown);
}

//==============================================================================
ContextualEditorClass::ContextualEditorClass()
    : CppClassOf ({ "ObjectValueWidget", false,
                    { { "creatableInteractively", "false" }, { "handlesNullTarget", "true" } },
                    { ZEK_VARIABLE (ContextualEditor, widgets, "Map({key=Object,value=Widget})", true),
                      ZEK_VARIABLE (ContextualEditor, state, "Map({key=Object,value=State})", false),
                      ZEK_VARIABLE (ContextualEditor, currentWidget, "WeakPointer(Widget)", true) } })
{
}

} // namespace flox

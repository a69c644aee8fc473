/*
 * Builds a widget tree from a description held in a class attribute and shows its root across the
 * whole widget. Initialization goes through buildContent(), which takes the description apart, to
 * buildFromDescription(), which imports the tree, restores the saved state and then adds the root
 * as a child. Deinitialization exports the state of a shown tree before dropping it, so
 * deinitialize() followed by initialize() swaps the tree but keeps its state; target updates and
 * class reloads both rely on that order. Size queries build the tree on demand and pass the
 * question to its root.
 */
#include "Flox/ValueWidget/DesignedObjectValueWidget.h"

#include "Flox/Core/DesignedWidgetEntry.h"
#include "Flox/Core/WidgetState.h"
#include "Flox/Layout/WidgetSlot.h"
#include "Flox/ValueWidget/DesignerObjectImporter.h"
#include "Zek/Container/ObjectSelection.h"
#include "Zek/Core/ExecutionContext.h"

namespace flox
{

namespace
{
    juce::File& designedSourceFolder()
    {
        // One folder shared by all designed widgets, created at the first call. Returning a
        // reference lets setSourceFolder() write through it.
        static juce::File folder;
        return folder;
    }

    /** How deep the tree is searched for a slot. */
    constexpr int slotSearchDepth = 20;
}

//==============================================================================
DesignedObjectValueWidget::DesignedObjectValueWidget()
{
    // Clicks on the widget's own area fall through to what lies behind it, while the widgets of
    // the tree still receive theirs.
    setInterceptsMouseClicks (false, true);

    // Listed with the current UI service, whose reloads rebuild it; it drops out when deleted. A
    // widget made while no UI service is current is not listed.
    if (auto* list = currentServiceDesignedWidgets.callOr (nullptr))
        list->add (this, true, true);
}

DesignedObjectValueWidget::~DesignedObjectValueWidget() = default;

void DesignedObjectValueWidget::setSourceFolder (const juce::File& folder)
{
    designedSourceFolder() = folder;
}

juce::File DesignedObjectValueWidget::getSourceFolder()
{
    return designedSourceFolder();
}

//==============================================================================
Widget* DesignedObjectValueWidget::getContent() const
{
    return const_cast<zek::OwnedPointer<Widget>&> (content).get();
}

void DesignedObjectValueWidget::setContent (Widget* widget)
{
    content.set (widget, true);

    if (widget != nullptr)
        addChildWidget (*widget);
}

void DesignedObjectValueWidget::initializeContent()
{
    ObjectValueWidget::initializeContent();
    buildContent();
}

void DesignedObjectValueWidget::deinitializeContent()
{
    // A tree that was never shown never took the saved state: its own would replace it.
    if (auto* widget = getShownContent())
        savedContentState = exportWidgetState (*widget);

    // Must follow the export above, which needs the living tree. The null content is also what
    // makes ensureContent() build again.
    content.set (nullptr, false);
}

Widget* DesignedObjectValueWidget::getShownContent() const
{
    auto* widget = getContent();
    auto* component = widget != nullptr ? widget->getComponentConst() : nullptr;
    // Having this widget as parent is the mark of a shown tree: buildFromDescription() leaves a
    // tree with import errors in content but never adds it as a child.
    return component != nullptr && component->getParentComponent() == static_cast<const juce::Component*> (this) ? widget : nullptr;
}

void DesignedObjectValueWidget::destroy()
{
    // The tree goes before the base class is torn down. No state is exported on this path, unlike
    // in deinitializeContent().
    content.set (nullptr, true);
    ObjectValueWidget::destroy();
}

void DesignedObjectValueWidget::getChildWidgets (std::vector<Widget*>& list)
{
    if (auto* widget = content.get())
        list.push_back (widget);
}

void DesignedObjectValueWidget::childDefaultSizeChangedCallback (Widget&)
{
    // The default size is taken from the root, so a change there is a change of this widget's own
    // size and is passed on upwards.
    defaultSizeChanged();
}

void DesignedObjectValueWidget::ensureContent()
{
    if (content.get() == nullptr)
        initialize();
}

void DesignedObjectValueWidget::computeDefaultSize (int& width, int& height)
{
    ensureContent();
    // These zeros remain the answer when the class has no usable description and so no root exists
    // even after ensureContent().
    width = height = 0;

    if (auto* widget = content.get())
        widget->layoutOptions.getDefaultSize (width, height);
}

int DesignedObjectValueWidget::getSizeDependency()
{
    ensureContent();

    if (auto* widget = content.get())
        return widget->layoutOptions.getSizeDependency();

    return Widget::getSizeDependency();
}

int DesignedObjectValueWidget::getDependentSize (int otherDimension)
{
    ensureContent();

    if (auto* widget = content.get())
        return widget->layoutOptions.getDependentSize (otherDimension);

    return 0;
}

void DesignedObjectValueWidget::resized()
{
    if (auto* widget = content.get())
        widget->setBounds (0, 0, getWidth(), getHeight());
}

void DesignedObjectValueWidget::updateTarget()
{
    // Goes straight to Attachable, so nothing that ObjectValueWidget may do in an update of its
    // own runs here; the rebuild below takes that place.
    zek::Attachable::updateTarget();

    // Before initialization there is no tree to renew. When the target is lost, the existing tree
    // stays as it is.
    if (isInitialized() && hasTarget())
    {
        deinitialize();
        initialize();
    }
}

void DesignedObjectValueWidget::writeState (zek::ObjectExporter& exporter) const
{
    ObjectValueWidget::writeState (exporter);

    // A shown tree refreshes the saved state first. Without one, the state kept from an earlier
    // tree or from loading is written instead, so saving at such a moment does not lose it.
    if (auto* widget = getShownContent())
        savedContentState = exportWidgetState (*widget);

    if (savedContentState == nullptr || savedContentState->isVoid())
        return;

    // Written as an owned pointer to the content's state.
    exporter.beginVariable ("internal");
    exporter.writeState (savedContentState);
    exporter.endVariable();
}

bool DesignedObjectValueWidget::readVariable (zek::ObjectImporter& importer, const juce::String& name)
{
    if (name != "internal")
        return ObjectValueWidget::readVariable (importer, name);

    if (importer.getStateType() != zek::State::Type::ownedPointer)
        return false;

    // Kept even when no tree exists yet: loading may come before initialization, and
    // buildFromDescription() then applies the state to the new tree.
    savedContentState = importer.getCurrentState()->getOwnedState();

    if (auto* widget = content.get(); widget != nullptr && savedContentState != nullptr)
        return loadWidgetStateFromState (*widget, importer.getExecutionContext(), savedContentState);

    return true;
}

//==============================================================================
void DesignedObjectValueWidget::buildContent()
{
    auto* cls = getClass();
    const auto description = cls != nullptr ? cls->getAttribute ("floxSourceCode") : zek::StatePtr();

    // A class without a description, or with one of another kind, leaves the widget initialized
    // but empty.
    if (description == nullptr || description->getType() != zek::State::Type::variables)
        return;

    const auto widgetEntry = description->findVariableValue ("widget");

    if (widgetEntry == nullptr || widgetEntry->getType() != zek::State::Type::ownedPointer)
        return;

    buildFromDescription (widgetEntry, DesignerObjectImporter::readMacros (description->findVariableValue ("macros")));
}

void DesignedObjectValueWidget::buildFromDescription (const zek::StatePtr& widgetEntry,
                                                      const std::map<juce::String, zek::StatePtr>& macros)
{
    auto* root = getTarget();

    // The old root has to leave the child list while content still refers to it, because the
    // import below fills that same pointer.
    if (auto* old = content.get())
        removeChildWidget (*old);

    DesignerObjectImporter importer (zek::getCurrentExecutionContext(), widgetEntry, root, this, macros);
    // Imports straight into content, so the tree is owned from here on, even when the error check
    // below keeps it from being shown.
    importer.importObject (content);

    // Problems inside the tree have been reported and the rest of it is built, but a tree whose
    // import failed (reported an error) is not shown, nor given the saved state. The load's own
    // answer does not tell: a conditional node that creates nothing makes it false without a fault,
    // and a part that could not be read may leave it true.
    auto* widget = content.get();

    if (widget == nullptr || importer.getNumErrorsReported() > 0)
        return;

    // The state is restored before the root becomes a child, so the tree first appears with its
    // earlier settings.
    if (savedContentState != nullptr)
        loadWidgetStateFromState (*widget, importer.getExecutionContext(), savedContentState);

    addChildWidget (*widget);
    // Called by hand because a rebuild need not change this widget's size, and without a size
    // change the new root would not be given its bounds.
    resized();
}

//==============================================================================
WidgetSlot* DesignedObjectValueWidget::findSlot (const juce::String& slotIdentifier)
{
    auto* widget = content.get();

    if (widget == nullptr)
        return nullptr;

    // The root itself is tried first. If it carries the identifier but is not a slot, the search
    // goes on among its descendants.
    if (widget->identifier.getValue() == slotIdentifier)
        if (auto* slot = dynamic_cast<WidgetSlot*> (widget))
            return slot;

    return dynamic_cast<WidgetSlot*> (widget->findChildByIdentifier (slotIdentifier, true, slotSearchDepth));
}

bool DesignedObjectValueWidget::setSlotWidget (const juce::String& slotIdentifier, Widget*& widget, bool deleteWhenMissing)
{
    if (auto* slot = findSlot (slotIdentifier))
    {
        // The caller's pointer is left unchanged on success, but the slot now owns the widget.
        slot->content.set (widget, true);
        return true;
    }

    if (deleteWhenMissing && widget != nullptr)
    {
        // A widget that nobody owns has no reference to give up, so one is added for the release
        // to drop and thereby delete it. Clearing the pointer afterwards keeps the caller from
        // using a deleted widget.
        widget->addReference();
        widget->releaseReference (true);
        widget = nullptr;
    }

    return false;
}

bool DesignedObjectValueWidget::clearSlotWidget (const juce::String& slotIdentifier)
{
    if (auto* slot = findSlot (slotIdentifier))
    {
        slot->content.set (nullptr, true);
        return true;
    }

    return false;
}

//==============================================================================
void DesignedObjectValueWidget::reloadDesignedClass (zek::Class* cls)
{
    if (cls == nullptr)
        return;

    auto& context = zek::getCurrentExecutionContext();
    // Without an origin, a source folder or a readable file the attribute keeps its present value,
    // and the instances are still rebuilt from it.
    const auto origin = cls->getStringAttribute ("floxSourceCodeOrigin", {});

    if (origin.isNotEmpty())
    {
        const auto folder = getSourceFolder();

        // The origin is relative to the repository; a path that would leave it is not read.
        if (folder != juce::File())
        {
            const auto file = folder.getChildFile (origin);

            // Two tests are needed: the first catches an origin that ignores the folder
            // altogether, the second a relative one that climbs out, such as "../x".
            if (juce::File::isAbsolutePath (origin) || ! file.isAChildOf (folder))
                context.error ("Refusing the description path " + origin + " of " + cls->getClassExpressionText());
            else if (auto state = zek::State::readFromFile (context, file))
                cls->setAttribute ("floxSourceCode", zek::StatePtr (state.release()));
        }
    }

    auto* list = currentServiceDesignedWidgets.callOr (nullptr);

    if (list == nullptr)
        return;

    // Rebuilding may make or delete designed widgets: the size is read again at every step.
    for (int i = 0; i < list->getNumSelected(); ++i)
    {
        auto* widget = dynamic_cast<DesignedObjectValueWidget*> (list->get (i));

        // Classes are compared by identity, so an instance of a derived class is passed over. The
        // cast also yields null for entries that are no designed widgets.
        if (widget == nullptr || widget->getClass() != cls || widget->hasFlag (zek::Object::defaultInstance))
            continue;

        widget->deinitialize();
        widget->initialize();
    }
}

//==============================================================================
DesignedObjectValueWidgetClass::DesignedObjectValueWidgetClass()
    : CppClassOf ({ "ObjectValueWidget", false, { { "creatableInteractively", "false" } } })
{
}

// Inside the generator this name means the nested class, not the meta-class defined above. The
// base is therefore looked up by its expression, which gives the meta-class of the plain designed
// widget.
zek::Class* DesignedValueWidgetClassGenerator::DesignedObjectValueWidgetClass::getBaseClass()
{
    return resolveClassExpression ("DesignedObjectValueWidget");
}

std::unique_ptr<zek::TemplateGeneratedClass> DesignedValueWidgetClassGenerator::createClass()
{
    return std::make_unique<DesignedObjectValueWidgetClass>();
}

void DesignedValueWidgetClassGenerator::declareParameters (zek::ExecutionContext&)
{
    addParameter ("target", "Object");
}

} // namespace flox

/*
 * Collects widgets into a form and shows it in a JUCE alert window. The add methods append to the
 * innermost open layout, which beginGroup and endGroup move along the openLayouts stack, whose
 * first entry is the root. Showing initializes and sizes the form, then either blocks until a
 * button is chosen or hands the form to a callback and returns at once. The released flag records
 * that hand-over, so the destructor knows whether it still has to take the form down.
 */
#include "Flox/Window/AlertWindowBuilder.h"

#include "Flox/Core/ObjectValueWidget.h"
#include "Flox/Core/StackLayout.h"
#include "Flox/Layout/GroupLayout.h"
#include "Flox/Layout/LabeledDefaultValueWidget.h"
#include "Flox/Static/LabelWidget.h"
#include "Flox/Window/AlertWindowCallback.h"
#include "Zek/Atomic/Real.h"
#include "Zek/Core/ClassRegistry.h"
#include "Zek/Core/ModalLoopScope.h"

namespace flox
{

namespace
{
    constexpr double formMargin = 10.0;

    /** Enables a size limit of a widget's layout options at value. */
    void enableLimit (zek::ObjectOption& limit, double value)
    {
        // The number is written before the limit is enabled; a limit whose value is no Real is
        // enabled with the value it has.
        if (auto* real = dynamic_cast<zek::Real*> (limit.getValue()))
            real->setValue (value, zek::Notify::no);

        limit.enabled.setValue (true);
    }
}

AlertWindowBuilder::AlertWindowBuilder (const juce::String& windowTitle, const juce::String& windowMessage, zek::Object* parent)
    : title (windowTitle), message (windowMessage)
{
    auto* root = new StackLayout (StackLayout::vertical, formMargin);

    // The builder's own reference: a callback that takes another keeps the form past the builder.
    root->addReference();

    if (parent != nullptr)
        root->setParent (parent);

    // This entry stays for the builder's whole life, so front() and back() are valid in every
    // method.
    openLayouts.push_back (root);
}

AlertWindowBuilder::~AlertWindowBuilder()
{
    auto* root = openLayouts.front();

    // After a hand-over the window may still be showing the form, so it is not deinitialized here;
    // only the builder's reference is given up.
    if (! released)
        root->deinitialize();

    root->releaseReference();
}

void AlertWindowBuilder::addWidget (Widget* widget)
{
    // A null widget is ignored. After one beginGroup the widget lands in the group's stack, after
    // the matching endGroup in the root again.
    if (widget != nullptr)
        openLayouts.back()->addWidget (widget, true);
}

Widget* AlertWindowBuilder::addLabeledContent (Widget* content, const juce::String& labelText)
{
    auto* layout = new LabelLayout (content, labelText, LabelPosition::left);
    // The same width goes to the rows of addLabeledValueWidget, so both kinds of label take equal
    // space.
    layout->labelWidth.setValue (labelWidth, zek::Notify::no);
    addWidget (layout);
    return layout;
}

void AlertWindowBuilder::addLabeledValueWidget (zek::Object* object, const juce::String& labelText)
{
    addWidget (new LabeledDefaultValueWidget (object, labelText, labelWidth));
}

void AlertWindowBuilder::addVariablesOf (zek::Object& object)
{
    for (int i = 0; i < object.getNumVariables(); ++i)
        addLabeledValueWidget (object.getVariable (i), {});
}

void AlertWindowBuilder::addEditor (zek::Object& object, int minimumWidth, int minimumHeight)
{
    Widget* editor = createEditorWidget (&object, nullptr);

    // An object without an editor widget of its own falls back to the general variables editor; if
    // that fails too, nothing is added.
    if (editor == nullptr)
        editor = createValueWidgetByClassName ("VariablesEditor", &object, nullptr);

    if (editor == nullptr)
        return;

    auto& options = editor->layoutOptions;

    if (auto* cls = object.getClass(), * selection = zek::findClass ("HierarchicalSelection");
        cls != nullptr && selection != nullptr && cls->inheritsFrom (selection))
    {
        // These defaults come before the caller's minimums, which overwrite them: minimumWidth 400
        // replaces 300, while 0 keeps 300.
        enableLimit (options.minHeight, 100.0);
        enableLimit (options.minWidth, 300.0);
    }

    if (minimumHeight != 0)
        enableLimit (options.minHeight, minimumHeight);

    if (minimumWidth != 0)
        enableLimit (options.minWidth, minimumWidth);

    addWidget (editor);
}

void AlertWindowBuilder::addVariablesEditor (zek::Object& object, int fixedWidth, int fixedHeight)
{
    auto* editor = createValueWidgetByClassName ("VariablesEditor", &object, nullptr);

    if (editor == nullptr)
        return;

    if (fixedHeight != 0)
        editor->layoutOptions.setFixedHeight (fixedHeight);

    if (fixedWidth != 0)
        editor->layoutOptions.setFixedWidth (fixedWidth);

    addWidget (editor);
}

void AlertWindowBuilder::addMessage (const juce::String& text, int kind)
{
    auto shown = text;

    // Any other kind shows the text unchanged; with errorMessage, "Disk full" becomes "Error: Disk
    // full".
    if (kind == warningMessage)
        shown = "Warning: " + text;
    else if (kind == errorMessage)
        shown = "Error: " + text;

    addWidget (new LabelWidget (shown, juce::Colour::greyLevel (0.8f)));
}

void AlertWindowBuilder::beginGroup (const juce::String& groupTitle)
{
    auto* group = new GroupLayout();
    group->caption.setValue (groupTitle);
    group->margin.setValue (formMargin);

    auto* stack = new StackLayout (StackLayout::vertical, formMargin);
    group->content.set (stack, true);

    addWidget (group);
    // The inner stack is opened, not the group, because the group holds a single content widget
    // while the stack takes many.
    openLayouts.push_back (stack);
}

void AlertWindowBuilder::endGroup()
{
    // The root layout is never closed.
    if (openLayouts.size() <= 1)
        return;

    auto* closed = openLayouts.back();
    // Popped before the check below, so the list no longer holds a stack that the group may drop.
    openLayouts.pop_back();

    // A group closed without widgets keeps its caption but loses the empty stack as its content.
    if (auto* stack = dynamic_cast<StackLayout*> (closed); stack != nullptr && stack->getNumWidgets() == 0)
        if (auto* group = dynamic_cast<DecoratorLayout*> (stack->findParentWidget()))
            group->content.set (nullptr, true);
}

void AlertWindowBuilder::clearContent()
{
    auto& root = getRootLayout();

    for (int i = root.getNumWidgets(); --i >= 0;)
        if (auto* widget = root.getWidget (i))
            widget->deinitialize();

    root.clearWidgets();
    // Groups still open were inside the root and went with its widgets; dropping their entries
    // makes the next addWidget go to the root.
    openLayouts.resize (1);
}

bool AlertWindowBuilder::showOneButton (const juce::String& buttonText, AlertWindowCallback* callback)
{
    return show ({ { buttonText, confirmed, juce::KeyPress (juce::KeyPress::returnKey) } }, callback);
}

bool AlertWindowBuilder::showTwoButtons (const juce::String& confirmText, const juce::String& cancelText,
                                         bool confirmFirst, AlertWindowCallback* callback)
{
    const Button confirm { confirmText, confirmed, juce::KeyPress (juce::KeyPress::returnKey) };
    const Button cancel { cancelText, cancelled, juce::KeyPress (juce::KeyPress::escapeKey) };

    // Only the order of the buttons varies: Return stays with confirm and Escape with cancel.
    return show (confirmFirst ? std::vector<Button> { confirm, cancel }
                              : std::vector<Button> { cancel, confirm },
                 callback);
}

bool AlertWindowBuilder::show (const std::vector<Button>& buttons, AlertWindowCallback* callback)
{
    auto& root = getRootLayout();
    root.initialize();
    // The window lays itself out around the size of its custom component, so the form needs its
    // component and final size before it is added.
    root.fitToDefaultSize();

    auto window = std::make_unique<juce::AlertWindow> (title, message, juce::MessageBoxIconType::QuestionIcon, nullptr);

    if (auto* component = root.getComponent())
        window->addCustomComponent (component);

    for (auto& button : buttons)
        window->addButton (button.text, button.returnValue, button.key);

    if (callback != nullptr)
    {
        released = true;
        // The callback gets the form before the window turns modal, so it has the root when the
        // window is dismissed.
        callback->setRootWidget (&root);
        // JUCE deletes the window on dismissal, hence the release from the unique_ptr, and it also
        // takes over the callback. The true returned next means that the window was shown, not
        // that the user confirmed.
        window.release()->enterModalState (true, callback, true);
        return true;
    }

    int result = 0;

    {
        const zek::ModalLoopScope modalLoop;
        result = window->runModalLoop();
    }

    // The form is taken down while the window still exists, since its component is a child of that
    // window.
    root.deinitialize();
    window.reset();
    // The loop yields the chosen button's return value; 0 or less counts as not confirmed.
    return result > 0;
}

} // namespace flox

#pragma once

#include "Flox/Core/DecoratorLayout.h"
#include "Zek/Pointer/Attachable.h"

namespace flox
{

class ObjectValueWidget;

//==============================================================================
/**
    The placeholder put in the place of a value widget whose target cannot be bound: there is none,
    or it is of a class the value widget does not take. It holds the value widget as its content,
    says why it could not be bound (painted, and as tooltip), and gives its place back to the value
    widget as soon as its target is of exactly the expected class.

    Its attachable part watches the recorded target (the value widget's target when the placeholder
    was made): a change of that target, or updateTarget() after repointing it with setTarget(), checks
    again. When the target's class is exactly the expected class and the placeholder is held by an
    owned pointer, the value widget is attached to the target and takes the placeholder's place in
    that pointer, which destroys the placeholder. A target of a derived class, or a placeholder held
    by anything else, leaves everything as it is.

    Message thread only.
*/
class NoTargetWidget : public DecoratorLayout,
                       public juce::TooltipClient,
                       public zek::Attachable
{
public:
    /** A placeholder for valueWidget (may be null: the class's default instance has none), which
        becomes the content. The recorded target is the value widget's current target; the expected
        class is the one its class names in the attribute "target", else its target class. */
    explicit NoTargetWidget (ObjectValueWidget* valueWidget = nullptr);
    ~NoTargetWidget() override;

    /** The class the value widget expects of its target, or null when there is no value widget. */
    zek::Class* getExpectedClass() const noexcept   { return expectedClass; }
    /** The value widget the placeholder stands in for (its content), or null. */
    ObjectValueWidget* getValueWidget() const;

    /** Why the value widget is not shown: "Bad type of target (target is X, expected Y)" for a target
        of a class that neither is nor derives from the expected one, else "No target attached
        (expected Y)", else (no expected class) "No target attached". */
    juce::String getMessage();

    /** "Widget not loaded - " followed by the message. */
    juce::String getTooltip() override;
    /** The background, then the message fitted into the component less 5 pixels on every side, on
        at most 4 lines, in the look-and-feel's label text colour. */
    void paint (juce::Graphics& g) override;
    /** 60 x 20. */
    void computeDefaultSize (int& width, int& height) override;
    /** Builds nothing: the value widget is held, not shown, until it takes the placeholder's place. */
    void initializeContent() override;
    /** A new content stays hidden as well; other variables as for any widget. */
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;

    /** Gives the place to the value widget when the target is now of exactly the expected class and
        the placeholder is held by an owned pointer; the placeholder is then destroyed and must not be
        touched after this call. Otherwise repaints the message. */
    void targetChanged() override;
    /** Observes the current target, then checks it (targetChanged). No editability is asked for: the
        placeholder may be gone after the check. */
    void updateTarget() override;

    /** The margin around the painted message, in pixels. */
    static constexpr int messageMargin = 5;
    /** The most lines the message is broken into. */
    static constexpr int maximumMessageLines = 4;

private:
    zek::Class* expectedClass = nullptr;

    /** True when the placeholder gave its place to the value widget (and is destroyed). */
    bool replaceByValueWidget();
};

/** The meta-class "NoTargetWidget": base "LegacyWidget", no variables of its own. */
class NoTargetWidgetClass : public zek::CppClassOf<NoTargetWidget, NoTargetWidgetClass>
{
public:
    NoTargetWidgetClass() : CppClassOf ({ "LegacyWidget" }) {}
};

} // namespace flox

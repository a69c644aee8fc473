#pragma once

#include "Flox/ValueWidget/NumberDefaultWidget.h"
#include "Zek/Standard/Rational.h"

namespace flox
{

//==============================================================================
/**
    The default editor of a fraction: the numerator's and the denominator's number editors (pWidget
    and qWidget, attached to the target's p and q) separated by a "/" label, and, while the fraction
    can be reduced, a button showing the reduced fraction ("2/3" for 4/6) that reduces the target as
    one undoable step "Simplify <name>".

    Layout, for a widget W by H with an editable target: d = (W - 18) / 3 while reducible, else
    (W - 18) / 2; the numerator at (0, 0, d, H), the "/" at (d, 0, 18, H), then the denominator at
    (W - 2d, 0, d, H) and the button at (W - d, 0, d, H) while reducible, else the denominator at
    (W - d, 0, d, H) and no button. A read-only target (or none) hides all of them: the fraction's
    text ("30000/1001") is drawn centred instead, 12-point plain, in the inactive-text colour.

    The editors follow the target: pointing the widget at another fraction attaches them to its p
    and q. Message thread only.
*/
class RationalDefaultWidget : public ValueWidget<zek::Rational>,
                              private juce::Button::Listener
{
public:
    RationalDefaultWidget();
    /** target (may be null) becomes the target at once. */
    explicit RationalDefaultWidget (zek::Rational* target);
    ~RationalDefaultWidget() override;

    /** The numerator's and the denominator's editors, children of this widget while it is
        initialized. */
    NumberDefaultWidget pWidget;
    NumberDefaultWidget qWidget;

    /** The width of the "/" between the editors, and the narrowest field of the default size. */
    static constexpr int slashWidth = 18;
    static constexpr int narrowestDefaultFieldWidth = 40;

    /** Whether the target is editable and differs from its reduced form (the button shows). */
    bool isReducible() const noexcept                   { return reducible; }
    /** The reduce button (its text is the reduced fraction while reducible). */
    juce::TextButton& getReduceButton() noexcept        { return reduceButton; }
    /** The "/" label. */
    juce::Label& getSlashLabel() noexcept               { return slashLabel; }

    /** Reduces the target inside one recorded step "Simplify <name>"; what the button does.
        Nothing without an editable Rational target. */
    void reduceTarget();

    //==============================================================================
    /** The editors attached to p and q and added, the "/" label, then the button, all laid out. */
    void initializeContent() override;
    /** The editors, the label and the button removed. */
    void deinitializeContent() override;
    /** The editors follow a new target before the value widget's update. */
    void updateTarget() override;
    /** The button follows the fraction; a read-only fraction's text is drawn again. */
    void targetChanged() override;
    /** The button follows the editability, then the layout. */
    void editabilityChanged (bool editable) override;
    /** The layout of the class comment. */
    void resized() override;
    /** 20 high; wide enough for three fields and the "/" (so that the button's appearing moves
        nothing): fields of 40 pixels, or wider for the reduced fraction's text at 12 points. */
    void computeDefaultSize (int& width, int& height) override;
    /** The background; with a read-only target, the fraction's text over it. */
    void paint (juce::Graphics& g) override;

private:
    void buttonClicked (juce::Button* button) override;
    void updateReducible();
    void attachEditors();

    juce::Label slashLabel;
    juce::TextButton reduceButton;
    bool reducible = false;
    bool editorsAdded = false;
};

/** The meta-class "RationalDefaultWidget": base "ValueWidget(Rational)", concrete; pWidget and
    qWidget (NumberDefaultWidget). */
class RationalDefaultWidgetClass : public zek::CppClassOf<RationalDefaultWidget, RationalDefaultWidgetClass>
{
public:
    RationalDefaultWidgetClass();
};

} // namespace flox

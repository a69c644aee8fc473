#pragma once

#include "Flox/Utilities/ChangeFlash.h"
#include "Flox/ValueWidget/ObjectStateButton.h"

namespace flox
{

//==============================================================================
/**
    An ObjectStateButton drawn as a plain push button: it is not held down while the target equals
    its reference; instead it lights up (draws pressed) for flashMilliseconds whenever another change
    sets the target to its reference (a script, another widget). Its own click sets the target
    without lighting it, and pointing the button at a target or showing it is no such change.

    No variables of its own. Message thread only.
*/
class SetObjectStateButton : public ObjectStateButton
{
public:
    SetObjectStateButton();
    ~SetObjectStateButton() override;

    /** How long a change from elsewhere lights the button. */
    static constexpr int flashMilliseconds = 200;

    /** The state button's click, as a silent update of this widget (no flash). */
    void clicked() override;
    /** The target set to the reference outside a silent update of this widget lights the button;
        targetEqualsReference is left as it is. */
    void targetChanged() override;
    /** The state button's initialization; showing lights nothing. */
    void initializeContent() override;
    /** The update of the target; a new target lights nothing. */
    void updateTarget() override;
    /** The background, then the style, pressed while held or lit. */
    void paint (juce::Graphics& g) override;

    /** Whether the button is lit by a change from elsewhere. */
    bool isFlashing() const noexcept        { return flash.isLit(); }
    /** The period of the running flash timer in milliseconds; 0 while it is stopped. */
    int getFlashPeriod() const noexcept     { return flash.getPeriod(); }

private:
    ChangeFlash flash { *this, flashMilliseconds };
};

/** The meta-class "SetObjectStateButton": base "ObjectStateButton", concrete, "friendlyName"
    "Set Object State Button", "handlesNullTarget"; no variables of its own. */
class SetObjectStateButtonClass : public zek::CppClassOf<SetObjectStateButton, SetObjectStateButtonClass>
{
public:
    SetObjectStateButtonClass();
};

} // namespace flox

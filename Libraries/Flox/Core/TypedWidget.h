#pragma once

#include "Flox/Core/NewWidget.h"

namespace flox
{

//==============================================================================
/**
    A new widget whose JUCE object is of one known JUCE class: it gives that object with its own
    type, so that subclasses reach the object's operations without casting. Not registered: the
    reflected base of such a widget is "NewWidget".

    Message thread only.
*/
template <class JuceObjectType>
class TypedWidget : public NewWidget
{
public:
    /** The JUCE object while the widget is initialized, else null (also when the object made is not
        of that type). */
    JuceObjectType* getJuceObject() const
    {
        return dynamic_cast<JuceObjectType*> (const_cast<juce::Component*> (getComponentConst()));
    }
};

} // namespace flox

#pragma once

#include "Zek/Atomic/Enumeration.h"
#include "Zek/Atomic/EnumerationClass.h"

namespace juce
{
class MouseEvent;
}

namespace palvo
{

//==============================================================================
/**
    The button a mouse event was made with, as widgets and helpers tell drags apart: left, middle,
    right, or none. The value is the element's index; elements are stored by name in States: never
    rename them. Created by name, it is leftButton.
*/
class MouseEventType : public zek::Enumeration
{
public:
    enum : int
    {
        leftButton = 0, middleButton, rightButton, none,
        numTypes
    };

    explicit MouseEventType (juce::int64 initialValue = leftButton);

    /** The registered meta-class, null outside the Widget library's lifetime. */
    static zek::Class* getStaticClass() noexcept;
};

/** The button of event from its modifier flags: the left button wins over the middle one, which wins
    over the right one; none when no button is down. Any thread. */
int getMouseEventType (const juce::MouseEvent& event);

/** The meta-class "MouseEventType": its four elements in value order, without labels. */
class MouseEventTypeClass : public zek::EnumerationClassOf<MouseEventType, MouseEventTypeClass>
{ public: MouseEventTypeClass(); };

} // namespace palvo

#pragma once

namespace flox
{

class Button;

//==============================================================================
/** Told what happens to a button: each operation does nothing here. */
class ButtonListener
{
public:
    virtual ~ButtonListener() = default;

    /** The mouse entered the button. */
    virtual void buttonMouseEntered (Button& /*button*/) {}
    /** The mouse left the button. */
    virtual void buttonMouseExited (Button& /*button*/) {}
    /** The editable button was pressed (left button or Return). */
    virtual void buttonPressed (Button& /*button*/) {}
    /** The editable button was clicked. */
    virtual void buttonClicked (Button& /*button*/) {}
};

} // namespace flox

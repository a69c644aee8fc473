#pragma once

namespace flox
{

class Button;

//==============================================================================
/** Told when a button is clicked. */
class ButtonListener
{
public:
    virtual ~ButtonListener() = default;

    virtual void buttonClicked (Button& button) = 0;
};

} // namespace flox

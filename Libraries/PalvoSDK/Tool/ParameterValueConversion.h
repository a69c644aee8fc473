#pragma once

#include "Zek/Core/Object.h"

#include <juce_graphics/juce_graphics.h>

namespace palvo
{

// How a parameter bank carries stored values over when a parameter is replaced by one of another
// class: a stored text is parsed, a trigger becomes a false boolean, anything else converts when the
// object model can convert it. Any thread, on objects that thread holds.

/** Writes source's value into target: a `String` source is parsed by assignValueFromText (true); a
    `Trigger` source makes a `Boolean` target false (true); a source convertible to target's class
    is converted into it (true). Otherwise target is left as it is and the answer is false. */
bool assignParameterValue (const zek::Object& source, zek::Object& target);

/** Parses text into target by target's exact class: `Real` (rounded to single precision), `Integer`
    (the leading integer, 0 without one), `Boolean` ("true" in any case, else a number other than 0),
    `Color` and `ColorWithAlpha` (colorFromText), `Seconds` (a time code; a text that is none is
    reported as "Conversion to seconds: " + the reason, as an error of the current execution context,
    and leaves target alone). Targets of other classes are left alone. */
void assignValueFromText (const juce::String& text, zek::Object& target);

/** The colour a text names: a colour name of JUCE's table, "transparentBlack", or six (RRGGBB,
    opaque) or eight (RRGGBBAA) hexadecimal digits in any case after an optional "0x" (lower-case x
    only). Anything else gives transparent black. */
juce::Colour colorFromText (const juce::String& text);

} // namespace palvo

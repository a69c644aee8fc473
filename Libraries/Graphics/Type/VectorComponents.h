#pragma once

#include "Zek/Atomic/Real.h"

namespace graphics
{

//==============================================================================
// The component-wise operations that the vectors and matrices share. A component is whatever
// getComponent() answers: a number for the vectors, a column vector for the matrices.

/** For each index below count: the target's component takes the source component's class (when
    both are of one compiled type) and value, through the component's copyTo. False when a
    component is missing or refuses the copy. */
bool copyVectorComponents (const zek::Object& source, zek::Object& target, int count);

/** True when each of the first count components of a equals the one of b. */
bool vectorComponentsEqual (const zek::Object& a, const zek::Object& b, int count);

/** The texts of the first count components, each written by its own class, joined by separator. */
juce::String joinVectorComponentTexts (const zek::Object& vector, int count, const juce::String& separator);

/** The value of a numeric component as a double (0 for anything that is not a number). */
double getVectorComponentValue (const zek::Object* component) noexcept;

/** Sets a numeric component with change notification: a real through Real::setValue (never
    limited), any other number through its own setter; anything else is left alone. */
void setVectorComponentValue (zek::Object* component, double value);

/** x narrowed to single precision and back. */
inline double toSinglePrecision (double x) noexcept     { return (double) (float) x; }

} // namespace graphics

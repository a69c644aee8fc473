#pragma once

#include "Zek/Atomic/Boolean.h"
#include "Zek/Atomic/Percentage.h"

namespace zek
{

//==============================================================================
/**
    A signed shift of each colour channel, from -100% to 100%. When linked, changing one channel
    moves the other two with it, and switching the link on aligns all three on the greatest. Its
    changes are recorded as changes of the whole shift.
*/
class ColorShift : public Object
{
public:
    /** No shift, not linked. */
    ColorShift();

    /** The shifts and the link switch, variables of this object in this order. */
    SignedPercentage cyanRed, magentaGreen, yellowBlue;
    Boolean linked;

    /** 3: cyanRed, magentaGreen, yellowBlue. */
    int getNumComponents() const override               { return 3; }
    /** A channel by index; any other index gives cyanRed. */
    Object* getComponent (int index) override;
    /** Keeps the channels together while linked (nothing during a load, a copy or in a default). */
    void variableChanged (Object& variable, Object& changedObject) override;
    bool areChangesAtomic() const override              { return true; }
};

/** The meta-class "ColorShift". */
class ColorShiftClass : public CppClassOf<ColorShift, ColorShiftClass>
{
public:
    ColorShiftClass();
};

} // namespace zek

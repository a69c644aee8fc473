/*
 * Keeps a width and a height reduction equal while they are linked, and turns an element index
 * into a scale factor. variableChanged copies the side that changed onto the other; switching the
 * link on levels both.
 */
#include "PalvoSDK/Type/DownSamplingFactors.h"

#include <algorithm>
#include <iterator>

namespace palvo
{

DownSamplingFactors::DownSamplingFactors() : link (true)
{
    for (auto* variable : std::initializer_list<zek::Object*> { &width, &height, &link })
        variable->setParent (this);
}

DownSamplingFactors::~DownSamplingFactors() = default;

DownSamplingFactorsClass* DownSamplingFactors::getStaticClass() noexcept     { return DownSamplingFactorsClass::getInstance(); }

void DownSamplingFactors::variableChanged (zek::Object& variable, zek::Object&)
{
    if (! link.getValue() || isInSilentUpdate())
        return;

    // Held until the function returns, so it covers the writes below, which themselves change
    // variables of this object.
    const zek::ScopedLoadingState loading (*this);

    if (&variable == &link)
    {
        // A higher element means a smaller factor, so the maximum is the stronger reduction:
        // elements 1 (0.5) and 3 (0.125) both become 3.
        const auto stronger = std::max (width.getValue(), height.getValue());
        width.setValue (stronger);
        height.setValue (stronger);
    }
    else if (&variable == &width)
    {
        height.setValue (width.getValue());
    }
    else if (&variable == &height)
    {
        width.setValue (height.getValue());
    }
}

double getDownSamplingFactor (int element) noexcept
{
    // Entry n is 1 / 2^n: element 2 gives 0.25, while -1 and 7 give 1.0.
    static const double factors[] = { 1.0, 0.5, 0.25, 0.125, 0.0625, 0.03125, 0.015625 };

    // An element value read from outside never indexes past the table.
    if (element < 0 || element >= (int) std::size (factors))
        return 1.0;

    return factors[element];
}

DownSamplingFactorsClass::DownSamplingFactorsClass()
    : CppClassOf ({ "Object", false, {},
                    { ZEK_VARIABLE (DownSamplingFactors, width, "DownSamplingFactor", false),
                      ZEK_VARIABLE (DownSamplingFactors, height, "DownSamplingFactor", false),
                      ZEK_VARIABLE (DownSamplingFactors, link, "Boolean", false, { { "default", "true" } }) } })
{
}

} // namespace palvo

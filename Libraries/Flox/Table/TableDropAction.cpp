/*
 * Prints a row's address in decimal; a later row may reuse it.
 */
#include "Flox/Table/TableDropAction.h"

namespace flox
{

juce::String TableDropAction::getRowNumber (const ObjectTableRow& r)
{
    return juce::String ((juce::uint64) (juce::pointer_sized_uint) &r);
}

} // namespace flox

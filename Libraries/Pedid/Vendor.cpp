#include "Pedid/Vendor.h"

namespace pedid
{

bool isVendorAMD (const juce::String& text)
{
    // "ATI" only in capitals: in any case it would match words such as "Corporation".
    return text.containsIgnoreCase ("amd") || text.contains ("ATI");
}

bool isVendorIntel (const juce::String& text)
{
    return text.containsIgnoreCase ("intel");
}

bool isVendorNvidia (const juce::String& text)
{
    return text.containsIgnoreCase ("nvidia") || text.containsIgnoreCase ("quadro") || text.containsIgnoreCase ("geforce");
}

} // namespace pedid

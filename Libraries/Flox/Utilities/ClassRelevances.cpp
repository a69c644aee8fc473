/*
 * Scores classes by a stored count of past choices: reading a missing class gives 0 and adds no
 * entry, while a choice creates one.
 */
#include "Flox/Utilities/ClassRelevances.h"

#include "Flox/Core/FloxLookAndFeel.h"
#include "Zek/Atomic/StringObject.h"

namespace flox
{

ClassRelevances* ClassRelevances::findCurrent()
{
    auto finder = FloxLookAndFeel::getUserObjectFinder();

    if (finder == nullptr)
        return nullptr;

    auto* found = finder ("ClassRelevances", [] () -> zek::Object*
    {
        // Creation through the meta-class comes first because addChoice() relies on the map's
        // class to make its counts.
        auto* cls = ClassRelevancesClass::getInstance();
        return cls != nullptr ? cls->createObject() : new ClassRelevances();
    });

    // A stored object of another type gives null, as a missing UI service does.
    return dynamic_cast<ClassRelevances*> (found);
}

double ClassRelevances::getRelevance (const juce::String& className) const
{
    if (auto* count = findValue (zek::StringObject (className)))
        return count->getValue();

    return 0.0;
}

void ClassRelevances::addChoice (const juce::String& className)
{
    auto* count = dynamic_cast<zek::PositiveReal*> (getOrCreate (zek::StringObject (className)));

    // The value class comes from the map's class: a map made outside its class has none to make.
    jassert (count != nullptr);

    if (count != nullptr)
        count->setValue (count->getValue() + 1.0);
}

} // namespace flox

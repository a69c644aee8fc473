#pragma once

#include "Zek/Atomic/Real.h"
#include "Zek/Container/ObjectMap.h"

namespace flox
{

//==============================================================================
/**
    How often the user chose each class in a class search: a map from class names to counts. The
    one in use lives among the current UI service's user objects under "classRelevances" (findCurrent),
    so that it is saved with them and frequently chosen classes rise to the top of every search.
    Message thread only.
*/
class ClassRelevances : public zek::StringMap<zek::PositiveReal>
{
public:
    ClassRelevances() = default;

    /** The current UI service's relevances, made empty and stored the first time; null while there
        is no UI service (a search then ranks every class at 0 and remembers no choice). */
    static ClassRelevances* findCurrent();

    /** The count stored for the class named className; 0 when there is none. */
    double getRelevance (const juce::String& className) const;
    /** Adds one choice to the class named className, making its entry at 0 first when missing; the
        map and the count signal the change. */
    void addChoice (const juce::String& className);
};

/** The meta-class "ClassRelevances": base "Map({key=String,value=PositiveReal})"; creates an empty map. */
class ClassRelevancesClass : public zek::CppClassOf<ClassRelevances, ClassRelevancesClass>
{
public:
    ClassRelevancesClass() : CppClassOf ({ "Map({key=String,value=PositiveReal})" }) {}
};

} // namespace flox

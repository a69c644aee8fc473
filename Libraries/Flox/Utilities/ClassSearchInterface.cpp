/*
 * Searches the library tree for classes by text and feeds each choice back into the scores of
 * later searches. search() fetches the relevances once and passes them down the recursion, one
 * category per library with matches.
 */
#include "Flox/Utilities/ClassSearchInterface.h"

#include "Flox/Utilities/ClassRelevances.h"
#include "Zek/Core/Library.h"

namespace flox
{

void ClassSearchInterface::search (const juce::String& query)
{
    auto* relevances = ClassRelevances::findCurrent();

    if (auto* topLevel = zek::TopLevelLibrary::getInstance())
        searchLibrary (*topLevel, query, relevances);
}

void ClassSearchInterface::searchLibrary (zek::Library& library, const juce::String& query, const ClassRelevances* relevances)
{
    std::vector<Match> matches;

    for (int i = 0; i < library.getNumClasses(); ++i)
    {
        auto* cls = library.getClassAt (i);

        if (cls == nullptr || ! accepts (*cls, library))
            continue;

        const auto text = getClassText (*cls);

        // The class text alone is lowered here, so the query must arrive in lower case.
        if (! text.toLowerCase().contains (query))
            continue;

        // The key is the class expression, not the shown text; matchChosen() must count under the
        // same key or choices would not reach the score.
        const auto score = relevances != nullptr ? relevances->getRelevance (cls->getClassExpressionText()) : 0.0;
        matches.push_back ({ text, cls, cls, score });
    }

    // A library without matches gets no category, but its sub-libraries are still visited.
    if (! matches.empty())
        addCategory (library.getLibraryName(), matches);

    for (int i = 0; i < library.getNumSubLibraries(); ++i)
        if (auto* sub = library.getSubLibrary (i))
            searchLibrary (*sub, query, relevances);
}

void ClassSearchInterface::matchChosen (const Match&, zek::Object* object, ObjectValueWidget*)
{
    auto* cls = dynamic_cast<zek::Class*> (object);

    if (cls == nullptr)
        return;

    if (auto* relevances = ClassRelevances::findCurrent())
        relevances->addChoice (cls->getClassExpressionText());
}

juce::String ClassSearchInterface::getClassText (zek::Class& cls)
{
    return cls.getName();
}

} // namespace flox

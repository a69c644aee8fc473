#pragma once

#include "Flox/Utilities/SearchInterface.h"

namespace zek
{
class Library;
}

namespace flox
{

class ClassRelevances;

//==============================================================================
/**
    A search among the registered classes of every library: each accepted class whose display name
    contains the query (letter case aside) is a match, grouped by library and scored by how often the
    user chose it before (ClassRelevances). A concrete search says which classes take part (accepts).
    Message thread only.
*/
class ClassSearchInterface : public SearchInterface
{
public:
    ClassSearchInterface() = default;

    /** Whether cls, registered by library, is one of the search's candidates. */
    virtual bool accepts (zek::Class& cls, zek::Library& library) = 0;

    /** Visits the top-level library and its sub-libraries depth first, each after its own classes
        (in registration order), and appends one category per library that gave a match, named after
        the library. query is expected lower-cased; empty matches every accepted class. */
    void search (const juce::String& query) override;
    /** Counts one more choice of the class that object is (nothing for another object). */
    void matchChosen (const Match& match, zek::Object* object, ObjectValueWidget* widget) override;

    /** The text a class is found and shown by: its display name. */
    virtual juce::String getClassText (zek::Class& cls);

    /** Appends a category holding a copy of matches and counts them in the total. */
    void addCategory (const juce::String& name, const std::vector<Match>& matches)  { appendCategory (name, matches); }

private:
    void searchLibrary (zek::Library& library, const juce::String& query, const ClassRelevances* relevances);
};

/** The meta-class "ClassSearchInterface": abstract, no variables. */
class ClassSearchInterfaceClass : public zek::CppClassOf<ClassSearchInterface, ClassSearchInterfaceClass>
{
public:
    ClassSearchInterfaceClass() : CppClassOf ({ "SearchInterface", true }) {}
};

} // namespace flox

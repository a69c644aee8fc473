#pragma once

#include "Zek/Core/Class.h"

namespace zek
{

//==============================================================================
/**
    Something that went wrong, or deserves attention, while a tree of work was carried out. Issues
    form a tree: a LeafIssue tells one outcome, a GroupIssue gathers issues under a name. They have no
    behaviour beyond that of Object; the execution-context view that fills such a tree builds them.
*/
class Issue : public Object
{
public:
    Issue() = default;
};

/** The meta-class "Issue": abstract, no variables. */
class IssueClass : public CppClassOf<Issue, IssueClass>
{
public:
    IssueClass();
};

} // namespace zek

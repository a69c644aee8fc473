#pragma once

#include "Zek/Atomic/StringObject.h"
#include "Zek/Container/ObjectOwnedVector.h"
#include "Zek/Network/Issue.h"

namespace zek
{

//==============================================================================
/**
    A named node of an issue tree: the issues (leaf or group) raised inside one section of work, and
    a summary of their status as text. Its variables, in order: name (String), status (String),
    issues (OwnedVector(Issue)).
*/
class GroupIssue : public Issue
{
public:
    /** Empty name and status, no issues. */
    GroupIssue();

    StringObject name;
    /** A text, unlike the status of a leaf: a group only summarizes what it holds. */
    StringObject status;
    OwnedVector<Issue> issues;
};

/** The meta-class "GroupIssue". */
class GroupIssueClass : public CppClassOf<GroupIssue, GroupIssueClass>
{
public:
    GroupIssueClass();
};

} // namespace zek

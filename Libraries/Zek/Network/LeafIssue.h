#pragma once

#include "Zek/Atomic/Integer.h"
#include "Zek/Network/Issue.h"
#include "Zek/Network/SuccessStatus.h"
#include "Zek/Standard/Time.h"

namespace zek
{

//==============================================================================
/**
    One reported outcome of an issue tree: what happened (a success status), when it first happened,
    and how many times the same report came. Its variables, in order: status (SuccessStatus), time
    (Time), numOccurences (StrictlyPositiveInteger; the name is the one stored in documents).
*/
class LeafIssue : public Issue
{
public:
    /** A success with an empty message, no time, one occurrence. */
    LeafIssue();

    SuccessStatus status;
    Time time;
    StrictlyPositiveInteger numOccurences;
};

/** The meta-class "LeafIssue". */
class LeafIssueClass : public CppClassOf<LeafIssue, LeafIssueClass>
{
public:
    LeafIssueClass();
};

} // namespace zek

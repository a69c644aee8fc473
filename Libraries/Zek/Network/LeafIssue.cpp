/*
 * Makes a leaf issue the parent of its status, time and count, and declares the three as variables
 * of a class based on "Issue".
 */
#include "Zek/Network/LeafIssue.h"

namespace zek
{

LeafIssue::LeafIssue()
{
    status.setParent (this);
    time.setParent (this);
    numOccurences.setParent (this);
}

LeafIssueClass::LeafIssueClass()
    : CppClassOf ({ "Issue", false, {},
                    { ZEK_VARIABLE (LeafIssue, status, "SuccessStatus", false),
                      ZEK_VARIABLE (LeafIssue, time, "Time", false),
                      ZEK_VARIABLE (LeafIssue, numOccurences, "StrictlyPositiveInteger", false) } })
{
}

} // namespace zek

/*
 * Makes a group issue the parent of its three member objects and declares them as variables of a
 * class whose base is "Issue".
 */
#include "Zek/Network/GroupIssue.h"

namespace zek
{

GroupIssue::GroupIssue()
{
    name.setParent (this);
    status.setParent (this);
    issues.setParent (this);
}

GroupIssueClass::GroupIssueClass()
    : CppClassOf ({ "Issue", false, {},
                    { ZEK_VARIABLE (GroupIssue, name, "String", false),
                      ZEK_VARIABLE (GroupIssue, status, "String", false),
                      ZEK_VARIABLE (GroupIssue, issues, "OwnedVector(Issue)", false) } })
{
}

} // namespace zek

/*
 * Registers the issue class as an abstract one directly under "Object".
 */
#include "Zek/Network/Issue.h"

namespace zek
{

IssueClass::IssueClass()
    : CppClassOf ({ "Object", true })
{
}

} // namespace zek

#include "Zek/Network/ToSuccessStatusExecutionContext.h"

namespace zek
{

ToSuccessStatusExecutionContextClass::ToSuccessStatusExecutionContextClass()
    : CppClassOf ({ "ExecutionContext", true })
{
}

} // namespace zek

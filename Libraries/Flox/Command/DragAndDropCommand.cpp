#include "Flox/Command/DragAndDropCommand.h"

namespace flox
{

DragAndDropCommandClass::DragAndDropCommandClass()
    : CppClassOf ({ "ObjectCommand", true })
{
}

} // namespace flox

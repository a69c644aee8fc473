/*
 * Pairs a shared buffer with its own copy of a layout. The second constructor delegates to the
 * first, so both members have their parent before they are filled, and it sets the buffer without
 * notification.
 */
#include "Zek/Standard/BufferWithLayout.h"

namespace zek
{

BufferWithLayout::BufferWithLayout()
{
    buffer.setParent (this);
    layout.setParent (this);
}

BufferWithLayout::BufferWithLayout (Buffer* initialBuffer, const BufferLayout& initialLayout)
    : BufferWithLayout()
{
    buffer.set (initialBuffer, false);
    initialLayout.copyTo (layout);
}

//==============================================================================
BufferWithLayoutClass::BufferWithLayoutClass()
    : CppClassOf ({ "Object", false, {}, {
          ZEK_VARIABLE (BufferWithLayout, buffer, "SharedPointer(Buffer)", false),
          ZEK_VARIABLE (BufferWithLayout, layout, "BufferLayout", false) } })
{
}

} // namespace zek

/*
 * Parents the pointer to a render target's user at construction, and repoints it with notification
 * through setUser().
 */
#include "Graphics/Buffer/FrameBuffer.h"

namespace graphics
{

FrameBuffer::FrameBuffer()
{
    owner.setParent (this);
}

FrameBuffer::~FrameBuffer() = default;

void FrameBuffer::setUser (zek::Object* user)
{
    owner.set (user, true);
}

FrameBufferClass::FrameBufferClass()
    : CppClassOf ({ "NameableObject", true, {}, { ZEK_VARIABLE (FrameBuffer, owner, "ObjectWeakPointer", false) } })
{
}

} // namespace graphics

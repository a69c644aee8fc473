#pragma once

#include "Zek/Pointer/ObjectSharedPointer.h"
#include "Zek/Standard/Buffer.h"
#include "Zek/Standard/BufferLayout.h"

namespace zek
{

//==============================================================================
/** A shared buffer and a layout that tells where one attribute lies in its elements (an entry of
    an interleaved BufferArray). */
class BufferWithLayout : public Object
{
public:
    /** No buffer, and a layout of 4 × float32, offset 0, stride 0. */
    BufferWithLayout();
    /** Shares buffer (may be null) and copies layout (its class and its values). */
    BufferWithLayout (Buffer* buffer, const BufferLayout& layout);

    SharedPointer<Buffer> buffer;
    BufferLayout layout;
};

//==============================================================================
/** The meta-class "BufferWithLayout": variables buffer (SharedPointer(Buffer)) and layout. */
class BufferWithLayoutClass : public CppClassOf<BufferWithLayout, BufferWithLayoutClass>
{
public:
    BufferWithLayoutClass();
};

} // namespace zek

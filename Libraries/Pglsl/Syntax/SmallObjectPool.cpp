#include "Pglsl/Syntax/SmallObjectPool.h"

#include <new>

namespace pglsl
{

// Empties the thread's lists when the thread ends; it comes into being with the first kept block.
struct SmallObjectPoolCleaner
{
    bool made = false;

    ~SmallObjectPoolCleaner()
    {
        auto& lists = SmallObjectPool::freeLists();
        lists.gone = true;
        lists.ready = false;
        for (std::size_t index = 0; index < SmallObjectPool::classCount; ++index)
        {
            while (auto* block = lists.heads[index])
            {
                lists.heads[index] = block->next;
                ::operator delete (block);
            }
            lists.counts[index] = 0;
        }
    }
};

namespace
{
    thread_local SmallObjectPoolCleaner cleaner;
}

void* SmallObjectPool::allocateFromHeap (std::size_t size)
{
    // A pooled class gets its whole class's size, so that the block can serve any object of it later.
    const std::size_t index = classOf (size);
    return ::operator new (! PGLSL_POOL_PASS_THROUGH && index < classCount ? (index + 1) * granule : size);
}

void SmallObjectPool::releaseSlowly (void* block, std::size_t size) noexcept
{
    if (block == nullptr)
        return;
#if ! PGLSL_POOL_PASS_THROUGH
    auto& lists = freeLists();
    if (! lists.ready && ! lists.gone && classOf (size) < classCount)
    {
        cleaner.made = true;  // the thread's cleaner now exists and runs at its end
        lists.ready = true;
        release (block, size);
        return;
    }
#else
    (void) size;
#endif
    ::operator delete (block);
}

} // namespace pglsl

#include "Pglsl/Syntax/ParserAction.h"
#include "Pglsl/Syntax/SmallObjectPool.h"
#include "Pglsl/Syntax/Token.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <thread>
#include <vector>

namespace pglsl
{
namespace
{

TEST (SyntaxSmallObjectPool, BlocksHoldTheirWholeSizeAndComeBackForTheirClass)
{
    // Every size up to the pooled bound and past it: the block is written over its whole length (a
    // block of a smaller class would be overrun), freed, and a block of the same class is the next one given.
    for (std::size_t size = 1; size <= SmallObjectPool::maxPooledSize + 40; size += 7)
    {
        SCOPED_TRACE (size);
        void* first = SmallObjectPool::allocate (size);
        std::memset (first, 0xa5, size);
        SmallObjectPool::release (first, size);
        void* second = SmallObjectPool::allocate (size);
        std::memset (second, 0x5a, size);
        if (! PGLSL_POOL_PASS_THROUGH && size <= SmallObjectPool::maxPooledSize)
            EXPECT_EQ (second, first);
        SmallObjectPool::release (second, size);
    }
    SmallObjectPool::release (nullptr, 16);
}

TEST (SyntaxSmallObjectPool, TokensAndActionsFreedOnAnotherThreadStayUsable)
{
    // Objects made on one thread and deleted on another: the blocks join the deleting thread's lists,
    // which are emptied when it ends; objects made afterwards keep their values.
    std::vector<std::unique_ptr<Token>> tokens;
    std::vector<std::unique_ptr<ParserAction>> actions;
    for (int i = 0; i < 5000; ++i)
    {
        tokens.push_back (std::make_unique<StringGenericToken> (142, "name" + std::to_string (i)));
        actions.push_back (std::make_unique<ParserActionReduce> (i));
    }
    std::thread deleter ([&] { tokens.clear(); actions.clear(); });
    deleter.join();

    std::vector<std::unique_ptr<Token>> again;
    for (int i = 0; i < 5000; ++i)
        again.push_back (std::make_unique<ConstantToken> (145, std::to_string (i), ConstantToken::integer, ConstantToken::decimal));
    for (int i = 0; i < 5000; ++i)
        EXPECT_EQ (static_cast<ConstantToken&> (*again[static_cast<std::size_t> (i)]).getIntegerValue(), i);
}

} // namespace
} // namespace pglsl

#pragma once

// Shared pieces of the tests of the standard values: the object model (with the library "Standard")
// for the lifetime of a test, and the helpers of the atomic tests (change counter, a current service
// that collects its reports, round trips through text and binary State).

#include "Zek/Application/ZekLibrary.h"
#include "Zek/Atomic/Tests/AtomicTestSupport.h"
#include "Zek/Core/ClassRegistry.h"
#include "Zek/Core/Library.h"

#include <gtest/gtest.h>

namespace zek::standardtest
{
using atomictest::ChangeCounter;
using atomictest::expectRoundTrips;
using atomictest::ScopedServiceThread;
using test::throughBinary;
using test::throughText;

/** The object model (every library of "Zek") for the lifetime of a test. */
class StandardModelTest : public ::testing::Test
{
protected:
    StandardModelTest()
    {
        initializeObjectModel();
    }

    ~StandardModelTest() override
    {
        if (auto* topLevel = TopLevelLibrary::getInstanceWithoutCreating())
            topLevel->resetDefaultObjects();

        shutdownObjectModel();
    }
};

} // namespace zek::standardtest

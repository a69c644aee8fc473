// Reads arbitrary text as a UI description, as a description re-read from its source file could be,
// and builds what its "widget" entry describes through the designer importer: macros (which may use
// each other, themselves, or grow at each use), conditional nodes and references, with every class of
// the zek libraries known and an object of the zek libraries as the target. Any content must give
// objects or reports, never a crash, a leak, an endless expansion, copies of arguments that outgrow
// memory, or a recursion sized by the input alone. It traps when what was built cannot be written
// back as a State.

#include "FuzzInput.h"

#include "Flox/ValueWidget/DesignerObjectImporter.h"
#include "Zek/Core/Class.h"
#include "Zek/Core/ClassRegistry.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/Object.h"
#include "Zek/Core/State.h"

#include <cstdlib>

namespace
{
    constexpr size_t maxInputSize = 1 << 16;

    void check (bool condition)
    {
        if (! condition)
            std::abort();
    }

    /** A counted object of the named class, or null. */
    zek::Object* createCounted (const char* className)
    {
        auto* cls = zek::findClass (className);
        auto* object = cls != nullptr ? cls->createObject() : nullptr;

        if (object != nullptr)
            object->addReference();

        return object;
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    zek::fuzz::initialiseObjectModelOnce();

    const auto text = zek::fuzz::inputAsText (data, size, maxInputSize);

    if (! text.has_value())
        return 0;

    zek::ToStringExecutionContext context (nullptr);
    const auto description = zek::State::readFromText (context, *text, "statefile");

    if (description == nullptr)
        return 0;

    const auto widgetEntry = description->findVariableValue ("widget");

    if (widgetEntry == nullptr || widgetEntry->getType() != zek::State::Type::ownedPointer)
        return 0;

    auto* target = createCounted ("NetworkAddress");
    auto* holder = createCounted ("OwnedPointer(Object)");
    check (target != nullptr && holder != nullptr);

    {
        flox::DesignerObjectImporter importer (context, widgetEntry, target, nullptr,
                                               flox::DesignerObjectImporter::readMacros (description->findVariableValue ("macros")));
        importer.importObject (*holder);
    }

    check (zek::Object::exportState (*holder, false, true) != nullptr);

    holder->releaseReference (true);
    target->releaseReference (true);
    return 0;
}

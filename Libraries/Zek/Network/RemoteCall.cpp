/*
 * Runs a received call and sends its result back to the processor it came from. The work is done
 * and logged inside one section; then the result is exported into the state of an answer message,
 * released if nobody holds it, and the state is sent.
 */
#include "Zek/Network/RemoteCall.h"

#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/ObjectExporter.h"
#include "Zek/Network/MessageOrigin.h"
#include "Zek/Network/MessageProcessor.h"
#include "Zek/Network/RemoteCallResultMessage.h"
#include "Zek/Network/SuccessStatus.h"

namespace zek
{

RemoteCall::RemoteCall()
{
    callNumber.setParent (this);
}

void RemoteCall::execute (ExecutionContext& context)
{
    auto* caller = dynamic_cast<MessageProcessor*> (getOrigin());

    if (caller == nullptr)
        return;

    Object* result = nullptr;

    {
        auto* cls = getClass();
        const ScopedExecutionSection section (context, "Perform RPC " + (cls != nullptr ? cls->getName() : getClassName()));
        result = perform (context, *caller);

        if (result == nullptr)
            context.information ("Null result");
        else if (auto* status = dynamic_cast<SuccessStatus*> (result))
            reportStatus (context, *status);
        else
            context.information (" => " + result->toString());
    }

    // This message never holds the result: it is exported with resultValue unset, and the result's
    // state is attached afterwards. Its destruction at the end of the method therefore leaves the
    // result alone.
    RemoteCallResultMessage answer;
    answer.callNumber.setValue (callNumber.getValue(), Notify::no);

    auto state = Object::exportState (answer, true, true);
    auto pointer = makeState();
    pointer->setType (State::Type::ownedPointer);

    if (result != nullptr)
        pointer->setOwnedState (StateObjectExporter::objectToState (*result, ObjectExporter::exportReadOnlyVariables, true));

    // Added for a null result too, then as an owned pointer without a state.
    state->addVariable ("resultValue", pointer);

    // Exported: a result that nobody holds has served its purpose.
    if (result != nullptr)
    {
        // Must follow the export, which still reads the result. A variable is judged by its
        // parent, other objects by their count: at 0 the result is destroyed, at 1 its holder
        // keeps it.
        if (result->isVariable())
        {
            if (result->getParent() == nullptr)
                delete result;
        }
        else if (result->getReferenceCount() <= 0)
        {
            result->destroy();
        }
    }

    caller->sendState (state, nullptr);
}

RemoteCallClass::RemoteCallClass()
    : CppClassOf ({ "Message", true, {},
                    { ZEK_VARIABLE (RemoteCall, callNumber, "PositiveInteger", false) } })
{
}

} // namespace zek

#pragma once

#include "PalvoSDK/Element/Element.h"
#include "Zek/Atomic/Boolean.h"

namespace palvo
{

//==============================================================================
/** A channel of a pipeline: an element that scopes the elements inside it. Its two flags belong to
    the pipeline, never to the user: `isDefaultTarget` is true exactly for the channel that the
    pipeline parameters' `default3dChannel` designates, `isRequiredLocally` for the channels this
    machine must render. Abstract. Rendering thread. */
class Channel : public AnnotatedElement
{
public:
    Channel();
    ~Channel() override;

    zek::Boolean isDefaultTarget, isRequiredLocally;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "Channel": abstract, base "AnnotatedElement"; isDefaultTarget and isRequiredLocally
    (Boolean, read-only, advanced). */
class ChannelClass : public zek::CppClassOf<Channel, ChannelClass>
{ public: ChannelClass(); };

} // namespace palvo

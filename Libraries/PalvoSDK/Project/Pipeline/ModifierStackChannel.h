#pragma once

#include "PalvoSDK/Project/Pipeline/Channel.h"
#include "PalvoSDK/Type/Canvas.h"
#include "PalvoSDK/Type/ImageResolution.h"

namespace palvo
{

//==============================================================================
/** A channel with a `resolution` of its own (1920 x 1080 by default) that is also the 2D canvas of
    what is pushed into it: no physical size, its resolution in pixels. Rendering thread. */
class ModifierStackChannel : public Channel,
                             public Canvas
{
public:
    ModifierStackChannel();
    ~ModifierStackChannel() override;

    ImageResolution resolution;

    /** None: (0, 0). */
    glm::vec2 getSize() const override;
    /** The width and height of `resolution`. */
    glm::vec2 getResolution() const override;
    zek::Object& asObject() override                { return *this; }

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "ModifierStackChannel": base "Channel", friendlyName "Modifier Stack Channel", its
    data of the class "ModifierStackChannelData"; resolution (ImageResolution). */
class ModifierStackChannelClass : public zek::CppClassOf<ModifierStackChannel, ModifierStackChannelClass>
{ public: ModifierStackChannelClass(); };

} // namespace palvo

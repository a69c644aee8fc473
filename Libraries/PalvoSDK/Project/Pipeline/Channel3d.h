#pragma once

#include "PalvoSDK/Project/Pipeline/Channel.h"

namespace palvo
{

//==============================================================================
/** A channel of 3D content. */
class Channel3d : public Channel
{
public:
    Channel3d();

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "Channel3d": base "Channel", friendlyName "3D Channel". */
class Channel3dClass : public zek::CppClassOf<Channel3d, Channel3dClass>
{ public: Channel3dClass(); };

} // namespace palvo

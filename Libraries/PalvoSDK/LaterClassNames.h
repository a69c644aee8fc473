#pragma once

namespace palvo
{

/** Classes of later pieces of the SDK that the code names instead of depending on them. The scope
    classes of the stage and the contents of several kinds of documents belong to modules this build
    does not register yet: code asks the class registry for them by these names (zek::findClass) and
    does without them while none is registered. A name lives here only until its class lands: from
    then on the code uses the class itself. Classes that no piece of the SDK declares are
    PluginClassNames.h's. */
namespace laterClassNames
{
    /** The channel layer that renders 3D content of a channel: a texture modifier directly inside one
        inherits its render resolution. */
    constexpr const char* pull3dChannelLayer = "Pull3dChannelLayer";
}

} // namespace palvo

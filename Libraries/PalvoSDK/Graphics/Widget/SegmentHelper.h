#pragma once

#include "PalvoSDK/Graphics/Widget/ObjectHelper.h"

namespace palvo
{

//==============================================================================
/** The helper of a segment: declared so that States and classes can name it; it has no behaviour
    beyond ObjectHelper's in this system. Registered abstract as "SegmentHelper", base "ObjectHelper". */
class SegmentHelper : public ObjectHelper
{
public:
    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "SegmentHelper": abstract, base "ObjectHelper", no variables. */
class SegmentHelperClass : public zek::CppClassOf<SegmentHelper, SegmentHelperClass>
{ public: SegmentHelperClass(); };

} // namespace palvo

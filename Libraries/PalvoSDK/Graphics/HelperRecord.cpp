#include "PalvoSDK/Graphics/HelperRecord.h"

namespace palvo
{

HelperRecord::HelperRecord (zek::Object& elementToRecord, const glm::mat4& window)
    : windowMatrix (window), element (std::make_shared<zek::ObjectWeakPointer> (&elementToRecord))
{
}

zek::Object* HelperRecord::getElement() const
{
    return element->get();
}

} // namespace palvo

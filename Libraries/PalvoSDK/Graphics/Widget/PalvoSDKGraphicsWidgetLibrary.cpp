#include "PalvoSDK/Graphics/Widget/PalvoSDKGraphicsWidgetLibrary.h"

#include "PalvoSDK/Graphics/Widget/GraphicsWidget.h"
#include "PalvoSDK/Graphics/Widget/MouseEventType.h"
#include "PalvoSDK/Graphics/Widget/WidgetGraphicsOutputCallback.h"

namespace palvo
{

namespace
{
    /** In registration order: the widget base, then the helpers built on it (object helpers with
        their class generator, point helpers and their colorizer, the declared-only helpers), then
        the output callback and the button enumeration. Removal walks it backwards. */
    const zek::LibraryRegistration widgetRegistrations[] =
    {
        zek::registerClass<GraphicsWidgetClass>                 ("GraphicsWidget"),
        // The helpers' rows come here, in the order the library header gives.
        zek::registerClass<WidgetGraphicsOutputCallbackClass>   ("WidgetGraphicsOutputCallback"),
        zek::registerClass<MouseEventTypeClass>                 ("MouseEventType"),
    };
}

PalvoSDKGraphicsWidgetLibrary::PalvoSDKGraphicsWidgetLibrary()
{
    addRegistrations (widgetRegistrations);
}

PalvoSDKGraphicsWidgetLibrary::~PalvoSDKGraphicsWidgetLibrary()
{
    removeRegistrations (widgetRegistrations);
}

} // namespace palvo

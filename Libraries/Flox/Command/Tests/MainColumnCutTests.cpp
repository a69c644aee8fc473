#include "Flox/Command/Tests/ClipboardTestSupport.h"
#include "Flox/ValueWidget/ClassIconValueWidget.h"
#include "Flox/ValueWidget/IconAndFriendlyNameValueWidget.h"

namespace flox::test
{

/** The main column dims the icon of an object about to move: one the clipboard holds as cut. */
TEST_F (ClipboardTest, TheMainColumnDimsTheIconOfACutObjectOnly)
{
    IconAndFriendlyNameValueWidget widget;
    widget.setTarget (&record->first, true);
    widget.setBounds (0, 0, 200, 22);
    widget.initialize();
    auto* icon = widget.widget.getIcon();
    ASSERT_NE (icon, nullptr);

    auto iconDimmedAfterPaint = [&]
    {
        widget.widget.createComponentSnapshot (widget.widget.getLocalBounds());
        return icon->semiTransparent.getValue();
    };

    EXPECT_FALSE (iconDimmedAfterPaint()) << "no clipboard yet";

    auto& clipboard = ObjectClipboard::getInstance();
    zek::ObjectSelection picked;
    picked.add (&record->first);
    clipboard.setSelection (picked, true);
    EXPECT_TRUE (iconDimmedAfterPaint());

    // Copied rather than cut, or cut without this object: not dimmed.
    clipboard.setSelection (picked, false);
    EXPECT_FALSE (iconDimmedAfterPaint());

    zek::ObjectSelection other;
    other.add (&record->second);
    clipboard.setSelection (other, true);
    EXPECT_FALSE (iconDimmedAfterPaint());

    widget.deinitialize();
}

} // namespace flox::test

/*
 * Renders the program's drawn pictures to images and compares pixels. The icon test asks the
 * artwork functions for several sizes and modes, and the style test asks ProgramStyle for the
 * overflow buttons and compares them with one another after a flip or a turn. The two helpers look
 * at alpha alone, so they judge the shape and not the colour.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include <QImage>
#include <QStyleOption>
#include <QTransform>

#include "app/ui/artwork.h"
#include "app/ui/program_style.h"

namespace artwork = app::ui::artwork;

namespace {

bool hasInk(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) != 0)
                return true;
        }
    }
    return false;
}

/// The same picture, but for the edges the antialiasing may shade a little differently.
bool samePicture(const QImage& a, const QImage& b)
{
    // The sizes must match first, since the loops read b at the coordinates of a.
    if (a.size() != b.size())
        return false;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            // Alpha runs from 0 to 255: 200 against 110 differs by 90 and passes, 200 against 100
            // differs by 100 and does not.
            if (std::abs(qAlpha(a.pixel(x, y)) - qAlpha(b.pixel(x, y))) > 96)
                return false;
        }
    }
    return true;
}

} // namespace

TEST(DrawnIcons, AreDrawnAtTheSizeAskedForAndAsTheEagerPictureWas)
{
    const QIcon icon = artwork::applicationIcon();
    // Window managers read the sizes on offer.
    EXPECT_EQ(icon.availableSizes(),
              (QList<QSize>{QSize(16, 16), QSize(32, 32), QSize(48, 48), QSize(64, 64), QSize(128, 128)}));
    EXPECT_EQ(icon.pixmap(32, 32).toImage(), artwork::emblem(32).toImage());
    for (const QIcon& drawn : {icon, artwork::toolIcon(artwork::ToolIcon::Checks), artwork::treeImage(1)}) {
        // 20 is not among the sizes the application icon offers, so the picture has to come out at
        // 20 by 20 and not at the nearest offered size.
        const QPixmap odd = drawn.pixmap(QSize(20, 20));
        EXPECT_EQ(odd.size(), QSize(20, 20));
        EXPECT_TRUE(hasInk(odd.toImage()));
        // A wide box gets the square picture, not a stretched one.
        EXPECT_EQ(drawn.actualSize(QSize(40, 24)), QSize(24, 24));
        // Asked again, the picture is the one already drawn.
        EXPECT_EQ(drawn.pixmap(QSize(20, 20)).cacheKey(), odd.cacheKey());
        const QImage disabled = drawn.pixmap(QSize(20, 20), QIcon::Disabled).toImage();
        EXPECT_EQ(disabled.size(), QSize(20, 20));
        EXPECT_NE(disabled, odd.toImage());
    }
}

TEST(ProgramStyle, DrawsTheOverflowButtonAndLeavesTheOtherPicturesToThePlatformStyle)
{
    app::ui::ProgramStyle style;
    QStyleOption leftToRight;
    leftToRight.direction = Qt::LeftToRight;
    QStyleOption rightToLeft;
    rightToLeft.direction = Qt::RightToLeft;
    const QImage forward =
        style.standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton, &leftToRight).pixmap(32, 32).toImage();
    const QImage backward =
        style.standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton, &rightToLeft).pixmap(32, 32).toImage();
    const QImage down =
        style.standardIcon(QStyle::SP_ToolBarVerticalExtensionButton, &leftToRight).pixmap(32, 32).toImage();
    // Two blank pictures of one size would count as the same, so there must be ink before the
    // comparisons mean anything.
    ASSERT_TRUE(hasInk(forward));
    EXPECT_FALSE(samePicture(backward, forward));
    EXPECT_TRUE(samePicture(backward, forward.mirrored(true, false)));
    EXPECT_FALSE(samePicture(down, forward));
    QTransform quarterTurn;
    quarterTurn.rotate(90);
    // A positive angle turns clockwise on screen because y grows downwards, so a shape pointing
    // right ends up pointing down.
    EXPECT_TRUE(samePicture(down, forward.transformed(quarterTurn)));
    EXPECT_FALSE(style.standardIcon(QStyle::SP_MessageBoxWarning).isNull());
}

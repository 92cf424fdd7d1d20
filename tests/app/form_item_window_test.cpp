/*
 * Checks that FormItemWindow puts off building its form until a load needs it, then passes calls
 * on to that one form. CountingForm counts loads and holds a modified flag, and the factory lambda
 * counts builds and keeps a pointer to the form for the test to inspect.
 */
#include <gtest/gtest.h>

#include "app/ui/form_item_window.h"

namespace {

class CountingForm : public forms::ui::FormWidget
{
public:
    using FormWidget::FormWidget;
    void load() override { ++loads; }
    bool save() override
    {
        modified = false;
        return true;
    }
    bool isModified() const override { return modified; }
    void discard() override { modified = false; }

    int loads = 0;
    bool modified = false;
};

TEST(FormItemWindow, BuildsItsFormOnceWhenFirstNeeded)
{
    QWidget workArea;
    int builds = 0;
    CountingForm* built = nullptr;
    app::ui::FormItemWindow window([&] {
        ++builds;
        // The work area is the form's Qt parent and deletes it, so the raw pointer needs no delete
        // here.
        built = new CountingForm(&workArea);
        return built;
    });

    // Before the form is opened, the main window's questions need no form.
    EXPECT_FALSE(window.isShown());
    EXPECT_FALSE(window.isModified());
    // With no form there is nothing to save, and that counts as success.
    EXPECT_TRUE(window.save());
    window.hide();
    window.discard();
    EXPECT_EQ(builds, 0);
    EXPECT_FALSE(window.isBuilt());

    // A Qt child widget is visible only while its parent is, so the work area has to be shown
    // first.
    workArea.show();
    EXPECT_TRUE(window.load());
    window.show();
    EXPECT_EQ(builds, 1);
    ASSERT_TRUE(built);
    EXPECT_EQ(built->loads, 1);
    EXPECT_TRUE(window.isShown());

    built->modified = true;
    EXPECT_TRUE(window.isModified());
    EXPECT_TRUE(window.save());
    EXPECT_FALSE(built->modified);
    window.hide();
    EXPECT_FALSE(window.isShown());
    window.load();
    // The second load goes to the form already built: one build, two loads.
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(built->loads, 2);
}

} // namespace

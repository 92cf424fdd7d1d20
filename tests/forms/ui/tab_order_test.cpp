#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include <QApplication>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTest>

#include "forms/ui/cococo_form_widget.h"
#include "forms/ui/general_form_widget.h"
#include "forms/ui/radio_group.h"
#include "forms/ui/si1a_conv_form_widget.h"
#include "forms/ui/si1a_form_widget.h"
#include "../form_fixture.h"
#include "widget_helpers.h"

// The Tab key walks every page of the four forms in the order a clerk reads it: top to
// bottom, and left to right along a row. Each page is walked by pressing Tab, as a user
// does, and each step is checked against the places of the controls on the page.

namespace {

class Institutions : public forms::InstitutionLookup
{
public:
    std::optional<QString> codeForCadastral(const QString&) override { return std::nullopt; }
};

/// The entity codes of S.I. 1A are numbered down their columns; their boxes are walked by
/// number.
std::optional<int> entityCodeNumber(const QWidget* w)
{
    static const QRegularExpression name(QStringLiteral("^d.CodEnte(\\d+)$"));
    const QRegularExpressionMatch m = name.match(w->objectName());
    if (!m.hasMatch())
        return std::nullopt;
    return m.captured(1).toInt();
}

/// What a step of the walk is compared by: a radio group as a whole, the block of entity
/// codes as a whole, any other control by itself.
const QWidget* unitOf(const QWidget* w)
{
    for (const QWidget* p = w; p; p = p->parentWidget()) {
        if (qobject_cast<const forms::ui::RadioGroup*>(p))
            return p;
    }
    if (entityCodeNumber(w) || (w->parentWidget() && !w->parentWidget()->findChildren<QWidget*>(
                                                          QRegularExpression(QStringLiteral("^d.CodEnte\\d+$")),
                                                          Qt::FindDirectChildrenOnly)
                                                          .isEmpty()))
        return w->parentWidget();
    return w;
}

bool takesTab(const QWidget* w)
{
    return (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && w->isVisible() && w->isEnabled();
}

QString describe(const QWidget* w)
{
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

/// Walks the shown page of `form` with the Tab key; fails the test where the walk goes
/// back up, back to the left on a row, or misses a control of the page.
void checkReadingOrder(QWidget& form, const QString& pageName)
{
    SCOPED_TRACE(pageName.toStdString());
    QScrollArea* area = nullptr;
    for (QScrollArea* a : form.findChildren<QScrollArea*>()) {
        if (a->isVisible())
            area = a;
    }
    ASSERT_NE(area, nullptr);
    QWidget* page = area->widget();

    std::vector<QWidget*> expected;
    for (QWidget* w = page->nextInFocusChain(); w != page; w = w->nextInFocusChain()) {
        if (page->isAncestorOf(w) && takesTab(w))
            expected.push_back(w);
    }
    if (expected.empty())
        return;

    expected.front()->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    std::vector<QWidget*> walked;
    for (QWidget* w = QApplication::focusWidget(); w && page->isAncestorOf(w);) {
        if (std::find(walked.begin(), walked.end(), w) != walked.end())
            break;
        walked.push_back(w);
        QTest::keyClick(w, Qt::Key_Tab);
        QApplication::processEvents();
        if (QApplication::focusWidget() == w)
            break; // a memo keeps the Tab key
        w = QApplication::focusWidget();
    }

    std::set<const QWidget*> expectedUnits;
    for (const QWidget* w : expected)
        expectedUnits.insert(unitOf(w));
    std::set<const QWidget*> walkedUnits;
    for (const QWidget* w : walked)
        walkedUnits.insert(unitOf(w));
    for (const QWidget* unit : expectedUnits)
        EXPECT_TRUE(walkedUnits.count(unit)) << "never reached: " << describe(unit).toStdString();

    const int slack = 2;
    for (std::size_t i = 1; i < walked.size(); ++i) {
        const QWidget* from = walked[i - 1];
        const QWidget* to = walked[i];
        const std::string step = QString(describe(from) + QStringLiteral(" -> ") + describe(to)).toStdString();
        if (entityCodeNumber(from) && entityCodeNumber(to)) {
            EXPECT_EQ(*entityCodeNumber(to), *entityCodeNumber(from) + 1) << step;
            continue;
        }
        const QWidget* a = unitOf(from);
        const QWidget* b = unitOf(to);
        if (a == b)
            continue;
        const QRect ra(a->mapTo(page, QPoint(0, 0)), a->size());
        const QRect rb(b->mapTo(page, QPoint(0, 0)), b->size());
        const bool nextRow = rb.top() >= ra.bottom() - slack;
        const bool sameRow = rb.top() < ra.bottom() && ra.top() < rb.bottom();
        const bool toTheRight = rb.left() >= ra.right() - slack;
        EXPECT_TRUE(nextRow || (sameRow && toTheRight)) << step;
    }
}

void checkEveryPage(forms::ui::FormWidget& form)
{
    formtest::showActive(form);
    form.load();
    for (int p = 0; p < form.pageCount(); ++p) {
        form.selectPage(p);
        QApplication::processEvents();
        checkReadingOrder(form, form.objectName() + QStringLiteral(" page ") + QString::number(p + 1));
    }
}

} // namespace

TEST(FormTabOrder, TheGeneralFormIsWalkedInReadingOrder)
{
    formtest::FormFixture f;
    Institutions institutions;
    forms::ui::GeneralFormWidget form(f.state, f.folder.folder(), f.prompter, institutions, [] { return QString(); });
    checkEveryPage(form);

    // The prefix comes before the number: typed in this order, each lands in its own box.
    form.selectPage(0);
    auto* prefix = formtest::child<QWidget>(form, "dpreftel");
    prefix->setFocus(Qt::TabFocusReason);
    QTest::keyClick(prefix, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), formtest::child<QWidget>(form, "dtel"));
}

TEST(FormTabOrder, TheSi1aFormIsWalkedInReadingOrder)
{
    for (const char* kind : {"0", "1", "2"}) {
        SCOPED_TRACE(kind);
        formtest::FormFixture f;
        f.setText("TIPOENTE_UNIONE_COMUNI", QString::fromLatin1(kind));
        forms::ui::Si1aFormWidget form(f.state, f.folder.folder(), f.prompter);
        checkEveryPage(form);
    }
}

TEST(FormTabOrder, TheSi1aConvFormIsWalkedInReadingOrder)
{
    formtest::FormFixture f;
    f.setText("TIPOENTE_UNIONE_COMUNI", QStringLiteral("0"));
    forms::ui::Si1aConvFormWidget form(f.state, f.folder.folder(), f.prompter);
    checkEveryPage(form);
}

TEST(FormTabOrder, TheCoCoCoFormIsWalkedInReadingOrder)
{
    formtest::FormFixture f;
    f.setInteger("zDOMANDA6", 10);
    forms::ui::CoCoCoFormWidget form(f.state, f.folder.folder(), f.prompter);
    checkEveryPage(form);
}

/*
 * Drives the institution list dialog over six fixed rows: filtering, handing a code to a callback,
 * and the round trip from the general form's button through the modal list back into the form's
 * fields. The rows from sampleRows feed the dialog directly and the form through
 * SampleInstitutions, so the expected codes in the tests come from one place. Text goes into the
 * filter box and the outcome is read from the view's model or from the form and its state.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "forms/ui/form_line_edit.h"
#include "forms/ui/general_form_widget.h"
#include "forms/ui/institution_list_dialog.h"
#include "../form_fixture.h"
#include "widget_helpers.h"

using formtest::child;

namespace {

QString s(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// The last row has no Belfiore code on purpose: it can be listed and filtered, but there is
// nothing to hand over from it.
QList<store::InstitutionRecord> sampleRows()
{
    return {{s("A001"), s("204"), s("COMUNE DI ABANO TERME")},
            {s("A004"), s("205"), s("COMUNE DI ABBADIA CERRETO")},
            {s("H501"), s("6144"), s("ROMA CAPITALE")},
            {s("UBXK"), s("15464"), s("UNIONE BASSA EST PARMENSE")},
            {s("N6Q5"), s("8717"), s("COMUNITA' MONTANA VALDIGNE MONT BLANC")},
            {QString(), s("9001"), s("UNIONE SENZA CODICE")}};
}

/// The institutions of the code list, with the look-up of the Belfiore field over them.
class SampleInstitutions : public forms::InstitutionLookup
{
public:
    // Scans the rows in order, ignoring case, so "h501" gives "6144". The isEmpty test keeps an
    // empty argument from matching the row without a code; such a call ends in nullopt.
    std::optional<QString> codeForCadastral(const QString& belfiore) override
    {
        for (const store::InstitutionRecord& r : sampleRows()) {
            if (!r.cadastralCode.isEmpty() && r.cadastralCode.compare(belfiore, Qt::CaseInsensitive) == 0)
                return r.code;
        }
        return std::nullopt;
    }
    QList<store::InstitutionRecord> institutions() override { return sampleRows(); }
};

/// The names of the rows the list shows, in order.
QStringList shownNames(const forms::ui::InstitutionListDialog& list)
{
    QStringList names;
    // Reads the model behind the view, so the names reflect the current filter and order, not the
    // list passed to the dialog.
    const QAbstractItemModel* model = list.view()->model();
    for (int r = 0; r < model->rowCount(); ++r)
        names << model->index(r, forms::ui::InstitutionTableModel::Name).data().toString();
    return names;
}

} // namespace

TEST(InstitutionList, FilterMatchesAnyColumnWithoutRegardToCase)
{
    forms::ui::InstitutionListDialog list(sampleRows());
    EXPECT_EQ(list.shownRows(), 6);
    const struct
    {
        const char* typed;
        QStringList names;
    } cases[] = {
        {"abano", {s("COMUNE DI ABANO TERME")}},
        {"ABANO", {s("COMUNE DI ABANO TERME")}},
        {"h501", {s("ROMA CAPITALE")}},                 // Belfiore code
        {"15464", {s("UNIONE BASSA EST PARMENSE")}},    // survey code
        {"comunità", {s("COMUNITA' MONTANA VALDIGNE MONT BLANC")}}, // kind
        {"unione di comuni", {s("UNIONE BASSA EST PARMENSE"), s("UNIONE SENZA CODICE")}},
        {"abb", {s("COMUNE DI ABBADIA CERRETO")}},
        {"nessuno", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        list.filter()->clear();
        list.filter()->setText(s(c.typed)); // as typed (QTest types ASCII only)
        EXPECT_EQ(shownNames(list), c.names);
    }
    list.filter()->clear();
    EXPECT_EQ(list.shownRows(), 6);
}

TEST(InstitutionList, UseHandsOverTheChosenBelfioreCode)
{
    forms::ui::InstitutionListDialog list(sampleRows());
    EXPECT_FALSE(list.useButton()->isVisibleTo(&list)); // nobody to hand a code to
    QStringList used;
    // Setting the callback makes the button visible; whether it is enabled depends separately on
    // the chosen row.
    list.setUse([&used](const QString& code) { used << code; });
    EXPECT_TRUE(list.useButton()->isVisibleTo(&list));
    EXPECT_FALSE(list.useButton()->isEnabled()); // no row chosen yet

    QTest::keyClicks(list.filter(), s("senza codice"));
    EXPECT_EQ(list.shownRows(), 1);
    EXPECT_FALSE(list.useButton()->isEnabled()); // a row without a Belfiore code

    list.filter()->clear();
    QTest::keyClicks(list.filter(), s("abano"));
    ASSERT_TRUE(list.useButton()->isEnabled()); // the only row left is chosen
    list.useButton()->click();
    EXPECT_EQ(used, QStringList{s("A001")});
    EXPECT_EQ(list.result(), QDialog::Accepted);
}

TEST(InstitutionList, UseThisCodeFillsTheGeneralForm)
{
    formtest::FormFixture f;
    SampleInstitutions institutions;
    forms::ui::GeneralFormWidget form(f.state, f.folder.folder(), f.prompter, institutions, [] { return QString(); });
    formtest::showActive(form);
    form.load();
    auto* belfiore = child<forms::ui::FormLineEdit>(form, "dbelfiore");
    auto* igop = child<forms::ui::FormLineEdit>(form, "dIGOP");
    // Starts from another listed code, so finding A001 later proves that the dialog's choice
    // replaces what the field held.
    belfiore->setText(s("H501"));

    bool listed = false;
    // The click on Button3 does not return while the modal list is open. The timer must therefore
    // be queued first: it fires inside the dialog's own event loop, filters down to one row and
    // accepts it, which lets the click return.
    QTimer::singleShot(0, [&listed] {
        auto* list = qobject_cast<forms::ui::InstitutionListDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(list, nullptr);
        listed = true;
        QTest::keyClicks(list->filter(), s("abano"));
        list->useButton()->click();
    });
    child<QPushButton>(form, "Button3")->click();

    // An ASSERT inside the lambda leaves just the lambda, and without a dialog the timer may not
    // have run at all, so the flag stops the test here.
    ASSERT_TRUE(listed);
    EXPECT_EQ(belfiore->text(), s("A001"));
    // The dialog hands over A001 alone; 204 is the code that the look-up pairs with it.
    EXPECT_EQ(igop->text(), s("204"));
    EXPECT_EQ(f.state.text(s("BELFIORE")), s("A001"));
    EXPECT_TRUE(form.isModified());
    EXPECT_TRUE(f.prompter.shown().empty()); // a known code: no message
}

/*
 * Supplies the main window with its information forms, each built only when first needed. create()
 * returns an item window holding a builder callback, and build() later makes the widget for that
 * code and connects its signals to the main window. The item windows belong to FormWindows, while
 * the widgets are children of the work area. The callbacks refer back to this object, the main
 * window and the work area, so all three must still exist when a form is opened.
 */
#include "program/ui/form_wiring.h"

#include "app/main_window_logic.h"
#include "app/ui/form_item_window.h"
#include "forms/institution_lookup.h"
#include "forms/ui/cococo_form_widget.h"
#include "forms/ui/general_form_widget.h"
#include "forms/ui/si1a_conv_form_widget.h"
#include "forms/ui/si1a_form_widget.h"
#include "store/entity_code.h"

namespace program {

/// The general form's Belfiore look-up over the institutions table.
class ReferenceInstitutions : public forms::InstitutionLookup
{
public:
    explicit ReferenceInstitutions(const store::ReferenceDb& db)
        : m_db(db)
    {
    }
    std::optional<QString> codeForCadastral(const QString& belfiore) override { return m_db.igopCode(belfiore); }
    QList<store::InstitutionRecord> institutions() override { return m_db.institutions(); }

private:
    const store::ReferenceDb& m_db;
};

FormWindows::FormWindows(Context& context)
    : m_context(context)
    , m_institutions(std::make_unique<ReferenceInstitutions>(context.reference))
{
}

FormWindows::~FormWindows() = default;

app::ItemWindow* FormWindows::create(app::ui::MainWindow& main, QWidget* workArea, int code)
{
    // Any other code gets a null pointer. This test also lets build() treat its default branch as
    // code 33, so a new code has to be added in both places.
    if (code != 1 && code != 30 && code != 31 && code != 33)
        return nullptr;
    // Each form is built when it is first opened; the main window shows sooner.
    m_windows.push_back(std::make_unique<app::ui::FormItemWindow>(
        [this, &main, workArea, code] { return build(main, workArea, code); }));
    // The vector may move its unique_ptr elements as it grows, but the windows stay where they
    // are, so pointers returned earlier remain valid.
    return m_windows.back().get();
}

forms::ui::FormWidget* FormWindows::build(app::ui::MainWindow& main, QWidget* workArea, int code)
{
    Context& c = m_context;
    forms::ui::FormWidget* form = nullptr;
    switch (code) {
    case 1:
        // The entity code is fetched when the form asks for it, so it reflects the state at that
        // moment. The captured reference names the context object, which outlives this call.
        form = new forms::ui::GeneralFormWidget(c.state, c.folder, c.prompter, *m_institutions,
                                                [&c] { return store::entityCode(c.state, c.prompter); }, workArea);
        break;
    case 30:
        form = new forms::ui::CoCoCoFormWidget(c.state, c.folder, c.prompter, workArea);
        break;
    case 31:
        form = new forms::ui::Si1aFormWidget(c.state, c.folder, c.prompter, workArea);
        break;
    default:
        form = new forms::ui::Si1aConvFormWidget(c.state, c.folder, c.prompter, workArea);
        break;
    }
    // An explicitly hidden child does not appear by itself when its parent is shown.
    form->hide();
    // Built into a work area already on screen: fill it now, as its resizes will.
    form->setGeometry(workArea->rect());
    QObject::connect(form, &forms::ui::FormWidget::closed, &main, [&main] { main.logic().itemClosed(); });
    // ENTE is read at each save, so a name just changed in a form reaches the status line.
    QObject::connect(form, &forms::ui::FormWidget::saved, &main,
                     [&main, &c] { main.showStatus(c.state.text(QStringLiteral("ENTE")), QDate::currentDate()); });
    QObject::connect(form, &forms::ui::FormWidget::helpRequested, &main,
                     [&main](const QString& file, int context) { main.showHelp(file, context); });
    return form;
}

} // namespace program

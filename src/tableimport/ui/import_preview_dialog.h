#pragma once

#include <QDialog>

#include "tables/import_plan.h"

namespace tableimport::ui {

/// "Importa da file": the cells the file would change (old and new value) and the values
/// the table refuses with the reason; "Importa" accepts, "Annulla" rejects. Nothing is
/// applied here.
class ImportPreviewDialog : public QDialog
{
public:
    ImportPreviewDialog(const tables::ImportPlan &plan, QWidget *parent = nullptr);
};

} // namespace tableimport::ui

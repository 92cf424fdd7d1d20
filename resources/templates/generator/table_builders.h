#pragma once

#include "sheet_builder.h"
#include "template_sources.h"

namespace templates {

// One function per table template: each fills the sheet of its table from the sources.
// The layout of the sheet (extent, frozen panes, entity heading, opening cell) is set
// before the function runs.

void buildTabSici1(SheetBuilder &b, const TemplateSources &src);
void buildTabSici2(SheetBuilder &b, const TemplateSources &src);
void buildTab1(SheetBuilder &b, const TemplateSources &src);
void buildTab2(SheetBuilder &b, const TemplateSources &src);
void buildTab2A(SheetBuilder &b, const TemplateSources &src);
void buildTab3(SheetBuilder &b, const TemplateSources &src);
void buildTab4(SheetBuilder &b, const TemplateSources &src);
void buildTab5(SheetBuilder &b, const TemplateSources &src);
void buildTab6(SheetBuilder &b, const TemplateSources &src);
void buildTab7(SheetBuilder &b, const TemplateSources &src);
void buildTab8(SheetBuilder &b, const TemplateSources &src);
void buildTab9(SheetBuilder &b, const TemplateSources &src);
void buildTab10(SheetBuilder &b, const TemplateSources &src);
void buildTab11(SheetBuilder &b, const TemplateSources &src);
void buildTab12(SheetBuilder &b, const TemplateSources &src);
void buildTab13(SheetBuilder &b, const TemplateSources &src);
void buildTab14(SheetBuilder &b, const TemplateSources &src);
void buildTab15_1(SheetBuilder &b, const TemplateSources &src);
void buildTab15_2(SheetBuilder &b, const TemplateSources &src);
void buildTabRiconciliazione(SheetBuilder &b, const TemplateSources &src);
void buildTabXX18(SheetBuilder &b, const TemplateSources &src);
void buildTabXX19(SheetBuilder &b, const TemplateSources &src);
void buildTabXX20(SheetBuilder &b, const TemplateSources &src);

} // namespace templates

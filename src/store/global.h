#pragma once

#include <QString>

namespace store {

/// Text helpers shared by the record writers and the forms.

/// Cuts the text to `width` characters and fills it with blanks on the right.
QString FitText(const QString& text, int width);

/// Every carriage return and every line feed becomes one blank.
QString FlattenLineBreaks(const QString& text);

/// A date text is missing when it is blank, "/  /", not a date "dd/mm/yyyy", or a date
/// not after 30/12/1899.
bool IsDateMissing(const QString& text);

/// The transmission letter of a choice index: 0 "S", 1 "N", anything else a blank.
QString ChoiceToSN(int index);

/// The item a radio group shows for a stored index: an index beyond the last item shows
/// (and is saved back as) the last item; -1 and other negative values mean no choice.
int ChoiceIndexShown(int stored, int itemCount);

} // namespace store

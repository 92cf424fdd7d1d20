/*
 * Turns one blank into a line feed, so the caption keeps its length.
 */
#include "base/ui/stacked_caption.h"

#include <cstdlib>

namespace base::ui {

QString stackedCaption(const QString& caption)
{
    if (caption.size() < 12)
        return caption;
    const qsizetype middle = caption.size() / 2;
    qsizetype best = -1;
    for (qsizetype i = 1; i < caption.size(); ++i) {
        // On a tie the earlier blank wins: "Salva con nome" has middle 7 and blanks at 5 and 9,
        // and breaks after "Salva".
        if (caption.at(i) == QLatin1Char(' ') && (best < 0 || std::abs(i - middle) < std::abs(best - middle)))
            best = i;
    }
    if (best < 0)
        return caption;
    return caption.left(best) + QLatin1Char('\n') + caption.mid(best + 1);
}

} // namespace base::ui

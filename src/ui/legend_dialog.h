#pragma once

#include "model/fill.h"
#include "model/section.h"

#include <QDialog>

#include <vector>

class QTableWidget;

namespace kalvero {

// "Legend names": every fill the section uses, with its swatch, its pattern's name and the name
// the legend gives it, which the user edits. A blank name gives the fill its pattern's name.
class LegendDialog : public QDialog {
    Q_OBJECT
public:
    explicit LegendDialog(const Section& section, QWidget* parent = nullptr);

    // The section's names with the rows' names put in: a blank row drops its fill's name, and the
    // names of fills no longer in use are kept.
    FillNames Names() const;

    QTableWidget* Table = nullptr; // columns: pattern (with the swatch), name
    static constexpr int NameColumn = 1;

private:
    std::vector<Fill> Fills;
    FillNames Start;
};

} // namespace kalvero

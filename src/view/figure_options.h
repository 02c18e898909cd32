#pragma once

#include "view/figure.h"

#include <string>
#include <utility>
#include <vector>

namespace kalvero {

// The figure dialog's choices as the section keeps them (Section::FigureOptions), one (key, value)
// text each:
//   hscale       N, or "fit"          (1:N across; "fit" fits it to the page)
//   vscale       N, or "fit"
//   page         A4 ... Tabloid, or "fit" (a page that fits the figure)
//   orientation  portrait | landscape
//   title        TEXT                 author TEXT
//   dpi          30 ... 2400          (the resolution of a picture)
//   entry-labels, axis-titles, fill-legend, curve-legend, scale-bars, title-block: shown | hidden
// Texts are UTF-8; numbers are written with a point, in the shortest form that reads back exactly.
using FigureOptionList = std::vector<std::pair<std::string, std::string>>;

// What of a figure the user chooses, and the resolution of a picture of it.
struct FigureChoices {
    FigureSettings Settings; // only its scales, page, orientation, title, author and furniture
    int Dpi = DefaultFigureDpi;
};

FigureOptionList FigureOptionsOf(const FigureChoices& choices);
// Starts from the defaults and takes every option it can read; a key it does not know, or a value
// it cannot read, leaves the default (options of a later program, or a hand-edited file).
FigureChoices FigureChoicesFrom(const FigureOptionList& options);

class SectionDocument;
// The settings of a figure of the document's section: the chosen ones, with the project's file
// name ("Untitled" before it has one), the section's unit and its legend names (which the
// settings refer to, so the document must outlive them).
FigureSettings FigureSettingsFor(const SectionDocument& doc, FigureSettings chosen);

} // namespace kalvero

#pragma once

#include "files/file_error.h"
#include "model/section.h"

#include <string>
#include <string_view>

namespace kalvero {

// The side file keeps beside a project what its project file has no place for: the horizons and
// their drawing, the entries' markers, the horizon the view is flattened on, the unit, the legend
// names of fills and the figure's last choices. For a project NAME.crt it is NAME.kalvero in the
// same folder. UTF-8, lines ended by CR LF, fields separated by one tab:
//   Kalvero 1
//   horizon NAME LINECOLOUR STYLE WIDTH FILLPATTERN FILLCOLOUR SPAN   (in the user's order)
//   marker ENTRYINDEX NAME DEPTH                                      (entries in project order)
//   name ENTRYINDEX TEXT          an entry's own name (a curve's mnemonic), which the project's
//                                 label line cannot keep: it holds the position
//   flatten NAME
//   unit ft
//   fillname PATTERN COLOUR TEXT
//   figure KEY VALUE
// followed by the lines of a later program that this one does not know, as they were read.
// Numbers are written with a point, in the shortest form that reads back to the same value.

// NAME.crt gives NAME.kalvero (whatever the case of ".crt"); any other name gets ".kalvero" added.
std::string SideFilePath(const std::string& projectFile);

// The side file's text for the section. A section with nothing to keep gives the first line only.
std::string SideFileText(const Section& section);
// True when the section keeps nothing in a side file: its text would be the first line alone.
bool SideFileHoldsNothing(const Section& section);

// What reading a side file told.
struct SideFileRead {
    size_t BadLines = 0;     // lines skipped as unreadable
    size_t FirstBadLine = 0; // the number of the first of them, counted from 1
    std::string Problem;     // what was wrong with it
};

// Reads the side file text into the section, whose entries are already read: the horizons,
// markers, flattening, unit, legend names, figure choices and unknown lines are replaced. A line
// that cannot be read is skipped and counted. A marker whose horizon has no line of its own gets
// a default horizon after the others.
SideFileRead ApplySideFileText(Section& section, std::string_view text);

// Reads the side file of the project into the section when there is one, as ApplySideFileText
// does; without one, the section keeps nothing beyond its entries. `warning` tells the user of
// skipped lines or of a side file that could not be read at all (which the project's opening
// survives); it is empty when all went well.
void ReadSideFile(Section& section, const std::string& projectFile, std::string& warning);

} // namespace kalvero

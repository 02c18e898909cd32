#pragma once

#include "chart/chart.h"
#include "chart/image_tool.h"
#include "chart/series.h"
#include "files/file_error.h"
#include "files/project_file.h"
#include "model/carotage_settings.h"
#include "model/fill.h"
#include "model/fill_tools.h"
#include "model/layer_edits.h"
#include "model/markers.h"
#include "model/section.h"
#include "model/view_extents.h"
#include "view/correlation_paint.h"
#include "view/renderer.h"

#include <QMargins>
#include <QObject>
#include <QUndoStack>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class QPainter;

namespace kalvero {

struct FigureChoices;

// What a repaint did.
struct RepaintOutcome {
    bool Ran = false;                   // false when there was nothing to show
    double ViewTop = 0, ViewBottom = 0; // the vertical range handed to the renderer
    std::optional<std::string> Error;   // a renderer error, shown to the user
    int LeftOutPoints = 0;              // logarithmic curve values of 0 or below, not drawn
    // The section picture is left out: the view is flattened on a horizon, which moves every
    // entry by its own shift where the picture cannot follow.
    bool PictureHidden = false;
};

// What the window brings up to date after a change; flags of SectionDocument::Changed.
enum Refresh : unsigned {
    RefreshTable = 1,     // the layer table and position boxes show the current entry anew
    RefreshFillCells = 2, // only the fill swatches of the table changed
    RefreshPalette = 4,   // the palette strip
    RefreshChart = 8,     // a repaint with a fitted view
    RefreshView = 16,     // a repaint keeping the view: the chart's own look changed
    RefreshMarkers = 32,  // the current entry's markers and the lists of horizons
    RefreshAll = RefreshTable | RefreshPalette | RefreshChart | RefreshMarkers,
};

// The current entry and the row of the layer table (counted as the table shows them, 1 for the
// first layer); undo steps put them back.
struct Selection {
    int32_t Entry = 0;
    int Row = 1;
};

// The section with everything the window shows of it: the entries and their chart objects, the
// chart, the section picture and the fill palette. The window and kalvero-cli both work through
// it; it holds no widget.
//
// Every change of the section goes through an intent method below, which pushes one step on the
// undo stack; the step's redo does the change. Changed tells what to bring up to date, once per
// change, undo or redo.
class SectionDocument : public QObject {
    Q_OBJECT
public:
    SectionDocument();
    ~SectionDocument() override;

    TChart Chart1;
    TLineSeries Series1; // never holds a point: it maps the pointer position for the read-out
    std::unique_ptr<TPointSeries> BackgroundSeries;
    std::unique_ptr<TChartImageTool> BackgroundTool;

    const Section& Model() const { return Model_; }
    const FillPalette& Palette() const { return Palette_; }
    QUndoStack& UndoStack() { return *Undo_; }
    bool IsModified() const { return !Undo_->isClean(); }

    // The project last opened or saved ("" before any): the window's title and save dialog.
    const std::string& ProjectPath() const { return ProjectPath_; }
    // A section recovered after a crash: it has no name yet and differs from anything saved.
    void MarkRecovered();

    // The table's current row, which undo steps record; the window keeps it up to date.
    int CurrentRow() const { return CurrentRow_; }
    void SetCurrentRow(int row) { CurrentRow_ = row; }

    // Replaces the whole section, gives every entry its chart objects and forgets the undo
    // steps; the new section counts as unmodified. Opening a project works this way.
    void ResetSection(Section section);
    // Reads the project and gives every entry its chart objects. The section is kept, with its
    // undo steps, when the file cannot be opened or progress stops the read; after an error
    // part-way it holds the entries read completely. `notice` (when given) tells what the user
    // should know although the project opened: a save into its folder cut short and now finished
    // or undone, lines of the side file that were skipped.
    FileStatus ReadProjectFile(const std::string& path, const ReadProgress& progress = {},
                               std::string* notice = nullptr);
    // Writes the project; on success it is the project's name and the section is unmodified.
    // `notice` as for reading; `progress` is told of the files written.
    FileStatus WriteProjectFile(const std::string& path, std::string* notice = nullptr,
                                const SaveProgress& progress = {});

    // Editing, each one undo step. Refused commands push nothing.
    void AppendEntry(EntryKind kind);
    // Curves brought in from a file: one carotage entry each at the position, labelled with the
    // name, in one new group or each in a group of its own, told apart by colour. One step; the
    // last becomes current.
    struct NewCurve {
        std::string Name;
        arofcomplexM Points;
    };
    void AddCurves(std::vector<NewCurve> curves, double position, bool oneGroup);
    // Replaces the current entry's points (a curve taken from a file), as one step.
    void ReplaceCurrentPoints(arofcomplexM points, const QString& text);
    bool RemoveCurrentEntry();
    void SortByPosition();
    bool InsertLayer(int layer);
    bool DeleteLayer(int layer);
    // Reads text typed into a cell of the layer table (rows and columns as the table shows them).
    CellEdit EditCell(int col, int row, std::string_view text);
    // A typed position of the current entry. Typing on in the same box merges into the same
    // step until EndTyping; an unreadable text changes nothing but still repaints.
    void TypePosition(double carotagedata::*field, std::string_view text);
    void EndTyping() { ++TypingSession_; }
    bool SetLayerFill(int layer, const Fill& fill);
    int ExchangeFills(const Fill& source, const Fill& replacement, ExchangeKind kind);
    void SetPercentOfAll(double percent);
    void ApplyCarotageSettings(const CarotageSettings& settings);
    // Points of the current entry from a carotage import file. Points read before an error
    // part-way are kept (as one step) and the error returned.
    FileStatus ImportCarotage(const std::string& path);

    // What figures for reports keep with the section, each change one step (none when nothing
    // changes): the figure dialog's last choices as (key, value) texts (see figure_options.h), and
    // the legend's own names of fills, UTF-8. A blank name, or the pattern's own, gives the fill
    // its pattern's name again.
    void SetFigureOptions(std::vector<std::pair<std::string, std::string>> options);
    // The figure dialog's choices as options: no step when they choose what the kept options do
    // (none kept choose the defaults); options of keys this program does not know are kept.
    void SetFigureChoices(const FigureChoices& choices);
    void SetLegendName(const Fill& fill, const std::string& name);
    void SetLegendNames(FillNames names);

    // A view option of the window's chart, no change of the section (no undo step): the entries'
    // labels over their strips and the axis titles, painted by the figure's own code. Off at
    // start; a change asks for a repaint, which makes room around the plot.
    bool ShowChartFurniture() const { return ChartFurniture_; }
    void SetShowChartFurniture(bool show);
    // Paints what the view option adds over the chart as last laid out; nothing while it is off.
    void PaintOverChart(QPainter& painter) const;

    // Markers of one entry (its index in the list). Each step makes that entry current. A name
    // without a horizon line gets a default one, appended after the others. Refused for an entry
    // that does not exist, a name that is no horizon name or a depth that is not finite.
    //
    // Places the entry's marker of the horizon at the depth; one it holds already moves there.
    bool AddMarker(size_t entry, const std::string& horizon, double depth);
    bool RemoveMarker(size_t entry, const std::string& horizon);
    // Gives the entry's marker at index another horizon; refused when the entry holds that one.
    bool RenameMarker(size_t entry, size_t index, const std::string& horizon);
    // Reads a typed depth of the entry's marker at index as the layer table reads a bottom depth.
    CellEdit EditMarkerDepth(size_t entry, size_t index, std::string_view text);
    // A tick dragged along its strip: the calls of one drag merge into one step until
    // EndMarkerDrag. A horizon the entry does not hold yet is added.
    void DragMarker(size_t entry, const std::string& horizon, double depth);
    void EndMarkerDrag() { ++DragSession_; }

    // Horizon lines, in stratigraphic order (index 0 on top).
    // Appends a horizon; refused for a name that is no horizon name or that one has already.
    bool AddHorizon(const Horizon& horizon);
    // Takes every field of the style but its name.
    bool SetHorizonStyle(size_t index, const Horizon& style);
    // Renames the line and every marker of it; refused for a name that is no horizon name or taken.
    bool RenameHorizon(size_t index, const std::string& name);
    // Removes the line and every marker of it, and the flattening on it.
    bool DeleteHorizon(size_t index);
    // Moves the line up (delta < 0) or down; refused past either end.
    bool MoveHorizon(size_t index, int delta);
    // Hangs the view on a horizon, "" for none; refused for a name without a horizon line.
    bool SetFlatten(const std::string& horizon);

    // Navigation moves the current entry without an undo step.
    void PreviousEntry();
    void NextEntry();

    // The palette is the window's tool, not part of the section: no undo step.
    void SetPaletteCell(int cell, const Fill& fill);
    void ResetPalette();
    FileStatus ReadPaletteFile(const std::string& path);
    FileStatus WritePaletteFile(const std::string& path) const;

    // The repaint: fits the axes to the section (unless the Repaint button asks to keep a zoomed
    // view of a section with other than one entry) and draws.
    RepaintOutcome Repaint(bool fromRepaintButton);
    // Draws the section in the view the chart's axes show now, whatever the number of entries: a
    // figure sets its own view and scale first.
    RepaintOutcome RepaintInView(const DrawOptions& options = {});
    // The extents a fitted view shows: every entry, shifted when flattened, and the section
    // picture unless flattened.
    SectionExtents Extents() const;
    // The horizons' lines and unit fills as the last repaint placed them, in the view's
    // coordinates; the chart paints them under the columns and over everything.
    const Correlation& CorrelationGeometry() const { return Correlation_.Geometry; }

    // Lays the picture a section file names under the section, replacing the former one, and
    // repaints. A picture that is missing, or corners that are not four numbers, leave the former
    // picture and still repaint; a section file or picture that cannot be read is an error and
    // changes nothing.
    struct SectionOutcome {
        FileStatus Error;
        RepaintOutcome Repainted; // not run after an error
    };
    SectionOutcome OpenSection(const std::string& sectionFile);

    // Writes the column picture of every borehole entry, as last painted, as a 24-bit BMP into
    // the folder: named after the entry's data file, or for an entry without one after its
    // position as the project writer names data files; a name already given gets "_2", "_3", ...
    FileStatus ExportBitmaps(const std::string& folder) const;
    // The names ExportBitmaps gives, one per entry ("" for an entry without a picture).
    std::vector<std::string> BitmapNames() const;

signals:
    // refresh: flags of Refresh.
    void Changed(unsigned refresh);

protected:
    // The section itself, for a fixture that prepares one field by field. A change made here
    // is no undo step and tells nobody.
    Section& EditableModel() {
        Drawn_.SectionChanged();
        return Model_;
    }

private:
    friend class SectionCommand;
    void Push(class SectionCommand* command);
    // The entries at these indices, or all without a list, may have changed.
    void EntriesChanged(const std::optional<std::vector<size_t>>& entries);
    // Runs an operation of the model on the entries it may change, then undoes it and pushes a
    // step that does it. False when the operation changed nothing (and nothing was pushed).
    template <typename Operation>
    bool EditEntries(const QString& text, unsigned firstRefresh, std::vector<size_t> entries,
                     Operation operation);
    std::vector<size_t> AllEntries() const;
    // Runs an operation on the horizons and the markers of the given entries, then undoes it and
    // pushes a step that does it, making select current when given. The operation returns false
    // to refuse; false also when it changed nothing. A dragSession of 0 or more lets the step
    // merge with the next one of the same session.
    template <typename Operation>
    bool EditMarkers(const QString& text, unsigned firstRefresh, std::vector<size_t> entries,
                     std::optional<size_t> select, Operation operation, int dragSession = -1);

    // Members are destroyed in reverse order: the entries, the undo steps holding removed ones,
    // then the chart they drew on.
    std::unique_ptr<QUndoStack> Undo_;
    FillPalette Palette_ = StartPalette();
    // What repaints keep of unchanged entries; every step tells it which entries it changed.
    DrawCache Drawn_;
    std::string ProjectPath_;
    int CurrentRow_ = 1;
    int TypingSession_ = 0;
    bool ChartFurniture_ = false;
    QMargins PlainMargins_; // the chart's margins without the view option's room
    int DragSession_ = 0;
    CorrelationPicture Correlation_;
    Section Model_;
};

} // namespace kalvero

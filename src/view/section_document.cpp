/*
 * Owns the section, its chart and its undo stack, and runs the operations the window asks for.
 * Edits are built as undo steps and pushed, so each change runs through the step's redo, which
 * tells EntriesChanged which cached drawings to drop and emits Changed. Resetting the section,
 * which a read that finds something does, clears the stack and the whole draw cache. Repaint sets
 * the axes and margins and then calls RepaintInView, which draws through the cache and rebuilds
 * the correlation that the chart's underlay and overlay paint.
 */
#include "view/section_document.h"

#include "files/atomic_write.h"
#include "files/project_file.h"
#include "files/section_file.h"
#include "model/view_extents.h"
#include "view/chart_furniture.h"
#include "view/chart_objects.h"
#include "view/fills.h"
#include "view/renderer.h"
#include "view/section_commands.h"
#include "view/section_picture.h"

#include <QBuffer>

namespace kalvero {

// PlainMargins_ keeps the chart's margins as built, which Repaint uses when there is no chart
// furniture. The underlay and overlay read Correlation_ at each paint, so they show whatever the
// last RepaintInView computed.
SectionDocument::SectionDocument() : Undo_(std::make_unique<QUndoStack>()) {
    PlainMargins_ = Chart1.Margins;
    Series1.SetParentChart(&Chart1);
    Series1.ShowInLegend = false;
    Chart1.Underlay = [this](QPainter& p) { PaintUnitFills(p, Chart1, Correlation_); };
    Chart1.Overlay = [this](QPainter& p) { PaintHorizonLines(p, Chart1, Correlation_); };
}

SectionDocument::~SectionDocument() {
    // Undo steps hold removed entries, whose chart objects must go before the chart.
    Undo_->clear();
}

void SectionDocument::Push(SectionCommand* command) {
    Undo_->push(command);
}

// No list drops every curve record, and a list drops only its entries' records, skipping indices
// past the end. An empty list drops none, because records are keyed by series and follow their
// entries.
void SectionDocument::EntriesChanged(const std::optional<std::vector<size_t>>& entries) {
    if (!entries) {
        Drawn_.SectionChanged();
        return;
    }
    for (size_t i : *entries)
        if (i < Model_.Boreholes.size())
            Drawn_.EntryChanged(Model_.Boreholes[i].Series.get());
}

// resetClean leaves the stack with no clean state, so the recovered section counts as unsaved and
// has no path to save to.
void SectionDocument::MarkRecovered() {
    ProjectPath_.clear();
    Undo_->resetClean();
}

// The stack is cleared first because its steps hold indices and entries of the section being
// replaced.
void SectionDocument::ResetSection(Section section) {
    Undo_->clear();
    Drawn_.SectionChanged();
    Model_ = std::move(section);
    // Every marker's name has a horizon line, and the view hangs on one that exists.
    AddMissingHorizons(Model_);
    if (!FindHorizon(Model_.Horizons, Model_.FlattenOn))
        Model_.FlattenOn.clear();
    for (carotagedata& e : Model_.Boreholes)
        if (!e.Series)
            CreateChartObjects(e);
    CurrentRow_ = 1;
    Undo_->setClean();
    emit Changed(RefreshAll);
}

FileStatus SectionDocument::ReadProjectFile(const std::string& path, const ReadProgress& progress,
                                            std::string* notice) {
    std::string settled, sideWarning;
    if (notice)
        notice->clear();
    // A FileStatus that tests true is an error, as WriteProjectFile treats a false one as success.
    // An error from settling an interrupted save ends the call before any read.
    if (FileStatus error = SettleInterruptedSave(path, &settled))
        return error;
    if (notice)
        *notice = settled;
    Section read;
    FileStatus status = ReadProject(read, path, progress, &sideWarning);
    // The side warning joins the notice, three spaces after any settled text, only when the read
    // found something.
    if (notice && !sideWarning.empty() && !read.Empty())
        *notice += (notice->empty() ? "" : "   ") + sideWarning;
    // Nothing read (always with an error): the section stays, and with it its undo steps.
    if (read.Empty())
        return status;
    ProjectPath_ = path;
    ResetSection(std::move(read));
    return status;
}

FileStatus SectionDocument::WriteProjectFile(const std::string& path, std::string* notice,
                                             const SaveProgress& progress) {
    SaveOptions options;
    options.Progress = progress;
    FileStatus status = WriteProject(Model_, path, notice, options);
    // Only a successful write takes the path and marks the stack clean.
    if (!status) {
        ProjectPath_ = path;
        Undo_->setClean();
    }
    return status;
}

void SectionDocument::AppendEntry(EntryKind kind) {
    Section scratch;
    scratch.AppendEntry(kind);
    Push(new AppendEntryCommand(*this,
                                kind == EntryKind::Borehole ? tr("Add borehole") : tr("Add curve"),
                                std::move(scratch.Boreholes)));
}

void SectionDocument::AddCurves(std::vector<NewCurve> curves, double position, bool oneGroup) {
    if (curves.empty())
        return;
    // New groups above every one in use, so that the curves are not normalised with others.
    int32_t group = LargestOfferedDataIndex(Model_);
    Section scratch;
    for (size_t k = 0; k < curves.size(); ++k) {
        scratch.AppendEntry(EntryKind::Carotage);
        carotagedata& e = scratch.Current();
        e.Name = std::move(curves[k].Name);
        e.Points = std::move(curves[k].Points);
        e.HorizontalPosition = position;
        // With oneGroup every curve shares group; otherwise curve k gets group + k, so three
        // curves from group 7 get 7, 8 and 9. Colours cycle: with four colours, curve 5 takes the
        // second.
        e.DataIndex = oneGroup ? group : group + static_cast<int32_t>(k);
        e.CurveColor = CurveColors[k % std::size(CurveColors)];
    }
    Push(new AppendEntryCommand(*this, curves.size() == 1 ? tr("Add curve") : tr("Add curves"),
                                std::move(scratch.Boreholes)));
}

bool SectionDocument::RemoveCurrentEntry() {
    // The last entry is never removed, and nothing is removed without a current entry. False tells
    // the caller that no step was pushed.
    if (Model_.Boreholes.size() < 2 || !Model_.HasCurrent())
        return false;
    Push(new RemoveEntryCommand(*this, Model_.Current().IsCarotage() ? tr("Remove curve")
                                                                     : tr("Remove borehole")));
    return true;
}

void SectionDocument::SortByPosition() {
    if (Model_.Empty())
        return;
    std::vector<size_t> order = Model_.SortOrder();
    // A permutation of 0..n-1 is sorted only when it is the identity. In that case the entries are
    // already in order, so no undo step is made and only the table and chart refresh.
    if (std::is_sorted(order.begin(), order.end())) {
        emit Changed(RefreshTable | RefreshChart);
        return;
    }
    Push(new SortCommand(*this, tr("Sort boreholes"), std::move(order)));
}

SectionExtents SectionDocument::Extents() const {
    // Corners come from the background series' first two points, and only when the view is not
    // flattened and both points exist; otherwise the extents leave the picture out.
    std::optional<PictureCorners> corners;
    // A flattened view hides the picture.
    if (Model_.FlattenOn.empty() && BackgroundSeries && BackgroundSeries->Count() >= 2)
        corners = PictureCorners{BackgroundSeries->XValue(0), BackgroundSeries->YValue(0),
                                 BackgroundSeries->XValue(1), BackgroundSeries->YValue(1)};
    return ComputeExtents(Model_, corners);
}

RepaintOutcome SectionDocument::Repaint(bool fromRepaintButton) {
    if (Model_.Empty() && !BackgroundSeries)
        return {};
    // The repaint button keeps the zoom unless the section has exactly one entry. Every other call
    // sets both axes to the extents.
    const bool keepZoom = fromRepaintButton && Model_.Boreholes.size() != 1;
    if (!keepZoom) {
        const SectionExtents extents = Extents();
        Chart1.BottomAxis.SetMinMax(extents.MinX, extents.MaxX);
        Chart1.LeftAxis.SetMinMax(extents.MinDepth, extents.MaxDepth);
    }
    Chart1.Margins =
        ChartFurniture_ ? ChartFurnitureMargins(Model_, Chart1, PlainMargins_) : PlainMargins_;
    return RepaintInView();
}

RepaintOutcome SectionDocument::RepaintInView(const DrawOptions& options) {
    RepaintOutcome outcome;
    if (Model_.Empty() && !BackgroundSeries)
        return outcome;
    // The depth range comes from the left axis as it stands, whether Repaint set it or a zoom or
    // pan left it there.
    const DrawRange range = RangeForDrawing(Chart1.LeftAxis.Minimum(), Chart1.LeftAxis.Maximum());
    Chart1.UpdateLayout();
    const bool flattened = !Model_.FlattenOn.empty();
    if (BackgroundTool)
        BackgroundTool->Active = !flattened;
    const DrawOutcome drawn =
        DrawSection(Model_, Chart1, range.Top, range.Bottom, &Drawn_, options);
    // Correlation_ is rebuilt from each entry's shift, as the entries stand after DrawSection,
    // together with the horizons, so the underlay and overlay match the drawing.
    std::vector<double> shifts;
    shifts.reserve(Model_.Boreholes.size());
    for (const carotagedata& e : Model_.Boreholes)
        shifts.push_back(e.Shift);
    Correlation_ = {Correlate(Model_, shifts), Model_.Horizons};
    outcome.PictureHidden = flattened && BackgroundTool;
    outcome.Ran = true;
    outcome.ViewTop = range.Top;
    outcome.ViewBottom = range.Bottom;
    outcome.Error = drawn.Error;
    outcome.LeftOutPoints = drawn.LeftOutPoints;
    return outcome;
}

SectionDocument::SectionOutcome SectionDocument::OpenSection(const std::string& sectionFile) {
    SectionOutcome outcome;
    SectionFileContent content;
    if ((outcome.Error = ReadSectionFile(sectionFile, content)))
        return outcome;
    if (!content.PicturePath.empty() && content.Corners) {
        QImage picture;
        if ((outcome.Error = LoadSectionPicture(content.PicturePath, picture)))
            return outcome;
        // The tool is reset before the series it points to. The new series holds the two picture
        // corners as invisible points, which Extents reads.
        BackgroundTool.reset();
        BackgroundSeries.reset();
        BackgroundSeries = std::make_unique<TPointSeries>();
        BackgroundSeries->PointerStyle = psNothing;
        BackgroundSeries->ShowInLegend = false;
        BackgroundSeries->Active = true;
        BackgroundSeries->SetParentChart(&Chart1);
        BackgroundSeries->AddXY(content.Corners->X1, content.Corners->Y1);
        BackgroundSeries->AddXY(content.Corners->X2, content.Corners->Y2);
        BackgroundTool = std::make_unique<TChartImageTool>();
        BackgroundTool->Series = BackgroundSeries.get();
        BackgroundTool->VerticalFlip = true; // upright on the downward depth axis
        BackgroundTool->Background = true;
        BackgroundTool->Picture = std::move(picture);
        BackgroundTool->Active = true;
        BackgroundTool->SetParentChart(&Chart1);
        // Tools paint in the order they joined the chart: the column pictures join again after
        // the new section picture, so that they always lie over it.
        for (const carotagedata& e : Model_.Boreholes) {
            TChartImageTool* tool = ImageToolOf(e);
            if (tool && tool->ParentChart() == &Chart1) {
                tool->SetParentChart(nullptr);
                tool->SetParentChart(&Chart1);
            }
        }
    }
    // Repaint(false) resets the axes to the extents. A file without a picture keeps any picture
    // already shown.
    outcome.Repainted = Repaint(false);
    return outcome;
}

std::vector<std::string> SectionDocument::BitmapNames() const {
    std::vector<std::string> names;
    UniqueNames unique;
    for (const carotagedata& e : Model_.Boreholes) {
        const TChartImageTool* tool = ImageToolOf(e);
        if (e.IsCarotage() || !tool || !tool->HasPicture()) {
            names.emplace_back();
            continue;
        }
        // The base is the data file's name up to its last dot, so well.a.las gives well.a. Without
        // a data file, the name comes from the entry's position.
        std::string base = BaseNameForPosition(e.HorizontalPosition);
        if (!e.DataFile.empty()) {
            base = FileNamePart(e.DataFile);
            const size_t dot = base.find_last_of('.');
            if (dot != std::string::npos)
                base.erase(dot);
        }
        names.push_back(unique.Take(base, ".bmp"));
    }
    return names;
}

FileStatus SectionDocument::ExportBitmaps(const std::string& folder) const {
    const std::vector<std::string> names = BitmapNames();
    const std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i].empty())
            continue;
        const carotagedata& e = Model_.Boreholes[i];
        // Pictures of columns outside the view are painted here, if not shown before.
        const QImage picture = ImageToolOf(e)->Shown();
        // The first picture there is no memory for ends the export with an error, and files
        // written before it stay.
        if (picture.isNull())
            return FileError{"write", prefix + names[i], ColumnMemoryMessage(e)};
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        // 24 bits a pixel, as the column pictures are painted.
        picture.convertToFormat(QImage::Format_RGB888).save(&buffer, "BMP");
        if (FileStatus error = WriteFileAtomically(prefix + names[i], bytes.toStdString()))
            return error;
    }
    return std::nullopt;
}

} // namespace kalvero

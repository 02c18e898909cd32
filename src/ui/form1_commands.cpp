/*
 * Handlers for the window's file commands and toolbar buttons, each passing the user's action on
 * to the document held in Doc and reporting the outcome in the status bar or an error dialog. The
 * document's changes come back through DocumentChanged, which refills the layer table, the palette
 * and the markers and repaints the chart as its flags ask. Repaints go through SpeedButton6Click
 * and ShowRepaintOutcome, which keep leftOutPoints_, pictureHidden_ and viewMoved_;
 * UpdateStatusNote turns those into the status note. Opening and saving ask through dialogs_, and
 * the filter the user picks, not the file's extension, decides between a project and a section or
 * bitmaps.
 */
#include "ui/form1.h"

#include "model/layer_edits.h"
#include "model/numbers.h"
#include "ui/busy_cursor.h"
#include "ui/chart_widget.h"
#include "ui/color_button.h"
#include "ui/file_dialogs.h"
#include "ui/layer_table.h"
#include "ui/palette_strip.h"
#include "ui/window_paths.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QTimer>

#include <algorithm>

namespace kalvero {

namespace {

// The second filter of each dialog, counted from 1; the first one stands for a project. The
// selected filter decides what is done with the file, whatever its extension.
constexpr int SectionFilter = 2; // open dialog
constexpr int BitmapsFilter = 2; // save dialog

// Used by both the position boxes and the pointer readout, so the two show numbers in the same
// format.
QString TextOf(double value) {
    return QString::fromStdString(NumberToText(0, 1, value));
}

} // namespace

// SectionFilter counts on this order: the section filter must stay second, or sections would be
// read as projects.
QStringList TForm1::OpenDialog2Filters() {
    return {QStringLiteral("Carotage file (*.crt)"), QStringLiteral("Section file (*.sec)")};
}

// BitmapsFilter counts on this order, as the open dialog's filters do.
QStringList TForm1::SaveDialog1Filters() {
    return {QStringLiteral("Carotage file (*.crt)"), QStringLiteral("Bitmaps array (*.bmp)")};
}

void TForm1::RefillLayerTable() {
    // With no current entry, the table, the palette and the boxes keep what they showed.
    if (!Doc.Model().HasCurrent())
        return;
    const carotagedata& entry = Doc.Model().Current();
    AdvStringGrid1->ShowEntry(entry);
    // An undo step puts back the row that was current when it was done.
    const int row = std::min(Doc.CurrentRow(), AdvStringGrid1->GridRowCount() - 1);
    if (row >= 1 && row != AdvStringGrid1->CurrentGridRow())
        AdvStringGrid1->SetCurrentCell(std::max(1, AdvStringGrid1->currentIndex().column()), row);
    StringGrid1->update(); // shows the palette once the section has an entry
    // PositionChange stores only text typed into a focused box, so filling the boxes here is not
    // taken for typing while they are unfocused.
    Edit1->setText(TextOf(entry.HorizontalPosition));
    Edit2->setText(TextOf(entry.PositionFromSurface));
}

void TForm1::DocumentChanged(unsigned refresh) {
    // The flags are bits and may come together. A full refill already shows the fill cells, so
    // only the viewport is redrawn when just the fills changed.
    if (refresh & RefreshTable)
        RefillLayerTable();
    else if (refresh & RefreshFillCells)
        AdvStringGrid1->viewport()->update();
    if (refresh & RefreshPalette)
        StringGrid1->update();
    // A new current entry shows its markers too.
    if (refresh & (RefreshMarkers | RefreshTable))
        RefillMarkers();
    // RefreshChart wins and repaints with a fitted view; RefreshView alone repaints as the Repaint
    // button does, keeping a zoomed view.
    if (refresh & RefreshChart)
        SpeedButton6Click(false);
    else if (refresh & RefreshView)
        SpeedButton6Click(true);
}

void TForm1::OpenProject(const QString& path) {
    FileStatus status;
    bool cancelled = false;
    std::string notice;
    {
        BusyCursor busy;
        const std::unique_ptr<ProgressReport> progress =
            dialogs_->StartProgress(tr("Opening %1").arg(QFileInfo(path).fileName()));
        // The document says what changed, also after a failure part-way; a cancelled read
        // changes nothing.
        status = Doc.ReadProjectFile(
            LocalPath(path),
            [&](size_t done, size_t total) {
                // Returning false from the callback tells the read to stop; the flag remembers
                // that the user cancelled.
                cancelled = !progress->Update(done, total);
                return !cancelled;
            },
            &notice);
    }
    // A notice is shown whether or not the read succeeded.
    ShowFileNotice(notice);
    // An empty project path leaves the name the save dialog offers as it was.
    if (!Doc.ProjectPath().empty())
        SaveFileName = QString::fromLocal8Bit(Doc.ProjectPath().c_str());
    UpdateTitle();
    // A cancelled read shows no error dialog.
    if (!cancelled)
        ShowFileError(status);
}

void TForm1::OpenSection(const QString& path) {
    const SectionDocument::SectionOutcome outcome = [&] {
        BusyCursor busy;
        return Doc.OpenSection(LocalPath(path));
    }();
    // The chart is redrawn even after an error, since the document may have changed part-way.
    Chart1View->update();
    if (outcome.Error)
        ShowFileError(outcome.Error);
    else
        ShowRepaintOutcome(outcome.Repainted, false);
}

void TForm1::SpeedButton1Click() {
    Doc.AppendEntry(NewEntryKind());
}

void TForm1::SpeedButton7Click() {
    Doc.RemoveCurrentEntry();
}

void TForm1::SpeedButton2Click() {
    // Grid row 1 holds the first layer, so the layer index is the row minus one: row 3 is layer 2.
    Doc.InsertLayer(AdvStringGrid1->CurrentGridRow() - 1);
}

void TForm1::SpeedButton3Click() {
    Doc.DeleteLayer(AdvStringGrid1->CurrentGridRow() - 1);
}

void TForm1::SpeedButton4Click() {
    Doc.PreviousEntry();
}

void TForm1::SpeedButton5Click() {
    Doc.NextEntry();
}

void TForm1::SpeedButton6Click(bool fromRepaintButton) {
    ShowRepaintOutcome(Doc.Repaint(fromRepaintButton), fromRepaintButton);
    Chart1View->update();
}

void TForm1::SpeedButton11Click() {
    // The index stays while the entries move, so the table shows the entry that the next edit
    // will change.
    Doc.SortByPosition();
}

void TForm1::SpeedButton12Click() {
    // The icon text tells which kind the next new entry gets: Crt when checked, BH otherwise.
    SpeedButton12->setIconText(SpeedButton12->isChecked() ? QStringLiteral("Crt")
                                                          : QStringLiteral("BH"));
}

void TForm1::SpeedButton8Click() {
    const std::optional<FileChoice> choice = dialogs_->GetOpenFile(OpenDialog2Filters());
    if (!choice)
        return;
    // A section only lays a picture under the current section, so only a project, which replaces
    // the document, first asks about unsaved changes.
    if (choice->FilterIndex == SectionFilter)
        OpenSection(choice->Path);
    else if (MaybeSave())
        OpenProject(choice->Path);
}

bool TForm1::SpeedButton9Click() {
    const std::optional<FileChoice> choice =
        dialogs_->GetSaveFile(SaveDialog1Filters(), SaveFileName);
    if (!choice)
        return false;
    FileStatus status;
    bool saved = false;
    // A bitmap export leaves saved false, so it never counts as the project being written.
    if (choice->FilterIndex == BitmapsFilter) {
        // One picture per borehole column, into the folder of the chosen name.
        BusyCursor busy;
        // Only the folder of the chosen name is used; the file name itself is dropped.
        status = Doc.ExportBitmaps(LocalPath(QFileInfo(choice->Path).absolutePath()));
    } else {
        // The name the save dialog offers next changes even if the write then fails.
        SaveFileName = WithProjectExtension(choice->Path);
        BusyCursor busy;
        const std::unique_ptr<ProgressReport> progress =
            dialogs_->StartProgress(tr("Saving %1").arg(QFileInfo(SaveFileName).fileName()), false);
        std::string notice;
        status =
            Doc.WriteProjectFile(LocalPath(SaveFileName), &notice,
                                 [&](size_t done, size_t total) { progress->Update(done, total); });
        // A FileStatus that tests true carries an error, so an empty one means the project was
        // written.
        saved = !status;
        ShowFileNotice(notice);
    }
    UpdateTitle();
    ShowFileError(status);
    return saved;
}

void TForm1::Edit1Change(const QString& text) {
    PositionChange(Edit1, &carotagedata::HorizontalPosition, text);
}

void TForm1::Edit2Change(const QString& text) {
    PositionChange(Edit2, &carotagedata::PositionFromSurface, text);
}

void TForm1::PositionChange(QLineEdit* box, double carotagedata::*field, const QString& text) {
    // Only text typed into the focused box is stored, so text filled in by RefillLayerTable does
    // not come back as an edit.
    if (box->hasFocus())
        Doc.TypePosition(field, text.toStdString());
}

bool TForm1::AdvStringGrid1CanEditCell(int col, int row) const {
    return CanEditLayerCell(Doc.Model(), col, row);
}

bool TForm1::AdvStringGrid1CellValidate(int col, int row, const QString& text) {
    // Any outcome other than Refused lets the editor's text stand.
    return Doc.EditCell(col, row, text.toStdString()) != CellEdit::Refused;
}

void TForm1::Chart1MouseMove(QPoint pixel) {
    // The pixel is turned into section values through Series1's screen-to-value conversions.
    QString text = TextOf(Doc.Series1.XScreenToValue(pixel.x())) + QLatin1Char(' ') +
                   TextOf(Doc.Series1.YScreenToValue(pixel.y()));
    const QString marker = MarkerReadout(pixel);
    // A marker readout is appended only when there is one for this pixel.
    if (!marker.isEmpty())
        text += QStringLiteral("   ") + marker;
    StatusPanel1->setText(text);
}

void TForm1::abcToolbarButton1Click() {
    // A cancelled colour dialog changes nothing.
    const std::optional<QColor> color = dialogs_->GetColor(abcToolbarButton1->Color());
    if (!color)
        return;
    abcToolbarButton1->SetColor(*color);
    // The colour is read back from the button, so the chart gets the colour the button shows.
    Doc.Chart1.Color = abcToolbarButton1->Color();
    Chart1View->update();
}

void TForm1::ShowRepaintOutcome(const RepaintOutcome& outcome, bool fromRepaintButton) {
    leftOutPoints_ = outcome.LeftOutPoints;
    pictureHidden_ = outcome.PictureHidden;
    // Only the Repaint button keeps a zoomed view, and not for a section of one entry.
    if (outcome.Ran && (!fromRepaintButton || Doc.Model().Boreholes.size() == 1))
        viewMoved_ = false;
    UpdateStatusNote();
    if (outcome.Error)
        dialogs_->ShowError(QString::fromStdString(*outcome.Error));
}

void TForm1::UpdateStatusNote() {
    QStringList notes;
    if (leftOutPoints_ > 0)
        notes << tr("Logarithmic curves: %1 values of 0 or below left out").arg(leftOutPoints_);
    if (pictureHidden_)
        notes << tr("Flattened on %1: the section picture is hidden")
                     .arg(QString::fromStdString(Doc.Model().FlattenOn));
    if (viewMoved_)
        notes << (Chart1View->Picking()
                      ? tr("Turn Pick markers off and double-click the chart to see the whole "
                           "section")
                      : tr("Double-click the chart to see the whole section"));
    // An empty list clears the note.
    StatusNote->setText(notes.join(QStringLiteral("   ")));
}

void TForm1::ShowFileNotice(const std::string& notice) {
    // An empty notice leaves the status bar's message as it is.
    if (!notice.empty())
        statusBar()->showMessage(QString::fromStdString(notice));
}

void TForm1::ShowFileError(const FileStatus& status) {
    if (status)
        dialogs_->ShowError(QString::fromStdString(status->Text()));
}

} // namespace kalvero

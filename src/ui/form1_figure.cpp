// The window's figures for reports: Export figure, Print and Print preview through the one figure
// dialog, and the View option of labels and axis titles on the chart.
#include "ui/busy_cursor.h"
#include "ui/chart_widget.h"
#include "ui/figure_dialog.h"
#include "ui/file_dialogs.h"
#include "ui/form1.h"
#include "ui/window_paths.h"
#include "view/figure.h"

#include <QAction>
#include <QFileInfo>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QStatusBar>

#include <algorithm>

namespace kalvero {

namespace {

// Numbered from 1, as FileChoice::FilterIndex counts, in the order of FigureFilters.
enum FigureFilter { PdfFilter = 1, SvgFilter, PngFilter };

// The name with the extension the filter asks for, unless it already names a figure format.
QString WithFigureExtension(const QString& path, int filter) {
    // The check ignores case. For example, Plot.PNG under the PDF filter stays as typed, plot
    // under the SVG filter becomes plot.svg, and report.txt under the PNG filter becomes
    // report.txt.png.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("pdf") || suffix == QLatin1String("svg") ||
        suffix == QLatin1String("png"))
        return path;
    // Any filter index other than SVG or PNG gives .pdf.
    const QString extension = filter == SvgFilter   ? QStringLiteral(".svg")
                              : filter == PngFilter ? QStringLiteral(".png")
                                                    : QStringLiteral(".pdf");
    return path + extension;
}

QString FromLocal(const std::string& text) {
    // Problems and file names from the figure code are read in the local 8-bit encoding.
    return QString::fromLocal8Bit(text.data(), qsizetype(text.size()));
}

// While a figure borrows the document's chart and the progress window lets events through, the
// chart view shows the chart as it was and leaves it alone.
class FrozenChart {
public:
    // The chart view is frozen for the object's lifetime, so every return or exception from the
    // enclosing block thaws it. Copies are refused, so each freeze gets exactly one thaw.
    explicit FrozenChart(ChartWidget& view) : View(view) { View.Freeze(); }
    ~FrozenChart() { View.Thaw(); }
    FrozenChart(const FrozenChart&) = delete;
    FrozenChart& operator=(const FrozenChart&) = delete;

private:
    ChartWidget& View;
};

} // namespace

// Must match FigureFilter's order: PDF 1, SVG 2, PNG 3.
QStringList TForm1::FigureFilters() {
    return {QStringLiteral("PDF document (*.pdf)"), QStringLiteral("SVG drawing (*.svg)"),
            QStringLiteral("PNG picture (*.png)")};
}

void TForm1::CreateFigureCommands() {
    ExportFigure1 = new QAction(tr("Export figure..."), this);
    ExportFigure1->setToolTip(tr("The section at true scales for a report: PDF, SVG or PNG"));
    Print1 = new QAction(QIcon::fromTheme(QStringLiteral("document-print")), tr("Print..."), this);
    Print1->setShortcut(QKeySequence::Print);
    PrintPreview1 = new QAction(QIcon::fromTheme(QStringLiteral("document-print-preview")),
                                tr("Print preview..."), this);
    ChartFurniture1 = new QAction(tr("Entry labels and axis titles"), this);
    ChartFurniture1->setCheckable(true);
    // The check starts from the document's setting; toggling it writes straight back to the
    // document.
    ChartFurniture1->setChecked(Doc.ShowChartFurniture());
    OnTrigger(ExportFigure1, [this] { ExportFigure1Click(); });
    OnTrigger(Print1, [this] { Print1Click(); });
    OnTrigger(PrintPreview1, [this] { PrintPreview1Click(); });
    OnTrigger(ChartFurniture1, [this] { Doc.SetShowChartFurniture(ChartFurniture1->isChecked()); });
}

std::optional<FigureChoices> TForm1::RunFigureDialog(const QString& acceptText,
                                                     const QString& target) {
    // The dialog starts from the choices the section keeps in FigureOptions.
    FigureDialog dialog(Doc, *dialogs_, FigureChoicesFrom(Doc.Model().FigureOptions), acceptText,
                        target, this);
    dialogs_->RunModal(dialog);
    if (dialog.result() != QDialog::Accepted)
        return std::nullopt;
    const FigureChoices choices = dialog.Choices();
    // The accepted choices are kept before they are returned, so the dialog opens on them next
    // time.
    Doc.SetFigureChoices(choices);
    return choices;
}

bool TForm1::FigureCanBeMade(const FigureSettings& settings, int dpi, const QString& what) {
    BusyCursor busy;
    // The figure is built only to learn whether it can be made.
    const Figure figure(Doc, settings, dpi);
    if (!figure.Problem())
        return true;
    dialogs_->ShowError(tr("Cannot %1: %2.").arg(what, FromLocal(*figure.Problem())));
    return false;
}

void TForm1::ExportFigure1Click() {
    // With no project name the suggestion is figure.pdf; otherwise the project's folder and base
    // name with .pdf, so /data/well.crt gives /data/well.pdf.
    QString suggested = SaveFileName.isEmpty() ? QStringLiteral("figure.pdf") : SaveFileName;
    if (!SaveFileName.isEmpty())
        suggested = QFileInfo(SaveFileName).path() + '/' +
                    QFileInfo(SaveFileName).completeBaseName() + QStringLiteral(".pdf");
    const std::optional<FileChoice> file = dialogs_->GetSaveFile(FigureFilters(), suggested);
    if (!file)
        return;
    // The extension is settled before the figure dialog, so the target it shows is the name that
    // will be written.
    const QString path = WithFigureExtension(file->Path, file->FilterIndex);
    const std::optional<FigureChoices> choices = RunFigureDialog(tr("Export"), path);
    if (!choices)
        return;
    FigureExport written;
    {
        BusyCursor busy;
        FrozenChart frozen(*Chart1View);
        const std::unique_ptr<ProgressReport> progress =
            dialogs_->StartProgress(tr("Writing %1").arg(QFileInfo(path).fileName()));
        written = ExportFigure(
            Doc, FigureSettingsFor(Doc, choices->Settings), LocalPath(path), choices->Dpi,
            [&](int done, int pages) { return progress->Update(size_t(done), size_t(pages)); });
    }
    // The names cover every file written, so a stopped export can say how far it got.
    QStringList names;
    for (const std::string& name : written.Files)
        names << QFileInfo(FromLocal(name)).fileName();
    // Cancellation is checked first, then a figure that could not be made, then a failure writing
    // the file.
    if (written.Stopped) {
        statusBar()->showMessage(
            names.isEmpty()
                ? tr("Export cancelled: nothing written")
                : tr("Export cancelled after %1").arg(names.join(QStringLiteral(", "))));
        return;
    }
    if (written.Problem) {
        dialogs_->ShowError(
            tr("Cannot export the figure to \"%1\": %2.").arg(path, FromLocal(*written.Problem)));
        return;
    }
    if (written.Error) {
        ShowFileError(written.Error);
        return;
    }
    statusBar()->showMessage(tr("Figure written: %1").arg(names.join(QStringLiteral(", "))));
}

void TForm1::Print1Click() {
    const std::optional<FigureChoices> choices = RunFigureDialog(tr("Print..."), QString());
    if (!choices)
        return;
    const FigureSettings settings = FigureSettingsFor(Doc, choices->Settings);
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(settings.Title.isEmpty() ? settings.ProjectName : settings.Title);
    {
        // The print dialog opens on the figure's own page.
        BusyCursor busy;
        // This first figure only supplies the page layout; the pages are painted from a second
        // figure after the print dialog.
        const Figure figure(Doc, settings, choices->Dpi);
        if (figure.Problem()) {
            dialogs_->ShowError(
                tr("Cannot print the figure: %1.").arg(FromLocal(*figure.Problem())));
            return;
        }
        printer.setPageLayout(FigurePageLayout(figure));
    }
    // A cancelled print dialog prints nothing.
    if (!dialogs_->SetUpPrinter(printer))
        return;
    bool printed = false, cancelled = false;
    {
        BusyCursor busy;
        FrozenChart frozen(*Chart1View);
        const std::unique_ptr<ProgressReport> progress =
            dialogs_->StartProgress(tr("Printing %1").arg(printer.docName()));
        // The figure is built again inside the frozen block, because the progress window lets
        // events reach the chart while it paints.
        Figure figure(Doc, settings, choices->Dpi);
        printed = PaintPages(printer, figure, [&](int done, int pages) {
            cancelled = !progress->Update(size_t(done), size_t(pages));
            if (cancelled)
                printer.abort(); // nothing of the job reaches the printer
            return !cancelled;
        });
    }
    // A non-empty output file name means the dialog chose printing to a file, which changes both
    // the error and the success message.
    const QString file = printer.outputFileName();
    // Cancellation is checked before failure, since an aborted job also reports that it did not
    // print.
    if (cancelled) {
        statusBar()->showMessage(tr("Printing cancelled"));
        return;
    }
    if (!printed) {
        dialogs_->ShowError(
            file.isEmpty() ? tr("Cannot print the figure on \"%1\".").arg(printer.printerName())
                           : tr("Cannot print the figure to \"%1\": the file cannot be "
                                "written.")
                                 .arg(file));
        return;
    }
    statusBar()->showMessage(file.isEmpty() ? tr("Figure sent to %1").arg(printer.printerName())
                                            : tr("Figure printed to %1").arg(file));
}

void TForm1::PrintPreview1Click() {
    const std::optional<FigureChoices> choices = RunFigureDialog(tr("Preview"), QString());
    if (!choices)
        return;
    const FigureSettings settings = FigureSettingsFor(Doc, choices->Settings);
    // The figure is checked once before the preview opens, so a problem is reported once rather
    // than at every paint request.
    if (!FigureCanBeMade(settings, choices->Dpi, tr("show the figure")))
        return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(settings.Title.isEmpty() ? settings.ProjectName : settings.Title);
    QPrintPreviewDialog preview(&printer, this);
    preview.setWindowTitle(tr("Print preview"));
    // Painted while the preview asks, the figure borrowing the chart only meanwhile. Its Print
    // button paints the same pages onto the printer.
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, [&](QPrinter* target) {
        BusyCursor busy;
        Figure figure(Doc, settings, choices->Dpi);
        // The error is shown only when the target writes to a file, and it names that file.
        if (!PaintPages(*target, figure) && !target->outputFileName().isEmpty())
            dialogs_->ShowError(tr("Cannot print the figure to \"%1\": the file cannot be written.")
                                    .arg(target->outputFileName()));
    });
    dialogs_->RunModal(preview);
}

} // namespace kalvero

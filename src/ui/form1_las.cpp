// The window's LAS commands: curves from a well-log file into the section, and a curve or its
// group out into one.
#include "ui/form1.h"

#include "files/las_file.h"
#include "ui/busy_cursor.h"
#include "ui/file_dialogs.h"
#include "ui/window_paths.h"
#include "view/las_transfer.h"

#include <QAction>
#include <QFileInfo>
#include <QStatusBar>

namespace kalvero {

namespace {

bool IsLasName(const QString& path) {
    return QFileInfo(path).suffix().compare(QStringLiteral("las"), Qt::CaseInsensitive) == 0;
}

} // namespace

QStringList TForm1::LasFilters() {
    return {QStringLiteral("LAS well logs (*.las *.LAS)"), QStringLiteral("All files (*)")};
}

void TForm1::CreateLasCommands() {
    ImportLas1 = new QAction(tr("Import LAS..."), this);
    ExportLas1 = new QAction(tr("Export LAS..."), this);
    OnTrigger(ImportLas1, [this] { ImportLas1Click(); });
    OnTrigger(ExportLas1, [this] { ExportLas1Click(); });
}

std::optional<LasImportChoice> TForm1::ChooseFromLas(const QString& path, LasFile& header) {
    FileStatus status;
    {
        BusyCursor busy;
        LasReadOptions options;
        options.Values = LasValues::None;
        status = ReadLasFile(LocalPath(path), options, header);
    }
    if (status) {
        ShowFileError(status);
        return std::nullopt;
    }
    if (header.Curves.size() < 2) {
        dialogs_->ShowError(tr("\"%1\" holds no curve besides its depth.").arg(path));
        return std::nullopt;
    }
    const double position =
        Doc.Model().HasCurrent() ? Doc.Model().Current().HorizontalPosition : 0.0;
    return dialogs_->ChooseLasCurves(path, header, position);
}

void TForm1::ImportLas1Click() {
    const std::optional<FileChoice> file = dialogs_->GetOpenFile(LasFilters());
    if (!file)
        return;
    LasFile header;
    const std::optional<LasImportChoice> choice = ChooseFromLas(file->Path, header);
    if (!choice)
        return;
    bool unknownUnit = false;
    FileStatus status;
    {
        BusyCursor busy;
        status = ImportLas(Doc, LocalPath(file->Path), *choice, &unknownUnit);
    }
    ShowFileError(status);
    if (!status && unknownUnit)
        statusBar()->showMessage(
            tr("The depth unit \"%1\" is no length Kalvero knows: depths were kept as written.")
                .arg(QString::fromStdString(header.DepthUnit)));
}

// The carotage settings' import of points, from a text file of columns or from a LAS file.
void TForm1::ImportCarotageData() {
    const std::optional<FileChoice> choice = dialogs_->GetOpenFile(
        {QStringLiteral("Text files (*.txt)"), QStringLiteral("LAS well logs (*.las *.LAS)")});
    if (!choice)
        return;
    if (choice->FilterIndex != 2 && !IsLasName(choice->Path)) {
        FileStatus status;
        {
            BusyCursor busy;
            status = Doc.ImportCarotage(LocalPath(choice->Path));
        }
        ShowFileError(status);
        return;
    }
    LasFile header;
    const std::optional<LasImportChoice> chosen = ChooseFromLas(choice->Path, header);
    if (!chosen || !Doc.Model().HasCurrent())
        return;
    // One curve replaces the current one's points: the first ticked.
    LasReadOptions options;
    options.Values = LasValues::Chosen;
    options.Chosen = {chosen->Curves.front()};
    LasFile file;
    FileStatus status;
    {
        BusyCursor busy;
        status = ReadLasFile(LocalPath(choice->Path), options, file);
    }
    if (status) {
        ShowFileError(status);
        return;
    }
    std::vector<SectionDocument::NewCurve> curves =
        CurvesFromLas(file, options.Chosen, chosen->KeepUnits);
    if (!curves.empty())
        Doc.ReplaceCurrentPoints(std::move(curves.front().Points), tr("Import points"));
}

void TForm1::ExportLas1Click() {
    const Section& section = Doc.Model();
    if (!section.HasCurrent() || !section.Current().IsCarotage()) {
        dialogs_->ShowError(tr("Export LAS writes curves: make a curve the current entry first."));
        return;
    }
    const size_t current = static_cast<size_t>(section.CurrentBorehole);
    const std::vector<size_t> group = LasExportEntries(section, current, true);
    const bool wholeGroup =
        group.size() > 1 &&
        dialogs_->Confirm(tr("Export all %1 curves of the current curve's group?")
                              .arg(static_cast<qulonglong>(group.size())));
    QString suggested = QString::fromStdString(section.Current().Name) + QStringLiteral(".las");
    if (!SaveFileName.isEmpty())
        suggested = QFileInfo(SaveFileName).absolutePath() + QLatin1Char('/') + suggested;
    const std::optional<FileChoice> file =
        dialogs_->GetSaveFile({QStringLiteral("LAS well log (*.las)")}, suggested);
    if (!file)
        return;
    QString path = file->Path;
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".las");
    FileStatus status;
    {
        BusyCursor busy;
        status = WriteLasFile(LocalPath(path),
                              LasOfEntries(section, wholeGroup ? group : std::vector{current}));
    }
    ShowFileError(status);
}

} // namespace kalvero

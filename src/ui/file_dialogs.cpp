#include "ui/file_dialogs.h"

#include "ui/brush_editor.h"
#include "ui/las_import_dialog.h"

#include <QApplication>
#include <QColorDialog>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QInputDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>

#include <algorithm>

namespace kalvero {

namespace {

const QString Caption = QStringLiteral("Kalvero");

// The dialog hands back the selected filter as its text; the commands want its number.
std::optional<FileChoice> ChoiceFrom(const QString& path, const QStringList& filters,
                                     const QString& selectedFilter) {
    if (path.isEmpty())
        return std::nullopt;
    const qsizetype index = filters.indexOf(selectedFilter);
    return FileChoice{path, index < 0 ? 1 : int(index) + 1};
}

// Runs the dialog and hands back the chosen file with its filter.
std::optional<FileChoice> RunFileDialog(QFileDialog& dialog, const QStringList& filters) {
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return ChoiceFrom(dialog.selectedFiles().constFirst(), filters, dialog.selectedNameFilter());
}

// Qt's progress dialog over a task that runs in the window's own thread. Until the dialog shows,
// no event is handled, so nothing the user does reaches the window in the middle of the task;
// once it shows it is window-modal, and the events between updates (no more often than every
// EventInterval) paint it and let its Cancel button work.
class QtProgressReport : public ProgressReport {
public:
    static constexpr int MinimumDuration = 500; // ms
    static constexpr int EventInterval = 30;    // ms
    static constexpr int Steps = 1000;

    QtProgressReport(QWidget* parent, const QString& text, bool cancellable)
        : dialog_(text, QProgressDialog::tr("Cancel"), 0, Steps, parent) {
        if (!cancellable)
            dialog_.setCancelButton(nullptr);
        dialog_.setWindowTitle(Caption);
        dialog_.setWindowModality(Qt::WindowModal);
        dialog_.setMinimumDuration(MinimumDuration);
        dialog_.setAutoReset(false);
        dialog_.setAutoClose(false);
        started_.start();
    }
    ~QtProgressReport() override {
        if (arrow_)
            QApplication::restoreOverrideCursor();
    }

    bool Update(size_t done, size_t total) override {
        if (lastEvents_.isValid() && lastEvents_.elapsed() < EventInterval)
            return !dialog_.wasCanceled();
        lastEvents_.start();
        if (!dialog_.isVisible()) {
            if (started_.elapsed() < MinimumDuration)
                return true;
            dialog_.show();
            // The busy cursor of the task would stand over the Cancel button.
            QApplication::setOverrideCursor(Qt::ArrowCursor);
            arrow_ = true;
        }
        // A task that cannot tell its total shows a busy bar.
        dialog_.setMaximum(total > 0 ? Steps : 0);
        if (total > 0)
            dialog_.setValue(int(double(std::min(done, total)) / double(total) * Steps));
        QCoreApplication::processEvents();
        return !dialog_.wasCanceled();
    }

private:
    QProgressDialog dialog_;
    QElapsedTimer started_;
    QElapsedTimer lastEvents_;
    bool arrow_ = false;
};

} // namespace

QIcon NameOnlyIconProvider::icon(const QFileInfo& info) const {
    return QAbstractFileIconProvider::icon(info.isDir() ? Folder : File);
}

QString NameOnlyIconProvider::type(const QFileInfo& info) const {
    if (info.isDir())
        return QStringLiteral("Folder");
    const QString suffix = info.suffix();
    return suffix.isEmpty() ? QStringLiteral("File") : suffix.toUpper() + QStringLiteral(" File");
}

void PrepareFileDialog(QFileDialog& dialog, const QStringList& filters,
                       QAbstractFileIconProvider& icons) {
    // Our own dialog with icons by name: the desktop's, and Qt's own icons by content, read the
    // files they list, which hangs on special files such as those under /proc.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setIconProvider(&icons);
    dialog.setNameFilters(filters);
    dialog.selectNameFilter(filters.value(0));
}

std::optional<FileChoice> QtFileDialogs::GetOpenFile(const QStringList& filters) {
    QFileDialog dialog(parent_, Caption);
    PrepareFileDialog(dialog, filters, Icons);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    return RunFileDialog(dialog, filters);
}

std::optional<FileChoice> QtFileDialogs::GetSaveFile(const QStringList& filters,
                                                     const QString& suggestedPath) {
    QFileDialog dialog(parent_, Caption);
    PrepareFileDialog(dialog, filters, Icons);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // No question about overwriting: the name chosen is not always the file written (a project
    // gets ".crt", bitmaps go beside it under their own names), so the question would name the
    // wrong file.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (!suggestedPath.isEmpty())
        dialog.selectFile(suggestedPath);
    return RunFileDialog(dialog, filters);
}

std::optional<QColor> QtFileDialogs::GetColor(const QColor& initial) {
    const QColor color = QColorDialog::getColor(initial, parent_, Caption);
    if (!color.isValid())
        return std::nullopt;
    return color;
}

std::optional<QString> QtFileDialogs::GetText(const QString& title, const QString& label,
                                              const QString& initial) {
    bool ok = false;
    const QString text =
        QInputDialog::getText(parent_, title, label, QLineEdit::Normal, initial, &ok);
    if (!ok)
        return std::nullopt;
    return text;
}

void QtFileDialogs::ShowError(const QString& text) {
    QMessageBox::critical(parent_, Caption, text);
}

std::optional<Fill> QtFileDialogs::EditFill(const Fill& fill) {
    return kalvero::EditFill(parent_, fill);
}

void QtFileDialogs::RunModal(QDialog& dialog) {
    if (parent_) // centred over the main window
        dialog.move(parent_->frameGeometry().center() - dialog.rect().center());
    dialog.exec();
}

void QtFileDialogs::ShowPopup(QMenu& menu, QPoint globalPosition) {
    menu.popup(globalPosition);
}

SaveAnswer QtFileDialogs::AskSaveChanges(const QString& question) {
    const QMessageBox::StandardButton answer = QMessageBox::question(
        parent_, Caption, question, QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel,
        QMessageBox::Save);
    if (answer == QMessageBox::Save)
        return SaveAnswer::Save;
    return answer == QMessageBox::Discard ? SaveAnswer::Discard : SaveAnswer::Cancel;
}

bool QtFileDialogs::Confirm(const QString& question) {
    return QMessageBox::question(parent_, Caption, question) == QMessageBox::Yes;
}

std::optional<LasImportChoice>
QtFileDialogs::ChooseLasCurves(const QString& path, const LasFile& header, double position) {
    LasImportDialog dialog(path, header, position, parent_);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.Choice();
}

RecoverAnswer QtFileDialogs::AskRecover(const QString& question) {
    QMessageBox box(QMessageBox::Question, QStringLiteral("Recover unsaved work"), question,
                    QMessageBox::NoButton, parent_);
    QPushButton* recover = box.addButton(QStringLiteral("Recover"), QMessageBox::AcceptRole);
    QPushButton* discard = box.addButton(QMessageBox::Discard);
    box.setDefaultButton(recover);
    box.exec();
    if (box.clickedButton() == recover)
        return RecoverAnswer::Recover;
    return box.clickedButton() == discard ? RecoverAnswer::Discard : RecoverAnswer::Keep;
}

std::unique_ptr<ProgressReport> QtFileDialogs::StartProgress(const QString& text,
                                                             bool cancellable) {
    return std::make_unique<QtProgressReport>(parent_, text, cancellable);
}

bool QtFileDialogs::SetUpPrinter(QPrinter& printer) {
    QPrintDialog dialog(&printer, parent_);
    // The pages are the figure's: a range of them, or copies, but every page of it.
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace kalvero

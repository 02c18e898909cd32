#pragma once

#include "model/fill.h"
#include "view/las_transfer.h"

#include <QAbstractFileIconProvider>
#include <QColor>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QDialog;
class QFileDialog;
class QMenu;
class QPrinter;
class QWidget;

namespace kalvero {

// A file chosen in a dialog, with the filter that was selected when it was confirmed. The filter
// decides what the window does with the file, whatever the name's extension says.
struct FileChoice {
    QString Path;
    int FilterIndex = 1; // 1 for the first filter, as the commands number them
};

// Tells the user how far a long task has come, from its start to its end.
class ProgressReport {
public:
    virtual ~ProgressReport() = default;
    // done of total (total 0: not known). False once the user has asked to cancel.
    virtual bool Update(size_t done, size_t total) = 0;
};

enum class SaveAnswer { Save, Discard, Cancel };
// Keep: the question was closed without an answer, and the recovery stays for the next start.
enum class RecoverAnswer { Recover, Discard, Keep };

// The window's modal dialogs, behind one interface so that tests can answer them. Filters are
// given in the dialog's own form, e.g. "Carotage file (*.crt)". Every "Get" returns nothing when
// the user cancels.
class FileDialogs {
public:
    virtual ~FileDialogs() = default;

    virtual std::optional<FileChoice> GetOpenFile(const QStringList& filters) = 0;
    // suggestedPath is the name the dialog offers; empty for none.
    virtual std::optional<FileChoice> GetSaveFile(const QStringList& filters,
                                                  const QString& suggestedPath) = 0;
    virtual std::optional<QColor> GetColor(const QColor& initial) = 0;
    virtual std::optional<QString> GetText(const QString& title, const QString& label,
                                           const QString& initial) = 0;
    virtual void ShowError(const QString& text) = 0;
    // The brush editor on a fill; nothing for Cancel.
    virtual std::optional<Fill> EditFill(const Fill& fill) = 0;
    // Shows the dialog modally and returns when it is closed, however that happened.
    virtual void RunModal(QDialog& dialog) = 0;
    // Pops the menu up at a screen position; its actions run what the user picks.
    virtual void ShowPopup(QMenu& menu, QPoint globalPosition) = 0;
    // "Save changes to ...?" with Save, Discard and Cancel.
    virtual SaveAnswer AskSaveChanges(const QString& question) = 0;
    // "Recover unsaved work" with Recover and Discard.
    virtual RecoverAnswer AskRecover(const QString& question) = 0;
    // A question with Yes and No; true for Yes.
    virtual bool Confirm(const QString& question) = 0;
    // The curves to take from a LAS file (its header read without values); nothing for Cancel.
    virtual std::optional<LasImportChoice>
    ChooseLasCurves(const QString& path, const LasFile& header, double position) = 0;
    // A progress window for a task the window runs while it waits, with a Cancel button unless
    // the task cannot stop half-way; it appears only once the task has taken half a second.
    virtual std::unique_ptr<ProgressReport> StartProgress(const QString& text,
                                                          bool cancellable = true) = 0;
    // The system's print dialog on the printer, whose page is already set; false for Cancel.
    virtual bool SetUpPrinter(QPrinter& printer) = 0;
};

// File icons and types told by the name alone: nothing is read from the files listed.
class NameOnlyIconProvider : public QAbstractFileIconProvider {
public:
    QIcon icon(const QFileInfo& info) const override;
    QString type(const QFileInfo& info) const override;
    using QAbstractFileIconProvider::icon;
};

// Makes a file dialog ours: Qt's own dialog, icons by name, the filters with the first chosen.
void PrepareFileDialog(QFileDialog& dialog, const QStringList& filters,
                       QAbstractFileIconProvider& icons);

// The desktop's dialogs, parented to the given window.
class QtFileDialogs : public FileDialogs {
public:
    explicit QtFileDialogs(QWidget* parent) : parent_(parent) {}

    std::optional<FileChoice> GetOpenFile(const QStringList& filters) override;
    std::optional<FileChoice> GetSaveFile(const QStringList& filters,
                                          const QString& suggestedPath) override;
    std::optional<QColor> GetColor(const QColor& initial) override;
    std::optional<QString> GetText(const QString& title, const QString& label,
                                   const QString& initial) override;
    void ShowError(const QString& text) override;
    std::optional<Fill> EditFill(const Fill& fill) override;
    void RunModal(QDialog& dialog) override;
    void ShowPopup(QMenu& menu, QPoint globalPosition) override;
    SaveAnswer AskSaveChanges(const QString& question) override;
    RecoverAnswer AskRecover(const QString& question) override;
    bool Confirm(const QString& question) override;
    std::optional<LasImportChoice> ChooseLasCurves(const QString& path, const LasFile& header,
                                                   double position) override;
    std::unique_ptr<ProgressReport> StartProgress(const QString& text,
                                                  bool cancellable = true) override;
    bool SetUpPrinter(QPrinter& printer) override;

private:
    QWidget* parent_;
    NameOnlyIconProvider Icons;
};

} // namespace kalvero

#pragma once

#include "ui/file_dialogs.h"

#include <QPageLayout>
#include <QPrinter>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace kalvero {

// Answers the window's dialogs from scripted queues and records what the window asked and showed.
// A dialog that opens without a scripted answer fails the test and is cancelled.
class FakeDialogs : public FileDialogs {
public:
    std::deque<std::optional<FileChoice>> OpenAnswers;
    std::deque<std::optional<FileChoice>> SaveAnswers;
    std::deque<std::optional<QColor>> ColorAnswers;
    std::deque<std::optional<QString>> TextAnswers;

    QStringList OpenFilters;
    QStringList SaveFilters;
    QStringList SaveSuggestions;
    QStringList Errors;

    std::optional<FileChoice> GetOpenFile(const QStringList& filters) override {
        OpenFilters = filters;
        return Next(OpenAnswers, "open");
    }
    std::optional<FileChoice> GetSaveFile(const QStringList& filters,
                                          const QString& suggestedPath) override {
        SaveFilters = filters;
        SaveSuggestions << suggestedPath;
        return Next(SaveAnswers, "save");
    }
    std::optional<QColor> GetColor(const QColor&) override { return Next(ColorAnswers, "colour"); }
    std::optional<QString> GetText(const QString&, const QString&, const QString&) override {
        return Next(TextAnswers, "input");
    }
    void ShowError(const QString& text) override { Errors << text; }

    // nullopt stands for Cancel.
    std::deque<std::optional<Fill>> FillAnswers;
    std::vector<Fill> FillsHanded;
    std::optional<Fill> EditFill(const Fill& fill) override {
        FillsHanded.push_back(fill);
        return Next(FillAnswers, "brush editor");
    }
    // Each modal dialog is answered by the next script, which may work its controls and the
    // window before the dialog closes.
    std::deque<std::function<void(QDialog&)>> ModalScripts;
    void RunModal(QDialog& dialog) override {
        if (ModalScripts.empty()) {
            ADD_FAILURE() << "unexpected modal dialog";
            return;
        }
        auto script = std::move(ModalScripts.front());
        ModalScripts.pop_front();
        script(dialog);
    }
    std::vector<QMenu*> Popups;
    void ShowPopup(QMenu& menu, QPoint) override { Popups.push_back(&menu); }

    std::deque<SaveAnswer> SaveChangesAnswers;
    std::deque<RecoverAnswer> RecoverAnswers;
    QStringList Questions; // of both kinds, in the order asked
    SaveAnswer AskSaveChanges(const QString& question) override {
        Questions << question;
        return NextAnswer(SaveChangesAnswers, SaveAnswer::Cancel, "save changes");
    }
    RecoverAnswer AskRecover(const QString& question) override {
        Questions << question;
        return NextAnswer(RecoverAnswers, RecoverAnswer::Keep, "recover");
    }
    std::deque<bool> ConfirmAnswers;
    bool Confirm(const QString& question) override {
        Questions << question;
        return NextAnswer(ConfirmAnswers, false, "yes/no");
    }
    // Each answer sees the header the window read; nothing stands for Cancel.
    std::deque<std::function<std::optional<LasImportChoice>(const LasFile&, double position)>>
        LasAnswers;
    std::optional<LasImportChoice> ChooseLasCurves(const QString&, const LasFile& header,
                                                   double position) override {
        if (LasAnswers.empty()) {
            ADD_FAILURE() << "unexpected LAS curves dialog";
            return std::nullopt;
        }
        auto answer = std::move(LasAnswers.front());
        LasAnswers.pop_front();
        return answer(header, position);
    }

    // Progress windows are never a question: each one started is recorded with every update,
    // and Cancel is pressed by the update that brings ProgressUpdates to CancelAtUpdate entries
    // (never when empty).
    QStringList ProgressTexts;
    std::vector<std::pair<size_t, size_t>> ProgressUpdates;
    std::optional<size_t> CancelAtUpdate;
    std::vector<bool> ProgressCancellable;
    // Called at every update, as a real progress window lets events through there.
    std::function<void()> OnProgressUpdate;
    std::unique_ptr<ProgressReport> StartProgress(const QString& text,
                                                  bool cancellable = true) override {
        ProgressTexts << text;
        ProgressCancellable.push_back(cancellable);
        return std::make_unique<FakeProgress>(*this);
    }

    // Each print dialog is answered by the next answer: a PDF file the printer writes into, or
    // nothing for Cancel. The page the window set is recorded.
    std::deque<std::optional<QString>> PrinterAnswers;
    std::vector<QPageLayout> PrinterPages;
    bool SetUpPrinter(QPrinter& printer) override {
        PrinterPages.push_back(printer.pageLayout());
        const std::optional<QString> pdf = Next(PrinterAnswers, "print");
        if (!pdf)
            return false;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(*pdf);
        return true;
    }

private:
    class FakeProgress : public ProgressReport {
    public:
        explicit FakeProgress(FakeDialogs& dialogs) : Dialogs(dialogs) {}
        bool Update(size_t done, size_t total) override {
            EXPECT_FALSE(Cancelled) << "the task went on after Cancel";
            Dialogs.ProgressUpdates.emplace_back(done, total);
            if (Dialogs.OnProgressUpdate)
                Dialogs.OnProgressUpdate();
            Cancelled = Cancelled || Dialogs.ProgressUpdates.size() == Dialogs.CancelAtUpdate;
            return !Cancelled;
        }

    private:
        FakeDialogs& Dialogs;
        bool Cancelled = false;
    };

    template <typename T>
    static T NextAnswer(std::deque<T>& answers, T unanswered, const char* question) {
        if (answers.empty()) {
            ADD_FAILURE() << "unexpected " << question << " question";
            return unanswered;
        }
        const T answer = answers.front();
        answers.pop_front();
        return answer;
    }
    template <typename T>
    static std::optional<T> Next(std::deque<std::optional<T>>& answers, const char* dialog) {
        if (answers.empty()) {
            ADD_FAILURE() << "unexpected " << dialog << " dialog";
            return std::nullopt;
        }
        const bool confirmed = answers.front().has_value();
        T value = confirmed ? *answers.front() : T();
        answers.pop_front();
        return confirmed ? std::optional<T>(value) : std::nullopt;
    }
};

} // namespace kalvero

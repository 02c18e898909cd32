#pragma once

#include "fake_dialogs.h"
#include "ui/form1.h"
#include "ui/layer_table.h"

#include <QAction>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

// Readable texts in the messages of failed assertions.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace kalvero {

inline QString DemoProject() {
    return QStringLiteral(KALVERO_TEST_DATA "/example/demo.crt");
}

// A shown main window with scripted dialogs.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override { Start({}); }

    void Start(const QStringList& arguments) {
        auto dialogs = std::make_unique<FakeDialogs>();
        Dialogs = dialogs.get();
        Form = std::make_unique<TForm1>(arguments, std::move(dialogs));
        Form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
    }

    const Section& Model() { return Form->Doc.Model(); }
    // The title as the desktop shows it, with the mark of unsaved changes.
    QString ShownTitle() const {
        QString title = Form->windowTitle();
        return title.replace(QStringLiteral("[*]"),
                             Form->isWindowModified() ? QStringLiteral("*") : QString());
    }
    LayerTable& Table() { return *Form->AdvStringGrid1; }

    // Changes the section as a test needs it, outside the undo steps: the document takes the
    // changed section as if it had been opened.
    void Prepare(const std::function<void(Section&)>& change) {
        Section section = Model();
        change(section);
        Form->Doc.ResetSection(std::move(section));
    }

    // A borehole entry with these thicknesses, made through the window's own command.
    void AddBorehole(const std::vector<double>& thicknesses, double position = 0) {
        Form->SpeedButton1->trigger();
        Prepare([&](Section& s) {
            carotagedata& entry = s.Current();
            entry.HorizontalPosition = position;
            entry.H = thicknesses;
            entry.C.assign(thicknesses.size(), 0);
            entry.P.assign(thicknesses.size(), 0);
            BottomsFromThickness(entry);
        });
    }

    // Types the text into the cell's editor and confirms it with Enter, as the user does. False
    // when no editor opened.
    bool TypeIntoCell(int col, int row, const QString& text) {
        LayerTable& table = Table();
        table.SetCurrentCell(col, row);
        const QModelIndex index = table.model()->index(row - 1, col);
        table.edit(index);
        auto* editor = qobject_cast<QLineEdit*>(table.indexWidget(index));
        if (!editor)
            return false;
        editor->setText(text);
        QTest::keyClick(editor, Qt::Key_Return);
        // The editor hands its text over through the event queue.
        QCoreApplication::processEvents();
        return true;
    }

    // Texts of one column, rows 1 and below.
    QStringList Column(int col) {
        QStringList texts;
        for (int row = 1; row < Table().GridRowCount(); ++row)
            texts << Table().CellText(col, row);
        return texts;
    }

    FakeDialogs* Dialogs = nullptr;
    std::unique_ptr<TForm1> Form;
};

} // namespace kalvero

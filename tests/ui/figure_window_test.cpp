// Figures from the window: Export figure, Print and Print preview through the figure dialog, the
// legend names, and the chart's view option of labels and axis titles.
#include "window_fixture.h"

#include "ui/chart_widget.h"
#include "ui/figure_dialog.h"
#include "ui/legend_dialog.h"

#include "../files/temp_folder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTableWidget>

#include <cstdio>
#include <filesystem>

namespace kalvero {
namespace {

constexpr int32_t Red = 0x0000FF, Green = 0x00FF00;
constexpr int A4 = 1, A3 = 2; // places in the page box, after "Fit the figure"

// What a poppler tool prints about a file (poppler-utils, which scripts/setup.sh installs).
std::string ToolOutput(const std::string& command) {
    std::string out;
    if (FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r")) {
        char buffer[4096];
        for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            out.append(buffer, n);
        pclose(pipe);
    }
    return out;
}

std::string PdfText(const std::string& pdf) {
    return ToolOutput("pdftotext '" + pdf + "' -");
}

int PdfPages(const std::string& pdf) {
    const std::string info = ToolOutput("pdfinfo '" + pdf + "'");
    const size_t at = info.find("Pages:");
    return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6);
}

class FigureWindowTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        Prepare([](Section& s) {
            for (const auto& [name, position] :
                 {std::pair{"North well", 0.0}, std::pair{"South well", 400.0}}) {
                carotagedata& e = s.Boreholes.emplace_back();
                e.Kind = BoreholeKind;
                e.Name = name;
                e.HorizontalPosition = position;
                e.Percent = DefaultPercent;
                e.H = {10, 10};
                e.C = {Red, Green};
                e.P = {0, 9};
                BottomsFromThickness(e);
            }
        });
    }

    // The next figure dialog: `set` works its controls; then OK, or Cancel.
    void AnswerFigureDialog(std::function<void(FigureDialog&)> set, bool accept = true) {
        Dialogs->ModalScripts.push_back([set = std::move(set), accept](QDialog& dialog) {
            auto* figure = dynamic_cast<FigureDialog*>(&dialog);
            ASSERT_TRUE(figure) << "not the figure dialog";
            set(*figure);
            figure->UpdatePreview();
            if (accept) {
                ASSERT_TRUE(figure->Buttons->button(QDialogButtonBox::Ok)->isEnabled())
                    << figure->Summary->text().toStdString();
                figure->accept();
            } else {
                figure->reject();
            }
        });
    }

    QString InFolder(const std::string& name) const {
        return QString::fromStdString(Folder / name);
    }

    TempFolder Folder;
};

// Export figure: the file dialog, then the figure dialog; the file gets the filter's extension,
// holds the figure chosen, and the choices are kept with the section (one undo step) for the
// next export, whose dialog starts from them.
TEST_F(FigureWindowTest, ExportWritesTheChosenFigureAndKeepsTheChoices) {
    Dialogs->SaveAnswers.push_back(FileChoice{InFolder("report"), 1});
    AnswerFigureDialog([](FigureDialog& d) {
        EXPECT_TRUE(d.windowTitle().contains(QStringLiteral("report.pdf")));
        EXPECT_FALSE(d.PreviewImage.isNull()); // painted as the dialog opened
        d.TitleEdit->setText(QStringLiteral("Window figure"));
        d.AuthorEdit->setText(QStringLiteral("A. Geologist"));
        d.PageBox->setCurrentIndex(A4);
        d.OrientationBox->setCurrentIndex(1);
        d.FitAcross->setChecked(false);
        d.AcrossScale->setValue(4000);
        d.Furniture[5]->setChecked(false); // scale bars
    });
    Form->ExportFigure1->trigger();
    EXPECT_TRUE(Dialogs->ModalScripts.empty());
    EXPECT_TRUE(Dialogs->Errors.isEmpty()) << Dialogs->Errors.join('\n').toStdString();
    const std::string pdf = Folder / "report.pdf";
    ASSERT_TRUE(std::filesystem::exists(pdf));
    const std::string text = PdfText(pdf);
    for (const char* part : {"Window figure", "A. Geologist", "North well", "South well",
                             "Horizontal 1:4000", "Lithology"})
        EXPECT_NE(text.find(part), std::string::npos) << part << " in\n" << text;
    EXPECT_EQ(text.find("Scale\n"), std::string::npos) << "the scale bars were left out";
    EXPECT_NE(ToolOutput("pdfinfo '" + pdf + "'").find("841.89 x 595.276 pts (A4)"),
              std::string::npos);
    EXPECT_TRUE(Form->statusBar()->currentMessage().contains(QStringLiteral("report.pdf")));

    const FigureChoices kept = FigureChoicesFrom(Model().FigureOptions);
    EXPECT_EQ(kept.Settings.Title, QStringLiteral("Window figure"));
    EXPECT_EQ(kept.Settings.HorizontalScale, 4000);
    EXPECT_FALSE(kept.Settings.VerticalScale);
    EXPECT_EQ(kept.Settings.Page, PaperSize::A4);
    EXPECT_TRUE(kept.Settings.Landscape);
    EXPECT_FALSE(kept.Settings.Show.ScaleBars);
    EXPECT_EQ(Form->Doc.UndoStack().undoText(), QStringLiteral("Figure settings"));
    EXPECT_TRUE(Form->isWindowModified());

    // The next export starts from the kept choices; the same choices again add no step.
    const int steps = Form->Doc.UndoStack().count();
    Dialogs->SaveAnswers.push_back(FileChoice{InFolder("again.pdf"), 2}); // the name decides
    AnswerFigureDialog([](FigureDialog& d) {
        EXPECT_EQ(d.TitleEdit->text(), QStringLiteral("Window figure"));
        EXPECT_EQ(d.PageBox->currentIndex(), A4);
        EXPECT_EQ(d.OrientationBox->currentIndex(), 1);
        EXPECT_FALSE(d.FitAcross->isChecked());
        EXPECT_EQ(d.AcrossScale->value(), 4000);
        EXPECT_TRUE(d.FitDown->isChecked());
        EXPECT_FALSE(d.Furniture[5]->isChecked());
    });
    Form->ExportFigure1->trigger();
    EXPECT_TRUE(std::filesystem::exists(Folder / "again.pdf"));
    EXPECT_EQ(Form->Doc.UndoStack().count(), steps);

    Form->Undo1->trigger();
    EXPECT_TRUE(Model().FigureOptions.empty());
}

// A PNG has the resolution chosen, recorded in the file; an SVG is chosen by its filter.
TEST_F(FigureWindowTest, PicturesTakeTheResolutionAndTheFilter) {
    Dialogs->SaveAnswers.push_back(FileChoice{InFolder("figure"), 3});
    AnswerFigureDialog([](FigureDialog& d) { d.DpiBox->setValue(100); });
    Form->ExportFigure1->trigger();
    const QImage png(InFolder("figure.png"));
    ASSERT_FALSE(png.isNull());
    EXPECT_EQ(png.dotsPerMeterX(), 3937);
    Dialogs->SaveAnswers.push_back(FileChoice{InFolder("figure"), 2});
    AnswerFigureDialog([](FigureDialog& d) { EXPECT_EQ(d.DpiBox->value(), 100); });
    Form->ExportFigure1->trigger();
    EXPECT_NE(ReadBytes(Folder / "figure.svg").find("<svg"), std::string::npos);
}

// A file that cannot be written is named in the message; Cancel in either dialog writes nothing
// and keeps nothing; a section with nothing to draw says so in the dialog, whose OK is off.
TEST_F(FigureWindowTest, FailuresNameTheFileAndCancelKeepsNothing) {
    const QString missing = InFolder("no-such-folder/figure.pdf");
    Dialogs->SaveAnswers.push_back(FileChoice{missing, 1});
    AnswerFigureDialog([](FigureDialog&) {});
    Form->ExportFigure1->trigger();
    ASSERT_EQ(Dialogs->Errors.size(), 1);
    EXPECT_TRUE(Dialogs->Errors[0].contains(missing)) << Dialogs->Errors[0].toStdString();

    const int steps = Form->Doc.UndoStack().count();
    Dialogs->SaveAnswers.push_back(std::nullopt);
    Form->ExportFigure1->trigger();
    Dialogs->SaveAnswers.push_back(FileChoice{InFolder("cancelled.pdf"), 1});
    AnswerFigureDialog([](FigureDialog& d) { d.TitleEdit->setText(QStringLiteral("Not kept")); },
                       false);
    Form->ExportFigure1->trigger();
    EXPECT_FALSE(std::filesystem::exists(Folder / "cancelled.pdf"));
    EXPECT_EQ(Form->Doc.UndoStack().count(), steps);
    EXPECT_TRUE(Dialogs->ModalScripts.empty());

    Form->Doc.ResetSection(Section{});
    Dialogs->SaveAnswers.push_back(FileChoice{InFolder("empty.pdf"), 1});
    Dialogs->ModalScripts.push_back([](QDialog& dialog) {
        auto& d = dynamic_cast<FigureDialog&>(dialog);
        EXPECT_FALSE(d.Buttons->button(QDialogButtonBox::Ok)->isEnabled());
        EXPECT_TRUE(d.Summary->text().contains(QStringLiteral("no entries")))
            << d.Summary->text().toStdString();
        d.reject();
    });
    Form->ExportFigure1->trigger();
    EXPECT_FALSE(std::filesystem::exists(Folder / "empty.pdf"));
}

// A long export shows its progress page by page; Cancel stops it: a PDF is not written at all,
// of the pages of a tiled PNG those written before stay, and the status bar says which.
TEST_F(FigureWindowTest, CancelStopsAnExport) {
    for (const char* name : {"tiled.pdf", "tiled.png"}) {
        Dialogs->SaveAnswers.push_back(FileChoice{InFolder(name), 1});
        AnswerFigureDialog([](FigureDialog& d) {
            d.PageBox->setCurrentIndex(A4);
            d.OrientationBox->setCurrentIndex(1);
            d.FitAcross->setChecked(false);
            d.AcrossScale->setValue(1000); // two pages
            d.DpiBox->setValue(50);
        });
        Dialogs->ProgressUpdates.clear();
        Dialogs->CancelAtUpdate = 2; // as the second page begins
        Form->ExportFigure1->trigger();
        EXPECT_TRUE(Dialogs->ProgressTexts.last().contains(QString::fromLatin1(name)));
        EXPECT_EQ(Dialogs->ProgressUpdates,
                  (std::vector<std::pair<size_t, size_t>>{{0, 2}, {1, 2}}));
        EXPECT_TRUE(Form->statusBar()->currentMessage().startsWith("Export cancelled"));
    }
    EXPECT_FALSE(std::filesystem::exists(Folder / "tiled.pdf"));
    EXPECT_TRUE(std::filesystem::exists(Folder / "tiled-1.png"));
    EXPECT_FALSE(std::filesystem::exists(Folder / "tiled-2.png"));
    EXPECT_TRUE(Form->statusBar()->currentMessage().contains("tiled-1.png"));
    EXPECT_TRUE(Dialogs->Errors.isEmpty());
    // Nothing cancelled: every page is told, and the last update says all are done.
    Dialogs->CancelAtUpdate.reset();
    Dialogs->ProgressUpdates.clear();
    Dialogs->SaveAnswers.push_back(FileChoice{InFolder("whole.pdf"), 1});
    AnswerFigureDialog([](FigureDialog&) {});
    Form->ExportFigure1->trigger();
    EXPECT_EQ(Dialogs->ProgressUpdates,
              (std::vector<std::pair<size_t, size_t>>{{0, 2}, {1, 2}, {2, 2}}));
    EXPECT_TRUE(std::filesystem::exists(Folder / "whole.pdf"));
}

// Print: the figure dialog, then the system's print dialog opened on the figure's page; the pages
// go to the printer (here a PDF file): one page, or a tiled figure's every page.
TEST_F(FigureWindowTest, PrintSendsEveryPageToThePrinter) {
    const struct {
        double Across;
        int Pages;
    } cases[] = {{0, 1}, {1000, 2}}; // fitted; 400 m at 1:1000 is 400 mm: over two A3 pages
    for (const auto& c : cases) {
        AnswerFigureDialog([&](FigureDialog& d) {
            d.TitleEdit->setText(QStringLiteral("Printed figure"));
            d.PageBox->setCurrentIndex(A3);
            d.OrientationBox->setCurrentIndex(1);
            d.FitAcross->setChecked(c.Across == 0);
            if (c.Across > 0)
                d.AcrossScale->setValue(c.Across);
        });
        const std::string pdf = Folder / ("print-" + std::to_string(c.Pages) + ".pdf");
        Dialogs->PrinterAnswers.push_back(QString::fromStdString(pdf));
        Form->Print1->trigger();
        EXPECT_TRUE(Dialogs->Errors.isEmpty()) << Dialogs->Errors.join('\n').toStdString();
        ASSERT_FALSE(Dialogs->PrinterPages.empty());
        const QSizeF page = Dialogs->PrinterPages.back().fullRect(QPageLayout::Millimeter).size();
        EXPECT_NEAR(page.width(), 420, 0.5);
        EXPECT_NEAR(page.height(), 297, 0.5);
        EXPECT_EQ(PdfPages(pdf), c.Pages);
        const std::string text = PdfText(pdf);
        EXPECT_NE(text.find("Printed figure"), std::string::npos) << text;
        EXPECT_NE(text.find("of " + std::to_string(c.Pages)), std::string::npos) << text;
    }
}

TEST_F(FigureWindowTest, PrintFailureAndCancelSayWhatHappened) {
    AnswerFigureDialog([](FigureDialog&) {});
    Dialogs->PrinterAnswers.push_back(std::nullopt);
    Form->Print1->trigger();
    EXPECT_TRUE(Dialogs->Errors.isEmpty());

    const QString unwritable = InFolder("no-such-folder/print.pdf");
    AnswerFigureDialog([](FigureDialog&) {});
    Dialogs->PrinterAnswers.push_back(unwritable);
    Form->Print1->trigger();
    ASSERT_EQ(Dialogs->Errors.size(), 1);
    EXPECT_TRUE(Dialogs->Errors[0].contains(unwritable)) << Dialogs->Errors[0].toStdString();
}

// Print preview shows the figure's pages, painted by the figure.
TEST_F(FigureWindowTest, PrintPreviewShowsThePages) {
    AnswerFigureDialog([](FigureDialog& d) {
        d.PageBox->setCurrentIndex(A4);
        d.FitAcross->setChecked(false);
        d.AcrossScale->setValue(1000); // 400 mm across: two A4 pages
        d.OrientationBox->setCurrentIndex(1);
    });
    int pages = -1;
    Dialogs->ModalScripts.push_back([&](QDialog& dialog) {
        ASSERT_TRUE(dynamic_cast<QPrintPreviewDialog*>(&dialog));
        dialog.show();
        QCoreApplication::processEvents();
        auto* preview = dialog.findChild<QPrintPreviewWidget*>();
        ASSERT_TRUE(preview);
        preview->updatePreview();
        pages = preview->pageCount();
        dialog.close();
    });
    Form->PrintPreview1->trigger();
    EXPECT_EQ(pages, 2);
    EXPECT_TRUE(Dialogs->Errors.isEmpty());
}

// Legend names from the figure dialog: the fills in use with their names; a name given there is
// kept in the section at once (one undo step), whatever becomes of the figure dialog.
TEST_F(FigureWindowTest, LegendNamesAreEditedFromTheFigureDialog) {
    const Fill clay{0, Red}, sand{9, Green};
    AnswerFigureDialog(
        [&](FigureDialog& d) {
            Dialogs->ModalScripts.push_back([&](QDialog& dialog) {
                auto& legend = dynamic_cast<LegendDialog&>(dialog);
                ASSERT_EQ(legend.Table->rowCount(), 2);
                EXPECT_EQ(legend.Table->item(0, 0)->text(), QStringLiteral("Solid"));
                legend.Table->item(0, LegendDialog::NameColumn)->setText(QStringLiteral("Clay"));
                legend.Table->item(1, LegendDialog::NameColumn)->setText(QStringLiteral(" "));
                legend.accept();
            });
            d.LegendButton->click();
            EXPECT_EQ(Model().LegendNames, (FillNames{{clay, "Clay"}}));
            // The dialog shows the name again next time.
            Dialogs->ModalScripts.push_back([&](QDialog& dialog) {
                auto& legend = dynamic_cast<LegendDialog&>(dialog);
                EXPECT_EQ(legend.Table->item(0, LegendDialog::NameColumn)->text(),
                          QStringLiteral("Clay"));
                legend.Table->item(1, LegendDialog::NameColumn)->setText(QStringLiteral("Sand"));
                legend.reject(); // Cancel keeps nothing
            });
            d.LegendButton->click();
        },
        false);
    Dialogs->SaveAnswers.push_back(FileChoice{InFolder("legend.pdf"), 1});
    Form->ExportFigure1->trigger();
    EXPECT_TRUE(Dialogs->ModalScripts.empty());
    EXPECT_EQ(Model().LegendNames, (FillNames{{clay, "Clay"}}));
    EXPECT_EQ(Form->Doc.UndoStack().undoText(), QStringLiteral("Legend names"));
    Form->Undo1->trigger();
    EXPECT_TRUE(Model().LegendNames.empty());
    (void)sand;
}

// While a figure is written the progress window lets events through, and the figure has borrowed
// the document's chart: the chart view goes on showing the section as it was, and whatever it is
// asked to paint meanwhile does not reach the figure, which is the same as one written without.
TEST_F(FigureWindowTest, TheChartViewStaysAsItWasWhileAFigureIsWritten) {
    Form->Chart1View->resize(500, 300);
    QCoreApplication::processEvents();
    const QImage before = Form->Chart1View->grab().toImage();
    int updates = 0;
    Dialogs->OnProgressUpdate = [&] {
        ++updates;
        Form->Chart1View->resize(520, 310); // taken once the figure is written
        Form->Chart1View->repaint();
        QCoreApplication::processEvents();
        EXPECT_TRUE(Form->Chart1View->grab().toImage().copy(QRect(QPoint(), before.size())) ==
                    before)
            << "the chart view changed while the figure was written";
    };
    FigureChoices choices = FigureChoicesFrom(Model().FigureOptions);
    choices.Settings.Page = PaperSize::A4;
    choices.Settings.HorizontalScale = 500; // over several pages, one update each
    Form->Doc.SetFigureOptions(FigureOptionsOf(choices));
    Dialogs->SaveAnswers.push_back(FileChoice{InFolder("busy.pdf"), 1});
    AnswerFigureDialog([](FigureDialog&) {});
    Form->ExportFigure1->trigger();
    Dialogs->OnProgressUpdate = nullptr;
    EXPECT_GE(updates, 2);
    ASSERT_TRUE(Dialogs->Errors.isEmpty()) << Dialogs->Errors.join('\n').toStdString();
    EXPECT_EQ(Form->Chart1View->size(), QSize(520, 310));

    const FigureExport quiet =
        ExportFigure(Form->Doc, FigureSettingsFor(Form->Doc, choices.Settings),
                     Folder / "quiet.pdf", choices.Dpi);
    ASSERT_EQ(quiet.Files.size(), 1u);
    EXPECT_EQ(PdfPages(Folder / "busy.pdf"), PdfPages(Folder / "quiet.pdf"));
    EXPECT_EQ(PdfText(Folder / "busy.pdf"), PdfText(Folder / "quiet.pdf"));
}

// Every part of the furniture has its box in the dialog, and each box turns its own part alone.
TEST_F(FigureWindowTest, EachFurnitureBoxTurnsItsOwnPart) {
    const std::vector<bool FigureFurniture::*> parts = {
        &FigureFurniture::EntryLabels,   &FigureFurniture::AxisTitles,
        &FigureFurniture::FillLegend,    &FigureFurniture::CurveLegend,
        &FigureFurniture::HorizonLegend, &FigureFurniture::ScaleBars,
        &FigureFurniture::TitleBlock};
    FigureDialog dialog(Form->Doc, *Dialogs, FigureChoices{}, QStringLiteral("Export"),
                        QStringLiteral("x.pdf"));
    ASSERT_EQ(dialog.Furniture.size(), parts.size());
    for (size_t k = 0; k < parts.size(); ++k) {
        SCOPED_TRACE(k);
        ASSERT_TRUE(dialog.Furniture[k]);
        for (QCheckBox* box : dialog.Furniture)
            box->setChecked(true);
        dialog.Furniture[k]->setChecked(false);
        FigureFurniture expected;
        expected.*parts[k] = false;
        EXPECT_EQ(dialog.Choices().Settings.Show, expected);
    }
    EXPECT_EQ(dialog.Furniture.back()->text(), QStringLiteral("Title block"));
}

// A fill's name is kept with the project: saved, the section changed and thrown away, and the
// project opened again, the name is back and the next figure's legend uses it.
TEST_F(FigureWindowTest, ARenamedFillKeepsItsNameThroughSaveAndReopen) {
    const Fill clay{0, Red};
    Form->Doc.SetLegendName(clay, "Red clay");
    const QString project = InFolder("named.crt");
    Dialogs->SaveAnswers.push_back(FileChoice{project, 1});
    Form->SpeedButton9->trigger();
    ASSERT_TRUE(Dialogs->Errors.isEmpty()) << Dialogs->Errors.join('\n').toStdString();
    EXPECT_FALSE(Form->isWindowModified());
    Form->Undo1->trigger();
    ASSERT_TRUE(Model().LegendNames.empty());

    Dialogs->SaveChangesAnswers.push_back(SaveAnswer::Discard);
    Dialogs->OpenAnswers.push_back(FileChoice{project, 1});
    Form->SpeedButton8->trigger();
    ASSERT_TRUE(Dialogs->Errors.isEmpty()) << Dialogs->Errors.join('\n').toStdString();
    EXPECT_EQ(Model().LegendNames, (FillNames{{clay, "Red clay"}}));
    EXPECT_FALSE(Form->isWindowModified());

    Dialogs->SaveAnswers.push_back(FileChoice{InFolder("named.pdf"), 1});
    AnswerFigureDialog([](FigureDialog&) {});
    Form->ExportFigure1->trigger();
    EXPECT_NE(PdfText(Folder / "named.pdf").find("Red clay"), std::string::npos);
}

// View > Entry labels and axis titles: off at start; on, the chart makes room and shows them,
// with the zoomed view kept.
TEST_F(FigureWindowTest, ViewOptionShowsLabelsAndAxisTitlesOnTheChart) {
    ASSERT_TRUE(Form->ViewMenu->actions().contains(Form->ChartFurniture1));
    EXPECT_TRUE(Form->ChartFurniture1->isCheckable());
    EXPECT_FALSE(Form->ChartFurniture1->isChecked());
    // The pixels where the widget shows more than the chart paints itself.
    const auto added = [&] {
        const QImage shown =
            Form->Chart1View->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QImage chart(shown.size(), QImage::Format_RGB32);
        QPainter painter(&chart);
        Form->Doc.Chart1.Paint(painter);
        painter.end();
        int differ = 0;
        for (int y = 0; y < chart.height(); ++y)
            for (int x = 0; x < chart.width(); ++x)
                differ += shown.pixel(x, y) != chart.pixel(x, y);
        return differ;
    };
    Form->SpeedButton6->trigger();
    const QMargins plain = Form->Doc.Chart1.Margins;
    EXPECT_EQ(added(), 0);
    const int steps = Form->Doc.UndoStack().count();
    Form->ChartFurniture1->trigger();
    EXPECT_TRUE(Form->Doc.ShowChartFurniture());
    EXPECT_EQ(Form->Doc.UndoStack().count(), steps);
    EXPECT_GT(Form->Doc.Chart1.Margins.top(), plain.top());
    EXPECT_GT(Form->Doc.Chart1.Margins.left(), plain.left());
    EXPECT_GT(added(), 200); // two labels and two axis titles
    Form->ChartFurniture1->trigger();
    EXPECT_FALSE(Form->Doc.ShowChartFurniture());
    EXPECT_EQ(Form->Doc.Chart1.Margins, plain);
}

} // namespace
} // namespace kalvero

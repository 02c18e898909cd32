// LAS well logs from the window: curves in through the choice of curves, a curve or its group out,
// and the carotage settings' import of one curve's points.
#include "window_fixture.h"

#include "files/las_file.h"
#include "ui/window_paths.h"

#include <QTemporaryDir>

namespace kalvero {
namespace {

QString LasFixture(const char* name) {
    return QStringLiteral(KALVERO_TEST_DATA "/las/") + QLatin1String(name);
}

class LasWindowTest : public WindowTest {
protected:
    // Opens the file with Import LAS and ticks the curves named.
    void Import(const char* file, std::vector<std::string> mnemonics, bool oneGroup = true,
                bool keepUnits = false, double position = 25) {
        Dialogs->OpenAnswers.push_back(FileChoice{LasFixture(file), 1});
        Dialogs->LasAnswers.push_back([=](const LasFile& header, double) {
            LasImportChoice choice;
            for (const std::string& mnemonic : mnemonics)
                choice.Curves.push_back(*header.CurveIndex(mnemonic));
            choice.Position = position;
            choice.OneGroup = oneGroup;
            choice.KeepUnits = keepUnits;
            return std::optional(choice);
        });
        Form->ImportLas1->trigger();
    }
};

TEST_F(LasWindowTest, ImportAddsTheTickedCurvesAsOneStep) {
    AddBorehole({5}, 40);
    double offered = 0;
    Dialogs->OpenAnswers.push_back(FileChoice{LasFixture("plain_2.0.las"), 1});
    Dialogs->LasAnswers.push_back([&](const LasFile& header, double position) {
        offered = position;
        EXPECT_EQ(header.Curves.size(), 3u);
        return std::optional(LasImportChoice{{1, 2}, 25, true, false});
    });
    Form->ImportLas1->trigger();
    EXPECT_EQ(offered, 40) << "the current entry's position is offered";
    ASSERT_EQ(Model().Boreholes.size(), 3u);
    const carotagedata& gr = Model().Boreholes[1];
    const carotagedata& rhob = Model().Boreholes[2];
    EXPECT_EQ(gr.Name, "GR");
    EXPECT_TRUE(gr.IsCarotage());
    EXPECT_EQ(gr.HorizontalPosition, 25);
    EXPECT_EQ(gr.DataIndex, rhob.DataIndex);
    EXPECT_EQ(gr.Points, (arofcomplexM{{1500.0, 71.25},
                                       {1500.1, 72.5},
                                       {1500.2, MissingValue},
                                       {1500.3, 80},
                                       {1500.4, 81.75}}));
    EXPECT_EQ(rhob.Points[1].second, MissingValue);
    EXPECT_EQ(Form->Undo1->text(), "Undo Add curves");
    EXPECT_TRUE(Dialogs->Errors.isEmpty());
    // The gap breaks the drawn line.
    Form->Undo1->trigger();
    EXPECT_EQ(Model().Boreholes.size(), 1u);
}

TEST_F(LasWindowTest, DepthsInFeetBecomeMetresUnlessKept) {
    Import("feet.las", {"GR"});
    Import("feet.las", {"GR"}, false, true);
    ASSERT_EQ(Model().Boreholes.size(), 2u);
    EXPECT_EQ(Model().Boreholes[0].Points[1].first, 101 * 0.3048);
    EXPECT_EQ(Model().Boreholes[1].Points[1].first, 101);
    EXPECT_NE(Model().Boreholes[0].DataIndex, Model().Boreholes[1].DataIndex);
}

TEST_F(LasWindowTest, RefusedFilesAndCancelChangeNothing) {
    Dialogs->OpenAnswers.push_back(FileChoice{LasFixture("point_cloud.las"), 1});
    Form->ImportLas1->trigger();
    ASSERT_EQ(Dialogs->Errors.size(), 1);
    EXPECT_TRUE(Dialogs->Errors[0].contains("point_cloud.las"));

    Dialogs->OpenAnswers.push_back(FileChoice{LasFixture("plain_2.0.las"), 1});
    Dialogs->LasAnswers.push_back([](const LasFile&, double) { return std::nullopt; });
    Form->ImportLas1->trigger();
    EXPECT_TRUE(Model().Empty());
    EXPECT_FALSE(Form->Undo1->isEnabled());
}

TEST_F(LasWindowTest, ExportWritesTheCurveOrItsGroupAndReadsBack) {
    Import("plain_2.0.las", {"GR", "RHOB"}); // RHOB is current, GR in its group
    QTemporaryDir folder;
    struct Case {
        bool wholeGroup; // the answer to "all curves of the group?"
        const char* name;
        std::vector<std::string> mnemonics;
        std::vector<size_t> entries;
    };
    for (const Case& c : {Case{true, "group.las", {"DEPT", "GR", "RHOB"}, {0, 1}},
                          Case{false, "one", {"DEPT", "RHOB"}, {1}}}) {
        SCOPED_TRACE(c.name);
        Dialogs->ConfirmAnswers.push_back(c.wholeGroup);
        Dialogs->SaveAnswers.push_back(FileChoice{folder.filePath(c.name), 1});
        Form->ExportLas1->trigger();
        ASSERT_TRUE(Dialogs->Errors.isEmpty()) << Dialogs->Errors.join('\n').toStdString();
        const QString written = folder.filePath(c.wholeGroup ? "group.las" : "one.las");
        LasFile back;
        ASSERT_FALSE(ReadLasFile(LocalPath(written), {}, back));
        std::vector<std::string> mnemonics;
        for (const LasCurve& curve : back.Curves)
            mnemonics.push_back(curve.Mnemonic);
        EXPECT_EQ(mnemonics, c.mnemonics);
        for (size_t k = 0; k < c.entries.size(); ++k)
            EXPECT_EQ(CurvePoints(back, k + 1, false), Model().Boreholes[c.entries[k]].Points);
    }
}

TEST_F(LasWindowTest, ExportNeedsACurve) {
    AddBorehole({5});
    Form->ExportLas1->trigger();
    ASSERT_EQ(Dialogs->Errors.size(), 1);
    EXPECT_TRUE(Dialogs->Errors[0].contains("curve"));
}

TEST_F(LasWindowTest, CarotageSettingsImportOneCurveFromLas) {
    Form->SpeedButton12->trigger();
    Form->SpeedButton1->trigger();
    Dialogs->OpenAnswers.push_back(FileChoice{LasFixture("plain_2.0.las"), 2});
    Dialogs->LasAnswers.push_back([](const LasFile&, double) {
        return std::optional(LasImportChoice{{2}, 0, true, false});
    });
    Form->ImportCarotageData();
    ASSERT_EQ(Model().Current().Points.size(), 5u);
    EXPECT_EQ(Model().Current().Points[0], (std::pair<double, double>{1500.0, 2.451}));
    EXPECT_EQ(Form->Undo1->text(), "Undo Import points");
}

} // namespace
} // namespace kalvero

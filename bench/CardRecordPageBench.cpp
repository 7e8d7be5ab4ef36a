// Page 发卡记录 at 500,000 card-issue records, in the real main window on the offscreen platform:
// refresh (until painted), a search by each condition, and deleting 10,000 ticked records.
#include "BenchSupport.h"
#include "CardRecordPage.h"
#include "DataModule.h"
#include "MainUnit.h"
#include "ReportList.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

// Running pending events inside the timed span makes the list's repaint part of the figure.
double msOf(const std::function<void()>& fn)
{
    QElapsedTimer t;
    t.start();
    fn();
    QApplication::processEvents(); // the list repaints
    return double(t.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char* argv[])
{
    // A platform already chosen in the environment is kept; otherwise the offscreen platform is
    // used.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QTemporaryDir dir;
    // 65,000 owners, 500 staff cards, 250 elevators and 500,000 card-issue records.
    const QString path = createSeededDatabase(dir, QStringLiteral("COM1"), 65000, 500, 250, 500000);

    // The window builds on DM4, so a data module over the seeded path must be published first.
    TDM4 dm(path);
    DM4 = &dm;
    SilentMessages messages;
    const auto window = openBenchWindow(messages);
    TMainForm& main = *window;
    // Switches the main tab widget to index 8 and lets events run before the page is used.
    main.mpc->setCurrentIndex(8);
    QApplication::processEvents();
    TCardRecordPage& page = *main.cardRecordPage;
    ReportModel& list = page.spSkinListView1->items();
    QTextStream out(stdout);

    const double refresh = msOf([&] { page.spSkinButton5->click(); });
    out << "refresh: " << list.rowCount() << " rows shown in " << QString::number(refresh, 'f', 1) << " ms\n";

    const struct {
        int condition;
        const char* text;
    } searches[] = {{0, "4321"}, {1, "2026/03/15"}, {2, "业主4321"}};
    for (const auto& s : searches) {
        page.spSkinComboBox1->setCurrentIndex(s.condition);
        page.spSkinEdit3->setText(QString::fromUtf8(s.text));
        const double ms = msOf([&] { page.spSkinButton6->click(); });
        out << "search by " << page.spSkinComboBox1->currentText() << ": " << list.rowCount() << " rows in "
            << QString::number(ms, 'f', 1) << " ms\n";
    }

    // Refreshes first, so the ticking starts from the full list.
    page.spSkinButton5->click();
    const int before = list.rowCount();
    // Ticks every (before / 10000)-th row; 500,000 rows give a step of 50 and 10,000 ticks. This
    // needs at least 10,000 rows, or the step is zero.
    for (int r = 0; r < before; r += before / 10000)
        list.setChecked(r, true);
    const double del = msOf([&] { page.spSkinButton4->click(); });
    out << "delete: " << before - list.rowCount() << " ticked records (table and list) in "
        << QString::number(del, 'f', 1) << " ms; " << DM4->RecordADO.recordCount() << " records remain\n";
    // Clears the globals before the window and the data module are destroyed.
    MainForm = nullptr;
    DM4 = nullptr;
    return 0;
}

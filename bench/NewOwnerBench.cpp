// The elevator page and the owner dialogs at full community size, on the owner benchmark's
// database with one owner number (30000) left free: the add-owner wizard's show, 下一页, 保存 and
// floor selection, the fast issue's show and 保存, and adding, modifying and deleting an elevator.
// The real dialogs on the offscreen platform; boxes and dialogs are answered at once. Each handler
// is timed from call to return over 20 runs; the median and the worst are printed.
#include "AdevForm.h"
#include "AyzinfoForm.h"
#include "BenchCommunity.h"
#include "BenchSupport.h"
#include "DevFormFields.h"
#include "ElevatorPage.h"
#include "FastForm.h"
#include "Forms.h"
#include "HintEdit.h"
#include "MainUnit.h"
#include "ModifdevForm.h"
#include "OwnerRecords.h"
#include "ReportList.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

using namespace bench;

constexpr int Runs = 20;
const QString FreeNumber = QStringLiteral("30000");

// Every box is answered Yes (the delete question) or OK at once.
class AnsweringMessages : public MessageService {
public:
    int show(const MessageRequest&) override { return mrYes; }
};

// A modal dialog is shown (its show handler runs) and closed again at once.
class AnsweringDialogs : public DialogRunner {
public:
    int showModal(QDialog& dialog) override
    {
        dialog.show();
        dialog.reject();
        return QDialog::Rejected;
    }
};

// Times handler Runs times; prepare and undo run around each call, untimed.
void measure(const char* name, const std::function<void()>& handler, const std::function<void()>& prepare = {},
             const std::function<void()>& undo = {})
{
    const std::vector<double> ms = sortedRunsMs(Runs, handler, prepare, undo);
    std::printf("%-40s median %7.2f ms   worst %7.2f ms\n", name, (ms[Runs / 2 - 1] + ms[Runs / 2]) / 2, ms.back());
}

// Removes the owner stored with the free number and its list row, so that every run finds the
// same table.
void forgetFreeOwner(TMainForm& main)
{
    if (const auto row = DM4->yuserADO.findFirst({{QStringLiteral("卡号"), FreeNumber}})) {
        ReportModel& items = main.spSkinListViewYZ->items();
        const int listed = items.findRowId(row->rowId());
        if (listed >= 0)
            items.removeRowAt(listed);
        DM4->yuserADO.remove(*row);
    }
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    community();
    // One number left free.
    DM4->yuserADO.remove(*DM4->yuserADO.findFirst({{QStringLiteral("卡号"), FreeNumber}}));

    AnsweringMessages messages;
    AnsweringDialogs dialogs;
    const auto window = openBenchWindow(messages, dialogs);
    TMainForm& main = *window;

    auto& wizard = *qobject_cast<TAyzinfoForm*>(AyzinfoForm);
    wizard.show();
    // Right after the list was loaded the proposal starts past the largest number (65001) and has
    // to search the whole table for the free one; afterwards it starts at the number it found.
    measure(
        "wizard FormShow (after a reload)", [&] { wizard.FormShow(); }, [] { NextCardNo = Owners + 1; });
    measure("wizard FormShow", [&] { wizard.FormShow(); });
    measure(
        "wizard 下一页", [&] { wizard.spSkinButton2Click(); },
        [&] {
            wizard.PControl3->setCurrentIndex(0);
            wizard.Yzicno->setText(FreeNumber);
        });
    measure(
        "wizard 添加电梯 (floor selection)", [&] { wizard.spSkinButton7Click(); },
        [&] { wizard.kzqListView->clear(); });
    measure(
        "wizard 保存", [&] { wizard.spSkinButton5Click(); },
        [&] {
            wizard.show();
            wizard.Yzicno->setText(FreeNumber);
            wizard.YzName->setText(QStringLiteral("新业主"));
        },
        [&] { forgetFreeOwner(main); });
    wizard.hide();

    auto& fast = *qobject_cast<TfastForm*>(fastForm);
    fast.show();
    measure(
        "fast issue FormShow (after a reload)", [&] { fast.FormShow(); }, [] { NextCardNo = Owners + 1; });
    measure("fast issue FormShow", [&] { fast.FormShow(); });
    measure(
        "fast issue 保存", [&] { fast.spSkinButton10Click(); },
        [&] {
            fast.show();
            fast.Yzicno->setText(FreeNumber);
            fast.spSkinEdit2->setText(QStringLiteral("3"));
            fast.spSkinEdit3->setText(QStringLiteral("12"));
        },
        [&] { forgetFreeOwner(main); });
    fast.hide();

    TElevatorPage& page = *main.elevatorPage;
    auto& adev = *qobject_cast<TAdevForm*>(AdevForm);
    auto& modif = *qobject_cast<TModifdevForm*>(ModifdevForm);
    const auto selectNew = [&] {
        page.devinfolist->setCurrentItem(
            page.devinfolist->findItems(QStringLiteral("新电梯"), Qt::MatchExactly).first());
    };
    const auto addNew = [&] {
        adev.show();
        adev.fields.devname->setText(QStringLiteral("新电梯"));
        adev.fields.devNo->setText(QStringLiteral("251"));
    };
    measure(
        "elevator add", [&] { adev.spSkinSpeedButton1Click(); }, addNew,
        [&] {
            selectNew();
            page.spSkinButton24Click();
        });
    addNew();
    adev.spSkinSpeedButton1Click();
    measure(
        "elevator modify", [&] { modif.spSkinSpeedButton1Click(); },
        [&] {
            selectNew();
            modif.show();
            modif.fields.devNo->setText(QStringLiteral("252"));
        });
    measure(
        "elevator delete", [&] { page.spSkinButton24Click(); },
        [&] {
            addNew();
            adev.spSkinSpeedButton1Click();
            selectNew();
        });
    return 0;
}

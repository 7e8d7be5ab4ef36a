// The property-card cancellation dialog.
#include "ZxwuyeForm.h"

#include "CardLists.h"
#include "MainUnit.h"
#include "ReportList.h"
#include "Widgets.h"
#include "WyHmdCardFlow.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

// Every row of either list gets a tick box. 注销 and 撤销 act on the ticked rows rather than on a
// selected one.
ReportList* cardList(const char* name)
{
    auto* list = new ReportList(QString::fromLatin1(name), {QStringLiteral("编号"), QStringLiteral("持卡人姓名")});
    list->items().setCheckable(true);
    return list;
}

// The layout is created with the box as its parent, so adding content to it reparents content into
// the box. The caller only has to place the returned box.
QGroupBox* panel(const QString& title, QWidget* content)
{
    auto* box = new QGroupBox(title);
    (new QVBoxLayout(box))->addWidget(content);
    return box;
}

} // namespace

TzxwuyeForm::TzxwuyeForm(TMainForm& main, QWidget* parent)
    : CardHostDialog(main, parent), videodevinfolist(cardList("videodevinfolist")),
      yzxwycardlv(cardList("yzxwycardlv")),
      spSkinButton3(namedButton("spSkinButton3", QStringLiteral("注销"))),
      spSkinButton4(namedButton("spSkinButton4", QStringLiteral("撤销"))),
      spSkinButton1(namedButton("spSkinButton1", QStringLiteral("制卡"))),
      spSkinButton2(namedButton("spSkinButton2", QStringLiteral("关闭")))
{
    setObjectName(QStringLiteral("zxwuyeForm"));
    setWindowTitle(QStringLiteral("物业卡"));

    // The stretch above and below keeps 注销 and 撤销 centred vertically between the two lists
    // whatever the dialog's height.
    auto* moves = new QVBoxLayout;
    moves->addStretch();
    moves->addWidget(spSkinButton3);
    moves->addWidget(spSkinButton4);
    moves->addStretch();
    auto* lists = new QHBoxLayout;
    // Both lists take stretch factor 1, so extra width is shared equally between them while the
    // button column keeps its natural width.
    lists->addWidget(panel(QStringLiteral("物业卡列表"), videodevinfolist), 1);
    lists->addLayout(moves);
    lists->addWidget(panel(QStringLiteral("已注销物业卡列表"), yzxwycardlv), 1);

    auto* notes = new QVBoxLayout;
    // The instructions are one sentence cut into three labels at fixed points (按/扭, 业/主). Changing
    // the wording means cutting it again.
    for (const char* line : {"若注销物业卡，请先在左侧选择一条物业信息，然后单击注销按",
                             "扭，最后单击制卡；若撤销物业卡，请先在右侧选择一条已注销的业",
                             "主信息，然后单击注销按钮，最后单击制卡"})
        notes->addWidget(new QLabel(QString::fromUtf8(line)));
    auto* buttons = new QHBoxLayout;
    buttons->addLayout(notes, 1);
    buttons->addWidget(spSkinButton1, 0, Qt::AlignBottom);
    buttons->addWidget(spSkinButton2, 0, Qt::AlignBottom);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(lists, 1);
    layout->addLayout(buttons);
    resize(640, 460);

    // Each handler goes through onClick, so it runs inside ErrorGuard like every other page's
    // buttons.
    onClick(spSkinButton3, this, &TzxwuyeForm::spSkinButton3Click);
    onClick(spSkinButton4, this, &TzxwuyeForm::spSkinButton4Click);
    onClick(spSkinButton1, this, &TzxwuyeForm::spSkinButton1Click);
    onClick(spSkinButton2, this, &TzxwuyeForm::spSkinButton2Click);
}

void TzxwuyeForm::showCards()
{
    // Read before the dialog is shown: lists that could not be read would offer a blacklist card
    // without the cards cancelled so far.
    FormShow();
    // FormShow has already filled both lists at this point. If it throws, this line is never
    // reached and the dialog does not open.
    m_main.dialogs().showModal(*this);
}

void TzxwuyeForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Centred on the main window.
    if (!event->spontaneous())
        setGeometry(QRect(m_main.geometry().center() - rect().center(), size()));
}

void TzxwuyeForm::FormShow()
{
    // The cards are loaded before either list is cleared. A load that throws therefore leaves both
    // lists as they were.
    const WyCancelLists lists = LoadWyCancelLists();
    videodevinfolist->items().clear();
    yzxwycardlv->items().clear();
    appendToList(videodevinfolist, lists.active);
    appendToList(yzxwycardlv, lists.cancelled);
}

// 注销 moves the ticked rows from the active list to the cancelled list. 撤销 below moves them back
// the other way.
void TzxwuyeForm::spSkinButton3Click() { moveTicked(videodevinfolist->items(), yzxwycardlv->items()); }

void TzxwuyeForm::spSkinButton4Click() { moveTicked(yzxwycardlv->items(), videodevinfolist->items()); }

void TzxwuyeForm::spSkinButton1Click()
{
    // The cancelled (right-hand) rows go first and the active (left-hand) rows second. The lists
    // as shown at this moment are what 制卡 uses.
    const int result = MakeWyHmdCard(m_host, m_host.sx1(), cardListRows(yzxwycardlv->items()), cardListRows(videodevinfolist->items()));
    if (result >= 0)
        accept(); // closes after every card result; a refused list keeps it open
}

void TzxwuyeForm::spSkinButton2Click() { reject(); }

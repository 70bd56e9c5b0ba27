/*
 * Builds a one-field dialog that lists the baud rates the terminal can take, preselects its
 * present rate and, on OK, sends the chosen rate through the command object. The rate is kept for
 * AcceptedRate only when SetBaud reports success, and the dialog closes either way.
 */
#include "dialogs/DlgSetBaud.h"

#include "app/ResultReporter.h"
#include "dialogs/ControlId.h"
#include "dialogs/TerminalBaudChoices.h"
#include "link/DevCommands.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CDlgSetBaud::CDlgSetBaud(CDevCommands& commands, QWidget* parent) : QDialog(parent), m_commands(commands) {
    setWindowTitle(QCoreApplication::translate("DlgSetBaud", "设置终端波特率"));
    const CDevInfo& info = m_commands.Link().Info();
    m_rates = WithControlId(new QComboBox(this), 8031);
    for (const BaudRow& row : TerminalBaudRows(info.maxBaud)) {
        m_rates->addItem(LoadString(row.textId), row.baud);
    }
    // When the preselected rate is not among the listed rows, findData gives -1 and nothing is
    // selected, so OnOk reports failure instead of sending; for example, a terminal at 115200 with
    // a maxBaud of 57600.
    m_rates->setCurrentIndex(m_rates->findData(PreselectedTerminalBaud(info.terminalBaud)));

    auto* label = new QLabel(QCoreApplication::translate("DlgSetBaud", "波特率(&B)："), this);
    label->setBuddy(m_rates);
    auto* ok = WithControlId(new QPushButton(QCoreApplication::translate("DlgSetBaud", "确定"), this), 1);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &CDlgSetBaud::OnOk);

    auto* row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(m_rates, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addLayout(buttons);
    setMinimumWidth(fontMetrics().averageCharWidth() * 40);
}

void CDlgSetBaud::OnOk() {
    if (m_rates->currentIndex() < 0) {
        m_commands.Reporter().ShowResult(ResultKind::Failure, 20520);
        m_rates->setFocus();
        return;
    }
    // Each item's data is the baud number itself, added from its row, so no lookup back into the
    // table is needed.
    const int rate = m_rates->currentData().toInt();
    if (m_commands.SetBaud(rate)) {
        m_acceptedRate = rate;
    }
    // accept runs even when SetBaud fails, so the caller can tell success only by AcceptedRate
    // being non-zero.
    accept();
}

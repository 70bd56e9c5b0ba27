/*
 * Lets the user pick a batch file and a set of ports, runs the file on every ticked port at once
 * through m_run, and shows each terminal in a CMultiRunRows table. RunChosen and RetryFailed both
 * lead to StartRows, which resets the chosen rows and starts m_run. The report methods
 * (TerminalConnected, TerminalLoaded, StepStarted, UploadProgress, TrafficRecorded, TerminalEnded)
 * forward to the rows, and the rows' StatesChanged updates the counters. Ask puts the questions of
 * message and repeat steps to the user once for all running terminals. RunEnded re-enables the
 * buttons, writes the tally and carries out a close that was put off while the run went on.
 */
#include "batch/MultiRunWindow.h"

#include "app/SettingsStore.h"
#include "batch/BatchFileDialogs.h"
#include "batch/MultiRunRows.h"
#include "link/ComPort.h"
#include "link/Protocol.h"
#include "resources/StringTable.h"
#include "workbench/FrameHost.h"
#include "workbench/Workbench.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSet>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <numeric>

namespace BATCHCMD {

namespace {

// Used only as a string-table id for the title of the question box.
constexpr int kMultiRunTitleId = 57344;
// First baud used when the settings hold no Baud value.
constexpr int kFirstBaudFallback = 115200;
// Each port item keeps its device path and its display name under these roles; RunChosen,
// RefreshPorts and AddTypedPort read them back.
constexpr int kDevicePathRole = Qt::UserRole;
constexpr int kNameRole = Qt::UserRole + 1;

QLabel* CounterLabel(const QColor& colour, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setStyleSheet(QStringLiteral("QLabel { color: %1; font-weight: bold; padding: 2px 10px; }")
                             .arg(colour.name()));
    return label;
}

// Maps the record's result text: "passed" and "interrupted" are the only results that do not count
// as failed.
TerminalState EndState(const TerminalRunOutcome& outcome) {
    if (outcome.record.result == QLatin1String("passed")) {
        return TerminalState::Passed;
    }
    return outcome.record.result == QLatin1String("interrupted") ? TerminalState::Stopped : TerminalState::Failed;
}

} // namespace

CMultiRunWindow::CMultiRunWindow(CWorkbench& bench, QWidget* parent)
    : QDialog(parent, Qt::Window), m_bench(bench), m_run(*this, *this) {
    setObjectName(QStringLiteral("multiRunWindow"));
    setWindowTitle(tr("多终端运行"));
    // BuildLayout comes first: RefreshPorts fills m_ports and UpdateCounters reads m_rows, and
    // both are created there.
    BuildLayout();
    RefreshPorts();
    UpdateCounters();
    UpdateButtons();
    resize(1180, 600);
}

CMultiRunWindow::~CMultiRunWindow() = default;

CMultiRunWindow& CMultiRunWindow::ShowFor(CWorkbench& bench, QWidget& parent) {
    // One window per parent: a second call shows and raises the existing window instead of
    // creating another.
    auto* window = parent.findChild<CMultiRunWindow*>(QString(), Qt::FindDirectChildrenOnly);
    if (window == nullptr) {
        window = new CMultiRunWindow(bench, &parent);
    }
    window->show();
    window->raise();
    window->activateWindow();
    return *window;
}

void CMultiRunWindow::BuildLayout() {
    auto* layout = new QVBoxLayout(this);

    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(new QLabel(tr("批处理文件："), this));
    m_file = new QLineEdit(this);
    m_file->setObjectName(QStringLiteral("batchFile"));
    fileRow->addWidget(m_file, 1);
    auto* browse = new QPushButton(tr("浏览..."), this);
    // Buttons are not auto-default, so Enter in the line edits presses none of them; in the
    // typed-port field Enter adds the port instead.
    browse->setAutoDefault(false);
    connect(browse, &QPushButton::clicked, this, &CMultiRunWindow::ChooseFile);
    fileRow->addWidget(browse);
    layout->addLayout(fileRow);

    auto* portsHeader = new QHBoxLayout;
    portsHeader->addWidget(new QLabel(tr("端口："), this));
    m_allPorts = new QCheckBox(tr("全部找到的终端"), this);
    connect(m_allPorts, &QCheckBox::toggled, this, &CMultiRunWindow::OnAllPortsToggled);
    portsHeader->addWidget(m_allPorts);
    portsHeader->addStretch(1);
    auto* refresh = new QPushButton(tr("刷新"), this);
    refresh->setAutoDefault(false);
    connect(refresh, &QPushButton::clicked, this, &CMultiRunWindow::RefreshPorts);
    portsHeader->addWidget(refresh);
    layout->addLayout(portsHeader);
    m_ports = new QListWidget(this);
    m_ports->setObjectName(QStringLiteral("ports"));
    m_ports->setMaximumHeight(110);
    // The box says whether every port is ticked, however the ticks came.
    connect(m_ports, &QListWidget::itemChanged, this, [this] {
        // An empty list leaves the box unticked; the loop stops at the first unticked port.
        bool all = m_ports->count() > 0;
        for (int i = 0; i < m_ports->count() && all; ++i) {
            all = m_ports->item(i)->checkState() == Qt::Checked;
        }
        // The blocker keeps setChecked from reaching OnAllPortsToggled, which would otherwise tick
        // or untick every port after a single change.
        const QSignalBlocker quiet(m_allPorts);
        m_allPorts->setChecked(all);
    });
    layout->addWidget(m_ports);
    auto* typedRow = new QHBoxLayout;
    m_typedPort = new QLineEdit(this);
    m_typedPort->setPlaceholderText(tr("其它端口，例如 /dev/ttyUSB3 或 rfc2217://主机:端口"));
    connect(m_typedPort, &QLineEdit::returnPressed, this, &CMultiRunWindow::AddTypedPort);
    typedRow->addWidget(m_typedPort, 1);
    m_addPort = new QPushButton(tr("添加端口"), this);
    m_addPort->setAutoDefault(false);
    connect(m_addPort, &QPushButton::clicked, this, &CMultiRunWindow::AddTypedPort);
    typedRow->addWidget(m_addPort);
    layout->addLayout(typedRow);

    m_note = new QLabel(tr("消息和重复步骤只问一次：回答用于所有终端。"), this);
    layout->addWidget(m_note);

    auto* counters = new QHBoxLayout;
    m_passed = CounterLabel(CMultiRunRows::StateColour(TerminalState::Passed), this);
    m_failed = CounterLabel(CMultiRunRows::StateColour(TerminalState::Failed), this);
    m_running = CounterLabel(CMultiRunRows::StateColour(TerminalState::Running), this);
    for (QLabel* label : {m_passed, m_failed, m_running}) {
        counters->addWidget(label);
    }
    counters->addStretch(1);
    layout->addLayout(counters);

    m_rows = new CMultiRunRows(this);
    connect(m_rows, &CMultiRunRows::StatesChanged, this, &CMultiRunWindow::UpdateCounters);
    layout->addWidget(m_rows, 1);

    m_status = new QLabel(this);
    m_status->setWordWrap(true);
    layout->addWidget(m_status);

    auto* buttons = new QHBoxLayout;
    m_runButton = new QPushButton(tr("全部运行"), this);
    m_retryButton = new QPushButton(tr("重试失败的"), this);
    m_stopButton = new QPushButton(tr("停止"), this);
    m_saveButton = new QPushButton(tr("保存结果..."), this);
    auto* close = new QPushButton(tr("关闭"), this);
    connect(m_runButton, &QPushButton::clicked, this, &CMultiRunWindow::RunChosen);
    connect(m_retryButton, &QPushButton::clicked, this, &CMultiRunWindow::RetryFailed);
    connect(m_stopButton, &QPushButton::clicked, this, [this] { m_run.Stop(); });
    connect(m_saveButton, &QPushButton::clicked, this, &CMultiRunWindow::ChooseResultsFile);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    for (QPushButton* button : {m_runButton, m_retryButton, m_stopButton, m_saveButton, close}) {
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    // Index 4 puts the stretch between the save button and Close, pushing Close to the right.
    buttons->insertStretch(4, 1);
    layout->addLayout(buttons);
}

void CMultiRunWindow::ChooseFile() {
    // An empty field starts the dialog in the workbench's batch folder; the chosen file's folder
    // is then remembered there.
    const QString start = m_file->text().isEmpty() ? m_bench.Folders().batch : m_file->text();
    const QString file = QFileDialog::getOpenFileName(this, QString(), start, BatchFileFilter());
    if (!file.isEmpty()) {
        m_file->setText(file);
        m_bench.Folders().batch = FolderOfChosenPath(file);
    }
}

void CMultiRunWindow::AddPortItem(const QString& name, const QString& devicePath, bool checked) {
    const QString stable = StableSerialName(devicePath);
    // The stable name is shown after the name only when it adds something: when it is non-empty
    // and differs from the device path.
    auto* item = new QListWidgetItem(stable.isEmpty() || stable == devicePath
                                         ? name
                                         : QStringLiteral("%1    %2").arg(name, stable),
                                     m_ports);
    item->setData(kDevicePathRole, devicePath);
    item->setData(kNameRole, name);
    item->setToolTip(devicePath);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

void CMultiRunWindow::RefreshPorts() {
    // Ticks are remembered by device path, so a port keeps its tick across the rebuild even if its
    // position in the list changes.
    QSet<QString> checked;
    QList<QPair<QString, QString>> typed;
    for (int i = 0; i < m_ports->count(); ++i) {
        const QListWidgetItem* item = m_ports->item(i);
        if (item->checkState() == Qt::Checked) {
            checked.insert(item->data(kDevicePathRole).toString());
        }
    }
    // A built-in port without a UART behind it is no terminal: "all terminals found" would only fail on it.
    QList<PortListEntry> found = CMyComPort::EnumeratePorts();
    found.removeIf([](const PortListEntry& entry) { return CMyComPort::IsBuiltinPortWithoutUart(entry.devicePath); });
    QSet<QString> listed;
    for (const PortListEntry& entry : found) {
        listed.insert(entry.devicePath);
    }
    // Ports typed by the user are kept: the system does not list them.
    for (int i = 0; i < m_ports->count(); ++i) {
        const QListWidgetItem* item = m_ports->item(i);
        const QString path = item->data(kDevicePathRole).toString();
        if (!listed.contains(path)) {
            typed.append({item->data(kNameRole).toString(), path});
        }
    }
    m_ports->clear();
    for (const PortListEntry& entry : found) {
        // With the all-ports box ticked, every found port comes back ticked; kept ports only keep
        // their own tick.
        AddPortItem(entry.friendlyName, entry.devicePath, m_allPorts->isChecked() || checked.contains(entry.devicePath));
    }
    for (const auto& [name, path] : typed) {
        AddPortItem(name, path, checked.contains(path));
    }
}

void CMultiRunWindow::AddTypedPort() {
    const QString text = m_typedPort->text().trimmed();
    if (text.isEmpty()) {
        return;
    }
    for (int i = 0; i < m_ports->count(); ++i) {
        QListWidgetItem* item = m_ports->item(i);
        // A port already listed, matched by path or by name, is just ticked, so no duplicate item
        // appears.
        if (item->data(kDevicePathRole).toString() == text || item->data(kNameRole).toString() == text) {
            item->setCheckState(Qt::Checked);
            m_typedPort->clear();
            return;
        }
    }
    // An unknown text becomes both the name and the device path of a new ticked item.
    AddPortItem(text, text, true);
    m_typedPort->clear();
}

void CMultiRunWindow::OnAllPortsToggled(bool all) {
    for (int i = 0; i < m_ports->count(); ++i) {
        // Each change fires itemChanged, whose handler re-evaluates the box under a signal
        // blocker, so this method does not run again from inside itself.
        m_ports->item(i)->setCheckState(all ? Qt::Checked : Qt::Unchecked);
    }
}

void CMultiRunWindow::RunChosen() {
    // Nothing starts while a run is in progress; UpdateButtons also disables the button then.
    if (m_run.IsRunning()) {
        return;
    }
    const QString file = m_file->text().trimmed();
    if (file.isEmpty() || !QFileInfo(file).isFile()) {
        ShowStatus(file.isEmpty() ? tr("请先选择批处理文件")
                                  : tr("找不到批处理文件 %1").arg(QDir::toNativeSeparators(file)),
                   true);
        return;
    }
    QStringList names;
    QStringList paths;
    for (int i = 0; i < m_ports->count(); ++i) {
        const QListWidgetItem* item = m_ports->item(i);
        if (item->checkState() == Qt::Checked) {
            names << item->data(kNameRole).toString();
            paths << item->data(kDevicePathRole).toString();
        }
    }
    if (names.isEmpty()) {
        ShowStatus(tr("请至少选择一个端口"), true);
        return;
    }
    // The absolute path is kept for RetryFailed, so a retry runs the same file even if the field
    // has changed since.
    m_runFile = QFileInfo(file).absoluteFilePath();
    // SetTerminals replaces all rows, so the previous run's results, including unsaved records,
    // are dropped here.
    m_rows->SetTerminals(names, paths);
    std::vector<int> rows(size_t(names.size()));
    // Rows 0 to n-1 follow the ticked ports in list order.
    std::iota(rows.begin(), rows.end(), 0);
    StartRows(rows);
}

void CMultiRunWindow::RetryFailed() {
    std::vector<int> rows;
    // Retry uses the rows and device paths of the last run, not the current ticks. Only Failed
    // rows are restarted; Stopped rows are not.
    for (int i = 0; i < m_rows->Count(); ++i) {
        if (m_rows->State(i) == TerminalState::Failed) {
            rows.push_back(i);
        }
    }
    if (!rows.empty()) {
        StartRows(rows);
    }
}

void CMultiRunWindow::StartRows(const std::vector<int>& rows) {
    if (m_run.IsRunning()) {
        return;
    }
    std::vector<MultiRunTerminal> terminals;
    for (int row : rows) {
        // Each row is reset before the run starts, so the run's first reports land on cleared
        // rows.
        m_rows->Reset(row);
        terminals.push_back({row, m_rows->DevicePath(row)});
    }
    CSettingsStore& settings = m_bench.Settings();
    // The first baud and the protocol constants are read from the settings at every start.
    const int firstBaud = settings.GetInt(QStringLiteral("Settings"), QStringLiteral("Baud"), kFirstBaudFallback);
    m_run.Start(m_runFile, terminals, firstBaud, protocol::LoadProtocolConstants(settings.Settings()));
    ShowStatus(tr("正在 %1 个终端上运行 %2").arg(terminals.size()).arg(QDir::toNativeSeparators(m_runFile)), false);
    UpdateButtons();
}

void CMultiRunWindow::ChooseResultsFile() {
    // The records are added to a file that exists, never written over it: no question about replacing it.
    const QString path = QFileDialog::getSaveFileName(
        this, QString(), m_bench.Folders().batch,
        tr("结果文件 (*.jsonl *.csv);;JSON Lines (*.jsonl);;CSV (*.csv)"), nullptr,
        QFileDialog::DontConfirmOverwrite);
    if (path.isEmpty()) {
        return;
    }
    QString error;
    // Only rows that have ended contribute records; a write error is shown in the status line.
    if (!AppendRunRecords(path, m_rows->Records(), error)) {
        ShowStatus(error, true);
        return;
    }
    ShowStatus(tr("结果已保存到 %1").arg(QDir::toNativeSeparators(path)), false);
}

void CMultiRunWindow::ShowStatus(const QString& text, bool failure) {
    m_status->setText(text);
    // An empty style sheet restores the default colour after an earlier failure.
    m_status->setStyleSheet(failure ? QStringLiteral("QLabel { color: #be001e; }") : QString());
}

// Joins the three counter labels, as currently shown, with two spaces between them.
QString CMultiRunWindow::CountersText() const {
    return QStringLiteral("%1  %2  %3").arg(m_passed->text(), m_failed->text(), m_running->text());
}

QString CMultiRunWindow::StatusText() const {
    return m_status->text();
}

QString CMultiRunWindow::NoteText() const {
    return m_note->text();
}

void CMultiRunWindow::UpdateCounters() {
    m_passed->setText(tr("通过 %1").arg(m_rows->CountIn(TerminalState::Passed)));
    m_failed->setText(tr("失败 %1").arg(m_rows->CountIn(TerminalState::Failed)));
    m_running->setText(tr("运行中 %1").arg(m_rows->CountIn(TerminalState::Running)));
}

void CMultiRunWindow::UpdateButtons() {
    const bool running = m_run.IsRunning();
    m_runButton->setEnabled(!running);
    // Retry is offered only after a run with at least one failed row, and saving only when some
    // row has a record.
    m_retryButton->setEnabled(!running && m_rows->CountIn(TerminalState::Failed) > 0);
    m_stopButton->setEnabled(running);
    m_saveButton->setEnabled(!running && !m_rows->Records().empty());
    m_ports->setEnabled(!running);
    m_allPorts->setEnabled(!running);
}

// The last argument is not used.
void CMultiRunWindow::TerminalConnected(int row, const QString& version, int width, int height, int) {
    m_rows->ShowConnected(row, version, width, height);
}

void CMultiRunWindow::TerminalLoaded(int row, int stepCount) {
    m_rows->ShowStepCount(row, stepCount);
}

void CMultiRunWindow::StepStarted(int row, int number, const QString& text) {
    m_rows->ShowStep(row, number, text);
}

void CMultiRunWindow::UploadProgress(int row, int total, int sent) {
    m_rows->ShowUpload(row, total, sent);
}

void CMultiRunWindow::TerminalEnded(int row, const TerminalRunOutcome& outcome, const QString& reason) {
    m_rows->ShowEnd(row, EndState(outcome), reason, outcome.record);
}

void CMultiRunWindow::TrafficRecorded(int row, const TrafficRecord& record) {
    m_rows->AddTraffic(row, record);
}

void CMultiRunWindow::RunEnded() {
    // A question still open when the run ends is rejected, so the exec in Ask returns and its
    // answer is called with false.
    if (m_question) {
        m_question->reject();
    }
    UpdateButtons();
    ShowStatus(tr("运行结束：通过 %1，失败 %2，停止 %3")
                   .arg(m_rows->CountIn(TerminalState::Passed))
                   .arg(m_rows->CountIn(TerminalState::Failed))
                   .arg(m_rows->CountIn(TerminalState::Stopped)),
               m_rows->CountIn(TerminalState::Failed) > 0);
    // A close put off by closeEvent happens now. The flag is cleared first, so this close goes
    // through instead of being put off again.
    if (m_closeWhenDone) {
        m_closeWhenDone = false;
        close();
    }
}

void CMultiRunWindow::Ask(Question question, const QString& text, std::function<void(bool ok)> answer) {
    const int running = m_rows->CountIn(TerminalState::Running);
    const QString forAll = tr("（此回答用于全部 %1 个运行中的终端）").arg(running);
    QMessageBox box(QMessageBox::NoIcon, LoadString(kMultiRunTitleId), text + QStringLiteral("\n\n") + forAll,
                    QMessageBox::Ok | QMessageBox::Cancel, this);
    // The object name distinguishes a repeat question from a message question.
    box.setObjectName(question == Question::Repeat ? QStringLiteral("repeatQuestion")
                                                   : QStringLiteral("messageQuestion"));
    // m_question lets RunEnded reject this box while exec is blocking.
    m_question = &box;
    // exec blocks here in a local event loop. Only OK counts as yes, so Cancel, Escape and a
    // rejection by RunEnded all answer false.
    answer(box.exec() == QMessageBox::Ok);
}

void CMultiRunWindow::reject() {
    // Escape during a run stops the run instead of closing the window.
    if (m_run.IsRunning()) {
        m_run.Stop();
        return;
    }
    QDialog::reject();
}

void CMultiRunWindow::closeEvent(QCloseEvent* event) {
    if (m_run.IsRunning()) {
        // The terminals end within a moment; the window closes once they have.
        m_closeWhenDone = true;
        m_run.Stop();
        // Ignoring the event keeps the window open until RunEnded closes it.
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void RegisterMultiRunCommand(IFrameHost& frame) {
    // The frame is captured by reference, so it must outlive the registered action; each trigger
    // shows or raises the single window for that parent.
    frame.SetCommandAction(CMultiRunWindow::kCommandId,
                           [&frame] { CMultiRunWindow::ShowFor(frame.Workbench(), frame.Window()); });
}

} // namespace BATCHCMD

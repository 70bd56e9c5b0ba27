/*
 * Builds the strip of choices above the log and turns the user's changes into four signals for
 * whoever shows the table. The direction boxes, the command box, the "筛选" box and a paused stretch
 * of typing all end in FilterChanged, after which Filter() gathers the current choices into one
 * TrafficFilter. Enter in the find box and the two arrow buttons ask for a search with
 * FindRequested, the time box reports its mode, and the follow button reports toggles.
 * ShowFollowing lets the owner set the follow button back without hearing its own change as a
 * signal.
 */
#include "panes/TrafficFilterBar.h"

#include "link/PacketCommands.h"
#include "panes/TrafficScreenText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QToolButton>

namespace {

// Every box starts checked, so at first no direction is hidden and the text filter is on.
QCheckBox* MakeCheck(const QString& text, const QString& tip, QWidget* parent) {
    auto* box = new QCheckBox(text, parent);
    box->setChecked(true);
    box->setToolTip(tip);
    return box;
}

// Auto-raise keeps the buttons flat until the pointer is over them, as on a toolbar.
QToolButton* MakeButton(const QString& text, const QString& tip, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setText(text);
    button->setToolTip(tip);
    button->setAutoRaise(true);
    return button;
}

} // namespace

// Each child gets this bar as its Qt parent and is deleted with it; the initializer order follows
// the members' declaration order.
CTrafficFilterBar::CTrafficFilterBar(QWidget* parent)
    : QWidget(parent),
      m_sent(MakeCheck(QCoreApplication::translate("TrafficFilterBar", "发送"),
                       QCoreApplication::translate("TrafficFilterBar", "显示发送的命令和图象、字库数据"), this)),
      m_received(MakeCheck(QCoreApplication::translate("TrafficFilterBar", "接收"),
                           QCoreApplication::translate("TrafficFilterBar", "显示终端的应答"), this)),
      m_notes(MakeCheck(QCoreApplication::translate("TrafficFilterBar", "提示"),
                        QCoreApplication::translate("TrafficFilterBar", "显示提示和通信失败"), this)),
      m_command(new QComboBox(this)), m_find(new QLineEdit(this)),
      m_textFilter(new QCheckBox(QCoreApplication::translate("TrafficFilterBar", "筛选"), this)),
      m_previous(MakeButton(QStringLiteral("▲"),
                            QCoreApplication::translate("TrafficFilterBar", "查找上一个 (Shift+F3)"), this)),
      m_next(MakeButton(QStringLiteral("▼"), QCoreApplication::translate("TrafficFilterBar", "查找下一个 (F3)"), this)),
      m_time(new QComboBox(this)),
      m_follow(MakeButton(QCoreApplication::translate("TrafficFilterBar", "跟随"),
                          QCoreApplication::translate("TrafficFilterBar", "新记录到达时滚动到最后一行"), this)) {
    setObjectName(QStringLiteral("LogFilterBar"));
    m_command->setObjectName(QStringLiteral("LogCommandFilter"));
    // Filling the command box before the connections are made means adding its first item emits
    // nothing.
    FillCommands();
    m_command->setToolTip(QCoreApplication::translate("TrafficFilterBar", "只显示这个命令及其应答"));
    m_find->setPlaceholderText(QCoreApplication::translate("TrafficFilterBar", "查找 (Ctrl+F)"));
    m_find->setClearButtonEnabled(true);
    m_find->setToolTip(
        QCoreApplication::translate("TrafficFilterBar", "在名称、字段和十六进制数据中查找；回车查找下一个"));
    m_textFilter->setToolTip(QCoreApplication::translate("TrafficFilterBar", "只显示含有查找文本的记录"));
    // Each item carries its TrafficTimeMode as int data, which TimeMode() and the TimeModeChanged
    // lambda read back; the first item, Absolute, is selected at start.
    m_time->addItem(QCoreApplication::translate("TrafficFilterBar", "时刻"), int(TrafficTimeMode::Absolute));
    m_time->addItem(QCoreApplication::translate("TrafficFilterBar", "自开始"), int(TrafficTimeMode::SinceStart));
    m_time->addItem(QCoreApplication::translate("TrafficFilterBar", "自上一行"), int(TrafficTimeMode::SincePrevious));
    m_time->setToolTip(QCoreApplication::translate("TrafficFilterBar", "时间列显示的时间"));
    // The follow button starts checked, in line with a log that follows the newest record until
    // told otherwise.
    m_follow->setCheckable(true);
    m_follow->setChecked(true);
    // Single-shot, so each restart from OnFindTextEdited pushes the one timeout back and a burst
    // of keystrokes filters only once.
    m_typingPause.setSingleShot(true);
    m_typingPause.setInterval(kTypingPauseMs);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->setSpacing(6);
    for (QWidget* widget : {static_cast<QWidget*>(m_sent), static_cast<QWidget*>(m_received),
                            static_cast<QWidget*>(m_notes), static_cast<QWidget*>(m_command)}) {
        layout->addWidget(widget);
    }
    // Stretch factor 1 gives the find box all spare width; the other widgets keep their size
    // hints.
    layout->addWidget(m_find, 1);
    for (QWidget* widget :
         {static_cast<QWidget*>(m_textFilter), static_cast<QWidget*>(m_previous), static_cast<QWidget*>(m_next)}) {
        layout->addWidget(widget);
    }
    layout->addSpacing(8);
    layout->addWidget(new QLabel(QCoreApplication::translate("TrafficFilterBar", "时间"), this));
    layout->addWidget(m_time);
    layout->addWidget(m_follow);

    // Toggling "筛选" also refilters at once, since it adds or removes the find text from Filter().
    for (QCheckBox* box : {m_sent, m_received, m_notes, m_textFilter}) {
        connect(box, &QCheckBox::toggled, this, &CTrafficFilterBar::FilterChanged);
    }
    connect(m_command, &QComboBox::currentIndexChanged, this, &CTrafficFilterBar::FilterChanged);
    // Edits do not refilter directly; OnFindTextEdited decides whether they matter and delays
    // them.
    connect(m_find, &QLineEdit::textChanged, this, &CTrafficFilterBar::OnFindTextEdited);
    connect(&m_typingPause, &QTimer::timeout, this, &CTrafficFilterBar::FilterChanged);
    // Enter and the down arrow search forward and the up arrow backward; the search uses
    // FindText(), whether or not "筛选" is on.
    connect(m_find, &QLineEdit::returnPressed, this, [this] { emit FindRequested(false); });
    connect(m_previous, &QToolButton::clicked, this, [this] { emit FindRequested(true); });
    connect(m_next, &QToolButton::clicked, this, [this] { emit FindRequested(false); });
    connect(m_time, &QComboBox::currentIndexChanged, this,
            [this] { emit TimeModeChanged(TrafficTimeMode(m_time->currentData().toInt())); });
    // Only user toggles reach this signal; ShowFollowing blocks it.
    connect(m_follow, &QToolButton::toggled, this, &CTrafficFilterBar::FollowToggled);
}

// The QMap keeps the codes in ascending order, so the box lists them by code; a name that repeats
// under one code is listed once.
void CTrafficFilterBar::FillCommands() {
    // Codes that mean two commands (by the terminal's working mode) list both names.
    QMap<int, QStringList> names;
    for (const protocol::PacketCommand& command : protocol::PacketCommands()) {
        const QString name = TrafficScreenName(QString::fromUtf8(command.name));
        if (!names[command.code].contains(name)) {
            names[command.code].append(name);
        }
    }
    // The first item, selected at start, carries -1 as its data; Filter() passes that value as the
    // command for "all commands".
    m_command->addItem(QCoreApplication::translate("TrafficFilterBar", "全部命令"), -1);
    for (auto it = names.cbegin(); it != names.cend(); ++it) {
        // Hex, padded to two digits and upper-cased: code 10 gives "a", then "0a", then "0A", so
        // the item reads "0x0A " followed by its names joined by "/". A code above 0xFF keeps all
        // its digits, since rightJustified only pads.
        const QString code = QString::number(it.key(), 16).rightJustified(2, QLatin1Char('0')).toUpper();
        m_command->addItem(QStringLiteral("0x%1 %2").arg(code, it->join(QLatin1Char('/'))), it.key());
    }
    m_command->setMaxVisibleItems(20);
}

// While "筛选" is off the find text does not affect Filter(), so typing changes no rows and only a
// search request uses it.
void CTrafficFilterBar::OnFindTextEdited() {
    // Only a filtering text changes the rows; it waits for a pause in the typing.
    if (m_textFilter->isChecked()) {
        // start() on a running timer restarts it, so FilterChanged comes kTypingPauseMs (200 ms)
        // after the last keystroke.
        m_typingPause.start();
    }
}

// Built fresh on each call, so it always matches the widgets' current state.
TrafficFilter CTrafficFilterBar::Filter() const {
    TrafficFilter filter;
    filter.sent = m_sent->isChecked();
    filter.received = m_received->isChecked();
    filter.notes = m_notes->isChecked();
    // The selected item's data: -1 for "all commands", otherwise the command code.
    filter.command = m_command->currentData().toInt();
    if (m_textFilter->isChecked()) {
        filter.text = m_find->text();
    }
    // When the window translates the decoder's texts, the filter also gets TrafficScreenTexts, so
    // text matching can see the words the table actually shows.
    if (TrafficShownInOtherWords()) {
        filter.shownText = TrafficScreenTexts;
    }
    return filter;
}

QString CTrafficFilterBar::FindText() const {
    return m_find->text();
}

TrafficTimeMode CTrafficFilterBar::TimeMode() const {
    return TrafficTimeMode(m_time->currentData().toInt());
}

bool CTrafficFilterBar::IsFollowing() const {
    return m_follow->isChecked();
}

// The blocker stops toggled until it goes out of scope, so FollowToggled is not emitted and the
// owner is not called back for its own change.
void CTrafficFilterBar::ShowFollowing(bool following) {
    const QSignalBlocker quiet(m_follow);
    m_follow->setChecked(following);
}

void CTrafficFilterBar::FocusFind() {
    // Selecting the old text lets the next keystroke replace it.
    m_find->setFocus(Qt::ShortcutFocusReason);
    m_find->selectAll();
}

// Replies map to "接收", notes and failures to "提示", and every other kind (packets and payload
// chunks) to "发送".
QCheckBox* CTrafficFilterBar::DirectionBox(TrafficKind kind) const {
    if (kind == TrafficKind::Reply) {
        return m_received;
    }
    return kind == TrafficKind::Note || kind == TrafficKind::Failure ? m_notes : m_sent;
}

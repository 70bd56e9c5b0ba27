/*
 * Turns link operations into results the user sees. Each CDevCommands method calls one CDevLink
 * operation, or a short sequence, and passes the outcome through Report, ReportSlot or Refuse.
 * Those pick the success text or send failures through ReportFailure, which prefers what the link
 * knows (lost terminal, stop, silence) over the operation's own text. Slot operations check the
 * slot against the terminal's reported capacity before sending. They also keep the optional slot
 * catalogue in step with what a save may have written. The free helpers build failure and slot
 * texts, splicing causes and slot names around the trailing log pointer.
 */
#include "link/DevCommands.h"

#include "link/RestartWait.h"
#include "link/SlotCatalogue.h"

#include "app/ResultReporter.h"
#include "link/LinkFailures.h"

#include <QCoreApplication>

namespace {

constexpr quint32 kWhite = 0xFFFFFF;
constexpr quint32 kBlack = 0x000000;

} // namespace

QString LogPointerText() {
    return QCoreApplication::translate("DevCommands", "，请查看通信日志");
}

// Removes the log pointer wherever it occurs in the text, then appends the cause after a colon.
QString FailureWithCause(const QString& text, const QString& cause) {
    // The cause is named, so the text no longer sends the user to the log.
    const QString shown = QString(text).remove(LogPointerText());
    return QCoreApplication::translate("DevCommands", "%1：%2").arg(shown, cause);
}

QString InvalidSlotRangeText(int lowest, int highest) {
    // A capacity of 0 makes SlotProblem pass 0 and -1, which lands here rather than printing a
    // range of 0 to -1.
    if (highest < lowest) {
        return QCoreApplication::translate("DevCommands", "该终端没有图象存储位置");
    }
    return QCoreApplication::translate("DevCommands", "图象编号无效 (%1-%2)").arg(lowest).arg(highest);
}

QString NamingSlot(const QString& text, int slot) {
    const QString named = QCoreApplication::translate("DevCommands", "%1（%2）");
    // The slot name goes before the trailing log pointer so the pointer stays last; a text without
    // the pointer just gets the name appended in the same brackets.
    if (text.endsWith(LogPointerText())) {
        return named.arg(text.chopped(LogPointerText().size()), SlotName(slot)) + LogPointerText();
    }
    return named.arg(text, SlotName(slot));
}

QString SavedToSlotText(const QString& done, int slot) {
    return QCoreApplication::translate("DevCommands", "%1，已保存到 %2").arg(done, SlotName(slot));
}

bool CDevCommands::ReportSlot(bool ok, int slot, const QString& success, int failureId) {
    if (ok) {
        m_reporter.ShowResultText(ResultKind::Success, success);
    } else {
        ReportFailure(NamingSlot(LoadString(failureId), slot));
    }
    return ok;
}

bool CDevCommands::Refuse(const QString& failureText, const QString& cause) {
    ReportFailure(FailureWithCause(failureText, cause));
    return false;
}

QString CDevCommands::SlotProblem(int slot) const {
    const int capacity = m_link.Info().maxPictures;
    // Unconnected, every slot counts as present and the link decides; connected with maxPictures
    // 8, slot 8 or -1 yields the 0-7 range text.
    const bool exists = !m_link.IsConnected() || (slot >= 0 && slot < capacity);
    return exists ? QString() : InvalidSlotRangeText(0, capacity - 1);
}

void CDevCommands::ReportFailure(const QString& text) {
    // The link's state, not the text given, decides which message is shown; the text is used only
    // in the last two cases.
    const QString& loss = m_link.LossText();
    if (!loss.isEmpty()) {
        m_reporter.ShowResultText(ResultKind::Failure, loss);
    } else if (m_link.StopRequested()) {
        m_reporter.ShowResultText(ResultKind::Failure, m_link.PayloadCutShort() ? UploadCutShortText() : StoppedText());
    } else if (m_link.NothingAnswered()) {
        m_reporter.ShowResultText(
            ResultKind::Failure,
            QCoreApplication::translate("DevCommands", "%1（%2）").arg(text, SilentTerminalText()));
    } else {
        m_reporter.ShowResultText(ResultKind::Failure, text);
    }
}

QString SilentTerminalText() {
    return QCoreApplication::translate("DevCommands", "终端没有任何应答，它的波特率可能已经改变；请重新连接以搜索终端");
}

bool CDevCommands::Report(bool ok, int successId, int failureId) {
    if (ok) {
        m_reporter.ShowResult(ResultKind::Success, successId);
    } else {
        ReportFailure(LoadString(failureId));
    }
    return ok;
}

bool CDevCommands::SetMode(int mode) {
    return Report(m_link.SetMode(mode), 20535, 20536);
}

bool CDevCommands::SetBaud(int baud) {
    // A failed rate change goes through Report so ReportFailure can name the loss, stop or silence
    // instead.
    if (!m_link.SetBaud(baud)) {
        return Report(false, 20540, 20541);
    }
    // The terminal takes the new rate only after it restarts.
    m_reporter.ShowResultText(
        ResultKind::Success,
        QCoreApplication::translate("DevCommands", "%1，%2").arg(LoadString(20540), RestartPromptText(baud)));
    return true;
}

bool CDevCommands::SetClockDisplay(const ClockDisplayRecord& display) {
    return Report(m_link.SetRtcFormat(display), 20544, 20545);
}

bool CDevCommands::SetClockTime(const ClockTimeRecord& time) {
    return Report(m_link.SetRtcTime(time), 20546, 20547);
}

bool CDevCommands::ClearScreen() {
    return Report(m_link.ClearScreen(), 20550, 20551);
}

bool CDevCommands::SavePicture(int slot) {
    // The slot is checked before anything is sent; a refusal leaves the terminal and the catalogue
    // untouched.
    if (const QString problem = SlotProblem(slot); !problem.isEmpty()) {
        return Refuse(NamingSlot(LoadString(20571), slot), problem);
    }
    CWaitCursor wait(m_reporter);
    const bool ok = m_link.SavePicture(slot);
    // Even a save whose echo went wrong may have replaced what the slot held.
    if (m_slots != nullptr) {
        m_slots->SlotOverwritten(slot);
    }
    return ReportSlot(ok, slot, SavedToSlotText(LoadString(20570), slot), 20571);
}

bool CDevCommands::ShowPicture(int slot) {
    if (const QString problem = SlotProblem(slot); !problem.isEmpty()) {
        return Refuse(NamingSlot(LoadString(20581), slot), problem);
    }
    // Without a catalogue the slot is never taken as empty, so the ordinary success text is shown.
    const bool empty = m_slots != nullptr && m_slots->Entry(slot).state == SlotEntry::State::Empty;
    const QString success =
        empty ? QCoreApplication::translate("DevCommands", "%1是空的，终端显示的是清屏后的屏幕").arg(SlotName(slot))
              : QCoreApplication::translate("DevCommands", "%1：%2").arg(LoadString(20580), SlotName(slot));
    return ReportSlot(m_link.ShowPicture(slot), slot, success, 20581);
}

bool CDevCommands::ClearPicture(int slot) {
    CWaitCursor wait(m_reporter);
    // The screen is cleared whatever the slot; only the store that follows needs one the terminal has.
    if (!m_link.ClearScreen()) {
        // The slot has not been checked yet here, so an out-of-range slot whose clear failed
        // reports the link failure rather than the range.
        return ReportSlot(false, slot, QString(), 20591);
    }
    if (const QString problem = SlotProblem(slot); !problem.isEmpty()) {
        return Refuse(NamingSlot(LoadString(20591), slot), problem);
    }
    const bool ok = m_link.SavePicture(slot);
    if (m_slots != nullptr) {
        // A successful store records one blank slot; a failed one may have left anything there, so
        // it is marked overwritten.
        ok ? m_slots->SlotsCleared(slot, 1) : m_slots->SlotOverwritten(slot);
    }
    const QString success =
        QCoreApplication::translate("DevCommands", "%1：%2已清空").arg(LoadString(20590), SlotName(slot));
    return ReportSlot(ok, slot, success, 20591);
}

bool CDevCommands::ClearAllPictures() {
    CWaitCursor wait(m_reporter);
    if (!m_link.ClearScreen()) {
        return Report(false, 20600, 20601);
    }
    // With maxPictures 0 the loop never runs and the clear alone is reported as success.
    const int slotCount = m_link.Info().maxPictures;
    const QString progressText = LoadString(20602);
    m_reporter.SetPaneProgress(0, progressText);
    bool ok = true;
    int cleared = 0;
    // A stop fails the save of the slot it lands in, which ends the loop.
    for (int slot = 0; slot < slotCount && ok; ++slot) {
        m_reporter.RepaintMainWindow();
        // Percent before each save: 8 slots show 0, 12, 25 … 87, then 100 after the loop.
        m_reporter.SetPaneProgress(slot * 100 / slotCount, progressText);
        ok = m_link.SavePicture(slot);
        cleared += ok ? 1 : 0;
    }
    if (m_slots != nullptr) {
        // Saves stop at the first failure, so cleared is also the failing slot's index: failing at
        // slot 5 records slots 0-4 as cleared and slot 5 as overwritten.
        m_slots->SlotsCleared(0, cleared);
        if (!ok) {
            m_slots->SlotOverwritten(cleared);
        }
    }
    m_reporter.SetPaneProgress(100, progressText);
    return Report(ok, 20600, 20601);
}

bool CDevCommands::ShowText(const TextRecord& text) {
    // A negative command means no text command serves that font size, so nothing is sent.
    if (CDevLink::TextCommandForFont(text.font) < 0) {
        return Refuse(LoadString(20621), QCoreApplication::translate("DevCommands", "终端没有 %1 x %2 的字体")
                                             .arg(text.font.width)
                                             .arg(text.font.height));
    }
    return Report(m_link.ShowText(text), 20620, 20621);
}

bool CDevCommands::SetColor(const ColorPair& colors) {
    return Report(m_link.SetColor(colors), 20630, 20631);
}

bool CDevCommands::TouchCalibrate() {
    return Report(m_link.TouchCalibrate(), 20640, 20641);
}

bool CDevCommands::TouchExperience() {
    return Report(m_link.TouchExperience(), 20642, 20643);
}

bool CDevCommands::StopTouchExperience() {
    // Every step runs, so the screen ends in its usual state even after a failure.
    const bool off = SetTouchMode(0);
    const bool colors = SetColor({kWhite, kBlack});
    const bool cleared = ClearScreen();
    const bool text = ShowText({0, 0, {32, 32}, QCoreApplication::translate("DevCommands", "触摸体验已停止")});
    return off && colors && cleared && text;
}

bool CDevCommands::SetTouchMode(int mode) {
    const bool ok = m_link.SetTouchMode(mode);
    // Mode 0 reports with the touch-off texts; every other mode shares the touch-on pair.
    return mode == 0 ? Report(ok, 20644, 20645) : Report(ok, 20646, 20647);
}

bool CDevCommands::SendPicture(quint8* pixels, int count, int slot, const QString& path) {
    const bool ok = m_link.SendPicture(pixels, count, slot);
    // Only a slot the terminal has is stored into; the picture is otherwise sent for display only.
    const bool stores = slot >= 0 && slot < m_link.Info().maxPictures;
    if (stores && !ok && m_slots != nullptr) {
        m_slots->SlotOverwritten(slot);
    }
    // A display-only send differs only in its texts, which then leave out the slot.
    if (ok) {
        m_reporter.ShowResultText(ResultKind::Success, stores ? SavedToSlotText(FormatString(20560, path), slot)
                                                              : FormatString(20560, path));
    } else {
        ReportFailure(stores ? NamingSlot(FormatString(20561, path), slot) : FormatString(20561, path));
    }
    return ok;
}

bool CDevCommands::SendFont(const FontUpload& font, const QString& path) {
    // An empty font is refused before the link is touched.
    if (font.bytes == nullptr || font.count <= 0) {
        return Refuse(FormatString(20611, path), QCoreApplication::translate("DevCommands", "字库文件是空的"));
    }
    // Glyph sizes are checked only while connected; unconnected, the link's own SendFont decides.
    if (m_link.IsConnected() && !m_link.FontGlyphSizes().contains(QSize(font.glyphWidth, font.glyphHeight))) {
        return Refuse(FormatString(20611, path), QCoreApplication::translate("DevCommands", "终端不接收 %1 x %2 的字库")
                                                     .arg(font.glyphWidth)
                                                     .arg(font.glyphHeight));
    }
    const bool ok = m_link.SendFont(font);
    if (ok) {
        m_reporter.ShowResultFormatted(ResultKind::Success, 20610, path);
    } else {
        ReportFailure(FormatString(20611, path));
    }
    return ok;
}

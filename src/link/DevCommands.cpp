#include "link/DevCommands.h"

#include "app/ResultReporter.h"

bool CDevCommands::Report(bool ok, int successId, int failureId) {
    m_reporter.ShowResult(ok ? ResultKind::Success : ResultKind::Failure, ok ? successId : failureId);
    return ok;
}

bool CDevCommands::SetMode(int mode) {
    return Report(m_link.SetMode(mode), 20535, 20536);
}

bool CDevCommands::SetBaud(int baud) {
    return Report(m_link.SetBaud(baud), 20540, 20541);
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
    CWaitCursor wait(m_reporter);
    return Report(m_link.SavePicture(slot), 20570, 20571);
}

bool CDevCommands::ShowPicture(int slot) {
    return Report(m_link.ShowPicture(slot), 20580, 20581);
}

bool CDevCommands::ClearPicture(int slot) {
    CWaitCursor wait(m_reporter);
    return Report(m_link.ClearScreen() && m_link.SavePicture(slot), 20590, 20591);
}

bool CDevCommands::ClearAllPictures() {
    CWaitCursor wait(m_reporter);
    if (!m_link.ClearScreen()) {
        return Report(false, 20600, 20601);
    }
    const int slotCount = m_link.Info().maxPictures;
    const QString progressText = LoadString(20602);
    m_reporter.SetPaneProgress(0, progressText);
    bool ok = true;
    for (int slot = 0; slot < slotCount && ok; ++slot) {
        m_reporter.RepaintMainWindow();
        m_reporter.SetPaneProgress(slot * 100 / slotCount, progressText);
        ok = m_link.SavePicture(slot);
    }
    m_reporter.SetPaneProgress(100, progressText);
    return Report(ok, 20600, 20601);
}

bool CDevCommands::ShowText(const TextRecord& text) {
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

bool CDevCommands::SetTouchMode(int mode) {
    const bool ok = m_link.SetTouchMode(mode);
    return mode == 0 ? Report(ok, 20644, 20645) : Report(ok, 20646, 20647);
}

bool CDevCommands::SendPicture(quint8* pixels, int count, int slot, const QString& path) {
    const bool ok = m_link.SendPicture(pixels, count, slot);
    m_reporter.ShowResultFormatted(ok ? ResultKind::Success : ResultKind::Failure, ok ? 20560 : 20561, path);
    return ok;
}

bool CDevCommands::SendFont(const FontUpload& font, const QString& path) {
    const bool ok = m_link.SendFont(font);
    m_reporter.ShowResultFormatted(ok ? ResultKind::Success : ResultKind::Failure, ok ? 20610 : 20611, path);
    return ok;
}
